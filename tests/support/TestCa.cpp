#include "support/TestCa.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

namespace testsupport {

bool TestCa::openssl(const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << "openssl " << arguments.join(' ').toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

bool TestCa::create(const QString& name) {
    if (!m_dir.isValid()) return false;
    QFile extensions(m_dir.filePath("server.ext"));
    if (!extensions.open(QIODevice::WriteOnly) ||
        extensions.write("basicConstraints=critical,CA:FALSE\n"
                         "keyUsage=critical,digitalSignature\n"
                         "extendedKeyUsage=serverAuth\n"
                         "subjectAltName=DNS:localhost,IP:127.0.0.1,IP:127.0.0.2\n") < 0)
        return false;
    extensions.close();
    const QStringList ecKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    return openssl(QStringList{"req", "-x509"} + ecKey +
                   QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=" + name,
                               "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                               "keyUsage=critical,keyCertSign,cRLSign"}) &&
           openssl(QStringList{"req"} + ecKey +
                   QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost"}) &&
           openssl({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                    "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext"});
}

TrustedCaBundle::TrustedCaBundle(const QString& caFile)
    : m_saved(qgetenv("LUMAREST_CA_BUNDLE")), m_wasSet(qEnvironmentVariableIsSet("LUMAREST_CA_BUNDLE")) {
    qputenv("LUMAREST_CA_BUNDLE", caFile.toUtf8());
}

TrustedCaBundle::~TrustedCaBundle() {
    if (m_wasSet)
        qputenv("LUMAREST_CA_BUNDLE", m_saved);
    else
        qunsetenv("LUMAREST_CA_BUNDLE");
}

} // namespace testsupport
