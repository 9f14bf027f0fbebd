// Replace All over a large document, against what the same replacement costs with Qt's own string
// replacement followed by handing the result to an editor in one piece (measured in the same run):
// Replace All should stay within a small factor of that, whatever the number of matches.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdio>
#include <map>
#include <string>

#include "Unit_editorsearch.h"
#include "dialogs/Form_replacedialog.h"
#include "platform/Application.h"
#include "platform/RichEdit.h"

namespace {

// About 20 MB: the three-letter word "cat" a million times, on lines of 20 characters; the second
// document has letters outside ASCII around each match (the slower case for a case-blind search).
const QString& document(int kind) {
    static const QString ascii = QStringLiteral("lorem cat ipsum dol\n").repeated(1'000'000);
    static const QString accented =
        QString::fromUtf8("l\xc3\xb6rem cat \xc3\xafpsum d\n").repeated(1'000'000);
    return kind == 0 ? ascii : accented;
}

// Through the real Replace dialog, as the user runs it (no options ticked). The result and the single
// undo step are checked after the timed runs.
void BM_ReplaceAllCommand(benchmark::State& state) {
    const QString& original = document(int(state.range(0)));
    QWidget owner;
    lumarest::RichEdit editor(&owner);
    EditorSearch search(&editor, &owner);
    search.showReplaceDialog("cat", "dog");
    QPushButton* replaceAll = search.replaceDialog()->replaceAllButton();
    for (auto _ : state) {
        state.PauseTiming();
        editor.setText(original);
        state.ResumeTiming();
        replaceAll->click();
    }
    const QString replaced = editor.text();
    if (replaced.count("dog") != 1'000'000 || replaced.contains("cat"))
        state.SkipWithError("Replace All missed matches");
    editor.undo();
    if (editor.text() != original || editor.canUndo())
        state.SkipWithError("Replace All is not one undo step");
}

void BM_QStringReplaceThenRichEditSetText(benchmark::State& state) {
    const QString& original = document(int(state.range(0)));
    QWidget owner;
    lumarest::RichEdit editor(&owner);
    for (auto _ : state) {
        QString text = original;
        text.replace("cat", "dog", Qt::CaseInsensitive);
        editor.setText(text);
        benchmark::DoNotOptimize(text.data());
    }
}

void BM_QStringReplaceThenPlainTextEditSetText(benchmark::State& state) {
    const QString& original = document(int(state.range(0)));
    QPlainTextEdit editor;
    for (auto _ : state) {
        QString text = original;
        text.replace("cat", "dog", Qt::CaseInsensitive);
        editor.setPlainText(text);
        benchmark::DoNotOptimize(text.data());
    }
}

void documents(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("accented")->Arg(0)->Arg(1);
    benchmark->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
}

BENCHMARK(BM_ReplaceAllCommand)->Apply(documents);
BENCHMARK(BM_QStringReplaceThenRichEditSetText)->Apply(documents);
BENCHMARK(BM_QStringReplaceThenPlainTextEditSetText)->Apply(documents);

// Keeps each benchmark's real time per iteration so the ratios can be printed after the run.

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    lumarest::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* document : {"accented:0", "accented:1"}) {
        const std::string suffix = std::string("/") + document + "/iterations:3/real_time";
        const auto command = reporter.times.find("BM_ReplaceAllCommand" + suffix);
        for (const char* baseline :
             {"BM_QStringReplaceThenRichEditSetText", "BM_QStringReplaceThenPlainTextEditSetText"}) {
            const auto base = reporter.times.find(baseline + suffix);
            if (command != reporter.times.end() && base != reporter.times.end() && base->second > 0) {
                std::printf("Replace All / (%s%s): %.2f (goal: at most 3)\n", baseline, suffix.c_str(),
                            command->second / base->second);
            }
        }
    }
    benchmark::Shutdown();
    return 0;
}
