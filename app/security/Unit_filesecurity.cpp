#include "security/Unit_filesecurity.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/MessageBox.h"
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

// Reads up to length bytes; -1 when the file cannot be read (a read error is never taken for its end).
qint64 readBlock(QFile& input, char* to, qint64 length) {
    const qint64 count = input.read(to, length);
    return input.error() == QFileDevice::NoError ? count : -1;
}

// The output, written to a temporary file of its own beside it (beside a link's target) that takes
// its place at commit; dropped, with nothing of it left, when the object goes without a commit.
class ReplacementFile {
public:
    explicit ReplacementFile(const QString& path) : m_file(path) {}

    bool open() {
        // A file the user protected against writing stays protected, and a folder is no output.
        const QFileInfo target(m_file.fileName());
        if (target.exists() && (!target.isFile() || !target.isWritable())) return false;
        return m_file.open(QIODevice::WriteOnly);
    }
    bool write(const char* data, qint64 length) { return m_file.write(data, length) == length; }
    // On the disk whole, then in the output's place.
    bool commit() { return m_file.commit(); }

private:
    QSaveFile m_file;
};

// Enciphers what is written to it into a secure file: the header first, the output replaced only
// at commit.
class SecureFileWriter : public QIODevice {
public:
    SecureFileWriter(const QString& outputPath, const QByteArray& password)
        : m_output(outputPath), m_cipher(password), m_header(headerFor(password)) {}

    bool openOutput() {
        return m_output.open() && m_output.write(m_header.constData(), m_header.size()) &&
               QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool commit() {
        close();
        return !m_failed && m_output.commit();
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        for (qint64 done = 0; done < length;) {
            const qint64 count = qMin(kBlockSize, length - done);
            m_block.resize(count);
            m_cipher.encipher(data + done, m_block.data(), count);
            if (!m_output.write(m_block.constData(), count)) {
                m_failed = true;
                return -1;
            }
            done += count;
        }
        return length;
    }

private:
    ReplacementFile m_output;
    SecureCipher m_cipher;
    QByteArray m_header;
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
Passed passBlocks(QFile& input, const std::function<bool(char*, qint64)>& take) {
    QByteArray block(kBlockSize, Qt::Uninitialized);
    for (;;) {
        const qint64 count = readBlock(input, block.data(), kBlockSize);
        if (count < 0) return Passed::ReadFailed;
        if (count == 0) return Passed::Whole;
        if (!take(block.data(), count)) return Passed::WriteFailed;
    }
}

// Reports a pass that failed; true when the whole input passed.
bool passedWhole(Passed result, Direction direction, const QString& inputPath, const QString& outputPath) {
    if (result == Passed::ReadFailed) reportInput(direction, inputPath);
    if (result == Passed::WriteFailed) reportOutput(direction, outputPath);
    return result == Passed::Whole;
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
    QFile input(inputPath);
    if (!openInput(input)) {
        reportInput(Direction::Encryption, inputPath);
        return false;
    }
    SecureFileWriter output(outputPath, formatPassword(password));
    if (!output.openOutput()) {
        reportOutput(Direction::Encryption, outputPath);
        return false;
    }
    const auto write = [&output](char* block, qint64 length) {
        return output.write(block, length) == length;
    };
    if (!passedWhole(passBlocks(input, write), Direction::Encryption, inputPath, outputPath)) return false;
    if (!output.commit()) {
        reportOutput(Direction::Encryption, outputPath);
        return false;
    }
    return true;
}

bool EncryptDataToSecureFile(const std::function<bool(QIODevice& plain)>& writePlain,
                             const QString& outputPath, const QString& password) {
    SecureFileWriter output(outputPath, formatPassword(password));
    if (!output.openOutput() || !writePlain(output) || !output.commit()) {
        reportOutput(Direction::Encryption, outputPath);
        return false;
    }
    return true;
}

bool DecryptSecureFile(const QString& inputPath, const QString& outputPath, const QString& password) {
    const QByteArray passwordBytes = formatPassword(password);
    QFile input(inputPath);
    if (!openSecureInput(input, passwordBytes)) return false;
    ReplacementFile output(outputPath);
    if (!output.open()) {
        reportOutput(Direction::Decryption, outputPath);
        return false;
    }
    SecureCipher cipher(passwordBytes);
    const auto write = [&](char* block, qint64 length) {
        cipher.decipher(block, block, length);
        return output.write(block, length);
    };
    if (!passedWhole(passBlocks(input, write), Direction::Decryption, inputPath, outputPath)) return false;
    if (!output.commit()) {
        reportOutput(Direction::Decryption, outputPath);
        return false;
    }
    return true;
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
