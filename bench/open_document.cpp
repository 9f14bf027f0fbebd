// Opening, saving and backing up 50 MB documents through the document layer and the whole main window,
// as the user does it (OpenDocumentFile up to the window ready for typing; SaveDocument; CreateBackup),
// against a bare QScintilla load and one buffered write of the same bytes measured in the same run.
// Goals: open within 1.2x the bare load with peak memory growth under 2.5x the file size; save within
// 1.5x the single write (a save in place, its old content kept aside, is reported beside it); a backup
// within 1.5x the save of the same document, with peak memory growth under 0.5x the file size; Unicode
// mode and non-ASCII text within 2x the ASCII figures. Ratios are counters.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "Form_mainform.h"
#include "LumarestNotepad.h"
#include "Unit_tools.h"
#include "platform/Application.h"
#include "platform/RichEdit.h"
#include "settings/Unit_options.h"

using benchsupport::Measure;
using benchsupport::TextKind;

namespace {

using benchsupport::kDocumentBytes;
using benchsupport::kindName;
constexpr qint64 kLongLineBytes = 20 * benchsupport::kMegabyte;

void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            copyFolder(entry.filePath(), to + "/" + entry.fileName());
        else
            QFile::copy(entry.filePath(), to + "/" + entry.fileName());
    }
}

// A program folder with its history file, a registry and a home of its own, and the generated
// documents, made once per run.
class World {
public:
    static World& instance() {
        static World world;
        return world;
    }
    QString document(TextKind kind) {
        const QString file = m_dir.filePath(QString::fromLatin1(kindName(kind)) + ".txt");
        if (!QFileInfo::exists(file)) benchsupport::writeDocument(file, kDocumentBytes, kind);
        return file;
    }
    QString longLine(qint64 bytes) {
        const QString file = m_dir.filePath(QStringLiteral("long-line.txt"));
        if (!QFileInfo::exists(file)) benchsupport::writeLongLine(file, bytes);
        return file;
    }
    QString output(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private:
    World() {
        const QString root = m_dir.path();
        // The data folders beside this program, copied so the run leaves them as they were.
        copyFolder(ProgramFolder() + "Data", root + "/program/Data");
        copyFolder(ProgramFolder() + "CodeBase", root + "/program/CodeBase");
        QDir().mkpath(root + "/home/.local/share");
        qputenv("LUMAREST_REGISTRY", (root + "/registry.reg").toUtf8());
        qputenv("HOME", (root + "/home").toUtf8());
        qputenv("XDG_DATA_HOME", (root + "/home/.local/share").toUtf8());
        qputenv("XDG_CONFIG_HOME", (root + "/home/.config").toUtf8());
        qputenv("XDG_CACHE_HOME", (root + "/home/.cache").toUtf8());
        SetProgramFolder(root + "/program");
        FileHistory = OpenHistory("History");
    }
    QTemporaryDir m_dir;
};

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The main window as the program shows it, in the stream mode of the document kind.
void createMainWindow(TextKind kind) {
    WriteBoolSetting("Unicode Support", benchsupport::isUtf16(kind));
    new TMainForm; // sets MainForm
    MainForm->show();
    QApplication::processEvents();
}

void BM_OpenDocument(benchmark::State& state) {
    const auto kind = TextKind(state.range(0));
    const QString file = World::instance().document(kind);
    const double fileMb = QFileInfo(file).size() / double(benchsupport::kMegabyte);
    Measure ours, bare;
    for (auto _ : state) {
        {
            QsciScintilla editor;
            editor.show();
            QApplication::processEvents();
            const Measure m = benchsupport::measure([&] {
                benchsupport::loadWithBareQScintilla(editor, file, benchsupport::isUtf16(kind));
                QApplication::processEvents();
            });
            bare.seconds += m.seconds;
            bare.peakGrowthMb = qMax(bare.peakGrowthMb, m.peakGrowthMb);
        }
        createMainWindow(kind);
        bool ok = false;
        const Measure m = benchsupport::measure([&] {
            ok = OpenDocumentFile(file);
            QApplication::processEvents(); // painted and ready for typing
        });
        if (!ok || GetDocumentState() != DocumentSaved) state.SkipWithError("the document did not open");
        ours.seconds += m.seconds;
        ours.peakGrowthMb = qMax(ours.peakGrowthMb, m.peakGrowthMb);
        state.SetIterationTime(m.seconds);
        delete MainForm;
        MainForm = nullptr;
    }
    const double n = double(state.iterations());
    state.counters["file_MB"] = fileMb;
    state.counters["ours_s"] = ours.seconds / n;
    state.counters["bare_s"] = bare.seconds / n;
    state.counters["ratio_vs_bare"] = ours.seconds / bare.seconds;
    state.counters["peak_growth_x_file"] = ours.peakGrowthMb / fileMb;
    state.counters["bare_peak_growth_x_file"] = bare.peakGrowthMb / fileMb;
    benchsupport::setRatioVsAscii(state, "open", kind, ours.seconds / n);
}

// Save of the whole document; with a second name (a hard link) the file cannot be replaced by a
// rename without losing it, so it is written in place: the new length reserved, the old content
// copied to the cache folder and synced, then the file written and synced.
void measureSave(benchmark::State& state, bool secondName) {
    const auto kind = TextKind(state.range(0));
    const QString original = World::instance().document(kind);
    const QString document = World::instance().output("saved.txt");
    const QString second = World::instance().output("second-name.txt");
    QFile::remove(document);
    QFile::remove(second);
    QFile::copy(original, document);
    if (secondName &&
        ::link(QFile::encodeName(document).constData(), QFile::encodeName(second).constData()) != 0)
        state.SkipWithError("no second name for the document");
    createMainWindow(kind);
    if (!OpenDocumentFile(document)) {
        state.SkipWithError("the document did not open");
        return;
    }
    const QByteArray bytes = fileBytes(original); // what the save writes: the same bytes, CR LF line ends
    // Two baselines: the bytes written once over an existing file of the same size, as a save meets
    // the document it replaces, and once into a fresh file.
    const QString bareFile = World::instance().output("bare.out");
    const QString freshFile = World::instance().output("fresh.out");
    benchsupport::writeOnce(bareFile, bytes);
    double oursSeconds = 0, overwriteSeconds = 0, freshSeconds = 0;
    bool oursFirst = false;
    for (auto _ : state) {
        // Alternate which goes first, so that neither always meets the page cache in the same state.
        auto writeBaselines = [&] {
            overwriteSeconds +=
                benchsupport::measure([&] { benchsupport::writeOnce(bareFile, bytes); }).seconds;
            QFile::remove(freshFile);
            freshSeconds +=
                benchsupport::measure([&] { benchsupport::writeOnce(freshFile, bytes); }).seconds;
        };
        if (!oursFirst) writeBaselines();
        bool ok = false;
        const Measure m = benchsupport::measure([&] { ok = SaveDocument(); });
        if (!ok) state.SkipWithError("the document was not saved");
        oursSeconds += m.seconds;
        state.SetIterationTime(m.seconds);
        if (oursFirst) writeBaselines();
        oursFirst = !oursFirst;
    }
    if (fileBytes(document) != bytes) state.SkipWithError("the saved file differs from the original");
    struct stat first {
    }, other{};
    ::stat(QFile::encodeName(document).constData(), &first);
    ::stat(QFile::encodeName(second).constData(), &other);
    if (secondName && first.st_ino != other.st_ino)
        state.SkipWithError("the document lost its second name: not saved in place");
    delete MainForm;
    MainForm = nullptr;
    const double n = double(state.iterations());
    state.counters["ours_s"] = oursSeconds / n;
    state.counters["one_write_s"] = overwriteSeconds / n;
    state.counters["ratio_vs_one_write"] = oursSeconds / overwriteSeconds;
    state.counters["fresh_write_s"] = freshSeconds / n;
    state.counters["ratio_vs_fresh_write"] = oursSeconds / freshSeconds;
    benchsupport::setRatioVsAscii(state, secondName ? "save in place" : "save", kind, oursSeconds / n);
}

void BM_SaveDocument(benchmark::State& state) {
    measureSave(state, false);
}

void BM_SaveDocumentInPlace(benchmark::State& state) {
    measureSave(state, true);
}

// Backup Now against Save of the same document, alternating which goes first. An 8-bit document's
// backup holds its very bytes (the generated lines end in CR LF).
void BM_BackupDocument(benchmark::State& state) {
    const auto kind = TextKind(state.range(0));
    const QString original = World::instance().document(kind);
    const QString document = World::instance().output("backed-up.txt");
    const QString backup = document + ".BAK";
    QFile::remove(document);
    QFile::copy(original, document);
    createMainWindow(kind);
    WriteStringSetting("Backup Extention", ".BAK");
    if (!OpenDocumentFile(document)) {
        state.SkipWithError("the document did not open");
        return;
    }
    const double fileMb = QFileInfo(document).size() / double(benchsupport::kMegabyte);
    double backupSeconds = 0, saveSeconds = 0, peakGrowthMb = 0;
    bool backupFirst = false;
    for (auto _ : state) {
        auto save = [&] {
            if (!SaveDocument()) state.SkipWithError("the document was not saved");
        };
        if (!backupFirst) saveSeconds += benchsupport::measure(save).seconds;
        bool ok = false;
        const Measure m = benchsupport::measure([&] { ok = CreateBackup(); });
        if (!ok || !QFileInfo::exists(backup)) state.SkipWithError("no backup written (not a fixed drive?)");
        backupSeconds += m.seconds;
        peakGrowthMb = qMax(peakGrowthMb, m.peakGrowthMb);
        state.SetIterationTime(m.seconds);
        if (backupFirst) saveSeconds += benchsupport::measure(save).seconds;
        backupFirst = !backupFirst;
    }
    if (!benchsupport::isUtf16(kind) && fileBytes(backup) != fileBytes(original))
        state.SkipWithError("the backup differs from the document");
    delete MainForm;
    MainForm = nullptr;
    const double n = double(state.iterations());
    state.counters["backup_s"] = backupSeconds / n;
    state.counters["save_s"] = saveSeconds / n;
    state.counters["ratio_vs_save"] = backupSeconds / saveSeconds;
    state.counters["peak_growth_MB"] = peakGrowthMb;
    state.counters["peak_growth_x_file"] = peakGrowthMb / fileMb;
}

// A minified file: one line of about 20 MB with a web address every few hundred bytes, opened with
// "Auto Detect URL Links" on (the shipped default) and off, and loaded into a bare QScintilla widget,
// measured by turns in the same run. Goals: detection on at most 1.2x detection off; the window ready
// for typing no later than another editor opens the file (its figure is in the README). Each open is
// timed up to the window painted and idle.
void BM_OpenLongLine(benchmark::State& state) {
    const QString file = World::instance().longLine(kLongLineBytes);
    double seconds[2] = {0, 0};
    double bareSeconds = 0;
    bool detectFirst = false;
    for (auto _ : state) {
        double iteration = 0;
        for (const bool detect : {detectFirst, !detectFirst}) {
            WriteBoolSetting("Auto Detect URL Links", detect);
            createMainWindow(TextKind::Ascii);
            bool ok = false;
            const Measure m = benchsupport::measure([&] {
                ok = OpenDocumentFile(file);
                QApplication::processEvents(); // painted and ready for typing
            });
            if (!ok || MainForm->MainCtrl->autoUrlDetect() != detect || MainForm->MainCtrl->isReadOnly())
                state.SkipWithError("the document did not open as asked");
            seconds[detect] += m.seconds;
            iteration += m.seconds;
            delete MainForm;
            MainForm = nullptr;
        }
        {
            QsciScintilla editor;
            editor.resize(800, 600);
            editor.show();
            QApplication::processEvents();
            bareSeconds += benchsupport::measure([&] {
                               benchsupport::loadWithBareQScintilla(editor, file, false);
                               QApplication::processEvents();
                           }).seconds;
        }
        state.SetIterationTime(iteration);
        detectFirst = !detectFirst;
    }
    const double n = double(state.iterations());
    state.counters["detect_on_s"] = seconds[1] / n;
    state.counters["detect_off_s"] = seconds[0] / n;
    state.counters["ratio_on_vs_off"] = seconds[1] / seconds[0];
    state.counters["bare_s"] = bareSeconds / n;
    state.counters["ratio_on_vs_bare"] = seconds[1] / bareSeconds;
}

void kinds(benchmark::internal::Benchmark* benchmark) {
    // 0 ASCII, 1 non-ASCII (8-bit files), 2 and 3 the same texts in Unicode mode (UTF-16 files).
    benchmark->ArgName("kind")->DenseRange(int(TextKind::Ascii), int(TextKind::Utf16NonAscii));
    benchmark->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_OpenDocument)->Apply(kinds);
BENCHMARK(BM_SaveDocument)->Apply(kinds);
BENCHMARK(BM_SaveDocumentInPlace)->Apply(kinds);
BENCHMARK(BM_BackupDocument)->Apply(kinds);
BENCHMARK(BM_OpenLongLine)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    lumarest::Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    World::instance();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
