/*
 * Puts together one 240 x 320 picture for each skin directory and saves it as a PNG. drawAll lists
 * the directories, and compose reads a skin's settings.cfg through Skin and paints the layers from
 * back to front. It loads its pictures from disk, so the skins, the bar bases and the Sky theme
 * have to be drawn before it runs. Two row systems meet here: some Top keys count from the top of
 * the screen, others from below the header and need HeaderH added.
 */
#include "preview.h"

#include "artkit.h"

#include "zconfig.h"

#include <QDir>
#include <QPainter>
#include <QTransform>

namespace {

constexpr int HeaderH = 24;
constexpr int SoftKeyH = 30;
// 10:09:30 on Wednesday 3 April: every digit position differs, the hands stand apart.
constexpr int Hour = 10, Minute = 9, Second = 30, WeekDay = 3, Day = 3, Month = 4;

// A short way to read one skin's settings and pictures. It holds cfg by reference, so the ZConfig
// has to outlive it; compose declares cfg first for that reason.
struct Skin
{
    const ZConfig &cfg;
    QString dir;
    // With the default left out, a missing key reads as empty text. That never equals "Yes", so
    // such an option counts as off.
    QString text(const char *g, const char *k, const char *def = "") const
    {
        return cfg.readEntry(QLatin1String(g), QLatin1String(k), QLatin1String(def));
    }
    int num(const char *g, const char *k, int def) const
    {
        return cfg.readNumEntry(QLatin1String(g), QLatin1String(k), def);
    }
    // The name is simply appended, so dir has to end in a slash. A file that cannot be loaded
    // gives a null image.
    QImage image(const QString &name) const { return QImage(dir + name); }
};

void drawAt(QPainter &p, const QImage &img, int x, int screenY)
{
    if (!img.isNull())
        p.drawImage(x, screenY, img);
}

// Turns the hand about its centre, which has to be its pivot. A turned image gets a larger canvas,
// about 142 pixels for a 100-pixel hand at 45 degrees, so the position is worked out from the new
// size; using the old one would push the pivot off the middle of the face.
void drawHand(QPainter &p, const QImage &hand, qreal degrees, const QRectF &face)
{
    const QImage turned = hand.transformed(QTransform().rotate(degrees), Qt::SmoothTransformation);
    p.drawImage(int(face.left() + face.width() / 2 - turned.width() / 2),
        int(face.top() + face.height() / 2 - turned.height() / 2), turned);
}

void labelBox(QPainter &p, int x, int y, int w, int h, const QString &what)
{
    p.setPen(QPen(QColor(255, 255, 255, 160), 1, Qt::DashLine));
    p.setBrush(QColor(255, 255, 255, 30));
    // The half-pixel shift puts the 1-pixel line on whole pixels and, with the size cut by 1,
    // keeps it inside w by h. The text takes its colour from the same pen.
    p.drawRect(QRectF(x + 0.5, y + 0.5, w - 1, h - 1));
    p.setFont(Art::font(9));
    p.drawText(QRect(x, y, w, h), Qt::AlignCenter, what);
}

QImage compose(const QString &source, const QString &name)
{
    const QString dir = source + QLatin1String("/data/screen/") + name + QLatin1Char('/');
    const ZConfig cfg(dir + QLatin1String("settings.cfg"), false);
    const Skin s { cfg, dir };
    const QString theme = source + QLatin1String("/sim/root/usr/language/theme/Sky/");

    QImage screen(240, 320, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&screen);
    Art::prepare(p);
    p.drawImage(0, 0, QImage(theme + QLatin1String("wallpaper.jpg")));
    drawAt(p, s.image(s.text("SCREEN", "Wallpaper")), 0, 0);

    // The bar: standard slot positions for the bar's side, as the layout computes them.
    QString bar = s.text("SCREEN", "Icons", "Top");
    // A row below the header. For the bottom it is 280 - 30 - 24 = 226, which is screen row 250: a
    // 30-pixel icon and a 10-pixel margin then end at 290, where the soft keys begin. Any value
    // other than "Bottom" is laid out as the top bar.
    const int top = bar == QLatin1String("Bottom") ? 280 - SoftKeyH - HeaderH : 10;
    if (s.text("SCREEN", "ShowBase", "Yes") == QLatin1String("Yes")) {
        const bool own = s.text("SCREEN", "OwnBase", "No") == QLatin1String("Yes");
        const QString base = own ? dir + QLatin1String("base.png")
                                 : source + QLatin1String("/data/base/")
                + (top == 10 ? QLatin1String("up.png") : QLatin1String("down.png"));
        // The base starts 10 pixels above the slots, at screen row 24 or 240. Being 50 pixels
        // high, the lower one also ends at 290.
        drawAt(p, QImage(base), 0, HeaderH + top - 10);
    }
    if (s.text("SCREEN", "Analog", "No") == QLatin1String("Yes")) {
        const QImage face = s.image(s.text("ANALOG", "Image"));
        // The rectangle takes the size of the face picture because drawHand finds the pivot at its
        // middle.
        const QRectF at(s.num("ANALOG", "Left", 0), HeaderH + s.num("ANALOG", "Top", 0),
            face.width(), face.height());
        p.drawImage(at.topLeft(), face);
        // Degrees clockwise from 12. The division is on integers, so the hour hand stands at 300 +
        // 4 = 304, and the minute hand at 54.
        drawHand(p, s.image(QStringLiteral("hhand.png")), Hour * 30 + Minute / 2, at);
        drawHand(p, s.image(QStringLiteral("mhand.png")), Minute * 6, at);
    }
    const QStringList icons = { QStringLiteral("messages_small"), QStringLiteral("contacts_small"),
        QStringLiteral("calllog_small"), QStringLiteral("camera_small"),
        QStringLiteral("mediaplayer_small") };
    const int lefts[] = { 23, 64, 105, 146, 187 };
    for (int k = 0; k < 5; ++k) {
        // The middle shortcut is shown larger. Half of the extra size, 5 pixels, is taken off its
        // left and top, so it stays centred on its slot.
        const int size = k == 2 ? 40 : 30;
        const int o = (size - 30) / 2;
        const QImage icon
            = QImage(theme + icons[k] + QLatin1String(".png"))
                  .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        drawAt(p, icon, lefts[k] - o, HeaderH + top - o);
    }

    // Clock and calendar images: their Top keys are screen rows.
    auto at = [&](const char *group, int dx) {
        return QPoint(s.num(group, "Left", 20) + dx, s.num(group, "Top", 20));
    };
    // With Binary set to "No" the time is put together from single digits, and Space is the offset
    // of the second digit from the first. Otherwise one picture shows the whole number, so
    // hour/10.png and min/9.png are loaded, and the seconds come from min/ as well.
    if (s.text("SCREEN", "Binary", "No") == QLatin1String("No")) {
        if (s.text("SCREEN", "DigitalClock", "Yes") == QLatin1String("Yes")) {
            const int space = s.num("HOUR", "Space", 5), mspace = s.num("MIN", "Space", 5);
            p.drawImage(at("HOUR", 0), s.image(QStringLiteral("hour/%1.png").arg(Hour / 10)));
            p.drawImage(at("HOUR", space), s.image(QStringLiteral("hour/%1.png").arg(Hour % 10)));
            p.drawImage(at("MIN", 0), s.image(QStringLiteral("hour/%1.png").arg(Minute / 10)));
            p.drawImage(at("MIN", mspace), s.image(QStringLiteral("hour/%1.png").arg(Minute % 10)));
        }
        if (s.text("SCREEN", "Calendar", "Yes") == QLatin1String("Yes")) {
            p.drawImage(at("DAYOFWEEK", 0), s.image(QStringLiteral("days/%1.png").arg(WeekDay)));
            p.drawImage(at("DATE", 0), s.image(QStringLiteral("day/%1.png").arg(Day / 10)));
            p.drawImage(at("DATE", s.num("DATE", "Space", 5)),
                s.image(QStringLiteral("day/%1.png").arg(Day % 10)));
            p.drawImage(at("MONTH", 0), s.image(QStringLiteral("months/%1.png").arg(Month)));
        }
    } else {
        p.drawImage(at("HOUR", 0), s.image(QStringLiteral("hour/%1.png").arg(Hour)));
        p.drawImage(at("MIN", 0), s.image(QStringLiteral("min/%1.png").arg(Minute)));
        if (s.text("SCREEN", "Secs", "Yes") == QLatin1String("Yes"))
            p.drawImage(at("SEC", 0), s.image(QStringLiteral("min/%1.png").arg(Second)));
    }

    // Where the text labels and the album art will stand (desktop rows, below the header).
    auto box = [&](const char *show, const char *group, int w, int h, const QString &what) {
        if (s.text("SCREEN", show) == QLatin1String("Yes"))
            labelBox(p, s.num(group, "Left", 321), HeaderH + s.num(group, "Top", 321), w, h, what);
    };
    box("ShowDate", "TEXTDATE", 100, 40, QStringLiteral("date"));
    box("ShowTime", "TEXTTIME", 100, 40, QStringLiteral("time"));
    box("Notes", "NOTES", s.num("NOTES", "Width", 200), s.num("NOTES", "Height", 26),
        QStringLiteral("note"));
    box("IconText", "ICONTEXT", 200, 40, QStringLiteral("shortcut name"));
    box("AlbumArt", "ALBUMART", s.num("ALBUMART", "Width", 30), s.num("ALBUMART", "Height", 30),
        QStringLiteral("art"));
    if (s.text("SCREEN", "SysInfo") == QLatin1String("Yes"))
        for (const char *line : { "Line1top", "Line2top", "Line3top" })
            labelBox(p, s.num("SYSINFO", "Line1left", 321), HeaderH + s.num("SYSINFO", line, 321),
                120, 16, QStringLiteral("sysinfo"));

    // Header and soft keys come last so that they cover whatever a skin places under them, with a
    // little of it showing through.
    p.fillRect(QRect(0, 0, 240, HeaderH), QColor(36, 74, 124, 230));
    p.fillRect(QRect(0, 320 - SoftKeyH, 240, SoftKeyH), QColor(30, 44, 68, 235));
    p.setPen(Qt::white);
    p.setFont(Art::font(12, true));
    p.drawText(QRect(8, 320 - SoftKeyH, 100, SoftKeyH), Qt::AlignVCenter | Qt::AlignLeft,
        QStringLiteral("Menu"));
    p.drawText(QRect(132, 320 - SoftKeyH, 100, SoftKeyH), Qt::AlignVCenter | Qt::AlignRight,
        QStringLiteral("Main"));
    return screen;
}

} // namespace

namespace Preview {

void drawAll(const QString &source, const QString &outDir)
{
    const QDir skins(source + QLatin1String("/data/screen"));
    // Every subdirectory is taken for a skin, so directory 01 becomes skin-01.png.
    for (const QString &name : skins.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        Art::save(
            compose(source, name), outDir + QLatin1String("/skin-") + name + QLatin1String(".png"));
}

} // namespace Preview
