#pragma once
// What the session tests share: the recorded sessions of tests/sessions (SESSIONS), edited
// copies of them, and "ezxphone replay" run to its end. The target defines SESSIONS and
// EZXPHONE.

#include "testprogram.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

struct ReplayRun
{
    int status = -1; // the exit code; -1 when it did not start, crashed or hung
    QByteArray out;
    QByteArray err;
};

inline QString sessionPath(const QString &name)
{
    return QStringLiteral(SESSIONS) + QLatin1Char('/') + name;
}

inline QByteArray sessionText(const QString &name)
{
    QFile file(sessionPath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The 1-based number of the first line holding text, or 0.
inline int lineOf(const QByteArray &session, const QByteArray &text)
{
    const QList<QByteArray> lines = session.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(text))
            return int(i + 1);
    }
    return 0;
}

// Writes bytes to a file in dir; its path.
inline QString writeSession(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// ezxphone replay with the arguments, waited for up to two minutes.
inline ReplayRun replay(const QStringList &args)
{
    QProcess process;
    ReplayRun run;
    run.status = TestSupport::runToEnd(process, QStringLiteral(EZXPHONE),
        QStringList { QStringLiteral("replay") } + args, &run.out, &run.err, 120000);
    return run;
}
