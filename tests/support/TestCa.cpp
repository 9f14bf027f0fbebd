#include "support/TestCa.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace testsupport {
namespace {

const QStringList kNewKey = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                             QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};

QString subjectAltNames(const QStringList& names) {
    QStringList entries;
    for (const QString& name : names)
        entries << (name.startsWith("IP:") ? name : "DNS:" + name);
    return "subjectAltName=" + entries.join(',');
}

} // namespace

TestCa::TestCa() {
    m_valid =
        m_dir.isValid() &&
        openssl(QStringList{"req", "-x509"} + kNewKey +
                QStringList{"-keyout", m_dir.filePath("ca.key"), "-out", certificateFile(), "-days", "2",
                            "-subj", "/CN=Lumarest Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
                            "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
}

TestCa::Identity TestCa::issue(const QString& fileStem, const QStringList& names, bool selfSigned) {
    const QString certificate = m_dir.filePath(fileStem + ".pem");
    const QString key = m_dir.filePath(fileStem + ".key");
    const QString subject = "/CN=" + names.value(0).remove(QStringLiteral("IP:"));
    bool made = false;
    if (selfSigned) {
        made = openssl(QStringList{"req", "-x509"} + kNewKey +
                       QStringList{"-keyout", key, "-out", certificate, "-days", "2", "-subj", subject,
                                   "-addext", subjectAltNames(names)});
    } else {
        const QString request = m_dir.filePath(fileStem + ".csr");
        const QString extensions = m_dir.filePath(fileStem + ".ext");
        QFile file(extensions);
        made = file.open(QIODevice::WriteOnly) &&
               file.write(
                   (subjectAltNames(names) + "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
                       .toUtf8()) > 0;
        file.close();
        made = made &&
               openssl(QStringList{"req", "-new"} + kNewKey +
                       QStringList{"-keyout", key, "-out", request, "-subj", subject}) &&
               openssl({"x509", "-req", "-in", request, "-CA", certificateFile(), "-CAkey",
                        m_dir.filePath("ca.key"), "-CAcreateserial", "-days", "2", "-extfile", extensions,
                        "-out", certificate});
    }
    if (!made) return {};
    return {certificate, key};
}

bool TestCa::openssl(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    const bool ran = process.waitForFinished(60000);
    if (!ran || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << "openssl " << arguments.join(' ').toStdString() << ": "
                      << process.readAll().toStdString();
        return false;
    }
    return true;
}

} // namespace testsupport
