#pragma once
// What the settings dialogs' tests share: a temporary phone (EZX_ROOT) per test with a theme
// of small icons, a program directory for the whole run whose language file gives every text
// as its own key (SCREEN/SKIN reads "SKIN"), and the program's main().
//
// Use: a QObject test class, and SETTINGS_TEST_MAIN(TestClass) at the end of the file.

#include "../support/phonefixture.h"
#include "zconfig.h"

namespace SettingsFixture {

inline const QString Config = QStringLiteral("/ezxlocal/download/appwrite/setup/ezx_sorbenix.cfg");
inline const QString RegistryDump = QStringLiteral("/tmp/AMmenu");

using PhoneFixture::appDirectory;
using PhoneFixture::readFile;
using PhoneFixture::solidImage;
using PhoneFixture::writeFile;

// Every dialog text as its own key. LEFT and RIGHT are missing: their defaults show.
inline QByteArray languageFile()
{
    const QList<QPair<const char *, QStringList>> groups = {
        { "COMMON", { "MENU_MENU", "MENU_SELECT", "MENU_CANCEL", "MENU_BACK" } },
        { "SCREEN",
            { "SCREEN", "SKIN", "WALL", "ICONBAR", "BUTTONS", "SHORTCUT", "MENU", "MENU_CLASSIC",
                "MENU_PLUS", "SYSINFO", "NOTES", "DATE", "CLOCK", "SHOW", "HIDE", "ANALOG",
                "DIGITAL", "BARSTYLE", "BARPSTYLE", "BARNORMAL", "BARCONTINUED", "BARFIXED",
                "BARPOSITION", "UP", "DOWN", "ICONTEXT", "CENTERKEY", "SHOWHIDE", "ENABLE" } },
        { "SETTINGS",
            { "ADD", "DELETE", "REORDER", "DONE", "RELEASE", "ERROR1", "ERROR2", "SIDEBUTTON",
                "MUSIC", "VOICE", "CAMERA", "BUTTONUP", "BUTTONDOWN", "BUTTONLEFT",
                "BUTTONRIGHT" } },
        { "WALL",
            { "SELECT", "WALLTYPE", "DEFAULT", "WALLCHANGER", "WALLCLOCK", "ANIMATE", "WALLPATH",
                "TIMETEXT", "MINUTES", "IMAGE", "THEME" } },
    };
    QByteArray text;
    for (const auto &[group, keys] : groups) {
        text += '[' + QByteArray(group) + "]\n";
        for (const QString &key : keys)
            text += key.toUtf8() + " = " + key.toUtf8() + '\n';
    }
    // A name with a translation, for the names the editor shows and stores.
    text += "[TRANSLATE]\nCamera = Kamera\n";
    return text;
}

// The theme's icons the dialogs use, each a 24 x 24 square of its own colour.
inline const QList<QPair<QString, QColor>> &themeIcons()
{
    static const QList<QPair<QString, QColor>> icons = {
        { "gen_reorder_arrw_small", Qt::red },
        { "gen_back_to_arrw_thb", Qt::green },
        { "fm_folder_small", Qt::blue },
        { "msg_receipt_request_small", Qt::yellow },
        { "app_camera", Qt::cyan },
        { "app_phone", Qt::magenta },
    };
    return icons;
}

// One temporary phone with the dialogs' theme; make a new one in init() and drop it in
// cleanup().
class Phone : public PhoneFixture::Phone
{
public:
    Phone()
    {
        write(QStringLiteral("/ezxlocal/download/appwrite/setup/ezx_theme.cfg"),
            "[THEME_GROUP_LOG]\nCurrentSkin = /theme\n");
        for (const auto &[name, color] : themeIcons())
            image(QStringLiteral("/theme/") + name + ".png", solidImage(24, 24, color));
    }
    QString config(const QString &group, const QString &key, const QString &def = {}) const
    {
        return ZConfig(path(Config), false).readEntry(group, key, def);
    }
};

} // namespace SettingsFixture

#define SETTINGS_TEST_MAIN(TestClass)                                                              \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        return PhoneFixture::runTests<TestClass>(argc, argv, SettingsFixture::languageFile());     \
    }
