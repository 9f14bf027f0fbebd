// Writes "<prefix>-<i>" = i for i in [0, count) to the settings store, one value per write, so
// a test can run two of these at once against the same registry file.
#include <QCoreApplication>

#include "settings/Unit_options.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    const int count = QString::fromLocal8Bit(argv[2]).toInt();
    for (int i = 0; i < count; ++i) WriteIntSetting(QStringLiteral("%1-%2").arg(prefix).arg(i), i);
    return 0;
}
