#include "zapplication.h"

#include "qcopchannel.h"
#include "qt2codec.h"
#include "wirenames.h"

#include <QDataStream>
#include <QFileInfo>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcApp, "ezx.application")

constexpr int ScreenWidth = 240;
constexpr int ScreenHeight = 320;

QString argv0Of(int argc, char **argv)
{
    return argc > 0 && argv && argv[0] ? QString::fromLocal8Bit(argv[0]) : QString();
}

} // namespace

ZApplication::ZApplication(int &argc, char **argv, Type type)
    : QApplication(argc, argv), m_name(appNameFor(argv0Of(argc, argv)))
{
    Q_UNUSED(type);
    setApplicationName(m_name);
    // Both channels exist before any program code runs, so the program finds its own channel
    // registered and the simulator can reach it at once.
    m_appChannel = new QCopChannel(getAppChannelName(), this);
    m_platformChannel = new QCopChannel(getPlatformChannelName(), this);
    connect(m_platformChannel, &QCopChannel::received, this, &ZApplication::platformMessage);
}

ZApplication::~ZApplication()
{
    // Leave the bus while the application object (and with it the bus transport) still works.
    delete m_platformChannel;
    delete m_appChannel;
}

QString ZApplication::appNameFor(const QString &argv0)
{
    const QString fromEnvironment = qEnvironmentVariable("EZX_APP_NAME");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    QString name = QFileInfo(argv0).fileName();
    if (!name.isEmpty())
        name[0] = name.at(0).toUpper();
    return name;
}

QString ZApplication::getAppChannelName() const
{
    return QLatin1String(Ezx::Wire::ApplicationChannelPrefix) + m_name;
}

QString ZApplication::getPlatformChannelName() const
{
    return QLatin1String(Ezx::Wire::PlatformChannelPrefix) + m_name;
}

int ZApplication::exec()
{
    // The program calls exec() again from slots to return to the desktop; the loop that runs
    // already does that, and nesting one loop per call would grow without bound.
    if (m_running)
        return 0;
    m_running = true;
    const int result = QApplication::exec();
    m_running = false;
    return result;
}

void ZApplication::showMainWidget(QWidget *widget)
{
    m_mainWidget = widget;
    if (!widget)
        return;
    widget->setFixedSize(ScreenWidth, ScreenHeight);
    widget->show();
}

void ZApplication::platformMessage(const QByteArray &msg, const QByteArray &data)
{
    QDataStream in(data);
    in.setByteOrder(QDataStream::BigEndian);

    if (msg == "sliderStatusChanged(int)") {
        Q_EMIT sliderStatusChanged(Qt2::readInt(in));
    } else if (msg == "askReturnToIdle(int)") {
        Q_EMIT askReturnToIdle(Qt2::readInt(in));
    } else if (msg == "signalThemeChange()") {
        Q_EMIT signalThemeChange();
    } else if (msg == "signalLanguageChange()") {
        Q_EMIT signalLanguageChange();
    } else {
        // Key injection, key(int,int,int), and screen capture, screenshot(QString), get their
        // branches above this one.
        qCDebug(lcApp) << "Unknown platform message" << msg;
    }
}
