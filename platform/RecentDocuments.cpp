/*
 * Records that the user opened a file in the desktop's shared recently-used list, an XBEL file
 * that other programs also write. addToRecentDocuments gathers the visit's address, time and MIME
 * type once into a Visit and reads the old list. It then either writes a fresh list holding one
 * bookmark or streams the old list through updatedList, which rewrites only the document's
 * bookmark and inserts any parts of it that are missing. The write helpers build those parts (a
 * bookmark, its info, metadata, and applications holding this program's entry) for both a new list
 * and the missing pieces of an old one.
 */
#include "platform/RecentDocuments.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "platform/FileNames.h"
#include "platform/RegularFile.h"
#include "platform/StringList.h"
#include "platform/UserFiles.h"

namespace lumarest {
namespace {

const QString kBookmarkNamespace = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString kMimeNamespace = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");
const QString kMetadataOwner = QStringLiteral("http://freedesktop.org");
const QString kApplicationName = QStringLiteral("Lumarest Notepad");
const QString kApplicationExec = QStringLiteral("'LumarestNotepad %u'");

// One visit's values, computed once so that every element written carries the same time, address
// and type.
struct Visit {
    QString path;
    QString href;
    QString now;
    QString mimeType;
};

// The file's address: the bytes of its name on disk, percent-encoded, so that a name that is not
// UTF-8 keeps them. (QUrl::toPercentEncoding takes a QString and would read them as UTF-8 first.)
QString fileAddress(const QString& path) {
    return QStringLiteral("file://") +
           QString::fromLatin1(nativeFileName(path).toPercentEncoding("/!$&'()*+,;=:@"));
}

// Whether a bookmark's address names the document: the bytes of the name it holds against the
// document's bytes. (QUrl::toLocalFile reads them as UTF-8, turning each byte that is not into U+FFFD:
// "caf%E9.txt" would name "caf\uFFFD.txt".)
bool namesDocument(const QString& href, const Visit& visit) {
    const QUrl url(href);
    // "file://localhost/..." names a local file as "file:///..." does (RFC 8089).
    const QString host = url.host();
    if (!url.isLocalFile() || !(host.isEmpty() || host.compare("localhost", Qt::CaseInsensitive) == 0))
        return false;
    // FullyEncoded keeps the escapes in the path, so decoding them here gives the raw name bytes;
    // cleanPath makes "/tmp//a.txt" match "/tmp/a.txt".
    const QByteArray name = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return QDir::cleanPath(fileNameFromNative(name)) == visit.path;
}

// The count is the number of visits by this program; a new entry starts at 1.
void writeApplication(QXmlStreamWriter& writer, const Visit& visit, int count) {
    writer.writeEmptyElement(kBookmarkNamespace, "application");
    writer.writeAttribute("name", kApplicationName);
    writer.writeAttribute("exec", kApplicationExec);
    writer.writeAttribute("modified", visit.now);
    writer.writeAttribute("count", QString::number(count));
}

void writeApplications(QXmlStreamWriter& writer, const Visit& visit) {
    writer.writeStartElement(kBookmarkNamespace, "applications");
    writeApplication(writer, visit, 1);
    writer.writeEndElement();
}

void writeMetadata(QXmlStreamWriter& writer, const Visit& visit) {
    writer.writeStartElement("metadata");
    writer.writeAttribute("owner", kMetadataOwner);
    writer.writeEmptyElement(kMimeNamespace, "mime-type");
    writer.writeAttribute("type", visit.mimeType);
    writeApplications(writer, visit);
    writer.writeEndElement();
}

void writeInfo(QXmlStreamWriter& writer, const Visit& visit) {
    writer.writeStartElement("info");
    writeMetadata(writer, visit);
    writer.writeEndElement();
}

void writeNewBookmark(QXmlStreamWriter& writer, const Visit& visit) {
    writer.writeStartElement("bookmark");
    writer.writeAttribute("href", visit.href);
    writer.writeAttribute("added", visit.now);
    writer.writeAttribute("modified", visit.now);
    writer.writeAttribute("visited", visit.now);
    writeInfo(writer, visit);
    writer.writeEndElement();
}

// Builds an indented list holding only the document's bookmark; used when there is no list or the
// list holds only whitespace.
QByteArray newList(const Visit& visit) {
    QByteArray out;
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement("xbel");
    writer.writeNamespace(kBookmarkNamespace, "bookmark");
    writer.writeNamespace(kMimeNamespace, "mime");
    writer.writeAttribute("version", "1.0");
    writeNewBookmark(writer, visit);
    writer.writeEndElement();
    writer.writeEndDocument();
    return out;
}

void copyStartElement(QXmlStreamWriter& writer, const QXmlStreamReader& reader,
                      const QXmlStreamAttributes& attributes) {
    // The element's namespace declarations are written again, so prefixed names inside it still
    // resolve.
    writer.writeStartElement(reader.namespaceUri().toString(), reader.name().toString());
    for (const auto& declaration : reader.namespaceDeclarations())
        writer.writeNamespace(declaration.namespaceUri().toString(), declaration.prefix().toString());
    writer.writeAttributes(attributes);
}

// Copies the list token by token, touching only the document's own bookmark (and adding one when
// it has none), so bookmarks and metadata of other programs survive unchanged.
bool updatedList(const QByteArray& old, const Visit& visit, QByteArray& out) {
    QXmlStreamReader reader(old);
    QXmlStreamWriter writer(&out);
    // The depth of the element being read: 1 is the root, 2 a bookmark, 3 its info, 4 the
    // metadata. Checks on end elements run before the decrement, so they see the depth of the
    // element that is closing.
    int depth = 0;
    bool found = false;
    // State inside the document's bookmark.
    bool inTarget = false, sawInfo = false, sawMetadata = false, sawApplications = false, sawOurs = false;
    bool inOwnMetadata = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError()) return false;
        if (reader.isStartElement()) {
            ++depth;
            const bool bookmarkElement = reader.namespaceUri() == kBookmarkNamespace;
            if (depth == 2 && reader.name() == u"bookmark" &&
                namesDocument(reader.attributes().value("href").toString(), visit)) {
                // The flags reset for each matching bookmark, so a list holding several bookmarks
                // for the same file has each one updated, and found stops a new one from being
                // added.
                inTarget = found = true;
                sawInfo = sawMetadata = sawApplications = sawOurs = false;
                QXmlStreamAttributes attributes;
                for (const auto& attribute : reader.attributes())
                    if (attribute.name() != u"modified" && attribute.name() != u"visited")
                        attributes.append(attribute);
                // The added time is kept as it was; modified and visited were dropped above and
                // are set to this visit's time.
                if (!reader.attributes().hasAttribute("added")) attributes.append("added", visit.now);
                attributes.append("modified", visit.now);
                attributes.append("visited", visit.now);
                copyStartElement(writer, reader, attributes);
                // The rewritten start tag replaces the reader's, so the token must not be copied
                // again at the foot of the loop.
                continue;
            }
            if (inTarget && bookmarkElement && reader.name() == u"application" &&
                reader.attributes().value("name") == kApplicationName) {
                sawOurs = true;
                // Example: count="3" becomes 4; a missing or non-numeric count reads as 0 and
                // becomes 1.
                const int count = reader.attributes().value("count").toInt() + 1;
                QXmlStreamAttributes attributes;
                for (const auto& attribute : reader.attributes())
                    if (attribute.name() != u"modified" && attribute.name() != u"count")
                        attributes.append(attribute);
                attributes.append("modified", visit.now);
                attributes.append("count", QString::number(count));
                copyStartElement(writer, reader, attributes);
                continue;
            }
            if (inTarget && depth == 3 && reader.name() == u"info") sawInfo = true;
            if (inTarget && depth == 4 && reader.name() == u"metadata" &&
                reader.attributes().value("owner") == kMetadataOwner) {
                sawMetadata = inOwnMetadata = true;
            }
            if (inOwnMetadata && bookmarkElement && reader.name() == u"applications") sawApplications = true;
        } else if (reader.isEndElement()) {
            // Missing pieces are written before the end token is copied at the foot of the loop,
            // so each lands inside the element that is closing: this program's entry inside
            // applications, applications inside metadata, metadata inside info, info inside the
            // bookmark, and a new bookmark at the end of the root.
            if (inTarget && reader.namespaceUri() == kBookmarkNamespace &&
                reader.name() == u"applications" && !sawOurs) {
                writeApplication(writer, visit, 1);
                sawOurs = true;
            }
            if (inOwnMetadata && depth == 4) {
                if (!sawApplications) writeApplications(writer, visit);
                inOwnMetadata = false;
            }
            if (inTarget && depth == 3 && reader.name() == u"info" && !sawMetadata)
                writeMetadata(writer, visit);
            if (inTarget && depth == 2) {
                if (!sawInfo) writeInfo(writer, visit);
                inTarget = false;
            }
            if (depth == 1 && !found) writeNewBookmark(writer, visit);
            --depth;
        }
        writer.writeCurrentToken(reader);
    }
    // A malformed list gives false, and the caller then leaves the file unwritten instead of
    // replacing it.
    return !reader.hasError();
}

} // namespace

QString recentDocumentsFile() {
    // The file sits in the user's generic data folder (under XDG rules, usually ~/.local/share).
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/recently-used.xbel";
}

bool addToRecentDocuments(const QString& fullPath) {
    Visit visit;
    visit.path = absoluteFileName(fullPath);
    visit.href = fileAddress(visit.path);
    visit.now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    visit.mimeType = QMimeDatabase().mimeTypeForFile(visit.path).name();

    const QString listFile = recentDocumentsFile();
    QByteArray old;
    QFile existing(listFile);
    if (existing.exists()) {
        // A list that exists but cannot be read ends the call with false, so it is not replaced by
        // a list holding only this file.
        if (!existing.open(QIODevice::ReadOnly)) return false;
        old = existing.readAll();
        existing.close();
    }
    QByteArray updated;
    if (old.trimmed().isEmpty())
        updated = newList(visit);
    else if (!updatedList(old, visit, updated))
        return false;

    // What a user opened is private: a new list is readable by its owner only. The list stays the
    // user's when root writes it with that user's home.
    return writeUserFile(listFile, updated, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace lumarest
