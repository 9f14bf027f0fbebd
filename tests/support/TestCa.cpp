/*
 * Makes a throwaway certificate authority and certificates by running the openssl command line in
 * a temporary directory, and sets an environment variable only for the life of a guard object.
 * create writes ca.key and ca.pem, then calls issue for the server identity, so issue without
 * selfSigned needs create to have succeeded first. Each openssl failure is reported as a test
 * failure and returned as false or an empty Identity.
 */
#include "support/TestCa.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

namespace testsupport {
namespace {

// A P-256 key; -nodes writes it unencrypted, so openssl never asks for a passphrase.
const QStringList kNewKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};

QString subjectAltNames(const QStringList& names) {
    QStringList entries;
    for (const QString& name : names)
        entries << (name.startsWith("IP:") ? name : "DNS:" + name);
    return "subjectAltName=" + entries.join(',');
}

} // namespace

bool TestCa::openssl(const QStringList& arguments) {
    QProcess process;
    // Relative file names in the arguments, such as "ca.pem", resolve inside the temporary
    // directory.
    process.setWorkingDirectory(m_dir.path());
    process.start(QStringLiteral("openssl"), arguments);
    // A run that takes longer than 60 s, crashes or exits non-zero counts as failed, and its
    // stderr goes into the failure message.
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
    return openssl(QStringList{"req", "-x509"} + kNewKey +
                   QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=" + name,
                               "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                               "keyUsage=critical,keyCertSign,cRLSign"}) &&
           !issue("server", {"localhost", "IP:127.0.0.1", "IP:127.0.0.2"}).certificate.isEmpty();
}

TestCa::Identity TestCa::issue(const QString& fileStem, const QStringList& names, bool selfSigned) {
    const QString certificate = fileStem + ".pem";
    const QString key = fileStem + ".key";
    const QString subject = "/CN=" + QString(names.value(0)).remove(QStringLiteral("IP:"));
    bool made = false;
    if (selfSigned) {
        made = openssl(QStringList{"req", "-x509"} + kNewKey +
                       QStringList{"-keyout", key, "-out", certificate, "-days", "2", "-subj", subject,
                                   "-addext", subjectAltNames(names)});
    } else {
        const QString request = fileStem + ".csr";
        const QString extensions = fileStem + ".ext";
        // x509 -req takes the leaf's extensions only from a file, so they are written before
        // openssl runs.
        const QByteArray extensionLines = "basicConstraints=critical,CA:FALSE\n"
                                          "keyUsage=critical,digitalSignature\n"
                                          "extendedKeyUsage=serverAuth\n" +
                                          subjectAltNames(names).toUtf8() + '\n';
        QFile file(m_dir.filePath(extensions));
        // A short write counts as a failure, and openssl is then skipped.
        made = file.open(QIODevice::WriteOnly) && file.write(extensionLines) == extensionLines.size();
        file.close();
        made = made &&
               openssl(QStringList{"req"} + kNewKey +
                       QStringList{"-keyout", key, "-out", request, "-subj", subject}) &&
               openssl({"x509", "-req", "-in", request, "-CA", "ca.pem", "-CAkey", "ca.key",
                        "-CAcreateserial", "-out", certificate, "-days", "2", "-extfile", extensions});
    }
    if (!made) return {};
    return {m_dir.filePath(certificate), m_dir.filePath(key)};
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
