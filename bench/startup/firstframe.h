#pragma once
// Ends the process once a window's first paint has gone through: the frame's children are
// painted in the same pass, so a zero timer after it runs once the frame is complete. Plain Qt
// only, so that both sides of the start-up benchmark share it.
//
// With an idle time it first prints the process's resident memory ("rss first KB"), idles that
// long with the window up and prints it again ("rss idle KB").

#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <unistd.h>

class FirstFrame : public QObject
{
public:
    FirstFrame(QWidget *window, int idleSeconds)
        : m_window(window)
        , m_idleSeconds(idleSeconds)
    {
        window->installEventFilter(this);
    }

    // "--idle SECONDS" at argv[at], or 0.
    static int idleSeconds(int argc, char **argv, int at)
    {
        if (argc > at + 1 && std::strcmp(argv[at], "--idle") == 0)
            return std::atoi(argv[at + 1]);
        return 0;
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object == m_window && event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, this, [this] {
                if (m_idleSeconds <= 0)
                    end();
                printResident("first");
                QTimer::singleShot(m_idleSeconds * 1000, this, [] {
                    printResident("idle");
                    end();
                });
            });
        }
        return false;
    }

private:
    static void end()
    {
        std::fflush(stdout);
        _exit(0);
    }

    static void printResident(const char *when)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                std::printf(
                    "rss %s %s\n", when, line.mid(6).trimmed().split(' ').value(0).constData());
        }
        std::fflush(stdout);
    }

    QWidget *m_window;
    int m_idleSeconds;
    bool m_seen = false;
};
