// Opening and saving 50 MB documents through the editor control, against a bare QScintilla load and one
// buffered write of the same bytes measured in the same run. Goals: open within 1.2x the bare load
// with peak memory growth under 2.5x the file size; save within 1.5x the single write; Unicode mode and
// non-ASCII text within 2x the ASCII figures; a keystroke at the end of 50 MB costing what it costs at
// the end of 50 kB. Ratios are reported as counters. A reload of the 50 MB document with a screen reader
// listening (every change event's text converted for the bus, as Qt's AT-SPI bridge does) is measured
// against the same reload with accessibility off: time and peak memory growth.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "platform/RichEdit.h"
#include "support/AccessibilityClient.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <map>

using benchsupport::Measure;
using benchsupport::TextKind;

namespace {

using benchsupport::kDocumentBytes;
using benchsupport::kindName;

// The generated documents, made once per run in a temporary folder.
class Documents {
public:
    static Documents& instance() {
        static Documents documents;
        return documents;
    }
    QString path(TextKind kind) {
        const QString file = m_dir.filePath(QString::fromLatin1(kindName(kind)) + ".txt");
        if (!QFileInfo::exists(file)) benchsupport::writeDocument(file, kDocumentBytes, kind);
        return file;
    }
    QString output(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private:
    QTemporaryDir m_dir;
};

void BM_Open(benchmark::State& state) {
    const auto kind = TextKind(state.range(0));
    const QString file = Documents::instance().path(kind);
    const double fileMb = QFileInfo(file).size() / double(benchsupport::kMegabyte);
    Measure ours, bare;
    for (auto _ : state) {
        {
            QsciScintilla editor;
            const Measure m = benchsupport::measure(
                [&] { benchsupport::loadWithBareQScintilla(editor, file, benchsupport::isUtf16(kind)); });
            bare.seconds += m.seconds;
            bare.peakGrowthMb = qMax(bare.peakGrowthMb, m.peakGrowthMb);
        }
        {
            lumarest::RichEdit editor;
            editor.setUnicodeMode(benchsupport::isUtf16(kind));
            bool ok = false;
            const Measure m = benchsupport::measure([&] { ok = editor.loadFromFile(file); });
            if (!ok) state.SkipWithError("the control did not load the document");
            ours.seconds += m.seconds;
            ours.peakGrowthMb = qMax(ours.peakGrowthMb, m.peakGrowthMb);
            state.SetIterationTime(m.seconds);
        }
    }
    const double n = double(state.iterations());
    state.counters["file_MB"] = fileMb;
    state.counters["ours_s"] = ours.seconds / n;
    state.counters["bare_s"] = bare.seconds / n;
    state.counters["ratio_vs_bare"] = ours.seconds / bare.seconds;
    state.counters["peak_growth_MB"] = ours.peakGrowthMb;
    state.counters["peak_growth_x_file"] = ours.peakGrowthMb / fileMb;
    state.counters["bare_peak_growth_x_file"] = bare.peakGrowthMb / fileMb;
    benchsupport::setRatioVsAscii(state, "open", kind, ours.seconds / n);
}

void BM_Save(benchmark::State& state) {
    const auto kind = TextKind(state.range(0));
    const QString file = Documents::instance().path(kind);
    lumarest::RichEdit editor;
    editor.setUnicodeMode(benchsupport::isUtf16(kind));
    if (!editor.loadFromFile(file)) {
        state.SkipWithError("the control did not load the document");
        return;
    }
    QByteArray bytes;
    {
        QFile original(file);
        original.open(QIODevice::ReadOnly);
        bytes = original.readAll(); // what the save writes: the same bytes, CR LF line ends
    }
    const QString ourFile = Documents::instance().output("ours.out");
    const QString bareFile = Documents::instance().output("bare.out");
    double oursSeconds = 0, bareSeconds = 0;
    // One untimed round first: the first large write of a run meets a colder page cache.
    benchsupport::writeOnce(bareFile, bytes);
    editor.saveToFile(ourFile);
    bool oursFirst = false;
    for (auto _ : state) {
        // Alternate which goes first, so that neither always meets the page cache in the same state.
        auto writeBaseline = [&] {
            QFile::remove(bareFile);
            bareSeconds += benchsupport::measure([&] { benchsupport::writeOnce(bareFile, bytes); }).seconds;
        };
        if (!oursFirst) writeBaseline();
        QFile::remove(ourFile);
        bool ok = false;
        const Measure m = benchsupport::measure([&] { ok = editor.saveToFile(ourFile); });
        if (!ok) state.SkipWithError("the control did not save the document");
        oursSeconds += m.seconds;
        state.SetIterationTime(m.seconds);
        if (oursFirst) writeBaseline();
        oursFirst = !oursFirst;
    }
    QFile written(ourFile);
    written.open(QIODevice::ReadOnly);
    if (written.readAll() != bytes) state.SkipWithError("the saved file differs from the original");
    const double n = double(state.iterations());
    state.counters["ours_s"] = oursSeconds / n;
    state.counters["one_write_s"] = bareSeconds / n;
    state.counters["ratio_vs_one_write"] = oursSeconds / bareSeconds;
    benchsupport::setRatioVsAscii(state, "save", kind, oursSeconds / n);
}

// One typed character at the end of a document of 50 kB and of 50 MB, with what the main window does
// on each change and caret move (word at the caret, line and column), and the repaint: the cost per
// keystroke must not grow with the document.
void BM_KeystrokeAtEnd(benchmark::State& state) {
    const qint64 bytes = state.range(0);
    const QString file =
        Documents::instance().output(bytes > benchsupport::kMegabyte ? "large.txt" : "small.txt");
    if (!QFileInfo::exists(file)) benchsupport::writeDocument(file, bytes, TextKind::NonAscii);
    lumarest::RichEdit editor;
    editor.resize(600, 400);
    editor.show();
    editor.setAutoUrlDetect(true);
    if (!editor.loadFromFile(file)) {
        state.SkipWithError("the control did not load the document");
        return;
    }
    QString shown;
    QObject::connect(&editor, &QsciScintilla::selectionChanged, [&] {
        shown = editor.wordAtCaret() + QString::number(editor.caretColumn() + editor.caretLine());
    });
    editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&editor, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&editor, &release);
        QApplication::processEvents();
    }
    const double perKey = timer.nsecsElapsed() / 1e9 / double(state.iterations());
    static double smallDocumentPerKey = 0;
    state.counters["document_MB"] = bytes / double(benchsupport::kMegabyte);
    state.counters["per_key_ms"] = perKey * 1000;
    if (bytes <= benchsupport::kMegabyte)
        smallDocumentPerKey = perKey;
    else if (smallDocumentPerKey > 0)
        state.counters["ratio_vs_small_document"] = perKey / smallDocumentPerKey;
}

// What the bridge to AT-SPI does with a text event: the text goes on the bus as UTF-8, one message each.
qint64 g_largestMessage = 0;

void sendToBus(QAccessibleEvent* event) {
    QString text;
    if (event->type() == QAccessible::TextInserted)
        text = static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
    else if (event->type() == QAccessible::TextRemoved)
        text = static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved();
    else if (event->type() == QAccessible::TextUpdated)
        text = static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted() +
               static_cast<QAccessibleTextUpdateEvent*>(event)->textRemoved();
    const QByteArray message = text.toUtf8();
    g_largestMessage = qMax(g_largestMessage, qint64(message.size()));
    benchmark::DoNotOptimize(message.constData());
}

// Refresh Document of 50 MB of non-ASCII text over the same text: with a screen reader listening, and
// with accessibility off, by turns in the same run.
void BM_ReloadWithScreenReader(benchmark::State& state) {
    const QString file = Documents::instance().path(TextKind::NonAscii);
    lumarest::RichEdit editor;
    if (!editor.loadFromFile(file)) {
        state.SkipWithError("the control did not load the document");
        return;
    }
    Measure reading, off;
    g_largestMessage = 0;
    for (auto _ : state) {
        const Measure plain = benchsupport::measure([&] { editor.loadFromFile(file); });
        off.seconds += plain.seconds;
        off.peakGrowthMb = qMax(off.peakGrowthMb, plain.peakGrowthMb);
        testsupport::AccessibilityClient screenReader(sendToBus);
        const Measure m = benchsupport::measure([&] { editor.loadFromFile(file); });
        reading.seconds += m.seconds;
        reading.peakGrowthMb = qMax(reading.peakGrowthMb, m.peakGrowthMb);
        state.SetIterationTime(m.seconds);
    }
    const double n = double(state.iterations());
    state.counters["reader_s"] = reading.seconds / n;
    state.counters["off_s"] = off.seconds / n;
    state.counters["ratio_vs_off"] = reading.seconds / off.seconds;
    state.counters["reader_peak_growth_MB"] = reading.peakGrowthMb;
    state.counters["off_peak_growth_MB"] = off.peakGrowthMb;
    state.counters["largest_message_MB"] = g_largestMessage / double(benchsupport::kMegabyte);
}

void kinds(benchmark::internal::Benchmark* benchmark) {
    // 0 ASCII, 1 non-ASCII (8-bit files), 2 and 3 the same texts in Unicode mode (UTF-16 files).
    benchmark->ArgName("kind")->DenseRange(int(TextKind::Ascii), int(TextKind::Utf16NonAscii));
    benchmark->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Open)->Apply(kinds);
BENCHMARK(BM_Save)->Apply(kinds);
BENCHMARK(BM_ReloadWithScreenReader)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeAtEnd)
    ->Arg(50 * 1024)
    ->Arg(kDocumentBytes)
    ->Iterations(500)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
