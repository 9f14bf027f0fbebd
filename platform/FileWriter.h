#pragma once
#include <QFileDevice>
#include <QString>
#include <functional>

namespace lumarest {

// What became of a write. When an in-place write failed after it began, the file on disk may be
// damaged: its content from before is then kept in keptCopy (see keptCopiesFolder).
struct WriteOutcome {
    bool written = false;
    bool damaged = false;
    QString keptCopy;
    explicit operator bool() const { return written; }
};

// Replaces a file's content whole; the name reaches the disk through nativeFileName, links at the
// name are followed to the file they finally stand for (created when missing). An existing file
// that is not a regular file or that may not be written is refused, as the user protected it.
//
// write() fills a new file beside it (hidden, ".<name>.lumarest-save-<8 letters>") that takes its
// place by a rename only once it was written whole and is on the disk, and only when it can be the
// same file in all the user sees: the same owner and group, permissions, extended attributes and
// ACLs, and no second name (hard link) that would keep the old text. A new file gets
// newFilePermissions where given, else those of any new file (0666 less the umask). Leftovers of
// earlier killed saves of the same file are removed after a successful save.
//
// With inPlaceWhenNeeded, a file that cannot keep what it is through a rename, or whose folder takes
// no new file, is written in place instead, safely: the space for the new content is reserved first
// (a full disk fails before any byte changes) and the old content is kept in keptCopiesFolder()
// until the write is done. Without it (the program's own data files) such a file is replaced by the
// rename all the same, and a locked folder fails.
WriteOutcome replaceFileContent(const QString& path, const std::function<bool(QIODevice&)>& write,
                                QFileDevice::Permissions newFilePermissions = {},
                                bool inPlaceWhenNeeded = false);

// Writes a backup copy of a document under backupPath, never through whatever stands at that name: a
// link there is replaced by a regular file, its target untouched. The copy gets the document's
// permissions and, where the saver may set them, its owner, group and access ACL; where the group
// cannot be kept its rights are dropped, so the copy is never open to more users than the document.
// In a folder that takes no new file an existing backup is written in place only when it is a
// regular file of one name, not a link, that the saver owns.
bool writeBackupFile(const QString& backupPath, const QString& documentPath,
                     const std::function<bool(QIODevice&)>& write);

// Where in-place writes keep a file's old content: "lumarest" in the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache).
QString keptCopiesFolder();

} // namespace lumarest
