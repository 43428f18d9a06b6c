#pragma once
// Tells the desktop to lay itself out again when its files change while it runs: the program's
// settings file and the folder of the skin in use, its settings.cfg and its pictures. Changes
// are gathered for a moment, so an editor's burst of writes asks once; what the files hold is
// compared with what the last layout read, so the program's own writes of its state (the clock
// area's place, the wallpaper changer's picture) never ask. "reload()" on the application's
// channel asks on the next turn of the event loop, once however many came meanwhile
// (ScreenX::SBstatus() passes it on).

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

class LiveReload : public QObject
{
    Q_OBJECT
public:
    explicit LiveReload(QObject *parent = nullptr);

    // What the layout just read: the settings file and the skin folder ("" for none). Watches
    // them from now on, and takes what they hold as seen.
    void settle(const QString &settingsFile, const QString &skinDir);

    // Says why in a trace line, and asks for a layout unless one is under way (then the files
    // are compared again a little later).
    void ask(const QString &reason);
    // The same from the event loop: requests that come while one waits make one layout.
    void askSoon(const QString &reason);

    // The files' contents as far as the layout is concerned; equal contents, equal prints.
    static QByteArray fingerprint(const QString &settingsFile, const QString &skinDir);

Q_SIGNALS:
    // Lay the desktop out again.
    void changed();

private:
    void gather(const QString &path);
    void check();
    void watch();

    QFileSystemWatcher m_watcher;
    QTimer m_gathering;
    QString m_settingsFile;
    QString m_skinDir;
    QByteArray m_seen;
    QString m_changedPath;
    bool m_asking = false;
    bool m_askPosted = false;
    int m_coalesced = 0;
};
