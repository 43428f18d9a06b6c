// Every kit widget that shows text, in every theme of the demo phone and without a theme: its
// text must read on its own background (at least 4.5 : 1), measured on the drawn pixels. Each
// widget is drawn twice, without and with its text; the pixels the text changed are the text,
// the picture without it is what lies under them.

#include "contrast.h"
#include "kittestmain.h"
#include "zcalls.h"
#include "zlabel.h"
#include "zlistbox.h"
#include "zlistboxitem.h"
#include "zmainwidget.h"
#include "znoticedlg.h"
#include "znummodule.h"
#include "znumpickerdlg.h"
#include "zoptionsmenu.h"
#include "zpopup.h"
#include "zsingleselectdlg.h"
#include "zsoftkey.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Draws a widget case without (false) or with (true) its text, as the whole window shows it.
using Drawing = std::function<QImage(bool withText)>;

const QString Sample = QStringLiteral("Wallpaper 42");

QImage shot(QWidget *window)
{
    window->resize(240, 320);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return QImage();
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QString text(bool withText, const QString &sample = Sample)
{
    return withText ? sample : QString();
}

QImage labelIn(bool popup, bool withText)
{
    std::unique_ptr<QWidget> window;
    QWidget *host = nullptr;
    if (popup) {
        auto *p = new ZPopup(0, nullptr, nullptr, false, 0, 0);
        p->setTitle(QStringLiteral("Title"));
        host = new QWidget;
        host->setMinimumHeight(60);
        p->insertChild(host);
        window.reset(p);
    } else {
        auto *w = new ZMainWidget(nullptr, nullptr, 0);
        host = new QWidget;
        w->setContentWidget(host);
        window.reset(w);
    }
    auto *label = new ZLabel(text(withText), host, nullptr, 0, 4);
    label->setGeometry(10, 10, 200, 30);
    return shot(window.get());
}

// A list of three rows in a window or a single choice popup; `row` is the one drawn with or
// without text, `current` the highlighted one.
QImage listRow(
    bool popup, const QString &layout, int row, int current, bool secondLine, bool withText)
{
    std::unique_ptr<QWidget> window;
    ZListBox *list = nullptr;
    if (popup) {
        auto *p = new ZPopup(0, nullptr, nullptr, false, 0, 0);
        p->setTitle(QStringLiteral("Title"));
        list = new ZListBox(layout, p);
        p->insertChild(list);
        window.reset(p);
    } else {
        auto *w = new ZMainWidget(nullptr, nullptr, 0);
        list = new ZListBox(layout, w);
        w->setContentWidget(list);
        window.reset(w);
    }
    for (int i = 0; i < 3; ++i) {
        auto *item = new ZListBoxItem(list, layout);
        const int column = layout.startsWith(QLatin1String("%R")) ? 1 : 0;
        const bool blank = i == row && !withText;
        item->appendSubItem(column, blank ? QString() : Sample);
        if (secondLine)
            item->appendSubItem(column, blank ? QString() : QStringLiteral("second line 7"));
        list->insertItem(item);
    }
    if (layout.startsWith(QLatin1String("%R")))
        list->checkItem(row, true);
    list->setCurrentItem(current);
    return shot(window.get());
}

QImage withMenu(bool highlighted, bool withText)
{
    ZMainWidget window(nullptr, nullptr, 0);
    auto *menu = new ZOptionsMenu(QRect(), &window);
    menu->insertItem(highlighted ? text(withText) : QStringLiteral("First"));
    menu->insertItem(highlighted ? QStringLiteral("Second") : text(withText));
    menu->insertItem(QStringLiteral("The widest item of them all")); // the menu's width
    window.resize(240, 320);
    window.show();
    menu->popup();
    return shot(&window);
}

QImage popupShot(ZPopup *popup)
{
    // Shown without its own event loop; the softkeys stay the popup's.
    return shot(popup);
}

QHash<QString, Drawing> drawings()
{
    QHash<QString, Drawing> d;
    d.insert(QStringLiteral("label on a window"), [](bool t) { return labelIn(false, t); });
    d.insert(QStringLiteral("label in a popup"), [](bool t) { return labelIn(true, t); });
    d.insert(QStringLiteral("list row"),
        [](bool t) { return listRow(false, QStringLiteral("%M"), 1, 0, false, t); });
    d.insert(QStringLiteral("list row, second line"),
        [](bool t) { return listRow(false, QStringLiteral("%M"), 1, 0, true, t); });
    d.insert(QStringLiteral("list row, highlighted"),
        [](bool t) { return listRow(false, QStringLiteral("%M"), 1, 1, true, t); });
    d.insert(QStringLiteral("list row in a popup"),
        [](bool t) { return listRow(true, QStringLiteral("%M"), 1, 0, true, t); });
    d.insert(QStringLiteral("radio row, marked"),
        [](bool t) { return listRow(true, QStringLiteral("%R%M"), 1, 0, false, t); });
    d.insert(QStringLiteral("radio row, marked and highlighted"),
        [](bool t) { return listRow(true, QStringLiteral("%R%M"), 1, 1, false, t); });
    d.insert(QStringLiteral("window title"), [](bool t) {
        ZMainWidget w(nullptr, nullptr, 0);
        w.setMainWidgetTitle(text(t));
        return shot(&w);
    });
    d.insert(QStringLiteral("soft keys"), [](bool t) {
        ZMainWidget w(nullptr, nullptr, 0);
        auto *keys = new ZSoftKey("CST_2A", &w, nullptr);
        keys->setText(ZSoftKey::LEFT, text(t, QStringLiteral("Options")));
        keys->setText(ZSoftKey::RIGHT, text(t, QStringLiteral("Back")));
        w.setSoftKey(keys);
        return shot(&w);
    });
    d.insert(QStringLiteral("popup title"), [](bool t) {
        ZPopup p(0, nullptr, nullptr, false, 0, 0);
        // Keeps the title bar without a title; filled, as a new pixmap's pixels are undefined.
        QPixmap icon(16, 16);
        icon.fill(Qt::transparent);
        p.setTitleIcon(icon);
        p.setTitle(text(t));
        return popupShot(&p);
    });
    d.insert(QStringLiteral("notice"), [](bool t) {
        ZNoticeDlg notice(1, 0, QStringLiteral("IMEI"),
            text(t, QStringLiteral("35 209900 176148 1")), nullptr, "notice", false, 0);
        return popupShot(&notice);
    });
    d.insert(QStringLiteral("number field"), [](bool t) {
        // A value is always shown: 1 against a row of eights covers the field's digit area.
        ZNumPickerDlg picker(10, nullptr, "ZNumPickerDlg", 0);
        ZNumModule *module = picker.getNumModule();
        module->setMaxValue(999999);
        module->setValue(t ? 888888 : 1);
        return popupShot(&picker);
    });
    d.insert(QStringLiteral("number picker's label"), [](bool t) {
        ZNumPickerDlg picker(10, nullptr, "ZNumPickerDlg", 0);
        ZNumModule *module = picker.getNumModule();
        module->setMaxValue(300);
        module->setValue(5);
        module->setLabel(
            new ZLabel(t ? QStringLiteral("minutes") : QStringLiteral(" "), module, nullptr, 0, 4),
            0);
        return popupShot(&picker);
    });
    d.insert(QStringLiteral("options menu row"), [](bool t) { return withMenu(false, t); });
    d.insert(
        QStringLiteral("options menu row, highlighted"), [](bool t) { return withMenu(true, t); });
    d.insert(QStringLiteral("dialer"), [](bool t) {
        zCalls dialer { QString() };
        dialer.SetupDialer(QString());
        dialer.SetFirstDigit(t ? QStringLiteral("0612345") : QStringLiteral(" "));
        return popupShot(&dialer);
    });
    return d;
}

int distance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

struct Reading
{
    int textPixels = 0; // pixels drawn in the text's own colour
    double worst = 0; // the lowest contrast of that colour to what lies under one of them
    QColor text, under;
};

// The text's colour is the changed pixel that stands out most from what lay under it; every
// changed pixel of (nearly) that colour is a glyph's core, and each is measured against the
// pixel under it. Where the picture without text shows ink too (a value that is never blank),
// only the pixels that were plain background count: the most common colour of their pixel row.
Reading measure(const QImage &without, const QImage &with)
{
    Reading r;
    if (without.size() != with.size() || without.isNull())
        return r;
    QList<QPoint> changed;
    for (int y = 0; y < with.height(); ++y) {
        QHash<QRgb, int> rowColours;
        QList<int> xs;
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y)) {
                xs << x;
                ++rowColours[without.pixel(x, y)];
            }
        }
        QRgb plain = 0;
        int most = -1;
        for (auto it = rowColours.cbegin(); it != rowColours.cend(); ++it) {
            if (it.value() > most) {
                most = it.value();
                plain = it.key();
            }
        }
        for (int x : xs) {
            if (distance(without.pixel(x, y), plain) <= 24)
                changed << QPoint(x, y);
        }
    }
    double best = 0;
    QRgb ink = 0;
    for (const QPoint &p : changed) {
        const double c = Ezx::contrastRatio(with.pixel(p), without.pixel(p));
        if (c > best) {
            best = c;
            ink = with.pixel(p);
        }
    }
    r.worst = best;
    r.text = QColor(ink);
    for (const QPoint &p : changed) {
        if (distance(with.pixel(p), ink) > 12)
            continue;
        ++r.textPixels;
        const double c = Ezx::contrastRatio(QColor(ink), without.pixel(p));
        if (c <= r.worst) {
            r.worst = c;
            r.under = QColor(without.pixel(p));
        }
    }
    return r;
}

} // namespace

class TstWidgetsContrast : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textReadsOnItsBackground_data();
    void textReadsOnItsBackground();
    void unreadableThemeColoursAreShaded_data();
    void unreadableThemeColoursAreShaded();

private:
    void useTheme(const QString &theme);
    QTemporaryDir m_root;
};

void TstWidgetsContrast::initTestCase()
{
    QVERIFY(m_root.isValid());
    qputenv("EZX_ROOT", m_root.path().toUtf8());
}

void TstWidgetsContrast::useTheme(const QString &theme)
{
    const QString settings = m_root.filePath(QStringLiteral("ezxlocal/download/appwrite/setup"));
    QVERIFY(QDir().mkpath(settings));
    QFile::remove(settings + QStringLiteral("/ezx_theme.cfg"));
    if (theme.isEmpty())
        return;
    const QString dir = QStringLiteral("/theme/") + theme;
    QVERIFY(QDir().mkpath(m_root.path() + dir));
    for (const char *name : { "common.ini", "phone_p.ini" }) {
        const QString to = m_root.path() + dir + QLatin1Char('/') + QLatin1String(name);
        QFile::remove(to);
        QVERIFY(QFile::copy(
            QStringLiteral(DEMO_PHONE "/usr/language/theme/%1/%2").arg(theme, QLatin1String(name)),
            to));
    }
    QFile cfg(settings + QStringLiteral("/ezx_theme.cfg"));
    QVERIFY(cfg.open(QIODevice::WriteOnly));
    cfg.write("[THEME_GROUP_LOG]\nCurrentSkin = " + dir.toUtf8() + "\n");
}

void TstWidgetsContrast::textReadsOnItsBackground_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("widget");
    QStringList themes { QString() };
    themes << QDir(QStringLiteral(DEMO_PHONE "/usr/language/theme"))
                  .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QVERIFY(themes.size() >= 3);
    QStringList widgets = drawings().keys();
    widgets.sort();
    for (const QString &theme : themes) {
        for (const QString &widget : widgets) {
            const QString name = (theme.isEmpty() ? QStringLiteral("no theme") : theme)
                + QStringLiteral(": ") + widget;
            QTest::newRow(qPrintable(name)) << theme << widget;
        }
    }
}

void TstWidgetsContrast::textReadsOnItsBackground()
{
    QFETCH(QString, theme);
    QFETCH(QString, widget);
    useTheme(theme);
    const Drawing draw = drawings().value(widget);
    const QImage without = draw(false);
    const QImage with = draw(true);
    const Reading r = measure(without, with);
    QVERIFY2(r.textPixels >= 8,
        qPrintable(QStringLiteral("only %1 pixels of text drawn").arg(r.textPixels)));
    QVERIFY2(r.worst >= Ezx::ReadableContrast,
        qPrintable(QStringLiteral("text %1 on %2: %3 : 1 over %4 pixels")
                       .arg(r.text.name(), r.under.name())
                       .arg(r.worst, 0, 'f', 2)
                       .arg(r.textPixels)));
}

void TstWidgetsContrast::unreadableThemeColoursAreShaded_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("kept"); // the theme's colour already reads
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << true;
    QTest::newRow("white on a light blue") << QColor(Qt::white) << QColor(0x2f7ad6) << false;
    QTest::newRow("near-white on white") << QColor(0xece6f4) << QColor(Qt::white) << false;
    QTest::newRow("the background's own colour") << QColor(0x2a2438) << QColor(0x2a2438) << false;
    QTest::newRow("mid grey on mid grey") << QColor(0x777777) << QColor(0x808080) << false;
}

// A theme file is outside input: whatever colours it pairs, the text comes out readable, and a
// pair that reads is left as the theme has it.
void TstWidgetsContrast::unreadableThemeColoursAreShaded()
{
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(bool, kept);
    QCOMPARE(Ezx::contrastRatio(Qt::black, Qt::white), 21.0);
    const QColor shown = Ezx::readableText(text, { background });
    QVERIFY2(
        Ezx::contrastRatio(shown, background) >= Ezx::ReadableContrast, qPrintable(shown.name()));
    QCOMPARE(shown == text, kept);
}

KIT_TEST_MAIN(TstWidgetsContrast)
#include "tst_widgets_contrast.moc"
