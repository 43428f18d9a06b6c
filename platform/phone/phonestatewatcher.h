#pragma once
// Tells when the phone state file has changed, by any process: its folder is watched, since a
// write replaces the file. One watcher serves the whole program; instance() follows the
// device root when it changes (tests give each case its own).

#include <QObject>
#include <QString>

class QFileSystemWatcher;

namespace Ezx {

class PhoneStateWatcher : public QObject
{
    Q_OBJECT
public:
    // The program's watcher, owned by the application object; nullptr before there is one.
    static PhoneStateWatcher *instance();

Q_SIGNALS:
    void changed();

private:
    explicit PhoneStateWatcher(QObject *parent);
    void watch(const QString &stateFile);

    QFileSystemWatcher *m_watcher;
    QString m_file;
};

} // namespace Ezx
