#include "Unit_weblinks.h"

#include <QTextBoundaryFinder>
#include <QUrl>

namespace {

// The hosts of the four search services.
const char* const kMsnSearchHost = "search.msn.com";
const char* const kYahooSearchHost = "search.yahoo.com";
const char* const kGoogleSearchHost = "www.google.com";
const char* const kAltavistaSearchHost = "www.altavista.com";

struct SearchRow {
    const char* host;
    const char* beforeWord; // path and query start
    const char* afterWord;  // the fixed tail
};

// By service, in menu order.
const SearchRow kSearchServices[] = {
    {kMsnSearchHost, "/results.asp?q=", "&FORM=SMCRT&cfg=SMCINITIAL&v=1&un=doc"},
    {kYahooSearchHost, "/bin/query?p=", "&hc=0&hs=0"},
    {kGoogleSearchHost, "/search?q=", "&hl=en&lr="},
    {kAltavistaSearchHost, "/q?pg=q&q=", "&kl=&what=web"},
};

const char* const kOpenedSchemes[] = {"http://", "https://", "ftp://", "mailto:"};
const char* const kWebPrefix = "www.";

} // namespace

QString PercentEncodeWord(const QString& word) {
    return QString::fromLatin1(QUrl::toPercentEncoding(word));
}

QString SearchAddress(int service, const QString& word) {
    if (service < SearchMsn || service > SearchAltavista) return QString();
    const SearchRow& row = kSearchServices[service - SearchMsn];
    return QStringLiteral("http://") + QLatin1String(row.host) + QLatin1String(row.beforeWord) +
           PercentEncodeWord(word) + QLatin1String(row.afterWord);
}

QString WrappableAddress(const QString& address) {
    const QChar zeroWidthSpace(0x200B);
    QString wrappable;
    wrappable.reserve(address.size() * 2);
    // Between whole characters only: never inside a surrogate pair or before a combining mark.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, address);
    qsizetype from = 0;
    for (qsizetype to = characters.toNextBoundary(); to != -1; to = characters.toNextBoundary()) {
        if (from > 0) wrappable += zeroWidthSpace;
        wrappable += QStringView(address).mid(from, to - from);
        from = to;
    }
    return wrappable;
}

QString WebAddressToOpen(const QString& address) {
    for (const char* scheme : kOpenedSchemes)
        if (address.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)) return address;
    // The way the Windows shell takes a bare "www." address: as a web page.
    if (address.startsWith(QLatin1String(kWebPrefix), Qt::CaseInsensitive))
        return QStringLiteral("http://") + address;
    return QString();
}
