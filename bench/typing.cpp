// One character typed at the end of a 20 MB document in the main window, with everything its change
// and selection events do there (saved flag, the typing-sound setting read from the registry, the
// status colour, the word at the caret and the position), against the same keystroke in a bare
// QScintilla widget, measured in the same run: the main window should cost at most twice as much.
// The bare widget's own accessibility support counts the characters from the start of the text at
// every keystroke, which the editor control replaces; so the keystroke is also measured in a bare
// editor control with nothing connected, which leaves the main window's own share, and in the same
// control with an accessibility client listening (a screen reader): at most 1.2x without one. The same
// goal holds for a key in the middle of a 5 MB line of the bare control, with accessibility on and
// nobody reading, and with a screen reader reading, against the key with accessibility off; one
// question of a screen reader far into that line is measured as well.
// Minified files put megabytes on one line: a keystroke, a caret move and a scroll in the middle of a
// 5 MB line are measured in the main window with web addresses detected (as shipped) beside the same
// in a 5 MB file of 80-column lines: at most twice as long, or under 100 ms. A bare QScintilla
// widget's keystroke in the long line is measured too, for comparison. The long line's key is
// measured, for the record, with the line in a proportional font, in Cyrillic and Chinese text and in
// Hebrew and Latin words by turns, against the same key in ASCII in the control's fixed-pitch font.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <Qsci/qsciscintilla.h>
#include <cstdio>
#include <map>
#include <string>

#include "Form_mainform.h"
#include "platform/Application.h"
#include "platform/RichEdit.h"
#include "settings/Unit_options.h"
#include "support/AccessibilityClient.h"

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
using RichEditPtr = lumarest::RichEdit*;

void typeCharacter(QWidget* editor) {
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(editor, &override);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(editor, &release);
    QApplication::processEvents();
}

// A key that moves the caret, pressed and released.
void pressKey(QWidget* editor, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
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

// About 5 MB of lines of 80 columns, the same text as longLine() broken into lines.
const QString& eightyColumnLines() {
    static const QString text = [] {
        QString lines;
        const QString& line = longLine();
        lines.reserve(line.size() + line.size() / 79);
        for (qsizetype at = 0; at < line.size(); at += 79)
            lines += line.mid(at, 79) + QLatin1Char('\n');
        return lines;
    }();
    return text;
}

// About 5 MB on one line of the same form in other scripts: Cyrillic (two bytes a letter) and
// Chinese (three bytes a character), with the ASCII punctuation and address of longLine().
QString lineOfAboutFiveMegabytes(const QString& part) {
    return part.repeated(5'000'000 / part.toUtf8().size());
}

const QString& longCyrillicLine() {
    static const QString text = lineOfAboutFiveMegabytes(QString::fromUtf8(
        "\xd0\xbf\xd0\xb5\xd1\x80 \xd1\x8d\xd0\xbb\xd0\xb5\xd0\xbc\xd0\xb5\xd0\xbd\xd1\x82={"
        "\xd0\xb8\xd0\xbc\xd1\x8f:\"\xd0\xb0\xd0\xbb\xd1\x8c\xd1\x84\xd0\xb0\",\xd1\x80\xd0\xb0\xd0\xb7"
        "\xd0\xbc\xd0\xb5\xd1\x80:42};/* \xd1\x81\xd0\xbc. https://example.com/docs */"));
    return text;
}

const QString& longChineseLine() {
    static const QString text = lineOfAboutFiveMegabytes(QString::fromUtf8(
        "\xe5\x8f\x98\xe9\x87\x8f \xe9\xa1\xb9\xe7\x9b\xae={\xe5\x90\x8d\xe7\xa7\xb0:\""
        "\xe9\x98\xbf\xe5\xb0\x94\xe6\xb3\x95\",\xe5\xa4\xa7\xe5\xb0\x8f:42};/* \xe8\xa7\x81 "
        "https://example.com/docs */"));
    return text;
}

// About 5 MB on one line of Hebrew and Latin words by turns: each segment is measured in runs of one
// direction.
const QString& longHebrewAndLatinLine() {
    static const QString text = lineOfAboutFiveMegabytes(QString::fromUtf8(
        "var \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d={name:\"\xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d\",size:42};"
        "/* see https://example.com/docs */"));
    return text;
}

// Puts the caret in the middle of the text (an ASCII text: bytes are characters).
void caretToMiddle(QsciScintilla& editor, const QString& text) {
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(text.size() / 2));
}

// Puts the caret on the character in the middle of any text.
void caretToMiddleCharacter(QsciScintilla& editor, const QString& text) {
    const long byte = text.first(text.size() / 2).toUtf8().size();
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(byte));
}

void caretToEnd(QsciScintilla& editor, const QString&) {
    editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
}

// A keystroke in an editor widget with nothing around it, in its own font or in `font`.
template <typename Editor>
void keystrokeInBare(benchmark::State& state, const QString& text,
                     void (*placeCaret)(QsciScintilla&, const QString&), const QFont* font = nullptr) {
    Editor editor;
    editor.resize(494, 300);
    if (font) editor.setFont(*font);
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

// A screen reader as Qt's accessibility layer drives one: it is told of every change and caret move,
// and reads the line at the caret after each move.
void readAsScreenReader(QAccessibleEvent* event) {
    if (event->type() != QAccessible::TextCaretMoved) return;
    QAccessibleInterface* accessible = event->accessibleInterface();
    QAccessibleTextInterface* text = accessible ? accessible->textInterface() : nullptr;
    if (!text) return;
    int start = 0, end = 0;
    const int caret = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
    benchmark::DoNotOptimize(text->textAtOffset(caret, QAccessible::LineBoundary, &start, &end));
}

void BM_KeystrokeInBareEditorControlWithScreenReader(benchmark::State& state) {
    testsupport::AccessibilityClient screenReader(readAsScreenReader);
    keystrokeInBare<lumarest::RichEdit>(state, document(), caretToEnd);
}

void BM_KeystrokeMidLongLineInBareQScintilla(benchmark::State& state) {
    keystrokeInBare<QsciScintilla>(state, longLine(), caretToMiddle);
}

// A key in the middle of a 5 MB line of the bare editor control: with accessibility off, with it on
// and nobody reading the events (a desktop with a screen reader running but not looking at this
// window), and with a screen reader reading the line at the caret after each move.
void BM_KeystrokeMidLongLineInBareEditorControl(benchmark::State& state) {
    keystrokeInBare<lumarest::RichEdit>(state, longLine(), caretToMiddle);
}

// The same key where the line is not ASCII in a fixed-pitch font, which is measured character by
// character from the font's advances: ASCII in a proportional font, Cyrillic and Chinese text in the
// control's fixed-pitch font. Each segment of such a line is shaped by a text layout at every key.
void BM_KeystrokeMidLongLineInBareEditorControlProportional(benchmark::State& state) {
    const QFont proportional(QStringLiteral("DejaVu Sans"), 10);
    if (!QFontInfo(proportional).fixedPitch())
        keystrokeInBare<lumarest::RichEdit>(state, longLine(), caretToMiddle, &proportional);
    else
        state.SkipWithError("no proportional font (fonts-dejavu-core)");
}

// A fixed-pitch face that forms ligatures ("fi", "ffl"): drawn unshaped, as it is measured, it keeps
// the fixed-pitch ASCII path.
void BM_KeystrokeMidLongLineInBareEditorControlLigatureFont(benchmark::State& state) {
    const QFont ligatures(QStringLiteral("Nimbus Mono PS [UKWN]"), 10);
    if (QFontInfo(ligatures).family() == ligatures.family())
        keystrokeInBare<lumarest::RichEdit>(state, longLine(), caretToMiddle, &ligatures);
    else
        state.SkipWithError("no Nimbus Mono PS [UKWN] (fonts-urw-base35)");
}

void BM_KeystrokeMidLongCyrillicLineInBareEditorControl(benchmark::State& state) {
    keystrokeInBare<lumarest::RichEdit>(state, longCyrillicLine(), caretToMiddleCharacter);
}

void BM_KeystrokeMidLongChineseLineInBareEditorControl(benchmark::State& state) {
    keystrokeInBare<lumarest::RichEdit>(state, longChineseLine(), caretToMiddleCharacter);
}

void BM_KeystrokeMidLongHebrewAndLatinLineInBareEditorControl(benchmark::State& state) {
    keystrokeInBare<lumarest::RichEdit>(state, longHebrewAndLatinLine(), caretToMiddleCharacter);
}

void BM_KeystrokeMidLongLineInBareEditorControlAccessibleUnread(benchmark::State& state) {
    testsupport::AccessibilityClient unread([](QAccessibleEvent*) {});
    keystrokeInBare<lumarest::RichEdit>(state, longLine(), caretToMiddle);
}

void BM_KeystrokeMidLongLineInBareEditorControlWithScreenReader(benchmark::State& state) {
    testsupport::AccessibilityClient screenReader(readAsScreenReader);
    keystrokeInBare<lumarest::RichEdit>(state, longLine(), caretToMiddle);
}

// One question of a screen reader in the middle of a 5 MB line, far from any position asked before:
// the word at the middle, after a character was typed at the start of the line (not timed).
void BM_ScreenReaderQueryMidLongLine(benchmark::State& state) {
    testsupport::AccessibilityClient screenReader([](QAccessibleEvent*) {});
    lumarest::RichEdit editor;
    editor.resize(494, 300);
    editor.show();
    editor.setText(longLine());
    QApplication::processEvents();
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&editor)->textInterface();
    const int middle = int(longLine().size() / 2);
    for (auto _ : state) {
        state.PauseTiming();
        editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0ul, "x");
        QApplication::processEvents();
        state.ResumeTiming();
        int start = 0, end = 0;
        benchmark::DoNotOptimize(text->textAtOffset(middle, QAccessible::WordBoundary, &start, &end));
    }
}

// What the user does, measured again and again: a character typed, the caret moved right, the view
// scrolled a page to the right and back by turns (the scroll bar's page steps).
enum class Action { Type, CaretRight, ScrollRight };

void act(RichEditPtr editor, Action action, bool backwards) {
    switch (action) {
    case Action::Type:
        typeCharacter(editor);
        break;
    case Action::CaretRight:
        pressKey(editor, Qt::Key_Right);
        break;
    case Action::ScrollRight:
        editor->horizontalScrollBar()->triggerAction(backwards ? QAbstractSlider::SliderPageStepSub
                                                               : QAbstractSlider::SliderPageStepAdd);
        QApplication::processEvents();
        break;
    }
}

// An action in the main window, with a settings store of its own: empty but for the settings given
// (the typing sound is off, as it is by default).
void actInMainWindow(benchmark::State& state, Action action, const QString& text,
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
    bool backwards = false;
    for (auto _ : state) {
        act(form->MainCtrl, action, backwards);
        backwards = !backwards;
    }
    const bool typed = action == Action::Type;
    if ((typed && form->FileSaved) || form->MainCtrl->autoUrlDetect() != detectUrls ||
        !form->CurrentPos->text().endsWith(expectedPosition))
        state.SkipWithError("the actions did not reach the main window's events");
    delete form;
}

void BM_KeystrokeInMainWindow(benchmark::State& state) {
    actInMainWindow(state, Action::Type, document(), caretToEnd, false, ", 300001");
}

void BM_KeystrokeMidLongLineInMainWindow(benchmark::State& state) {
    actInMainWindow(state, Action::Type, longLine(), caretToMiddle, true, ", 1");
}

void BM_KeystrokeMidEightyColumnsInMainWindow(benchmark::State& state) {
    actInMainWindow(state, Action::Type, eightyColumnLines(), caretToMiddle, true, "");
}

void BM_CaretRightMidLongLineInMainWindow(benchmark::State& state) {
    actInMainWindow(state, Action::CaretRight, longLine(), caretToMiddle, true, ", 1");
}

void BM_CaretRightMidEightyColumnsInMainWindow(benchmark::State& state) {
    actInMainWindow(state, Action::CaretRight, eightyColumnLines(), caretToMiddle, true, "");
}

void BM_ScrollMidLongLineInMainWindow(benchmark::State& state) {
    actInMainWindow(state, Action::ScrollRight, longLine(), caretToMiddle, true, ", 1");
}

void BM_ScrollMidEightyColumnsInMainWindow(benchmark::State& state) {
    actInMainWindow(state, Action::ScrollRight, eightyColumnLines(), caretToMiddle, true, "");
}

// The bare widget is slow enough at 20 MB that a few keystrokes measure it well.
BENCHMARK(BM_KeystrokeInBareQScintilla)->Unit(benchmark::kMicrosecond)->Iterations(50)->UseRealTime();
BENCHMARK(BM_KeystrokeInBareEditorControl)->Unit(benchmark::kMicrosecond)->Iterations(2000)->UseRealTime();
BENCHMARK(BM_KeystrokeInBareEditorControlWithScreenReader)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->UseRealTime();
BENCHMARK(BM_KeystrokeInMainWindow)->Unit(benchmark::kMicrosecond)->Iterations(2000)->UseRealTime();
// The bare widget lays out the whole 5 MB line at each key: a few keystrokes measure it well.
BENCHMARK(BM_KeystrokeMidLongLineInBareQScintilla)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
void longLineActions(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
}
BENCHMARK(BM_KeystrokeMidLongLineInBareEditorControl)->Apply(longLineActions);
BENCHMARK(BM_KeystrokeMidLongLineInBareEditorControlLigatureFont)->Apply(longLineActions);
// A second or more a key: a few keys measure it well.
void shapedLongLineKeys(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
}
BENCHMARK(BM_KeystrokeMidLongLineInBareEditorControlProportional)->Apply(shapedLongLineKeys);
BENCHMARK(BM_KeystrokeMidLongCyrillicLineInBareEditorControl)->Apply(shapedLongLineKeys);
BENCHMARK(BM_KeystrokeMidLongChineseLineInBareEditorControl)->Apply(shapedLongLineKeys);
BENCHMARK(BM_KeystrokeMidLongHebrewAndLatinLineInBareEditorControl)->Apply(shapedLongLineKeys);
BENCHMARK(BM_KeystrokeMidLongLineInBareEditorControlAccessibleUnread)->Apply(longLineActions);
BENCHMARK(BM_KeystrokeMidLongLineInBareEditorControlWithScreenReader)->Apply(longLineActions);
BENCHMARK(BM_ScreenReaderQueryMidLongLine)->Unit(benchmark::kMillisecond)->Iterations(40)->UseRealTime();
BENCHMARK(BM_KeystrokeMidLongLineInMainWindow)->Apply(longLineActions);
BENCHMARK(BM_KeystrokeMidEightyColumnsInMainWindow)->Apply(longLineActions);
BENCHMARK(BM_CaretRightMidLongLineInMainWindow)->Apply(longLineActions);
BENCHMARK(BM_CaretRightMidEightyColumnsInMainWindow)->Apply(longLineActions);
BENCHMARK(BM_ScrollMidLongLineInMainWindow)->Apply(longLineActions);
BENCHMARK(BM_ScrollMidEightyColumnsInMainWindow)->Apply(longLineActions);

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
        const char* measured;
        const char* baseline;
        const char* goal;
    } ratios[] = {
        {"BM_KeystrokeInMainWindow", "BM_KeystrokeInBareQScintilla", " (goal: at most 2)"},
        {"BM_KeystrokeInMainWindow", "BM_KeystrokeInBareEditorControl", " (goal: at most 2)"},
        {"BM_KeystrokeInBareEditorControlWithScreenReader", "BM_KeystrokeInBareEditorControl",
         " (goal: at most 1.2)"},
        {"BM_KeystrokeMidLongLineInMainWindow", "BM_KeystrokeMidLongLineInBareQScintilla", ""},
        {"BM_KeystrokeMidLongLineInBareEditorControlProportional",
         "BM_KeystrokeMidLongLineInBareEditorControl", " (reported only)"},
        {"BM_KeystrokeMidLongCyrillicLineInBareEditorControl", "BM_KeystrokeMidLongLineInBareEditorControl",
         " (reported only)"},
        {"BM_KeystrokeMidLongChineseLineInBareEditorControl", "BM_KeystrokeMidLongLineInBareEditorControl",
         " (reported only)"},
        {"BM_KeystrokeMidLongHebrewAndLatinLineInBareEditorControl",
         "BM_KeystrokeMidLongLineInBareEditorControl", " (reported only)"},
        {"BM_KeystrokeMidLongLineInBareEditorControlAccessibleUnread",
         "BM_KeystrokeMidLongLineInBareEditorControl", " (goal: at most 1.2)"},
        {"BM_KeystrokeMidLongLineInBareEditorControlWithScreenReader",
         "BM_KeystrokeMidLongLineInBareEditorControl", " (goal: at most 1.2)"},
        {"BM_KeystrokeMidLongLineInMainWindow", "BM_KeystrokeMidEightyColumnsInMainWindow",
         " (goal: at most 2, or under 100 ms)"},
        {"BM_CaretRightMidLongLineInMainWindow", "BM_CaretRightMidEightyColumnsInMainWindow",
         " (goal: at most 2, or under 100 ms)"},
        {"BM_ScrollMidLongLineInMainWindow", "BM_ScrollMidEightyColumnsInMainWindow",
         " (goal: at most 2, or under 100 ms)"},
    };
    // Benchmark names carry their settings ("/iterations:20/real_time"): matched by their start.
    auto timeOf = [&](const std::string& name) -> double {
        for (const auto& [key, seconds] : reporter.times)
            if (key == name || key.rfind(name + "/", 0) == 0) return seconds;
        return -1;
    };
    for (const auto& ratio : ratios) {
        const double measured = timeOf(ratio.measured);
        const double baseline = timeOf(ratio.baseline);
        if (measured >= 0 && baseline > 0)
            std::printf("%s / %s: %.2f (%.1f ms / %.1f ms)%s\n", ratio.measured, ratio.baseline,
                        measured / baseline, measured * 1e3, baseline * 1e3, ratio.goal);
    }
    benchmark::Shutdown();
    return 0;
}
