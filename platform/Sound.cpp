#include "platform/Sound.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryFile>
#include <canberra.h>
#include <map>
#include <memory>

namespace lumarest {

namespace {

// libcanberra plays files, not memory: each resource is written once to a private temporary
// file that lives as long as the program.
class CanberraPlayer : public SoundPlayer {
public:
    ~CanberraPlayer() override {
        if (m_context) ca_context_destroy(m_context);
    }

    void play(const QString& resourceName) override {
        if (m_silent) return;
        const QString file = extracted(resourceName);
        if (file.isEmpty() || !open()) return;
        // One id for every sound of the program, so a new one cuts the old one off.
        ca_context_cancel(m_context, kSoundId);
        ca_proplist* properties = nullptr;
        if (ca_proplist_create(&properties) != CA_SUCCESS) return;
        ca_proplist_sets(properties, CA_PROP_MEDIA_FILENAME, QFile::encodeName(file).constData());
        ca_proplist_sets(properties, CA_PROP_MEDIA_ROLE, "event");
        const int result = ca_context_play_full(m_context, kSoundId, properties, nullptr, nullptr);
        ca_proplist_destroy(properties);
        // Where the machine has no audio the first sound says so; the program then stays silent
        // instead of asking the sound system again (slowly, and noisily on stderr) at every keystroke.
        if (result != CA_SUCCESS && result != CA_ERROR_CANCELED) m_silent = true;
    }

private:
    static constexpr uint32_t kSoundId = 1;

    bool open() {
        if (m_context) return true;
        if (m_silent) return false;
        if (ca_context_create(&m_context) != CA_SUCCESS) {
            m_context = nullptr;
            m_silent = true;
            return false;
        }
        const QByteArray name = QCoreApplication::applicationName().toUtf8();
        ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, name.constData(), nullptr);
        if (ca_context_open(m_context) != CA_SUCCESS) {
            ca_context_destroy(m_context);
            m_context = nullptr;
            m_silent = true;
            return false;
        }
        return true;
    }

    QString extracted(const QString& resourceName) {
        auto found = m_files.find(resourceName);
        if (found != m_files.end()) return found->second->fileName();
        QFile resource(QStringLiteral(":/sounds/%1.wav").arg(resourceName));
        if (!resource.open(QIODevice::ReadOnly)) return QString();
        auto file = std::make_unique<QTemporaryFile>(QStringLiteral("lumarest-sound-XXXXXX.wav"));
        if (!file->open() || file->write(resource.readAll()) != resource.size() || !file->flush())
            return QString();
        const QString name = file->fileName();
        m_files.emplace(resourceName, std::move(file));
        return name;
    }

    ca_context* m_context = nullptr;
    bool m_silent = false;
    std::map<QString, std::unique_ptr<QTemporaryFile>> m_files;
};

SoundPlayer* installedPlayer = nullptr;

SoundPlayer& systemPlayer() {
    static CanberraPlayer player;
    return player;
}

} // namespace

void PlaySoundResource(const QString& name) {
    (installedPlayer ? *installedPlayer : systemPlayer()).play(name);
}

void setSoundPlayer(SoundPlayer* player) {
    installedPlayer = player;
}

} // namespace lumarest
