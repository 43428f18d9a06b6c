#pragma once
// Drives one phone through ezxphone commands run as programs of their own, the way a user's
// terminal does: a command is asked again while it finds nobody to talk to, and a picture is
// kept once the screen has stopped changing. Blocking; the gallery's phones each have one.

#include <QImage>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace Sim {

class PhoneDriver
{
public:
    // The phone is the one env names (EZX_ROOT and the bus); shotFile is where screenshots go.
    PhoneDriver(const QString &ezxphone, const QProcessEnvironment &env, const QString &shotFile);

    // One ezxphone command. While it exits 1 (nothing answers yet) it is run again, for up to
    // patienceMs; false, with what it said in error, when it fails.
    bool command(const QStringList &args, QString *error, int patienceMs = 0) const;
    // The commands in turn, each with the patience of a step.
    bool commands(const QList<QStringList> &lines, QString *error) const;
    // What the phone shows once this many screenshots in a row are the same: the idle screen,
    // or the window of the application named.
    QImage settled(QString *error, const QString &app = QString()) const;

    QString ezxphone() const { return m_ezxphone; }
    const QProcessEnvironment &environment() const { return m_env; }
    QString shotFile() const { return m_shotFile; }

private:
    QImage screenshot(QString *error, const QString &app) const;

    QString m_ezxphone;
    QProcessEnvironment m_env;
    QString m_shotFile;
};

// The last lines of a program's output, on one line, for an error text.
QString lastLines(const QByteArray &text, int count);

} // namespace Sim
