// Enciphering and deciphering a 200 MB file (read from the page cache) into a secure file and back,
// against an in-memory loop of the same cipher over the same bytes measured in the same run. Goal:
// the file operations run at no less than 0.8 times the speed of the in-memory loop, with a peak
// memory growth of a few MB whatever the file's size. Counters: speed_vs_memory (in-memory seconds
// over file seconds) and peak_growth_MB.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "platform/Application.h"
#include "security/Unit_filesecurity.h"

#include <QFile>
#include <QTemporaryDir>

using benchsupport::Measure;

namespace {

constexpr qint64 kFileBytes = 200 * benchsupport::kMegabyte;
const QString kPassword = QStringLiteral("bench-password");

class Files {
public:
    static Files& instance() {
        static Files files;
        return files;
    }
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // The plain bytes, also kept in memory for the in-memory loop.
    const QByteArray& plain() const { return m_plain; }

private:
    Files() {
        m_plain.resize(kFileBytes);
        for (qint64 i = 0; i < kFileBytes; ++i)
            m_plain[i] = char((i * 131 + (i >> 12)) & 0xFF);
        benchsupport::writeOnce(path("plain.bin"), m_plain);
        if (!EncryptSecureFile(path("plain.bin"), path("secure.lsf"), kPassword)) qFatal("cannot encrypt");
    }
    QTemporaryDir m_dir;
    QByteArray m_plain;
};

// Reads a file once, so that the measured run finds it in the page cache.
void warm(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
    QByteArray block(benchsupport::kMegabyte, Qt::Uninitialized);
    while (file.read(block.data(), block.size()) > 0) {
    }
}

// The same cipher over the same bytes in memory, block by block as the file operations go.
void cipherInMemory(const QByteArray& source, bool encrypt) {
    QByteArray block(benchsupport::kMegabyte, Qt::Uninitialized);
    SecureCipher cipher(PasswordBytes(kPassword));
    for (qint64 done = 0; done < source.size(); done += block.size()) {
        const qint64 count = qMin<qint64>(block.size(), source.size() - done);
        if (encrypt)
            cipher.encipher(source.constData() + done, block.data(), count);
        else
            cipher.decipher(source.constData() + done, block.data(), count);
        benchmark::DoNotOptimize(block.data());
    }
}

void BM_SecureFile(benchmark::State& state) {
    const bool encrypt = state.range(0) == 1;
    Files& files = Files::instance();
    const QString input = files.path(encrypt ? "plain.bin" : "secure.lsf");
    const QString output = files.path(encrypt ? "out.lsf" : "out.bin");
    const QByteArray inMemorySource = encrypt ? files.plain() : QByteArray();
    QByteArray secureBytes;
    if (!encrypt) {
        QFile secure(input);
        secure.open(QIODevice::ReadOnly);
        secureBytes = secure.readAll().mid(SecureHeaderSize);
    }
    double fileSeconds = 0, memorySeconds = 0, peakGrowthMb = 0;
    for (auto _ : state) {
        memorySeconds += benchsupport::measure([&] {
                             cipherInMemory(encrypt ? inMemorySource : secureBytes, encrypt);
                         }).seconds;
        warm(input);
        bool ok = false;
        const Measure m = benchsupport::measure([&] {
            ok = encrypt ? EncryptSecureFile(input, output, kPassword)
                         : DecryptSecureFile(input, output, kPassword);
        });
        if (!ok) state.SkipWithError("the operation failed");
        fileSeconds += m.seconds;
        peakGrowthMb = qMax(peakGrowthMb, m.peakGrowthMb);
        state.SetIterationTime(m.seconds);
    }
    if (!encrypt) {
        QFile result(output);
        result.open(QIODevice::ReadOnly);
        if (result.readAll() != files.plain()) state.SkipWithError("the deciphered file differs");
    }
    const double n = double(state.iterations());
    state.counters["file_s"] = fileSeconds / n;
    state.counters["memory_s"] = memorySeconds / n;
    state.counters["speed_vs_memory"] = memorySeconds / fileSeconds;
    state.counters["peak_growth_MB"] = peakGrowthMb;
}

BENCHMARK(BM_SecureFile)
    ->ArgName("encrypt")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    lumarest::Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
