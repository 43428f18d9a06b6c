#pragma once
// The choices of the screen options: for each option row, the dialog's title, the key of group
// AM it edits, the choices offered and which of them a stored value pre-selects.

#include "settingkeys.h"

#include <QList>
#include <QString>

namespace ScreenChoices {

struct Option
{
    const char *textKey; // SCREEN/<textKey>: the text shown
    const char *textDefault; // its default when the language file has none
    const char *value; // what choosing it writes
};

// What a stored value that is none of the choices pre-selects.
enum class Unmatched { None, Last };

struct Choice
{
    const char *rowKey; // SCREEN/<rowKey>: the row's label
    const char *titleKey; // SCREEN/<titleKey>: the dialog's title
    const Settings::Key &setting; // what the choice reads and writes
    bool numeric; // read and written as a number
    Unmatched unmatched;
    QList<Option> options;
};

// The choice behind an option row, or nullptr for rows that are no choice.
const Choice *forRow(const QString &rowKey);

// The index of the choice the stored value pre-selects, -1 for none.
int preselected(const Choice &choice, const QString &stored);

} // namespace ScreenChoices
