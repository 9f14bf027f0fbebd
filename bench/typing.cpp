// One character typed at the end of a 20 MB document in the main window, with everything its change
// and selection events do there (saved flag, the typing-sound setting read from the registry, the
// status colour, the word at the caret and the position), against the same keystroke in a bare
// QScintilla widget, measured in the same run: the main window should cost at most twice as much.
// The bare widget's own accessibility support counts the characters from the start of the text at
// every keystroke, which the editor control replaces; so the keystroke is also measured in a bare
// editor control with nothing connected, which leaves the main window's own share.
// Minified files put megabytes on one line: a keystroke in the middle of a 5 MB line is measured
// in the main window with web addresses detected (as shipped) beside the same key in a bare
// QScintilla widget. Both lay the whole line out again to draw it.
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
#include "settings/Unit_options.h"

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

// About 5 MB on one line with a web address now and then, as a minified script has it.
const QString& longLine() {
    static const QString text =
        QStringLiteral("var item={name:\"alpha\",size:42};/* see https://example.com/docs */")
            .repeated(75'000);
    return text;
}

// Puts the caret in the middle of the text (an ASCII text: bytes are characters).
void caretToMiddle(QsciScintilla& editor, const QString& text) {
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(text.size() / 2));
}

void caretToEnd(QsciScintilla& editor, const QString&) {
    editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
}

// A keystroke in an editor widget with nothing around it.
template <typename Editor>
void keystrokeInBare(benchmark::State& state, const QString& text,
                     void (*placeCaret)(QsciScintilla&, const QString&)) {
    Editor editor;
    editor.resize(494, 300);
    editor.show();
    editor.setText(text);
    placeCaret(editor, text);
    QApplication::processEvents();
    for (auto _ : state)
        typeCharacter(&editor);
}

void BM_KeystrokeInBareQScintilla(benchmark::State& state) {
    keystrokeInBare<QsciScintilla>(state, document(), caretToEnd);
}

void BM_KeystrokeInBareEditorControl(benchmark::State& state) {
    keystrokeInBare<lumarest::RichEdit>(state, document(), caretToEnd);
}

void BM_KeystrokeMidLongLineInBareQScintilla(benchmark::State& state) {
    keystrokeInBare<QsciScintilla>(state, longLine(), caretToMiddle);
}

// A keystroke in the main window, with a settings store of its own: empty but for the settings given
// (the typing sound is off, as it is by default).
void keystrokeInMainWindow(benchmark::State& state, const QString& text,
                           void (*placeCaret)(QsciScintilla&, const QString&), bool detectUrls,
                           const QString& expectedPosition) {
    QTemporaryDir settings;
    qputenv("LUMAREST_REGISTRY", (settings.path() + "/registry.reg").toUtf8());
    if (detectUrls) WriteBoolSetting("Auto Detect URL Links", true);
    auto* form = new TMainForm;
    form->show();
    form->MainCtrl->setText(text);
    placeCaret(*form->MainCtrl, text);
    QApplication::processEvents();
    for (auto _ : state)
        typeCharacter(form->MainCtrl);
    if (form->FileSaved || form->MainCtrl->autoUrlDetect() != detectUrls ||
        !form->CurrentPos->text().endsWith(expectedPosition))
        state.SkipWithError("the keystrokes did not reach the main window's events");
    delete form;
}

void BM_KeystrokeInMainWindow(benchmark::State& state) {
    keystrokeInMainWindow(state, document(), caretToEnd, false, ", 300001");
}

void BM_KeystrokeMidLongLineInMainWindow(benchmark::State& state) {
    keystrokeInMainWindow(state, longLine(), caretToMiddle, true, ", 1");
}

// The bare widget is slow enough at 20 MB that a few keystrokes measure it well.
BENCHMARK(BM_KeystrokeInBareQScintilla)->Unit(benchmark::kMicrosecond)->Iterations(50)->UseRealTime();
BENCHMARK(BM_KeystrokeInBareEditorControl)->Unit(benchmark::kMicrosecond)->Iterations(2000)->UseRealTime();
BENCHMARK(BM_KeystrokeInMainWindow)->Unit(benchmark::kMicrosecond)->Iterations(2000)->UseRealTime();
// Each of these lays out 5 MB: a few keystrokes measure them well.
BENCHMARK(BM_KeystrokeMidLongLineInBareQScintilla)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
BENCHMARK(BM_KeystrokeMidLongLineInMainWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Keeps each benchmark's real time per iteration so the ratio can be printed after the run.

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    lumarest::Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const struct {
        const char* window;
        const char* bare;
        const char* goal;
    } ratios[] = {
        {"BM_KeystrokeInMainWindow/iterations:2000/real_time",
         "BM_KeystrokeInBareQScintilla/iterations:50/real_time", " (goal: at most 2)"},
        {"BM_KeystrokeInMainWindow/iterations:2000/real_time",
         "BM_KeystrokeInBareEditorControl/iterations:2000/real_time", " (goal: at most 2)"},
        {"BM_KeystrokeMidLongLineInMainWindow/iterations:5/real_time",
         "BM_KeystrokeMidLongLineInBareQScintilla/iterations:5/real_time", ""},
    };
    for (const auto& ratio : ratios) {
        const auto window = reporter.times.find(ratio.window);
        const auto bare = reporter.times.find(ratio.bare);
        if (window != reporter.times.end() && bare != reporter.times.end() && bare->second > 0)
            std::printf("%s / %s, per keystroke: %.2f%s\n", ratio.window, ratio.bare,
                        window->second / bare->second, ratio.goal);
    }
    benchmark::Shutdown();
    return 0;
}
