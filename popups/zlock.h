#pragma once
// The unlock popup of the locked desktop: it tells how to unlock and ends accepted (1) only for
// the left soft key; any other key, or a move of the slider, ends it rejected (0).

#include "zpopup.h"

#include <QString>

class zLock : public ZPopup
{
    Q_OBJECT
public:
    // The texts are read from the language file now; the popup keeps its name.
    explicit zLock(const QString &languageFile);

    QString languageFile() const { return m_languageFile; }

public Q_SLOTS:
    void unlock();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_languageFile;
};
