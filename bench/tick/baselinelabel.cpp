// The tick benchmark's baseline, in a process of its own built from plain Qt only: one QLabel
// over a picture of the desktop's composed wallpaper, in the time label's font and place, its
// text changing every tick. Nothing of the project is linked, so a slowdown of shared code
// raises the desktop's side only.
//
// bench_tick_baseline FOLDER [--ticks N]   the per-tick baseline: three warm ticks, then N
//                                         measured ticks, each window dumped as "baseline|N"
// bench_tick_baseline FOLDER --idle S      the idle baseline: the label changes every second on
//                                         a timer; one window of S seconds, "baseline idle|1"
// FOLDER is what `bench_tick --describe-baseline FOLDER` wrote: wallpaper.png and label.txt
// (the font as QFont::toString(), then x y width height alignment).

#include "benchsupport.h"
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int WarmTicks = 3;

class PictureWindow : public QWidget
{
public:
    explicit PictureWindow(const QPixmap &picture)
        : m_picture(picture)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(240, 320);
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

QString timeText(int minute)
{
    return QStringLiteral("9:%1am").arg(minute % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.at(1).startsWith(QLatin1String("--"))) {
        std::fprintf(stderr, "usage: bench_tick_baseline FOLDER [--ticks N | --idle SECONDS]\n");
        return args.contains(QLatin1String("--help")) ? 0 : 2;
    }
    const QString folder = args.at(1);
    int ticks = 6;
    int idleSeconds = 0;
    for (int i = 2; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--ticks"))
            ticks = qBound(1, args.at(i + 1).toInt(), 50);
        else if (args.at(i) == QLatin1String("--idle"))
            idleSeconds = qBound(1, args.at(i + 1).toInt(), 600);
    }

    QFile description(folder + QStringLiteral("/label.txt"));
    const QPixmap wallpaper(folder + QStringLiteral("/wallpaper.png"));
    if (!description.open(QIODevice::ReadOnly) || wallpaper.isNull()) {
        std::fprintf(stderr, "bench_tick_baseline: %s holds no description\n", qPrintable(folder));
        return 1;
    }
    const QStringList lines = QString::fromUtf8(description.readAll()).split(QLatin1Char('\n'));
    const QStringList place = lines.value(1).split(QLatin1Char(' '));
    QFont font;
    if (lines.size() < 2 || place.size() != 5 || !font.fromString(lines.at(0))) {
        std::fprintf(stderr, "bench_tick_baseline: label.txt is malformed\n");
        return 1;
    }

    PictureWindow window(wallpaper);
    QLabel label(&window);
    label.setFont(font);
    label.setGeometry(
        place.at(0).toInt(), place.at(1).toInt(), place.at(2).toInt(), place.at(3).toInt());
    label.setAlignment(Qt::Alignment(place.at(4).toInt()));
    window.show();
    // Every glyph a time shows is rasterised once, as the desktop's warm ticks do theirs.
    label.setText(QStringLiteral("0123456789:apm"));
    BenchSupport::settle();

    if (idleSeconds > 0) {
        // The label's own timer, once a second, for a window of that many seconds.
        int minute = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(
            &tick, &QTimer::timeout, &label, [&] { label.setText(timeText(++minute)); });
        tick.start(1000);
        QEventLoop loop;
        // Half a second off the ticks, so each window holds whole ticks only.
        QTimer::singleShot(WarmTicks * 1000 + 500, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        CALLGRIND_DUMP_STATS_AT("-");
        CALLGRIND_ZERO_STATS;
        QTimer::singleShot(idleSeconds * 1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        CALLGRIND_DUMP_STATS_AT("baseline idle|1");
        return 0;
    }

    const QByteArray dump = "baseline|" + QByteArray::number(ticks);
    for (int i = 0; i < WarmTicks; ++i) {
        label.setText(timeText(6 + i));
        BenchSupport::settle();
    }
    CALLGRIND_DUMP_STATS_AT("-");
    qint64 ns = 0;
    for (int i = 0; i < ticks; ++i) {
        // The desktop's side sets its phone clock between ticks; both sides rest the same.
        QThread::msleep(60);
        QElapsedTimer timer;
        timer.start();
        CALLGRIND_ZERO_STATS;
        label.setText(timeText(6 + WarmTicks + i));
        BenchSupport::settle();
        CALLGRIND_DUMP_STATS_AT(dump.constData());
        ns += timer.nsecsElapsed();
    }
    std::printf("| baseline | %.1f |\n", double(ns) / ticks / 1000.0);
    return 0;
}
