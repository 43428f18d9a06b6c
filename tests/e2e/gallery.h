#pragma once
// What the gallery's end-to-end tests share: one "ezxphone gallery" run and what it printed.
// The target defines EZXPHONE; the skins are the build's, beside it.

#include "testprogram.h"

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

struct GalleryRun
{
    int status = -1; // the exit code; -1 when it crashed or hung
    QByteArray out;
    QByteArray err;

    // Runs the gallery with these arguments, for at most two minutes.
    static GalleryRun of(const QStringList &args,
        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        GalleryRun run;
        QProcess process;
        process.setProcessEnvironment(env);
        run.status = TestSupport::runToEnd(process, QStringLiteral(EZXPHONE),
            QStringList { QStringLiteral("gallery") } + args, &run.out, &run.err, 120000);
        return run;
    }

    // The picture names after "gallery: differs ".
    QStringList differing() const
    {
        QStringList names;
        for (const QByteArray &line : out.split('\n')) {
            if (line.startsWith("gallery: differs "))
                names.append(QString::fromUtf8(line.mid(17, line.indexOf(':', 17) - 17)));
        }
        names.sort();
        return names;
    }

    QByteArray all() const { return out + err; }
};

// The build's program directory, where the shipped skins are.
inline QString programDir()
{
    return QFileInfo(QStringLiteral(EZXPHONE)).absolutePath();
}
