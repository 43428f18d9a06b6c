// ezxstandin: the demo phone's stand-in for every program it has not got. The application
// manager ("ezxphone serve") starts it for a registry entry, an action, a new message or a
// call; the missed-events popup runs it as the message viewer (linked as "msgview"). It draws
// through the phone's window server like any program of the phone.
//
//   ezxstandin --entry UUID | --action NAME | --message [NUMBER] | --call NUMBER

#include "callscreen.h"
#include "standinpage.h"
#include "standinwindow.h"

#include "zapplication.h"

#include <QFileInfo>
#include <QUuid>

#include <cstdio>
#include <memory>

namespace {

int usage()
{
    std::fprintf(stderr,
        "usage: ezxstandin --entry UUID | --action NAME | --message [NUMBER] | --call NUMBER\n");
    return 2;
}

// The application name a page answers by on the bus: its name without what a channel name
// would not keep readable.
QByteArray appNameOf(const QString &name)
{
    QString plain;
    for (const QChar c : name) {
        if (c.isLetterOrNumber())
            plain += c;
    }
    return plain.isEmpty() ? QByteArray("Standin") : plain.toUtf8();
}

} // namespace

int main(int argc, char **argv)
{
    const QString called
        = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() : QString();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString value = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (argc > 3)
        return usage();

    Sim::StandIn::Page page;
    QString callNumber;
    if (called == QLatin1String("msgview")) {
        page = Sim::StandIn::forMessageViewer();
    } else if (mode == QLatin1String("--entry") && argc == 3) {
        const QUuid id = QUuid::fromString(value);
        if (id.isNull())
            return usage();
        page = Sim::StandIn::forEntry(id);
    } else if (mode == QLatin1String("--action") && argc == 3 && !value.isEmpty()) {
        page = Sim::StandIn::forAction(value);
    } else if (mode == QLatin1String("--message")) {
        page = Sim::StandIn::forNewMessage(value);
    } else if (mode == QLatin1String("--call") && argc == 3) {
        callNumber = value;
        page.name = QStringLiteral("Call");
    } else {
        return usage();
    }

    qputenv("EZX_APP_NAME", appNameOf(page.name));
    ZApplication app(argc, argv);
    std::unique_ptr<ZKbMainWidget> screen;
    if (page.name == QLatin1String("Call") && mode == QLatin1String("--call")) {
        auto *call = new Sim::CallScreen(callNumber);
        QObject::connect(call, &Sim::CallScreen::finished, &app, &QCoreApplication::quit);
        screen.reset(call);
    } else {
        auto *standIn = new Sim::StandInWindow(page);
        QObject::connect(standIn, &Sim::StandInWindow::finished, &app, &QCoreApplication::quit);
        screen.reset(standIn);
    }
    app.showMainWidget(screen.get());
    return app.exec();
}
