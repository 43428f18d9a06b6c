/*
 * Turns an application's queue file into a list of messages and removes the file as it does so.
 * takeQueue() builds the path from the name, opens and locks the file, reads it whole, unlinks it
 * and hands the bytes to parseQueue(). The parser works on memory alone, so the lock is held only
 * while the file is read and removed.
 */
#include "queuefile.h"

#include "devicepath.h"
#include "qt2codec.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Sim {

QList<QueuedMessage> parseQueue(const QByteArray &bytes, bool *intact)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    QList<QueuedMessage> messages;
    bool whole = true;
    while (!buffer.atEnd()) {
        QueuedMessage m;
        m.channel = Qt2::readCString(in);
        m.message = Qt2::readCString(in);
        quint32 length = 0;
        in >> length;
        // The length is checked against the bytes left before anything is read: a record that
        // claims 10 bytes with 6 left is not appended and ends the loop. A length of 0 is a valid
        // record with no data.
        if (in.status() != QDataStream::Ok || qint64(length) > buffer.bytesAvailable()) {
            whole = false;
            break;
        }
        m.data = buffer.read(qint64(length));
        messages.append(m);
    }
    if (intact)
        *intact = whole;
    return messages;
}

bool takeQueue(const QString &appName, QList<QueuedMessage> *messages, QString *error)
{
    messages->clear();
    // Names that would reach outside /tmp have no queue (the sender never writes one).
    if (appName.contains(QLatin1Char('/')) || appName == QLatin1String(".")
        || appName == QLatin1String("..") || appName.contains(QChar(0)))
        return true;
    const QString path = Ezx::devicePath(QStringLiteral("/tmp/qcop-msg-") + appName);
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW makes a link in the last part of the path fail here, and O_NONBLOCK keeps a FIFO
    // from stalling the open until fstat() can turn it down.
    const int fd
        = ::open(native.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return true;
        *error = QStringLiteral("cannot open %1: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *error = QStringLiteral("%1 is not a regular file").arg(path);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        *error = QStringLiteral("%1 is locked by another process; left as it is").arg(path);
        return false;
    }
    QFile file;
    QByteArray bytes;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        bytes = file.readAll();
    // DontCloseHandle leaves fd open past this close, so the lock still holds while the file is
    // unlinked.
    file.close();
    ::unlink(native.constData());
    ::flock(fd, LOCK_UN);
    ::close(fd);
    *messages = parseQueue(bytes);
    return true;
}

} // namespace Sim
