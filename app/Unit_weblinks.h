#pragma once
#include <QString>

// Web addresses the editor hands to the desktop: searches for the word at the caret, and the
// addresses detected in the text.

// The four search services of the word label's popup, in menu order.
enum SearchService { SearchMsn = 1, SearchYahoo = 2, SearchGoogle = 3, SearchAltavista = 4 };

// The plain HTTP address that searches the service for the word: the service's host, its path and
// query start, the word percent-encoded as UTF-8, and the service's fixed tail. The word can add no
// query key and cut nothing off, whatever it holds. Empty for an unknown service.
QString SearchAddress(int service, const QString& word);

// Every byte of the UTF-8 form but A-Z, a-z, 0-9, "-", ".", "_" and "~" as %XX.
QString PercentEncodeWord(const QString& word);

// The address as a message shows it: a break is allowed between any two characters (an invisible
// zero-width space between them), so that a long address wraps at the edge of the box instead of
// being cut off there.
QString WrappableAddress(const QString& address);

// What a click on a detected address may open in the web browser or mail program: addresses
// beginning (in any case) with "http://", "https://", "ftp://" or "mailto:" as they are, and
// "www." addresses as "http://" followed by them. Empty for any other address (local files, news,
// telnet and the like), which the editor does not open.
QString WebAddressToOpen(const QString& address);
