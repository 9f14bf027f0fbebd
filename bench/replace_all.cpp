// Replace All over a large document, against what the same replacement costs with Qt's own string
// replacement followed by handing the result to an editor in one piece (measured in the same run):
// Replace All should stay within a small factor of that, whatever the number of matches.
#include <benchmark/benchmark.h>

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

// About 20 MB: the three-letter word "cat" a million times, on lines of 20 characters.
const QString& document() {
    static const QString text = QStringLiteral("lorem cat ipsum dol\n").repeated(1'000'000);
    return text;
}

void BM_ReplaceAllCommand(benchmark::State& state) {
    QWidget owner;
    lumarest::RichEdit editor(&owner);
    EditorSearch search(&editor, &owner);
    search.showReplaceDialog("cat", "dog");
    QPushButton* replaceAll = search.replaceDialog()->replaceAllButton();
    for (auto _ : state) {
        state.PauseTiming();
        editor.setText(document());
        state.ResumeTiming();
        replaceAll->click();
    }
    if (editor.text().count("dog") != 1'000'000) state.SkipWithError("Replace All missed matches");
}

void BM_QStringReplaceThenRichEditSetText(benchmark::State& state) {
    QWidget owner;
    lumarest::RichEdit editor(&owner);
    for (auto _ : state) {
        QString text = document();
        text.replace("cat", "dog", Qt::CaseInsensitive);
        editor.setText(text);
        benchmark::DoNotOptimize(text.data());
    }
}

void BM_QStringReplaceThenPlainTextEditSetText(benchmark::State& state) {
    QPlainTextEdit editor;
    for (auto _ : state) {
        QString text = document();
        text.replace("cat", "dog", Qt::CaseInsensitive);
        editor.setPlainText(text);
        benchmark::DoNotOptimize(text.data());
    }
}

BENCHMARK(BM_ReplaceAllCommand)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_QStringReplaceThenRichEditSetText)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_QStringReplaceThenPlainTextEditSetText)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// Keeps each benchmark's real time per iteration so the ratios can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.iterations > 0) times[run.benchmark_name()] = run.real_accumulated_time / run.iterations;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    lumarest::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto command = reporter.times.find("BM_ReplaceAllCommand/iterations:3/real_time");
    for (const char* baseline : {"BM_QStringReplaceThenRichEditSetText/iterations:3/real_time",
                                 "BM_QStringReplaceThenPlainTextEditSetText/iterations:3/real_time"}) {
        const auto base = reporter.times.find(baseline);
        if (command != reporter.times.end() && base != reporter.times.end() && base->second > 0) {
            std::printf("Replace All / (%s): %.2f (goal: at most 3)\n", baseline,
                        command->second / base->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
