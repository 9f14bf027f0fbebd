#pragma once
#include <QString>

// The notice the media-player bar shows when no player runs.
inline const QString kNoPlayerNotice =
    "This tool may not work correctly because Lumarest Notepad could not find Winamp.  Please start Winamp "
    "and try again!\n\n\nNote: Not compatable with Winamp v3.x at this time.  Also not compatable with very "
    "eairly versions of Winamp.";
