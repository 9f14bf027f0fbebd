/*
 * Builds GET requests that carry the proxy read at call time, and turns the update file's body
 * into a build number.
 */
#include "internet/Unit_webtransfer.h"

#include <QRegularExpression>

#include "internet/Unit_proxy.h"

lumarest::HttpRequest WebRequest(const QString& url) {
    lumarest::HttpRequest request;
    request.url = url;
    if (const std::optional<ProxyAddress> proxy = ProxyForTransfer())
        request.proxy = lumarest::HttpProxy{proxy->host, proxy->port};
    return request;
}

std::optional<int> ParseBuildNumber(const QByteArray& body) {
    static const QRegularExpression number(QStringLiteral("\\A-?[0-9]{1,10}\\z"));
    if (!number.match(QString::fromLatin1(body)).hasMatch()) return std::nullopt;
    bool fits = false;
    // The pattern allows ten digits, but toInt refuses values past int, so "9999999999" gives
    // none.
    const int value = body.toInt(&fits);
    if (!fits) return std::nullopt;
    return value;
}
