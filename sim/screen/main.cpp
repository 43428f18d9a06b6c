// ezxscreen, the phone's window server: the idle screen and the phone's programs draw on it
// (QT_QPA_PLATFORM=wayland, WAYLAND_DISPLAY=its socket), and it shows the composed 240 x 320
// screen on the platform it runs on.

#include "phonecompositor.h"
#include "screenservice.h"
#include "screenwindow.h"

#include "printable.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <qpa/qwindowsysteminterface_p.h>

#include <cstdio>

int main(int argc, char **argv)
{
    // A window server that is itself a client of a compositor would show nothing of the phone.
    if (qgetenv("QT_QPA_PLATFORM").startsWith("wayland"))
        qunsetenv("QT_QPA_PLATFORM");
    // Qt's compositor tries an EGL display first; the phone's clients draw into shared memory
    // only, so its absence is no fault worth a warning at every start.
    QLoggingCategory::setFilterRules(
        QStringLiteral("qt.waylandcompositor.hardwareintegration.warning=false"));
    QGuiApplication app(argc, argv);
    Ezx::installPrintableMessages();
    QGuiApplication::setApplicationName(QStringLiteral("ezxscreen"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The phone's window server: the idle screen and the phone's programs draw on it as\n"
        "Wayland clients (QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=SOCKET), and it shows the\n"
        "240 x 320 screen on the Qt platform it runs on (a window, vnc, linuxfb, offscreen).\n"
        "The program in front takes the keyboard's keys. It needs XDG_RUNTIME_DIR."));
    parser.addHelpOption();
    const QCommandLineOption socket(QStringLiteral("socket"),
        QStringLiteral("The socket's name in XDG_RUNTIME_DIR (default: ezxscreen-PID)."),
        QStringLiteral("NAME"));
    const QCommandLineOption zoom(QStringLiteral("zoom"),
        QStringLiteral("How many times larger the screen shows (above 0, up to 8)."),
        QStringLiteral("N"), QStringLiteral("1"));
    parser.addOption(socket);
    parser.addOption(zoom);
    parser.process(app);

    bool ok = false;
    const qreal factor = parser.value(zoom).toDouble(&ok);
    if (!ok || factor <= 0 || factor > 8) {
        std::fprintf(stderr, "ezxscreen: --zoom needs a number above 0 and up to 8\n");
        return 2;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "ezxscreen: takes no arguments but its options (see --help)\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        std::fprintf(stderr, "ezxscreen: XDG_RUNTIME_DIR is not set; the socket lives there\n");
        return 1;
    }
    const QString name = parser.isSet(socket)
        ? parser.value(socket)
        : QStringLiteral("ezxscreen-%1").arg(QCoreApplication::applicationPid());
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) {
        std::fprintf(stderr, "ezxscreen: --socket needs a plain name, not a path\n");
        return 2;
    }

    // Qt's compositor takes every key of the platform and rebuilds it from its scan code, which
    // only a nested compositor's keyboard gives: VNC gives none, and the framebuffer's evdev
    // keyboard its own codes, so the keys would arrive as nothing or as other keys. The
    // platform has one such hook, taken by whoever comes first: the keys pass as they are.
    QWindowSystemEventHandler keysAsTheyCome;
    QWindowSystemInterfacePrivate::installWindowSystemEventHandler(&keysAsTheyCome);

    Sim::ScreenWindow window(factor);
    Sim::PhoneCompositor compositor(&window);
    compositor.setSocketName(name.toUtf8());
    window.setCompositor(&compositor);
    compositor.start();
    if (!compositor.isCreated()) {
        std::fprintf(stderr, "ezxscreen: cannot serve on the socket %s\n", qPrintable(name));
        return 1;
    }
    window.show();
    // Platforms without a window manager (vnc, linuxfb) give keys only to an active window.
    window.requestActivate();
    Sim::ScreenService service(&compositor, &window);
    service.listen();
    std::fprintf(
        stderr, "ezxscreen: the phone's screen serves WAYLAND_DISPLAY=%s\n", qPrintable(name));
    return app.exec();
}
