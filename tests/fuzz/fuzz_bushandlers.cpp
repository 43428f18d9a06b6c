// The idle screen's own bus handlers on any messages: a real desktop (the program directory
// of the build, a copy of the demo phone) in this process, fed messages on the channels it
// listens on, delivered as the bus delivers them. No session bus is used: nothing leaves the
// process. Dialogs a message opens are closed at once.
// Input: messages, each a channel byte, a message byte, a length byte and that many bytes of
// data.

#include "fuzzcheck.h"
#include "qcopchannel.h"
#include "screenx.h"
#include "wirenames.h"
#include "zapplication.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <iterator>

namespace {

struct Channel
{
    const char *name;
    std::initializer_list<const char *> messages;
};

// "quit()" on the program's own channel ends the program as it should: left out.
const Channel Channels[] = {
    { Ezx::Wire::HardKeyChannel, { "keyMsg(int,int)", "other" } },
    { Ezx::Wire::NotificationChannel, { "addItem(int,...)", "removeItem(int,int)", "other" } },
    { Ezx::Wire::SystemChannel, { "LCDOn", "LCDOff", "other" } },
    { Ezx::Wire::SorbenixChannel, { "UPDATE_MUSIC", "UPDATE_SCREEN", "reload()", "raise()" } },
    { "EZX/Platform/Sorbenix",
        { "key(int,int,int)", "sliderStatusChanged(int)", "askReturnToIdle(int)",
            "signalThemeChange()", "signalLanguageChange()", "keypadLockChanged(int)" } },
};

struct Desktop
{
    QTemporaryDir phone;
    QByteArray argv0 = QByteArray(SORBENIX_BIN_DIR) + "/sorbenix";
    int argc = 1;
    char *argv[2] = { argv0.data(), nullptr };
    std::unique_ptr<ZApplication> app;
    std::vector<std::unique_ptr<QCopChannel>> platform;
    std::unique_ptr<ScreenX> screen;

    Desktop()
    {
        // Messages stay in this process: no session bus at all.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("EZX_APP_NAME", "Sorbenix");
        qputenv("QT_LOGGING_RULES", "*.warning=false");
        FUZZ_CHECK(QProcess::execute(QStringLiteral("cp"),
                       { QStringLiteral("-a"), QStringLiteral(DEMO_PHONE),
                           phone.filePath(QStringLiteral("phone")) })
            == 0);
        qputenv("EZX_ROOT", QFile::encodeName(phone.filePath(QStringLiteral("phone"))));
        app = std::make_unique<ZApplication>(argc, argv);
        // The platform's servers, so that the desktop finds its channels registered.
        for (const char *name :
            { Ezx::Wire::HardKeyChannel, Ezx::Wire::NotificationChannel, Ezx::Wire::SystemChannel })
            platform.push_back(std::make_unique<QCopChannel>(QLatin1String(name)));
        screen = std::make_unique<ScreenX>(nullptr, nullptr, 0);
        auto *closer = new QTimer(app.get());
        QObject::connect(closer, &QTimer::timeout, [] {
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        closer->start(0);
    }
};

} // namespace

// The desktop is never torn down (see below), so the font caches its teardown would free stay
// behind at exit; they are not this program's leaks.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Never destroyed: at exit Qt's own statics are gone before ours, and a desktop torn down
    // then would crash. It stays reachable, so no leak is reported.
    static Desktop *const desktop = new Desktop;
    size_t at = 0;
    for (int sent = 0; at + 3 <= size && sent < 4096; ++sent) {
        const Channel &channel = Channels[data[at] % std::size(Channels)];
        const char *message = channel.messages.begin()[data[at + 1] % channel.messages.size()];
        const size_t length = std::min<size_t>(data[at + 2], size - at - 3);
        const QByteArray payload(reinterpret_cast<const char *>(data + at + 3), qsizetype(length));
        at += 3 + length;
        QCopChannel::sendLocally(QLatin1String(channel.name), message, payload);
    }
    // Everything sent is handed on, a few hundred a turn of the event loop, inside the
    // program's own loop as in the program (a slot that calls exec() again returns at once).
    int turns = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&turns] {
        if (++turns == 32)
            QCoreApplication::quit();
    });
    ticker.start(0);
    desktop->app->exec();
    FUZZ_CHECK(desktop->screen != nullptr);
    return 0;
}
