// ezxthemesetup: the theme setup program of the demo phone, which the idle screen's "Phone
// theme" row runs as /usr/SYSqtapp/systemsetup/themesetup ("ezxphone serve" links it there).
// Driven like any application of the phone: ezxphone key --app Themesetup DOWN.

#include "themechooser.h"

#include "buslosswatcher.h"
#include "qcopchannelwatcher.h"
#include "wirenames.h"
#include "zapplication.h"

#include <QRegularExpression>

#include <cstdio>

int main(int argc, char **argv)
{
    // The program the idle screen started inherits its name and its screen: it answers on a
    // channel of its own, and a VNC phone shows the chooser on the next port.
    qputenv("EZX_APP_NAME", "Themesetup");
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    static const QRegularExpression vncPort(QStringLiteral("^vnc(:.*)?port=(\\d+)"));
    if (const QRegularExpressionMatch vnc = vncPort.match(platform); vnc.hasMatch()) {
        const int port = vnc.captured(2).toInt() + 1;
        QString moved = platform;
        moved.replace(vnc.capturedStart(2), vnc.capturedLength(2), QString::number(port));
        qputenv("QT_QPA_PLATFORM", moved.toUtf8());
        std::fprintf(stderr, "themesetup: the theme chooser is on VNC port %d\n", port);
    }
    ZApplication app(argc, argv);
    // A program the phone started ends with the phone: when the platform's server (ezxphone
    // serve) stops, or the bus goes.
    QCopChannelWatcher server(QString::fromLatin1(Ezx::Wire::PlatformServerChannel));
    QObject::connect(&server, &QCopChannelWatcher::registeredChanged, &app, [](bool on) {
        if (!on)
            QCoreApplication::exit(1);
    });
    BusLossWatcher busLoss;
    QObject::connect(&busLoss, &BusLossWatcher::lost, &app, [] { QCoreApplication::exit(1); });
    Sim::ThemeChooser chooser;
    QObject::connect(&chooser, &Sim::ThemeChooser::finished, &app, &QCoreApplication::exit);
    app.showMainWidget(&chooser);
    return app.exec();
}
