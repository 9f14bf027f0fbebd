#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>

class QIODevice;

// Secure files ("Lumarest Secure Files", extension .lsf): a 60-byte header followed by the
// protected bytes, each enciphered with the PC1 stream cipher under a 128-bit key made of the
// password's bytes. The layout, the check value and the cipher are kept exactly as every build
// writes them, so that files move between builds; they are no strong protection (no salt, no
// authentication, a check value that many passwords share).
//
// Header (integers little-endian): bytes 0-51 the signature "lumarest1055", its zero byte and
// zero bytes; bytes 52-55 the integer 13; bytes 56-59 the password check value, the sum of the
// password's bytes each read as a signed 8-bit value. A reader looks at the signature up to its
// first zero byte, at the 13 and at the check value only.
//
// Every operation reports its own failure in a message box and returns false. Outputs are written
// as documents are (lumarest::replaceFileContent): to a temporary file beside the output (beside a
// link's target) that replaces it only once it is complete and on the disk, where the output then
// stays the same file in all the user sees (owner, group, permissions, ACLs, attributes, other
// names); otherwise, and in a folder that takes no new file, in place, the old content kept aside
// until the new is on the disk. Only enciphered bytes are written to a secure file, also when it is
// measured or written in place. The output may name the input itself.

constexpr int SecureHeaderSize = 60;
// The longest password the format knows: its key keeps at least one zero byte.
constexpr int MaxPasswordBytes = 15;

// A password as the format takes it: the typed text's bytes in the system code page, unchanged.
QByteArray PasswordBytes(const QString& password);

// The 60-byte header for the password.
QByteArray MakeSecureHeader(const QString& password);

// Enciphers the input file into the secure file outputPath.
bool EncryptSecureFile(const QString& inputPath, const QString& outputPath, const QString& password);
// Checks the secure file's header against the password and deciphers it into outputPath. A file
// that is no secure file, or a password that does not match, leaves the output untouched.
bool DecryptSecureFile(const QString& inputPath, const QString& outputPath, const QString& password);

// The same two for text held in memory, so that no plain copy of it reaches the disk.
// writePlain writes the plain bytes into the device it is given (in any number of writes) and
// returns false only when a write to that device failed. It may be asked more than once (a write in
// place measures first) and gives the same bytes each time.
bool EncryptDataToSecureFile(const std::function<bool(QIODevice& plain)>& writePlain,
                             const QString& outputPath, const QString& password);
// Deciphers the secure file into plain; plain is left empty on failure.
bool DecryptSecureFileToData(const QString& inputPath, const QString& password, QByteArray& plain);

// The state of the PC1 cipher (128-bit key form) for one operation. Every word is 16 bits and
// every sum and product is taken modulo 65536. Each byte that passes changes the key: the plain
// byte is XORed into all 16 key bytes after its keystream byte was taken, in both directions.
class SecureCipher {
public:
    // The key from the password's bytes (at most 15 count) and zero bytes up to 16; S and X zero.
    explicit SecureCipher(const QByteArray& password);
    // Nothing of the key is left in memory after an operation.
    ~SecureCipher() { ResetCipher(); }
    SecureCipher(const SecureCipher&) = delete;
    SecureCipher& operator=(const SecureCipher&) = delete;

    // Every field back to zero.
    void ResetCipher();
    // One keystream byte from the current state.
    quint8 CipherAssemble();
    // One round on the working word W[k].
    quint16 CipherCode(int k);

    // length bytes from `from` to `to` (which may be the same place), enciphered or deciphered.
    void encipher(const char* from, char* to, qint64 length);
    void decipher(const char* from, char* to, qint64 length);

private:
    quint8 K[16] = {};
    quint16 W[8] = {};
    quint16 S = 0;
    quint16 X = 0;
};
