// Every command that reads a file refuses anything but a regular file: a named pipe would hold the
// window until some other program wrote to it, and a device such as /dev/zero never ends.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "FileCommandsFixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace filecommandstest;
using testsupport::ModalDriver;

namespace {

class NotRegularFiles : public FileCommandsFixture {};

const QString kTextFileFailure = "Lumarest Notepad failed to load the specified Text/File.  Please check "
                                 "the file name and try again!";

// A named pipe. A command that read it as a file would wait for a writer for ever; so a writer comes
// now and then and goes again at once, the read ends, and such a test fails instead of hanging.
class NamedPipe {
public:
    explicit NamedPipe(const QString& path) : m_path(QFile::encodeName(path)) {
        EXPECT_EQ(::mkfifo(m_path.constData(), 0600), 0) << "cannot make the pipe " << m_path.constData();
        m_writer = std::thread([this] {
            std::unique_lock lock(m_mutex);
            while (!m_wake.wait_for(lock, std::chrono::seconds(3), [this] { return m_finished; })) {
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
        });
    }
    ~NamedPipe() {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_wake.notify_all();
        m_writer.join();
        ::unlink(m_path.constData());
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

private:
    QByteArray m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_finished = false;
    std::thread m_writer;
};

} // namespace

// Open, a recent item, Refresh, Create new from File, Set clipboard from file and Insert > File, each
// given a pipe (the document's own name, replaced by one) or a device: each shows its own failure
// message, and the document and the clipboard stay as they were (Create new from File has made the
// new, empty document before it reads, as it does for any file it cannot load).
TEST_F(NotRegularFiles, RefusedByEveryCommandThatReads) {
    const QString document = openDocument("doc.txt", "kept");
    ASSERT_TRUE(QFile::remove(document));
    const NamedPipe pipe(document);
    clipboard()->setText("before");
    const QString device = "/dev/null";
    const auto fromMenu = [](std::vector<QAction*> path) { return [path] { choose(path); }; };
    const std::vector<QAction*> open{MainForm->File1, MainForm->Opendocument1};
    const std::vector<QAction*> setClipboard{MainForm->Edit1, MainForm->ClipboardTools1,
                                             MainForm->Setclipboardfromfile1};
    struct Row {
        const char* command;
        std::function<void()> run;
        QString chosenFile; // typed into the open dialog; none when the command has no dialog
        bool asksToRefresh; // the refresh question comes first and is answered Yes
        QString failure;    // the message shown, with its caption
        QString failureCaption;
        QString documentAfter; // the text, and whether the document keeps its name
        bool keepsName;
    };
    const Row rows[] = {
        {"Open", fromMenu(open), document, false, openFailure(document), kOpenFailedCaption, "kept", true},
        {"Open a device", fromMenu(open), device, false, openFailure(device), kOpenFailedCaption, "kept",
         true},
        {"Recently open", fromMenu({MainForm->File1, MainForm->Recentlyopen1, MainForm->rom_1}), "", false,
         openFailure(document), kOpenFailedCaption, "kept", true},
        {"Refresh", [] { press(Qt::Key_F5, Qt::NoModifier); }, "", true, openFailure(document),
         kOpenFailedCaption, "kept", true},
        {"Set clipboard from file", fromMenu(setClipboard), document, false, kTextFileFailure,
         "Check the file name and try again!", "kept", true},
        {"Set clipboard from a device", fromMenu(setClipboard), device, false, kTextFileFailure,
         "Check the file name and try again!", "kept", true},
        {"Insert File", fromMenu({MainForm->Insert1, MainForm->File2}), document, false, kTextFileFailure,
         "Check the file name and try again!", "kept", true},
        {"Create new from File",
         fromMenu({MainForm->File1, MainForm->MoreNew1, MainForm->CreatenewfromFile1}), document, false,
         templateFailure(document), "Select new file and try again!", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        ModalDriver driver;
        if (!row.chosenFile.isEmpty()) {
            const QString file = row.chosenFile;
            driver.on<QFileDialog>("open dialog", [file](QFileDialog* dialog) { chooseFile(dialog, file); });
        }
        if (row.asksToRefresh)
            driver.answerBox("Are you sure you would like to refresh this document?", "Refresh document?",
                             MB_YESNO | MB_ICONQUESTION, IDYES);
        driver.answerBox(row.failure, row.failureCaption, MB_OK | MB_ICONERROR, IDOK);
        row.run();
        EXPECT_TRUE(driver.waitDone());
        EXPECT_EQ(editor()->text(), row.documentAfter);
        EXPECT_EQ(MainForm->CurrentFileName, row.keepsName ? document : QString());
        EXPECT_EQ(GetDocumentState(), DocumentSaved);
        EXPECT_EQ(clipboard()->text(), "before");
    }
}
