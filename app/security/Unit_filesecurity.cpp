#include "security/Unit_filesecurity.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <sys/stat.h>

#include "Unit_tools.h"
#include "platform/FileWriter.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"
#include "platform/StringList.h"

namespace {

const char kSignature[] = "lumarest1055";
constexpr int kSignatureFieldSize = 52;
constexpr qint32 kFormatNumber = 13;
// Files pass in blocks of this size: memory stays the same whatever the size of the file.
constexpr qint64 kBlockSize = 1024 * 1024;

// ---- Messages -----------------------------------------------------------------------------------

enum class Direction { Encryption, Decryption };

void reportFile(Direction direction, const char* which, const QString& path, const QString& caption) {
    const QString action =
        direction == Direction::Encryption ? QStringLiteral("encryption") : QStringLiteral("decryption");
    ShowMessageBox("Lumarest Notepad will not preform " + action + " because the " + QLatin1String(which) +
                       " file (\"" + path + "\") could not be opened!",
                   caption, MB_OK | MB_ICONERROR);
}

// Messages 1 and 3: the input cannot be opened or read.
void reportInput(Direction direction, const QString& path) {
    reportFile(direction, "input", path, QStringLiteral("Cannot open input file!"));
}

// Messages 2 and 6: the output cannot be created or written.
void reportOutput(Direction direction, const QString& path) {
    reportFile(direction, "output", path, QStringLiteral("Cannot open output file!"));
}

void reportNotSecure() {
    ShowMessageBox(
        "This file has not encrypted with the Lumarest 1055 Encryption Engine.  Please use the same "
        "tool you used to encrypt the file!",
        "File not encrypted!", MB_OK | MB_ICONERROR);
}

void reportWrongPassword() {
    ShowMessageBox("Invalid Password!\n\nPlease specify the correct password and try again!",
                   "Invalid Password!", MB_OK | MB_ICONERROR);
}

// ---- Header -------------------------------------------------------------------------------------

qint32 checkValue(const QByteArray& password) {
    qint32 sum = 0;
    for (const char byte : password)
        sum += qint8(byte);
    return sum;
}

QByteArray headerFor(const QByteArray& password) {
    QByteArray header(SecureHeaderSize, '\0');
    std::memcpy(header.data(), kSignature, sizeof kSignature); // with its zero byte
    qToLittleEndian<qint32>(kFormatNumber, header.data() + kSignatureFieldSize);
    qToLittleEndian<qint32>(checkValue(password), header.data() + kSignatureFieldSize + 4);
    return header;
}

qint32 storedCheckValue(const QByteArray& header) {
    return qFromLittleEndian<qint32>(header.constData() + kSignatureFieldSize + 4);
}

bool isSecureHeader(const QByteArray& header) {
    if (header.size() != SecureHeaderSize) return false;
    // The signature up to its first zero byte; what follows that byte is not looked at.
    const QByteArray field = header.left(kSignatureFieldSize);
    const qsizetype end = field.indexOf('\0');
    if (field.left(end < 0 ? field.size() : end) != kSignature) return false;
    return qFromLittleEndian<qint32>(header.constData() + kSignatureFieldSize) == kFormatNumber;
}

QByteArray formatPassword(const QString& password) {
    const QByteArray bytes = PasswordBytes(password);
    Q_ASSERT(bytes.size() <= MaxPasswordBytes);
    return bytes.left(MaxPasswordBytes);
}

// ---- Files --------------------------------------------------------------------------------------

bool openInput(QFile& input) {
    // A folder is no input, though some systems let it be opened.
    return !QFileInfo(input.fileName()).isDir() && input.open(QIODevice::ReadOnly);
}

// Reads up to length bytes; -1 when the input cannot be read (a read error is never taken for its
// end).
qint64 readBlock(QIODevice& input, char* to, qint64 length) {
    const qint64 count = input.read(to, length);
    const auto* file = qobject_cast<QFileDevice*>(&input);
    return file && file->error() != QFileDevice::NoError ? -1 : count;
}

// Whether two names stand for one file (links followed, second names included).
bool isSameFile(const QString& first, const QString& second) {
    struct stat a {};
    struct stat b {};
    return ::stat(lumarest::nativeFileName(first).constData(), &a) == 0 &&
           ::stat(lumarest::nativeFileName(second).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// The input that each pass of a write reads, from the place it was at when handed over (a secure
// file's body). An in-place write makes two passes, the first to measure. When the output is the
// input itself, a write in place would overwrite what is still to be read: the rest is then read
// into memory first.
class InputPasses {
public:
    explicit InputPasses(QFile& file) : m_file(file), m_start(file.pos()) {}

    // False when the input could not be read.
    bool holdWholeWhenSameAs(const QString& outputPath) {
        if (!isSameFile(m_file.fileName(), outputPath)) return true;
        m_whole = m_file.readAll();
        if (m_file.error() != QFileDevice::NoError) return false;
        m_buffer.setBuffer(&m_whole);
        return m_buffer.open(QIODevice::ReadOnly);
    }
    // The input back at its start; null when it cannot go back.
    QIODevice* rewound() {
        QIODevice& device = m_buffer.isOpen() ? static_cast<QIODevice&>(m_buffer) : m_file;
        const qint64 start = m_buffer.isOpen() ? 0 : m_start;
        if (device.pos() != start && !device.seek(start)) return nullptr;
        return &device;
    }

private:
    QFile& m_file;
    qint64 m_start;
    QByteArray m_whole;
    QBuffer m_buffer;
};

// Enciphers what is written to it into the output device.
class EncipheringDevice : public QIODevice {
public:
    EncipheringDevice(QIODevice& output, const QByteArray& password) : m_output(output), m_cipher(password) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        for (qint64 done = 0; done < length;) {
            const qint64 count = qMin(kBlockSize, length - done);
            m_block.resize(count);
            m_cipher.encipher(data + done, m_block.data(), count);
            if (m_output.write(m_block.constData(), count) != count) {
                m_failed = true;
                return -1;
            }
            done += count;
        }
        return length;
    }

private:
    QIODevice& m_output;
    SecureCipher m_cipher;
    QByteArray m_block;
    bool m_failed = false;
};

// Opens a secure file and checks its header against the password, reporting a refusal. The file is
// then positioned at its body.
bool openSecureInput(QFile& input, const QByteArray& password) {
    if (!openInput(input)) {
        reportInput(Direction::Decryption, input.fileName());
        return false;
    }
    QByteArray header(SecureHeaderSize, '\0');
    const qint64 count = readBlock(input, header.data(), SecureHeaderSize);
    if (count < 0) {
        reportInput(Direction::Decryption, input.fileName());
        return false;
    }
    header.truncate(count);
    if (!isSecureHeader(header)) {
        reportNotSecure();
        return false;
    }
    if (storedCheckValue(header) != checkValue(password)) {
        reportWrongPassword();
        return false;
    }
    return true;
}

enum class Passed { Whole, ReadFailed, WriteFailed };

// Reads the input to its end block by block, handing each block on (take may change it in place);
// take returns false when it could not write the block.
Passed passBlocks(QIODevice& input, const std::function<bool(char*, qint64)>& take) {
    QByteArray block(kBlockSize, Qt::Uninitialized);
    for (;;) {
        const qint64 count = readBlock(input, block.data(), kBlockSize);
        if (count < 0) return Passed::ReadFailed;
        if (count == 0) return Passed::Whole;
        if (!take(block.data(), count)) return Passed::WriteFailed;
    }
}

// Writes the output as a document is written (lumarest::replaceFileContent): a new file, or an
// existing one that stays the same file in all the user sees, by a rename once it is whole on the
// disk; else in place, its old content kept aside until the new is on the disk. produce writes the
// whole output into the device it is given, as often as it is asked to, and says what failed.
// Reports a failure; true when the output was written.
bool writeOutput(Direction direction, const QString& inputPath, const QString& outputPath,
                 const std::function<Passed(QIODevice&)>& produce) {
    Passed result = Passed::WriteFailed;
    const auto write = [&](QIODevice& output) {
        result = produce(output);
        return result == Passed::Whole;
    };
    const lumarest::WriteOutcome outcome = lumarest::replaceFileContent(outputPath, write, {}, true);
    if (outcome) return true;
    if (result == Passed::ReadFailed)
        reportInput(direction, inputPath);
    else if (!reportWriteRefusal(outputPath, outcome))
        reportOutput(direction, outputPath);
    if (outcome.damaged) reportDamagedFile(outputPath, outcome.keptCopy);
    return false;
}

} // namespace

// ---- The cipher ---------------------------------------------------------------------------------

SecureCipher::SecureCipher(const QByteArray& password) {
    std::memcpy(K, password.constData(), size_t(qMin<qsizetype>(password.size(), MaxPasswordBytes)));
}

void SecureCipher::ResetCipher() {
    std::fill(std::begin(K), std::end(K), quint8(0));
    std::fill(std::begin(W), std::end(W), quint16(0));
    S = 0;
    X = 0;
}

quint16 SecureCipher::CipherCode(int k) {
    const quint32 w = W[k];
    const quint16 t = quint16((quint32(X) + quint32(k)) * 0x4E35u + w * 0x015Au);
    X = quint16(t + S);
    S = quint16(w * 0x015Au);
    W[k] = quint16(w * 0x4E35u + 1u);
    return quint16(W[k] ^ X);
}

quint8 SecureCipher::CipherAssemble() {
    W[0] = quint16(K[0] << 8 | K[1]);
    quint16 a = CipherCode(0);
    for (int k = 1; k < 8; ++k) {
        W[k] = quint16(W[k - 1] ^ (K[2 * k] << 8 | K[2 * k + 1]));
        a ^= CipherCode(k);
    }
    return quint8((a >> 8) ^ (a & 0xFF));
}

void SecureCipher::encipher(const char* from, char* to, qint64 length) {
    for (qint64 i = 0; i < length; ++i) {
        const quint8 plain = quint8(from[i]);
        const quint8 keystream = CipherAssemble();
        for (quint8& keyByte : K)
            keyByte ^= plain;
        to[i] = char(plain ^ keystream);
    }
}

void SecureCipher::decipher(const char* from, char* to, qint64 length) {
    for (qint64 i = 0; i < length; ++i) {
        const quint8 plain = quint8(from[i]) ^ CipherAssemble();
        for (quint8& keyByte : K)
            keyByte ^= plain;
        to[i] = char(plain);
    }
}

// ---- Operations ---------------------------------------------------------------------------------

QByteArray PasswordBytes(const QString& password) {
    return lumarest::toSystemCodePage(password);
}

QByteArray MakeSecureHeader(const QString& password) {
    return headerFor(formatPassword(password));
}

bool EncryptSecureFile(const QString& inputPath, const QString& outputPath, const QString& password) {
    QFile file(inputPath);
    if (!openInput(file)) {
        reportInput(Direction::Encryption, inputPath);
        return false;
    }
    InputPasses input(file);
    if (!input.holdWholeWhenSameAs(outputPath)) {
        reportInput(Direction::Encryption, inputPath);
        return false;
    }
    const QByteArray passwordBytes = formatPassword(password);
    const QByteArray header = headerFor(passwordBytes);
    return writeOutput(Direction::Encryption, inputPath, outputPath, [&](QIODevice& output) {
        QIODevice* plain = input.rewound();
        if (!plain) return Passed::ReadFailed;
        if (output.write(header) != header.size()) return Passed::WriteFailed;
        EncipheringDevice enciphering(output, passwordBytes);
        return passBlocks(
            *plain, [&](char* block, qint64 length) { return enciphering.write(block, length) == length; });
    });
}

bool EncryptDataToSecureFile(const std::function<bool(QIODevice& plain)>& writePlain,
                             const QString& outputPath, const QString& password) {
    const QByteArray passwordBytes = formatPassword(password);
    const QByteArray header = headerFor(passwordBytes);
    return writeOutput(Direction::Encryption, QString(), outputPath, [&](QIODevice& output) {
        if (output.write(header) != header.size()) return Passed::WriteFailed;
        EncipheringDevice enciphering(output, passwordBytes);
        return writePlain(enciphering) && !enciphering.failed() ? Passed::Whole : Passed::WriteFailed;
    });
}

bool DecryptSecureFile(const QString& inputPath, const QString& outputPath, const QString& password) {
    const QByteArray passwordBytes = formatPassword(password);
    QFile file(inputPath);
    if (!openSecureInput(file, passwordBytes)) return false;
    InputPasses input(file);
    if (!input.holdWholeWhenSameAs(outputPath)) {
        reportInput(Direction::Decryption, inputPath);
        return false;
    }
    return writeOutput(Direction::Decryption, inputPath, outputPath, [&](QIODevice& output) {
        QIODevice* secure = input.rewound();
        if (!secure) return Passed::ReadFailed;
        SecureCipher cipher(passwordBytes);
        return passBlocks(*secure, [&](char* block, qint64 length) {
            cipher.decipher(block, block, length);
            return output.write(block, length) == length;
        });
    });
}

bool DecryptSecureFileToData(const QString& inputPath, const QString& password, QByteArray& plain) {
    plain.clear();
    const QByteArray passwordBytes = formatPassword(password);
    QFile input(inputPath);
    if (!openSecureInput(input, passwordBytes)) return false;
    plain.reserve(qMax<qint64>(0, input.size() - SecureHeaderSize));
    SecureCipher cipher(passwordBytes);
    const auto append = [&](char* block, qint64 length) {
        cipher.decipher(block, block, length);
        plain.append(block, length);
        return true;
    };
    if (passBlocks(input, append) != Passed::Whole) {
        reportInput(Direction::Decryption, inputPath);
        plain.clear();
        return false;
    }
    return true;
}
