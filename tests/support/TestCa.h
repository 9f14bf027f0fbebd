#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// A certificate authority made with openssl for one test, and a server certificate it signed for
// "localhost", 127.0.0.1 and 127.0.0.2. The program trusts it when LUMAREST_CA_BUNDLE names
// caFile() (see TrustedCaBundle); it issues further certificates for any names.
class TestCa {
public:
    struct Identity {
        QString certificate; // PEM file
        QString key;         // PEM file
    };

    // Makes the authority and the server's certificate; false (with a test failure) when openssl
    // fails.
    bool create(const QString& name = QStringLiteral("Lumarest Test CA"));

    QString caFile() const { return m_dir.filePath("ca.pem"); }
    QString serverCertificate() const { return m_dir.filePath("server.pem"); }
    QString serverKey() const { return m_dir.filePath("server.key"); }

    // A key and certificate "<fileStem>.pem"/".key" for the names (host names, or IP addresses as
    // "IP:127.0.0.1"), signed by this authority, or by itself when selfSigned. Empty file names
    // (with a test failure) when openssl fails.
    Identity issue(const QString& fileStem, const QStringList& names, bool selfSigned = false);

private:
    bool openssl(const QStringList& arguments);
    QTemporaryDir m_dir;
};

// Sets LUMAREST_CA_BUNDLE while it lives (the previous value back afterwards).
class TrustedCaBundle {
public:
    explicit TrustedCaBundle(const QString& caFile);
    ~TrustedCaBundle();
    TrustedCaBundle(const TrustedCaBundle&) = delete;
    TrustedCaBundle& operator=(const TrustedCaBundle&) = delete;

private:
    QByteArray m_saved;
    bool m_wasSet;
};

} // namespace testsupport
