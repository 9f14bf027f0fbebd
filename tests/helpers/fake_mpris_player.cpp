// A stand-in for a desktop media player: owns "org.mpris.MediaPlayer2.<name>" on the session bus
// the environment names and takes the Player calls at "/org/mpris/MediaPlayer2", appending each
// method's name to the record file as it arrives. It answers every call until it reads the line
// "hang" on its standard input; from then on it still takes and records calls but never answers
// them. It prints "ready" once its name is owned and "hanging" once it stopped answering.
// Usage: fake_mpris_player <name> <record file>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

namespace {

class FakePlayer : public QDBusVirtualObject {
public:
    explicit FakePlayer(const QString& recordFile) : m_record(recordFile) {}

    bool open() { return m_record.open(QIODevice::WriteOnly | QIODevice::Append); }
    void hang() { m_hanging = true; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QLatin1String("org.mpris.MediaPlayer2.Player")) return false;
        m_record.write(message.member().toUtf8() + '\n');
        m_record.flush();
        if (!m_hanging) connection.send(message.createReply());
        return true;
    }

    QString introspect(const QString&) const override {
        return QStringLiteral("<interface name=\"org.mpris.MediaPlayer2.Player\">"
                              "<method name=\"Play\"/><method name=\"Pause\"/><method name=\"Stop\"/>"
                              "<method name=\"Next\"/><method name=\"Previous\"/></interface>");
    }

private:
    QFile m_record;
    bool m_hanging = false;
};

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    FakePlayer player(QString::fromLocal8Bit(argv[2]));
    if (!player.open()) return 3;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() ||
        !bus.registerVirtualObject(QStringLiteral("/org/mpris/MediaPlayer2"), &player) ||
        !bus.registerService(QStringLiteral("org.mpris.MediaPlayer2.") + QString::fromLocal8Bit(argv[1])))
        return 4;

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[64] = {};
        const ssize_t got = read(STDIN_FILENO, line, sizeof line - 1);
        if (got <= 0) {
            input.setEnabled(false); // the test let go of our input: keep serving until stopped
            return;
        }
        if (QByteArray(line).startsWith("hang")) {
            player.hang();
            say("hanging");
        }
    });
    say("ready");
    return app.exec();
}
