#include "galleryphone.h"

#include "configfiles.h"
#include "zconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Sim {

namespace {

constexpr char MemInfoFile[] = "/proc/meminfo";

// The demo phone's /proc is the host's; the gallery's phones show the same memory every time.
constexpr char FixedMemInfo[] = "MemTotal:          49152 kB\n"
                                "MemFree:           11264 kB\n"
                                "MemAvailable:      20480 kB\n"
                                "Buffers:            2048 kB\n"
                                "Cached:             7168 kB\n"
                                "SwapCached:            0 kB\n"
                                "Active:            18432 kB\n"
                                "Inactive:           9216 kB\n"
                                "HighTotal:             0 kB\n"
                                "HighFree:              0 kB\n"
                                "LowTotal:          49152 kB\n"
                                "LowFree:           11264 kB\n"
                                "SwapTotal:             0 kB\n"
                                "SwapFree:              0 kB\n";

PrivatePhone::Options phoneOptions(const PhoneKit &kit)
{
    PrivatePhone::Options options;
    options.templateRoot = kit.demoPhone;
    options.ezxphone = kit.ezxphone;
    options.idleScreen = kit.sorbenix;
    options.purpose = QStringLiteral("gallery");
    return options;
}

} // namespace

GalleryPhone::GalleryPhone(const PhoneKit &kit, const Shot &shot)
    : m_kit(kit)
    , m_shot(shot)
    , m_phone(phoneOptions(kit))
{
}

QImage GalleryPhone::take(QString *error)
{
    if (!m_phone.copy(error) || !prepareRoot(error) || !m_phone.startBus(error))
        return QImage();
    m_driver = std::make_unique<PhoneDriver>(
        m_kit.ezxphone, m_phone.environment(), m_phone.scratchPath(QStringLiteral("shot.png")));
    // The clock, theme and language as the simulator sets them, before anybody reads them.
    if (!m_driver->commands({ { QStringLiteral("clock"), QStringLiteral("set"), m_kit.clock },
                                { QStringLiteral("theme"), m_shot.theme },
                                { QStringLiteral("language"), m_shot.language } },
            error))
        return QImage();
    if (!m_phone.startServe(error) || !m_phone.startIdleScreen(error))
        return QImage();
    const QStringList background = m_shot.background();
    if (!background.isEmpty())
        m_phone.startProgram(m_kit.ezxphone, background);
    if (!m_driver->commands(m_shot.steps(), error))
        return QImage();
    return m_driver->settled(error, m_shot.app());
}

// The copy's files are written by their host paths, not through this process's own device
// root: several phones are laid out at once.
bool GalleryPhone::prepareRoot(QString *error)
{
    const QString root = m_phone.root();
    const QString proc = root + QStringLiteral("/proc");
    const QFileInfo procInfo(proc);
    if (procInfo.isSymLink() ? !QFile::remove(proc) : !QDir(proc).removeRecursively()) {
        *error = QStringLiteral("cannot replace %1").arg(proc);
        return false;
    }
    QDir().mkpath(proc);
    QFile memInfo(root + QLatin1String(MemInfoFile));
    if (!memInfo.open(QIODevice::WriteOnly) || memInfo.write(FixedMemInfo) < 0) {
        *error = QStringLiteral("cannot write %1").arg(memInfo.fileName());
        return false;
    }
    memInfo.close();

    const QString config = root + QLatin1String(Files::Config);
    QDir().mkpath(QFileInfo(config).absolutePath());
    QFile::remove(config);
    if (!QFile::copy(m_kit.backupConfig, config)
        || !QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner)) {
        *error = QStringLiteral("cannot copy %1 to %2").arg(m_kit.backupConfig, config);
        return false;
    }
    ZConfig settings(config);
    for (const QString &word : m_shot.settings()) {
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        if (!settings.writeEntry(QStringLiteral("AM"), word.left(equals), word.mid(equals + 1))) {
            *error = QStringLiteral("cannot write %1").arg(config);
            return false;
        }
    }
    return true;
}

} // namespace Sim
