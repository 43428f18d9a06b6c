#include "qcopbus.h"

#include "busname.h"
#include "wirenames.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QLoggingCategory>
#include <QPointer>
#include <QThread>
#include <QVariantList>

#include <memory>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Ezx {

namespace {

Q_LOGGING_CATEGORY(lcBus, "ezx.bus", QtInfoMsg)

constexpr char DaemonService[] = "org.freedesktop.DBus";
constexpr char DaemonPath[] = "/org/freedesktop/DBus";
constexpr char DaemonInterface[] = "org.freedesktop.DBus";
// The bus daemon refuses longer match rules.
constexpr int MaxMatchRuleLength = 1024;
constexpr char ConnectionName[] = "ezx.qcop";
// This many messages since the memory last went back make a burst; a second with no more than
// QuietMessages ends it.
constexpr int BurstMessages = 1000;
constexpr int QuietMessages = 50;
constexpr int BurstCheckMs = 1000;

QPointer<QCopBus> &currentBus()
{
    static QPointer<QCopBus> bus;
    return bus;
}

// A printed line may be what a peer waits for ("ready"): registrations asked for before it are
// answered first. Only on the bus's own thread, which is the one that waits for the answers.
QtMessageHandler previousHandler = nullptr;

void settlingHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    QCopBus *bus = currentBus();
    if (bus && bus->unansweredRegistrations() > 0 && QThread::currentThread() == bus->thread())
        bus->settle();
    if (previousHandler)
        previousHandler(type, context, text);
}

void settleBeforePrinting()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    previousHandler = qInstallMessageHandler(settlingHandler);
}

} // namespace

QCopBus *QCopBus::instance()
{
    // Without an application object there is no event loop to deliver from: calls get a bus
    // that keeps messages inside this process and remembers the channels listened on. The
    // first call once the application object exists connects for real and listens on them.
    // The stand-in lives as long as the process, so callers that kept it stay safe.
    static std::unique_ptr<QCopBus> standIn;
    QPointer<QCopBus> &bus = currentBus();
    if (bus)
        return bus;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        if (!standIn)
            standIn.reset(new QCopBus(nullptr));
        return standIn.get();
    }
    bus = new QCopBus(app);
    if (standIn) {
        for (const QString &channel : std::as_const(standIn->m_channels))
            bus->listen(channel);
    }
    return bus;
}

QCopBus *QCopBus::existingInstance()
{
    return currentBus();
}

bool QCopBus::reachable(QString *error)
{
    // A connection of that name is shared: the bus's own constructor gets this one.
    const QDBusConnection connection
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QLatin1String(ConnectionName));
    if (connection.isConnected())
        return true;
    if (error)
        *error = connection.lastError().message();
    return false;
}

QCopBus::QCopBus(QObject *parent)
    : QObject(parent)
    , m_connection(QLatin1String(ConnectionName))
{
    m_burstTimer.setSingleShot(true);
    connect(&m_burstTimer, &QTimer::timeout, this, &QCopBus::burstCheck);
    if (!parent) {
        qCWarning(lcBus) << "No application object: QCop messages stay inside this process";
        return;
    }
    // A connection of our own, so that what we do to its match rules below touches no other
    // user of the session bus in this process.
    m_connection
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QLatin1String(ConnectionName));
    m_connected = m_connection.isConnected();
    if (!m_connected) {
        qCWarning(lcBus).noquote() << "No D-Bus session bus (" + m_connection.lastError().message()
                + "): QCop messages stay inside this process";
        return;
    }
    // One slot takes every QCop message this connection gets; listen() decides which ones the
    // daemon sends. QtDBus cannot filter by channel for us: it writes arg0 into its match rule
    // unquoted and as Latin-1, which breaks on "'" and aborts the process on non-ASCII text.
    // It also asks the daemon for every QCop message; that rule is taken back at once.
    m_connection.connect(QString(), QLatin1String(Wire::QCopPath),
        QLatin1String(Wire::QCopInterface), QLatin1String(Wire::QCopMember), this,
        SLOT(busMessage(QDBusMessage)));
    sendToDaemon("RemoveMatch", { qcopMatchRuleAllChannels() });
}

QCopBus::~QCopBus() = default;

void QCopBus::listen(const QString &channel)
{
    if (m_channels.contains(channel))
        return;
    m_channels.insert(channel);
    if (!m_connected)
        return;
    addRule(ruleFor(channel));
    // The daemon handles our AddMatch before the name: once the name is ours, messages sent to
    // the channel arrive. Outside a batch the answer is awaited here, so the receiver is
    // registered for every process when its constructor returns.
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(DaemonService),
        QLatin1String(DaemonPath), QLatin1String(DaemonInterface), QStringLiteral("RequestName"));
    call.setArguments({ qcopBusName(channel), uint(0) });
    m_unanswered.append(m_connection.asyncCall(call));
    if (m_batches == 0)
        settle();
}

void QCopBus::openBatch()
{
    if (m_batches++ == 0)
        settleBeforePrinting();
}

void QCopBus::closeBatch()
{
    if (m_batches > 0 && --m_batches == 0) {
        m_batchNames.reset();
        settle();
    }
}

void QCopBus::settle()
{
    if (m_settling)
        return;
    m_settling = true;
    // The answers come in the order of the requests: the first wait takes nearly all of them.
    while (!m_unanswered.isEmpty()) {
        const QList<QDBusPendingCall> calls = std::exchange(m_unanswered, {});
        for (QDBusPendingCall call : calls) {
            call.waitForFinished();
            if (call.isError())
                qCWarning(lcBus) << "RequestName failed:" << call.error().message();
        }
    }
    m_settling = false;
}

void QCopBus::unlisten(const QString &channel)
{
    if (!m_channels.remove(channel) || !m_connected)
        return;
    // While the application object goes away the process is ending; the daemon drops our
    // names and rules with the connection.
    if (!QCoreApplication::instance())
        return;
    removeRule(ruleFor(channel));
    sendToDaemon("ReleaseName", { qcopBusName(channel) });
}

QString QCopBus::ruleFor(const QString &channel)
{
    // The daemon refuses a rule that long: take every QCop message and let busMessage() sort.
    const QString rule = qcopMatchRule(channel);
    return rule.toUtf8().size() > MaxMatchRuleLength ? qcopMatchRuleAllChannels() : rule;
}

bool QCopBus::hasListener(const QString &channel) const
{
    if (!m_connected)
        return false;
    QDBusMessage reply;
    if (m_batches > 0) {
        if (!m_batchNames) {
            if (!callDaemon("ListNames", {}, &reply))
                return false;
            const QStringList names = reply.arguments().value(0).toStringList();
            m_batchNames = QSet<QString>(names.cbegin(), names.cend());
        }
        return m_batchNames->contains(qcopBusName(channel));
    }
    if (!callDaemon("NameHasOwner", { qcopBusName(channel) }, &reply))
        return false;
    return reply.arguments().value(0).toBool();
}

QList<QStringList> QCopBus::listenersOf(const QStringList &channels) const
{
    QList<QStringList> owners(channels.size());
    if (!m_connected)
        return owners;
    QList<QDBusPendingCall> calls;
    for (const QString &channel : channels) {
        QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(DaemonService),
            QLatin1String(DaemonPath), QLatin1String(DaemonInterface),
            QStringLiteral("ListQueuedOwners"));
        call << qcopBusName(channel);
        calls << m_connection.asyncCall(call);
    }
    for (qsizetype i = 0; i < calls.size(); ++i) {
        // Waits without handling events, as a blocking call does: no message is delivered here.
        calls[i].waitForFinished();
        const QDBusMessage reply = calls.at(i).reply();
        if (reply.type() == QDBusMessage::ReplyMessage)
            owners[i] = reply.arguments().value(0).toStringList();
        else if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
            qCWarning(lcBus) << "ListQueuedOwners" << channels.at(i)
                             << "failed:" << reply.errorMessage();
    }
    return owners;
}

QList<bool> QCopBus::haveListeners(const QStringList &channels) const
{
    const QList<QStringList> owners = listenersOf(channels);
    QList<bool> listened(channels.size(), false);
    for (qsizetype i = 0; i < owners.size(); ++i)
        listened[i] = !owners.at(i).isEmpty();
    return listened;
}

bool QCopBus::emitMessage(const QString &channel, const QByteArray &msg, const QByteArray &data)
{
    if (!m_connected)
        return false;
    // D-Bus strings end at a NUL; the message would reach another channel or message name.
    if (channel.contains(QChar(0)) || msg.contains('\0')) {
        qCWarning(lcBus) << "Not sending a channel or message name with a NUL on D-Bus:" << channel
                         << msg;
        return false;
    }
    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(Wire::QCopPath),
        QLatin1String(Wire::QCopInterface), QLatin1String(Wire::QCopMember));
    signal << channel << QString::fromUtf8(msg) << data;
    if (!m_connection.send(signal)) {
        qCWarning(lcBus) << "D-Bus refused a message on" << channel << msg
                         << m_connection.lastError().message();
        return false;
    }
    return true;
}

void QCopBus::busMessage(const QDBusMessage &message)
{
    // Messages of channels nobody here listens on (while a rule takes all of them) find no
    // receiver in QCopChannel and are dropped there.
    if (message.signature() != QLatin1String("ssay")) {
        qCDebug(lcBus) << "Ignoring a QCop signal with signature" << message.signature();
        return;
    }
    countForBurst();
    const QVariantList args = message.arguments();
    Q_EMIT messageReceived(args.at(0).toString(), args.at(1).toString().toUtf8(),
        args.at(2).toByteArray(), message.service());
}

void QCopBus::countForBurst()
{
    ++m_lastSecond;
    ++m_sinceTrim;
    if (!m_burstTimer.isActive())
        m_burstTimer.start(BurstCheckMs);
}

void QCopBus::burstCheck()
{
    const bool quiet = m_lastSecond <= QuietMessages;
    m_lastSecond = 0;
    if (!quiet) {
        m_burstTimer.start(BurstCheckMs);
        return;
    }
    if (m_sinceTrim < BurstMessages)
        return;
    m_sinceTrim = 0;
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

void QCopBus::addRule(const QString &rule)
{
    if (m_rules[rule]++ == 0)
        sendToDaemon("AddMatch", { rule });
}

void QCopBus::removeRule(const QString &rule)
{
    auto it = m_rules.find(rule);
    if (it == m_rules.end())
        return;
    if (--it.value() == 0) {
        m_rules.erase(it);
        sendToDaemon("RemoveMatch", { rule });
    }
}

bool QCopBus::callDaemon(const char *method, const QVariantList &args, QDBusMessage *reply) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(DaemonService),
        QLatin1String(DaemonPath), QLatin1String(DaemonInterface), QLatin1String(method));
    call.setArguments(args);
    // Block, not BlockWithGui: no event may be handled (no message delivered) inside the call.
    *reply = m_connection.call(call, QDBus::Block);
    if (reply->type() != QDBusMessage::ReplyMessage) {
        qCWarning(lcBus) << method << args << "failed:" << reply->errorMessage();
        return false;
    }
    return true;
}

void QCopBus::sendToDaemon(const char *method, const QVariantList &args) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(DaemonService),
        QLatin1String(DaemonPath), QLatin1String(DaemonInterface), QLatin1String(method));
    call.setArguments(args);
    if (!m_connection.send(call))
        qCWarning(lcBus) << method << args << "could not be sent";
}

} // namespace Ezx
