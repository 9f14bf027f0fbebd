#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// A certificate authority made with `openssl` for one test, in a temporary folder: the program
// trusts it through the PEM file named by LUMAREST_CA_BUNDLE, and it issues server certificates.
class TestCa {
public:
    struct Identity {
        QString certificate; // PEM file
        QString key;         // PEM file
    };

    // Makes the authority; isValid() says whether openssl managed it.
    TestCa();
    bool isValid() const { return m_valid; }
    QString certificateFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }

    // A key and certificate for the names (host names, or IP addresses as "IP:127.0.0.1"), signed
    // by this authority, or signed by itself when selfSigned. Empty files names on failure.
    Identity issue(const QString& fileStem, const QStringList& names, bool selfSigned = false);

private:
    bool openssl(const QStringList& arguments);

    QTemporaryDir m_dir;
    bool m_valid = false;
};

} // namespace testsupport
