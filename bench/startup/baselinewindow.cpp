// The start-up benchmark's bare window, in a process of its own built from plain Qt only: a
// 240 x 320 window that paints a picture and one line of text in the desktop's font, and ends
// the process at its first full frame. Nothing of the project is linked, so shared code of ours
// never weighs on both sides.
//
//   bench_startup_baseline PICTURE [--idle SECONDS]
//
// With --idle it prints its resident memory at the first frame and again after SECONDS of
// idling ("rss first KB", "rss idle KB") before it ends.

#include "firstframe.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

class PictureWindow : public QWidget
{
public:
    explicit PictureWindow(const QString &picture)
        : m_picture(picture)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(240, 320);
        // The desktop's font (the kit's): DejaVu Sans at 14 pixels, antialiased.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(14);
        font.setStyleStrategy(QFont::PreferAntialias);
        auto *text = new QLabel(QStringLiteral("10:00am"), this);
        text->setFont(font);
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
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_startup_baseline PICTURE [--idle SECONDS]\n");
        return 2;
    }
    QApplication app(argc, argv);
    PictureWindow window(QString::fromLocal8Bit(argv[1]));
    FirstFrame frame(&window, FirstFrame::idleSeconds(argc, argv, 2));
    window.show();
    return app.exec();
}
