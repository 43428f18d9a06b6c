// A second process for the envelope's tests.
//   zmsgpeer lock FILE      holds an exclusive flock on FILE, prints "locked", and keeps it
//                           until its standard input closes.
//   zmsgpeer listen CHANNEL a receiver on CHANNEL; prints "ready", then "got MESSAGE HEX" for
//                           each message, until its standard input closes.

#include "qcopchannel.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

void say(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int holdLock(const char *path)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
        std::perror(path);
        return 1;
    }
    say("locked");
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) { }
    ::close(fd);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "lock") == 0)
        return holdLock(argv[2]);
    if (argc != 3 || qstrcmp(argv[1], "listen") != 0) {
        std::fputs("usage: zmsgpeer lock FILE | listen CHANNEL\n", stderr);
        return 2;
    }

    QCoreApplication app(argc, argv);
    QCopChannel receiver(QString::fromUtf8(argv[2]));
    QObject::connect(
        &receiver, &QCopChannel::received, [](const QByteArray &msg, const QByteArray &data) {
            say("got " + msg + ' ' + data.toHex());
        });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    say("ready");
    return app.exec();
}
