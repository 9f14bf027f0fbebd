#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/Http.h"

// The maker's web site: the product page and the update file, whose whole body is the newest build
// number.
inline constexpr const char* ProductPageAddress = "https://www.lumarest.com/notepad.html";
inline constexpr const char* UpdateFileAddress = "https://www.lumarest.com/lumarest/engine/1055.txt";

// A GET of the address through the proxy the settings name now (direct when they name none).
lumarest::HttpRequest WebRequest(const QString& url);

// The build number of an update file: an optional "-" and 1 to 10 decimal digits within the 32-bit
// range, nothing else (no blank, line break or byte-order mark); none for anything else.
std::optional<int> ParseBuildNumber(const QByteArray& body);
