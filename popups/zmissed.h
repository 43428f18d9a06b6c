#pragma once
// The missed-events popup: one entry for pending missed calls and one for unread messages.
// Opening an entry starts the call log or the message viewer and withdraws that notification;
// cancelling withdraws both. While it is open, its own receiver on "UNS/Server" keeps the list
// current.

#include "zpopup.h"

class ZListBox;
class ZListBoxItem;

class zMissed : public ZPopup
{
    Q_OBJECT
public:
    zMissed(const QString &languageFile, int calls, int messages);

    ZListBox *list() const { return m_list; }

public Q_SLOTS:
    // Fills the list from the popup's flags: the missed call first.
    void CreateDialog();
    // Opens the highlighted entry; the last one closes the popup.
    void brClicked();
    void NotiNueva(const QByteArray &msg, const QByteArray &payload);
    void accept() override;
    // Withdraws both kinds, clears the desktop's flags and closes.
    void reject() override;

Q_SIGNALS:
    // No missed event is pending any more.
    void noticesCleared();

private:
    QString text(const char *key) const;

    QString m_languageFile;
    int m_calls = 0;
    int m_messages = 0;
    ZListBox *m_list = nullptr;
    // The missed-call row while the list shows one: rows are told apart by what they are, not
    // by their texts, which a language file may leave equal or empty.
    ZListBoxItem *m_callItem = nullptr;
    bool m_rebuildPosted = false;
};
