#pragma once
// The phone that runs already (the one ./run started, or the one EZX_ROOT and the session bus
// name), pictured in place for "gallery --live": each state is reached from the desktop at rest
// with the state's settings over the phone's own, and left again with the cancel keys, the
// platform's unlock and the return to idle. At the end every file the gallery changed (the idle
// screen's settings, the theme, the language, the clock and alert keys of the phone state) is
// put back and the idle screen told. One state at a time; the pictures show the phone's own
// files, so they need not match a private phone's.

#include "gallerystates.h"
#include "phonedriver.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QString>

#include <memory>

namespace Sim {

class LivePhone
{
public:
    LivePhone(const QString &ezxphone, const QString &shotFile, const QString &clock);
    ~LivePhone();
    LivePhone(const LivePhone &) = delete;
    LivePhone &operator=(const LivePhone &) = delete;

    // Finds the phone answering and keeps what the gallery will change; false with the reason.
    bool start(QString *error);
    QImage take(const Shot &shot, QString *error);

private:
    struct SavedFile
    {
        QString path;
        bool existed = false;
        QByteArray data;
    };

    void toRest();
    bool writeSettings(const Shot &shot, QString *error);
    void restore();

    PhoneDriver m_driver;
    QString m_clock;
    QList<SavedFile> m_files;
    // The phone state's values of those keys; a key it lacked is missing here.
    QHash<QString, QString> m_stateKeys;
    std::unique_ptr<QProcess> m_background;
    bool m_started = false;
};

} // namespace Sim
