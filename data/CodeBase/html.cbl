Non-breaking space:1000
Line break:1001
Bold:1003
Italic:1004
Underline:1005
Larger font:1006
Smaller font:1007
Heading 1:1009
Heading 2:1010
Heading 3:1011
Centre:1008
Block quote:1002
Horizontal line...:1013
Link...:1014
Comment...:1015
Style attributes...:1012
