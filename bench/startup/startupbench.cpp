// Runs to the first full frame of one window and ends the process there, so what the process
// did from exec until then is what is measured (bench/startup.sh times it and counts it):
//
//   bench_startup bare PICTURE   a bare Qt window showing a 240 x 320 picture and one line
//                                of text in the desktop's font
//   bench_startup desktop APPDIR the desktop, built as the program's main() builds it, with
//                                APPDIR (a program directory) as where it runs from
//
// The desktop runs on the phone of EZX_ROOT.

#include "phonetheme.h"
#include "screenx.h"
#include "zapplication.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// Ends the process once the window's first paint has gone through: the frame's children are
// painted in the same pass, so a zero timer after it runs once the frame is complete.
class FirstFrame : public QObject
{
public:
    explicit FirstFrame(QWidget *window)
        : m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object == m_window && event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, [] {
                std::fflush(stdout);
                _exit(0);
            });
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_seen = false;
};

class PictureWindow : public QWidget
{
public:
    explicit PictureWindow(const QString &picture)
        : m_picture(picture)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(240, 320);
        auto *text = new QLabel(QStringLiteral("10:00am"), this);
        text->setFont(Ezx::PhoneTheme::font(14));
        text->setGeometry(130, 250, 100, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
};

} // namespace

int main(int argc, char **argv)
{
    const QByteArray mode = argc > 2 ? argv[1] : "";
    if (mode == "bare") {
        QApplication app(argc, argv);
        PictureWindow window(QString::fromLocal8Bit(argv[2]));
        FirstFrame frame(&window);
        window.show();
        return app.exec();
    }
    if (mode == "desktop") {
        // The program finds its files next to argv[0].
        QByteArray argv0 = QByteArray(argv[2]) + "/sorbenix";
        int appArgc = 1;
        char *appArgv[] = { argv0.data(), nullptr };
        auto app = std::make_unique<ZApplication>(appArgc, appArgv, ZApplication::GuiClient);
        auto desktop = std::make_unique<ScreenX>(nullptr, nullptr, 0);
        FirstFrame frame(desktop.get());
        return app->exec();
    }
    std::fprintf(stderr, "usage: bench_startup bare PICTURE | desktop APPDIR\n");
    return 2;
}
