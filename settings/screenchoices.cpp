#include "screenchoices.h"

namespace ScreenChoices {

namespace {

const QList<Option> ShowHide = { { "SHOW", "", "Yes" }, { "HIDE", "", "No" } };

// A yes/no row shows HIDE for anything but "Yes"; the centre key likewise ENABLE for anything
// but "0". The other rows pre-select only a value they offer.
const QList<Choice> Choices = {
    { "MENU", "MENU", Settings::Menu, true, Unmatched::None,
        { { "MENU_CLASSIC", "", "0" }, { "MENU_PLUS", "", "1" } } },
    { "SYSINFO", "SYSINFO", Settings::SysInfo, false, Unmatched::Last, ShowHide },
    { "NOTES", "NOTES", Settings::Notes, false, Unmatched::Last, ShowHide },
    { "DATE", "DATE", Settings::Date, false, Unmatched::Last, ShowHide },
    { "CLOCK", "CLOCK", Settings::Clock, false, Unmatched::None,
        { { "ANALOG", "", "Analog" }, { "DIGITAL", "", "Digital" }, { "HIDE", "", "No" } } },
    // The title key is BARPSTYLE: that is the key the language files give the title under.
    { "BARSTYLE", "BARPSTYLE", Settings::BarStyle, false, Unmatched::None,
        { { "BARNORMAL", "", "0" }, { "BARCONTINUED", "", "1" }, { "BARFIXED", "", "2" } } },
    { "BARPOSITION", "BARPOSITION", Settings::BarPosition, false, Unmatched::None,
        { { "UP", "", "Up" }, { "DOWN", "", "Down" }, { "LEFT", "Left", "Left" },
            { "RIGHT", "Right", "Right" } } },
    { "ICONTEXT", "ICONTEXT", Settings::IconText, false, Unmatched::Last, ShowHide },
    { "CENTERKEY", "CENTERKEY", Settings::CenterKey, false, Unmatched::Last,
        { { "SHOWHIDE", "", "0" }, { "ENABLE", "", "1" } } },
};

} // namespace

const Choice *forRow(const QString &rowKey)
{
    for (const Choice &choice : Choices) {
        if (rowKey == QLatin1String(choice.rowKey))
            return &choice;
    }
    return nullptr;
}

int preselected(const Choice &choice, const QString &stored)
{
    for (int i = 0; i < choice.options.size(); ++i) {
        if (stored == QLatin1String(choice.options[i].value))
            return i;
    }
    return choice.unmatched == Unmatched::Last ? int(choice.options.size()) - 1 : -1;
}

} // namespace ScreenChoices
