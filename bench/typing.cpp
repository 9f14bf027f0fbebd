// One character typed at the end of a 20 MB document in the main window, with everything its change
// and selection events do there (saved flag, the typing-sound setting read from the registry, the
// status colour, the word at the caret and the position), against the same keystroke in a bare
// QScintilla widget, measured in the same run: the main window should cost at most twice as much.
// The bare widget's own accessibility support counts the characters from the start of the text at
// every keystroke, which the editor control replaces; so the keystroke is also measured in a bare
// editor control with nothing connected, which leaves the main window's own share.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <Qsci/qsciscintilla.h>
#include <cstdio>
#include <map>
#include <string>

#include "Form_mainform.h"
#include "platform/Application.h"
#include "platform/RichEdit.h"

namespace {

// About 20 MB of ordinary lines.
const QString& document() {
    static const QString text =
        QStringLiteral("The quick brown fox jumps over the lazy dog, line after line of it.\n")
            .repeated(300'000);
    return text;
}

// A keystroke as the window system delivers it: the shortcut check first, then the key itself, then
// whatever the key left for the event loop (repaints, queued signals).
void typeCharacter(QWidget* editor) {
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(editor, &override);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(editor, &release);
    QApplication::processEvents();
}

// A keystroke at the end of the document in an editor widget with nothing around it.
template <typename Editor> void keystrokeInBare(benchmark::State& state) {
    Editor editor;
    editor.resize(494, 300);
    editor.show();
    editor.setText(document());
    editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QApplication::processEvents();
    for (auto _ : state)
        typeCharacter(&editor);
}

void BM_KeystrokeInBareQScintilla(benchmark::State& state) {
    keystrokeInBare<QsciScintilla>(state);
}

void BM_KeystrokeInBareEditorControl(benchmark::State& state) {
    keystrokeInBare<lumarest::RichEdit>(state);
}

void BM_KeystrokeInMainWindow(benchmark::State& state) {
    // A settings store of its own, empty: the typing sound is off, as it is by default.
    QTemporaryDir settings;
    qputenv("LUMAREST_REGISTRY", (settings.path() + "/registry.reg").toUtf8());
    auto* form = new TMainForm;
    form->show();
    form->MainCtrl->setText(document());
    form->MainCtrl->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QApplication::processEvents();
    for (auto _ : state)
        typeCharacter(form->MainCtrl);
    if (form->FileSaved || !form->CurrentPos->text().endsWith(", 300001"))
        state.SkipWithError("the keystrokes did not reach the main window's events");
    delete form;
}

// The bare widget is slow enough at 20 MB that a few keystrokes measure it well.
BENCHMARK(BM_KeystrokeInBareQScintilla)->Unit(benchmark::kMicrosecond)->Iterations(50)->UseRealTime();
BENCHMARK(BM_KeystrokeInBareEditorControl)->Unit(benchmark::kMicrosecond)->Iterations(2000)->UseRealTime();
BENCHMARK(BM_KeystrokeInMainWindow)->Unit(benchmark::kMicrosecond)->Iterations(2000)->UseRealTime();

// Keeps each benchmark's real time per iteration so the ratio can be printed after the run.

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    lumarest::Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto window = reporter.times.find("BM_KeystrokeInMainWindow/iterations:2000/real_time");
    for (const char* baseline : {"BM_KeystrokeInBareQScintilla/iterations:50/real_time",
                                 "BM_KeystrokeInBareEditorControl/iterations:2000/real_time"}) {
        const auto bare = reporter.times.find(baseline);
        if (window != reporter.times.end() && bare != reporter.times.end() && bare->second > 0)
            std::printf("main window / %s, per keystroke: %.2f (goal: at most 2)\n", baseline,
                        window->second / bare->second);
    }
    benchmark::Shutdown();
    return 0;
}
