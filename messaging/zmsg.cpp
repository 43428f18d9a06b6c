#include "zmsg.h"

#include "devicefile.h"
#include "devicepath.h"
#include "qcopchannel.h"
#include "qt2codec.h"
#include "wirenames.h"

#include <QBuffer>
#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcZMsg, "sorbenix.messaging", QtInfoMsg)

namespace {

constexpr char QueueFilePrefix[] = "/tmp/qcop-msg-";
constexpr int StaleSeconds = 60;

// The queue file's name must stay a file of /tmp: a "/" in the name would reach into (or out of)
// other folders, and "." / ".." are refused along with it.
bool isSafeQueueName(const QByteArray &name)
{
    return !name.contains('/') && name != "." && name != "..";
}

QByteArray queueRecord(const QByteArray &channel, const QByteArray &message, const QByteArray &data)
{
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    Qt2::writeCString(out, channel);
    Qt2::writeCString(out, message);
    // Written by hand: QDataStream marks a null QByteArray as 0xffffffff, the record wants 0.
    out << quint32(data.size());
    out.writeRawData(data.constData(), int(data.size()));
    return record;
}

bool isStale(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    // The file's time is stamped by the host's clock, so it is compared with the host's clock,
    // not with the phone clock the simulator may have set.
    const time_t now = ::time(nullptr);
    if (now == time_t(-1))
        return false;
    return st.st_mtime + StaleSeconds < now;
}

} // namespace

struct ZMsg::Private
{
    QByteArray channel;
    QByteArray message;
    bool sendLocal = false;
};

ZMsg::ZMsg(const QByteArray &channel, const QByteArray &message, bool sendLocal)
    : d(new Private { channel, message, sendLocal })
    , m_buffer(new QBuffer)
{
    m_buffer->open(QIODevice::WriteOnly);
    setDevice(m_buffer.get());
}

ZMsg::~ZMsg()
{
    setDevice(nullptr);
}

void ZMsg::send()
{
    const QByteArray data = m_buffer->data();
    const QByteArray &channel = d->channel;
    const QString channelName = QString::fromUtf8(channel);
    const QByteArray prefix(Ezx::Wire::ApplicationChannelPrefix);

    if (!channel.isNull() && channel.startsWith(prefix)) {
        const QByteArray name = channel.mid(prefix.size());
        if (!isSafeQueueName(name)) {
            qCDebug(lcZMsg) << "not queueing for" << channelName << "(name leaves /tmp)";
        } else {
            const QString path
                = Ezx::devicePath(QLatin1String(QueueFilePrefix) + QString::fromUtf8(name));
            const int fd = Ezx::DeviceFile::openForAppending(path);
            if (fd >= 0) {
                if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                    // Somebody is reading or writing the queue: the message is dropped.
                    ::close(fd);
                    return;
                }
                if (isStale(fd) && ::ftruncate(fd, 0) == 0)
                    ::lseek(fd, 0, SEEK_SET);
                if (!QCopChannel::isRegistered(channelName)) {
                    if (!Ezx::DeviceFile::writeAll(fd, queueRecord(channel, d->message, data)))
                        qCWarning(lcZMsg) << "cannot append to" << path;
                    ::flock(fd, LOCK_UN);
                    ::close(fd);
                    return;
                }
                ::flock(fd, LOCK_UN);
                ::close(fd);
                QFile::remove(path);
            }
        }
    }

    if (d->sendLocal)
        QCopChannel::sendLocally(channelName, d->message, data);
    else
        QCopChannel::send(channelName, d->message, data);
}
