#include "phonetheme.h"

#include "contrast.h"
#include "currenttheme.h"
#include "devicepath.h"
#include "filestamp.h"
#include "zconfig.h"

namespace Ezx {

namespace {

constexpr int MinFontSize = 8;
constexpr int MaxFontSize = 24;

// What identifies a file's content well enough to notice a rewrite by any process.
struct Stamp
{
    // The path counts too: files of two themes could carry equal stamps, for instance when both
    // are missing.
    QString path;
    FileStamp file;
    bool operator==(const Stamp &o) const { return path == o.path && file == o.file; }
};

Stamp stampOf(const QString &path)
{
    return { path, FileStamp::of(path) };
}

void readColor(const ZConfig &file, const char *group, const char *key, QColor &into)
{
    into = parseThemeColor(file.readEntry(QLatin1String(group), QLatin1String(key)), into);
}

void readSize(const ZConfig &file, const char *group, int &into)
{
    // The value passed in is both default and result: without a Size entry 13 stays 13, while an
    // entry of 40 becomes 24 and one of 2 becomes 8.
    const int size = file.readNumEntry(QLatin1String(group), QStringLiteral("Size"), into);
    into = qBound(MinFontSize, size, MaxFontSize);
}

// Every text colour reads on the background the kit draws it on; a list stands on a window or
// in a popup.
void makeReadable(PhoneTheme &t)
{
    t.windowText = readableText(t.windowText, { t.window });
    t.headerText = readableText(t.headerText, { t.header });
    t.softKeyText = readableText(t.softKeyText, { t.softKey });
    t.listText = readableText(t.listText, { t.window, t.popup });
    t.listSubText = readableText(t.listSubText, { t.window, t.popup });
    t.highlightText = readableText(t.highlightText, { t.highlight });
    t.popupText = readableText(t.popupText, { t.popup });
    t.popupTitleText = readableText(t.popupTitleText, { t.popupTitle });
    t.menuText = readableText(t.menuText, { t.menu });
}

} // namespace

QColor parseThemeColor(const QString &text, const QColor &fallback)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return fallback;
    // The prefix picks the base, so "#ff8000", "0xFF8000" and "16744448" all give red 255, green
    // 128, blue 0.
    bool ok = false;
    qint64 value = -1;
    if (t.startsWith(QLatin1Char('#')))
        value = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toLongLong(&ok, 16);
    else
        value = t.toLongLong(&ok, 10);
    // Only 24-bit values pass: "#ff112233", with a fourth byte in front, gives the fallback, and
    // so does a negative number.
    if (!ok || value < 0 || value > 0xffffff)
        return fallback;
    // fromRgb() ignores the top byte, which is zero here, and makes the colour opaque.
    return QColor::fromRgb(QRgb(value));
}

PhoneTheme PhoneTheme::fallback()
{
    PhoneTheme t;
    t.window = QColor(0xf3, 0xf6, 0xfa);
    t.windowText = QColor(0x1c, 0x22, 0x2b);
    t.header = QColor(0x24, 0x4a, 0x7c);
    t.headerText = Qt::white;
    t.softKey = QColor(0x23, 0x28, 0x30);
    t.softKeyText = Qt::white;
    t.listText = QColor(0x1c, 0x22, 0x2b);
    t.listSubText = QColor(0x5a, 0x66, 0x75);
    t.highlight = QColor(0x2a, 0x70, 0xc8);
    t.highlightText = Qt::white;
    t.popup = QColor(0xfb, 0xfc, 0xfe);
    t.popupText = QColor(0x1c, 0x22, 0x2b);
    t.popupTitle = QColor(0x24, 0x4a, 0x7c);
    t.popupTitleText = Qt::white;
    t.popupBorder = QColor(0x16, 0x2f, 0x52);
    t.menu = QColor(0xfb, 0xfc, 0xfe);
    t.menuText = QColor(0x1c, 0x22, 0x2b);
    t.idleText = Qt::white;
    t.idleOutline = Qt::black;
    makeReadable(t);
    return t;
}

PhoneTheme PhoneTheme::fromDirectory(const QString &hostDir)
{
    PhoneTheme t = fallback();
    if (hostDir.isEmpty())
        return t;
    const ZConfig common(hostDir + QStringLiteral("/common.ini"), false);
    readColor(common, "Color_Window", "Color", t.window);
    readColor(common, "Font_WindowStd", "Color", t.windowText);
    readColor(common, "Color_Header", "Color", t.header);
    readColor(common, "Font_TitleStd", "Color", t.headerText);
    readSize(common, "Font_TitleStd", t.titleSize);
    readColor(common, "Color_Softkey", "Color", t.softKey);
    readColor(common, "Font_SoftkeyStd", "Color", t.softKeyText);
    readSize(common, "Font_SoftkeyStd", t.softKeySize);
    readColor(common, "Font_ListitemAStd", "Color", t.listText);
    readSize(common, "Font_ListitemAStd", t.listSize);
    readColor(common, "Font_ListitemBStd", "Color", t.listSubText);
    readColor(common, "Color_Highlight", "Color", t.highlight);
    readColor(common, "Font_HighlightStd", "Color", t.highlightText);
    readColor(common, "Color_Popup", "Color", t.popup);
    readColor(common, "Font_PopupStd", "Color", t.popupText);
    readSize(common, "Font_PopupStd", t.popupSize);
    readColor(common, "Color_PopupTitle", "Color", t.popupTitle);
    readColor(common, "Font_PopupTitleStd", "Color", t.popupTitleText);
    readColor(common, "Color_PopupBorder", "Color", t.popupBorder);
    readColor(common, "Color_Menu", "Color", t.menu);
    readColor(common, "Font_MenuStd", "Color", t.menuText);
    readSize(common, "Font_MenuStd", t.menuSize);

    const ZConfig phone(hostDir + QStringLiteral("/phone_p.ini"), false);
    readColor(phone, "Font_DigitalClockStd", "Color", t.idleText);
    readColor(phone, "Font_DigitalClockStd", "OutlineColor", t.idleOutline);
    makeReadable(t);
    return t;
}

const PhoneTheme &PhoneTheme::current()
{
    // Painting asks for the theme all the time: keep the parsed look until one of the files it
    // came from changes (a theme switch rewrites ezx_theme.cfg).
    struct Cache
    {
        Stamp settings, common, phone;
        QString dir;
        PhoneTheme theme = PhoneTheme::fallback();
        bool valid = false;
    };
    // Built on the first call and shared by all callers; valid starts out false, so that call
    // parses.
    static Cache cache;

    // Stamps are taken before the files are read: a rewrite in between leaves the older stamp in
    // the cache, and the next call reads again.
    const Stamp settings = stampOf(devicePath(QLatin1String(Theme::SettingsFile)));
    if (!cache.valid || !(settings == cache.settings)) {
        const QString dir = Theme::currentDir();
        // The setting holds a phone path, the stamps and fromDirectory() need a host path. With no
        // theme set the directory stays empty and the fallback look results.
        cache.dir = dir.trimmed().isEmpty() ? QString() : devicePath(dir.trimmed());
        cache.settings = settings;
        // Marks the kept look as stale, so the second check parses the theme even if both of its
        // files compare equal.
        cache.valid = false;
    }
    const Stamp common = stampOf(cache.dir + QStringLiteral("/common.ini"));
    const Stamp phone = stampOf(cache.dir + QStringLiteral("/phone_p.ini"));
    if (!cache.valid || !(common == cache.common) || !(phone == cache.phone)) {
        cache.theme = fromDirectory(cache.dir);
        cache.common = common;
        cache.phone = phone;
        cache.valid = true;
    }
    return cache.theme;
}

QFont PhoneTheme::font(int pixelSize, bool bold)
{
    // Every paint asks for its fonts: each size is made once.
    constexpr int Kept = 64;
    thread_local QFont kept[Kept][2];
    const int px = qMax(1, pixelSize);
    if (px < Kept && kept[px][bold ? 1 : 0].pixelSize() == px)
        return kept[px][bold ? 1 : 0];
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    if (px < Kept)
        kept[px][bold ? 1 : 0] = f;
    return f;
}

} // namespace Ezx
