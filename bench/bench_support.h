#pragma once
// Helpers shared by the benchmark programs: large generated documents, the baselines they are compared
// with (a bare QScintilla load, one buffered write) and peak memory readings.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <Qsci/qsciscintilla.h>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace benchsupport {

constexpr qint64 kMegabyte = 1024 * 1024;

enum class TextKind {
    Ascii,         // 8-bit file, ASCII words
    NonAscii,      // 8-bit file (UTF-8 here), words in several scripts, some outside the basic plane
    Utf16Ascii,    // UTF-16LE file without byte-order mark (Unicode mode), the words of Ascii
    Utf16NonAscii, // UTF-16LE file, the words of NonAscii
};

// The size of the documents the open and save benchmarks measure.
constexpr qint64 kDocumentBytes = 50 * kMegabyte;

inline const char* kindName(TextKind kind) {
    switch (kind) {
    case TextKind::Ascii: return "ascii";
    case TextKind::NonAscii: return "nonascii";
    case TextKind::Utf16Ascii: return "unicode-ascii";
    case TextKind::Utf16NonAscii: return "unicode-nonascii";
    }
    return "";
}

inline bool isUtf16(TextKind kind) {
    return kind == TextKind::Utf16Ascii || kind == TextKind::Utf16NonAscii;
}

// One line of a generated document (CR LF at its end), varied by its number.
inline QString documentLine(TextKind kind, qint64 number) {
    static const char* const ascii[] = {"alpha",   "beta",  "gamma", "delta",
                                        "epsilon", "lorem", "ipsum", "dolor"};
    static const char* const mixed[] = {"caf\xc3\xa9",
                                        "\xe2\x82\xac"
                                        "42",
                                        "\xd0\xb6\xd0\xb8\xd0\xb7\xd0\xbd\xd1\x8c",
                                        "\xe4\xb8\xad\xe6\x96\x87",
                                        "na\xc3\xafve",
                                        "\xf0\x9f\x98\x80"
                                        "ok",
                                        "stra\xc3\x9f"
                                        "e",
                                        "plain"};
    QString line = QString::number(number);
    for (int i = 0; i < 10; ++i) {
        const int pick = int((number * 7 + i * 3) % 8);
        line += QLatin1Char(' ');
        const bool plainWords = kind == TextKind::Ascii || kind == TextKind::Utf16Ascii;
        line += QString::fromUtf8(plainWords ? ascii[pick] : mixed[pick]);
    }
    return line + QStringLiteral("\r\n");
}

// Writes a document of about `bytes` bytes (whole lines) and returns its exact contents' size.
inline qint64 writeDocument(const QString& path, qint64 bytes, TextKind kind) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
    QByteArray block;
    qint64 written = 0;
    for (qint64 number = 0; written < bytes; ++number) {
        const QString line = documentLine(kind, number);
        if (isUtf16(kind))
            block.append(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
        else
            block.append(line.toUtf8());
        if (block.size() > 4 * kMegabyte || written + block.size() >= bytes) {
            file.write(block);
            written += block.size();
            block.clear();
        }
    }
    return written;
}

// Writes one line of `bytes` bytes without a line break, as a minified file has: words with a web
// address among them every few hundred bytes.
inline void writeLongLine(const QString& path, qint64 bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
    QByteArray block;
    for (qint64 number = 0; block.size() < bytes; ++number) {
        block += "var item" + QByteArray::number(number) + "={name:\"alpha beta gamma\",size:42};";
        if (number % 8 == 0)
            block += "/* see https://example.com/docs/" + QByteArray::number(number) + " */";
    }
    block.truncate(bytes);
    file.write(block);
}

// Memory of the process in kB: now and the peak since the last reset.
inline long statusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
    return 0;
}
inline long residentKb() {
    return statusKb("VmRSS:");
}
inline long peakResidentKb() {
    return statusKb("VmHWM:");
}
// Starts a new peak at the current size (Linux: "5" to clear_refs resets the high-water mark).
inline void resetPeak() {
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t n = ::write(fd, "5", 1);
        ::close(fd);
    }
}

// Measures one operation: seconds and the growth of the peak memory over the memory before it.
struct Measure {
    double seconds = 0;
    double peakGrowthMb = 0;
};
template <typename Operation> Measure measure(Operation operation) {
    resetPeak();
    const long before = residentKb();
    QElapsedTimer timer;
    timer.start();
    operation();
    Measure result;
    result.seconds = timer.nsecsElapsed() / 1e9;
    result.peakGrowthMb = (peakResidentKb() - before) / 1024.0;
    return result;
}

// The baseline for opening a document: a bare QScintilla widget given the whole file in one message,
// as a program without any care for large files would do it. A UTF-16 file is decoded by Qt first.
inline void loadWithBareQScintilla(QsciScintilla& editor, const QString& path, bool utf16) {
    editor.setUtf8(true);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
    if (utf16) {
        QStringDecoder decoder(QStringConverter::Utf16LE);
        editor.setText(decoder.decode(file.readAll()));
    } else {
        const QByteArray bytes = file.readAll();
        editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, bytes.constData());
    }
}

// The baseline for saving: the same bytes written with one buffered write.
inline void writeOnce(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
}

// The ASCII figures of this run, for the Unicode and non-ASCII ratios.
inline std::map<std::string, double>& asciiSeconds() {
    static std::map<std::string, double> seconds;
    return seconds;
}

inline void setRatioVsAscii(benchmark::State& state, const char* what, TextKind kind, double seconds) {
    if (kind == TextKind::Ascii)
        asciiSeconds()[what] = seconds;
    else if (asciiSeconds().count(what))
        state.counters["ratio_vs_ascii"] = seconds / asciiSeconds()[what];
}

// Prints as the console does and keeps each benchmark's time per iteration, so main() can put
// two benchmarks of the same run in a ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.iterations > 0) times[run.benchmark_name()] = run.real_accumulated_time / run.iterations;
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace benchsupport
