// A second process on the QCop bus for the tests. It listens on the channels named on its
// command line, prints "ready" once they exist, prints every message it receives as
// "got CHANNEL MESSAGE HEXDATA", and takes commands on stdin, one a line, fields separated by
// tabs (so a channel may be empty or hold spaces); each prints "done VERB" when carried out:
//   send CHANNEL MESSAGE [HEXDATA]    local CHANNEL MESSAGE [HEXDATA]
//   listen CHANNEL                    drop CHANNEL
//   registered CHANNEL                (prints "registered CHANNEL 0|1")
// With --echo REPLY every message received is sent on again to channel REPLY.

#include "qcopchannel.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <memory>
#include <unistd.h>

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

void print(const QString &line)
{
    out() << line << Qt::endl;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString echoChannel;
    if (args.size() >= 2 && args.first() == QLatin1String("--echo")) {
        echoChannel = args.at(1);
        args = args.mid(2);
    }

    std::map<QString, std::unique_ptr<QCopChannel>> channels;
    auto listen = [&](const QString &name) {
        auto receiver = std::make_unique<QCopChannel>(name);
        QObject::connect(receiver.get(), &QCopChannel::received,
            [name, echoChannel](const QByteArray &msg, const QByteArray &data) {
                print(QLatin1String("got ") + name + QLatin1Char(' ') + QString::fromUtf8(msg)
                    + QLatin1Char(' ') + QLatin1String(data.toHex()));
                if (!echoChannel.isEmpty())
                    QCopChannel::send(echoChannel, msg, data);
            });
        channels[name] = std::move(receiver);
    };
    for (const QString &name : args)
        listen(name);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, n);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QStringList words = QString::fromUtf8(pending.left(end)).split(QLatin1Char('\t'));
            pending.remove(0, end + 1);
            if (words.size() < 2)
                continue;
            const QString &verb = words.at(0);
            const QString &channel = words.at(1);
            const QByteArray msg = words.value(2).toUtf8();
            const QByteArray data = QByteArray::fromHex(words.value(3).toLatin1());
            if (verb == QLatin1String("send"))
                QCopChannel::send(channel, msg, data);
            else if (verb == QLatin1String("local"))
                QCopChannel::sendLocally(channel, msg, data);
            else if (verb == QLatin1String("listen"))
                listen(channel);
            else if (verb == QLatin1String("drop"))
                channels.erase(channel);
            else if (verb == QLatin1String("registered"))
                print(QLatin1String("registered ") + channel + QLatin1Char(' ')
                    + QString::number(QCopChannel::isRegistered(channel)));
            print(QLatin1String("done ") + verb);
        }
    });

    print(QStringLiteral("ready"));
    const int result = app.exec();
    channels.clear();
    return result;
}
