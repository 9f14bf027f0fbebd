#pragma once
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <functional>

namespace lumarest {

// What became of a write. When an in-place write failed after it began, the file on disk may be
// damaged: its content from before is then kept in keptCopy (see keptCopiesFolder).
struct WriteOutcome {
    // Why a file that could be written was left as it was, where that is not the name or the disk.
    enum class Refusal {
        None,
        OldContentNotKept, // no folder tried (keepFoldersTried) could take the old content
        InUse,             // another save was writing the file in place all the time waited
    };
    bool written = false;
    bool damaged = false;
    QString keptCopy;
    Refusal refusal = Refusal::None;
    QStringList keepFoldersTried;
    explicit operator bool() const { return written; }
};

// Replaces a file's content whole; the name reaches the disk through nativeFileName, links at the
// name are followed to the file they finally stand for (created when missing). An existing file
// that is not a regular file or that may not be written is refused, as the user protected it.
//
// write() fills a new file beside it (hidden, ".<name>.lumarest-save-<8 letters>", locked while it
// is written) that takes its place by a rename only once it was written whole and is on the disk,
// and only when it can be the same file in all the user sees: the same owner and group, permissions,
// extended attributes and ACLs, and no second name (hard link) that would keep the old text. A new
// file gets newFilePermissions where given, else those of any new file (0666 less the umask).
// Leftovers of earlier killed saves of the same file are removed after a successful save; a
// temporary file that a running save holds locked is left alone.
//
// With inPlaceWhenNeeded, a file that cannot keep what it is through a rename, whose folder takes no
// new file, or that cannot be renamed over (a file mounted at its name) is written in place instead,
// safely: locked against other in-place writes for the whole write, the space for the new content
// reserved first (a full disk fails before any byte changes), the old content kept in
// keptCopiesFolder(), else beside the file (".<name>.lumarest-old-<8 letters>", private), until the
// new content is on the disk, and set-user-ID and set-group-ID bits set again after. Without
// inPlaceWhenNeeded (the program's own data files) such a file is replaced by the rename all the
// same, and a locked folder fails.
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

// Where in-place writes keep a file's old content first: "lumarest" in the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache). It is used only when it is no link, is the user's own and is
// private (made 0700 when it is not); it is made only in a cache folder of the user's own, so root
// running with a user's home keeps its copies beside the file instead.
QString keptCopiesFolder();

} // namespace lumarest
