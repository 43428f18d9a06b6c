/*
 * Two flags, one for calls and one for messages, decide which rows the popup shows. The
 * constructor fills them and builds the list; notices arriving on the channel change them and post
 * a rebuild through the event loop. Opening a row starts its program, removes the row and
 * withdraws the matching notice. Once no row is left the popup closes through reject(), which
 * withdraws both kinds.
 */
#include "zmissed.h"

#include "launch.h"
#include "missednotice.h"
#include "qcopchannel.h"
#include "res_icon_reader.h"
#include "wirenames.h"
#include "zconfig.h"
#include "zlistbox.h"
#include "zlistboxitem.h"

namespace {

constexpr char MessageViewerLine[] = "/ezxlocal/Vorlaxen/usr/bin/msgview &";

} // namespace

// Both counts act as flags: exactly 1 gives a row, while 0 or 3 gives none.
zMissed::zMissed(const QString &languageFile, int calls, int messages)
    : ZPopup(0, nullptr, nullptr, true, 0, 0)
    , m_languageFile(languageFile)
    , m_calls(calls)
    , m_messages(messages)
{
    const ZConfig texts(m_languageFile, false);
    m_list = new ZListBox(QStringLiteral("%R%I%M"), this, 0, 40);
    setSoftkeyTextLeft(texts.readEntry(QStringLiteral("COMMON"), QStringLiteral("MENU_SELECT")));
    setSoftkeyTextRight(texts.readEntry(QStringLiteral("COMMON"), QStringLiteral("MENU_CANCEL")));
    setTitleIcon(QStringLiteral("alert_pop"));
    setTitle(texts.readEntry(QStringLiteral("NOTIFY"), QStringLiteral("TITLE")));
    insertChild(m_list, 0);
    connect(m_list, &ZListBox::returnPressed, this, &zMissed::brClicked);

    CreateDialog();

    const QString channel = QLatin1String(Ezx::Wire::NotificationChannel);
    // Without a registered channel no receiver is made, and the list stays as the constructor's
    // values built it.
    if (QCopChannel::isRegistered(channel)) {
        auto *receiver = new QCopChannel(channel, this);
        connect(receiver, &QCopChannel::received, this, &zMissed::NotiNueva);
    }
}

QString zMissed::text(const char *key) const
{
    return ZConfig(m_languageFile, false).readEntry(QStringLiteral("NOTIFY"), QLatin1String(key));
}

void zMissed::CreateDialog()
{
    m_list->clear();
    // The old pointer must not outlive the rows just cleared, or brClicked() could take a message
    // row for the call row.
    m_callItem = nullptr;
    const RES_ICON_Reader icons;
    if (m_calls == 1) {
        auto *item = new ZListBoxItem(m_list, QStringLiteral("%I20%M"));
        item->setPixmap(0, icons.getIcon("recnt_missed_call_small", false));
        item->appendSubItem(1, text("MISSEDCALL"));
        m_list->insertItem(item, 0, true);
        m_callItem = item;
    }
    if (m_messages == 1) {
        auto *item = new ZListBoxItem(m_list, QStringLiteral("%I20%M"));
        item->setPixmap(0, icons.getIcon("msg_msgemail_unread_small", false));
        item->appendSubItem(1, text("MISSEDMSG"));
        m_list->insertItem(item, 1, true);
    }
}

void zMissed::brClicked()
{
    const int current = m_list->currentItem();
    ZListBoxItem *item = m_list->item(current);
    if (!item)
        return;
    if (item == m_callItem) {
        m_list->removeItem(current);
        m_callItem = nullptr;
        LaunchApplication(QLatin1String(Launch::PhoneId));
        MissedNotice::withdraw(MissedNotice::Kind::Call);
    } else {
        RunShellCommand(QLatin1String(MessageViewerLine));
        m_list->removeItem(current);
        MissedNotice::withdraw(MissedNotice::Kind::Message);
    }
    if (m_list->count() == 0) {
        Q_EMIT noticesCleared();
        reject();
    }
}

void zMissed::NotiNueva(const QByteArray &msg, const QByteArray &payload)
{
    const std::optional<MissedNotice::Change> change = MissedNotice::change(msg, payload);
    if (!change)
        return;
    // The reference picks one flag, so a call notice that is no longer pending sets m_calls to 0
    // and leaves m_messages alone.
    int &flag = change->kind == MissedNotice::Kind::Call ? m_calls : m_messages;
    flag = change->pending ? 1 : 0;
    // Built again once for a burst of notices, from the flags as they then are.
    if (m_rebuildPosted)
        return;
    m_rebuildPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Lowered before the rebuild so that a later notice can post another one. With both
            // flags at 0 the rows are left as they are.
            m_rebuildPosted = false;
            if (m_calls == 1 || m_messages == 1)
                CreateDialog();
        },
        Qt::QueuedConnection);
}

// Accepting opens the highlighted row instead of closing, so the popup stays up while another row
// remains.
void zMissed::accept()
{
    brClicked();
}

void zMissed::reject()
{
    MissedNotice::withdraw(MissedNotice::Kind::Call);
    MissedNotice::withdraw(MissedNotice::Kind::Message);
    Q_EMIT noticesCleared();
    ZPopup::reject();
}
