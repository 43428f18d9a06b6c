#pragma once
// Text from files and from the bus, made safe to show on a terminal: control characters (C0,
// DEL, C1) and the marks that turn text around (bidi overrides) are written as \xHH or \uHHHH,
// so a file cannot retitle, clear or rewrite the terminal that shows a message quoting it.

#include <QString>

namespace Ezx {

enum class Lines {
    Keep, // a message of several lines stays so
    Escape, // one line: a line break in the text is written as \x0a
};

QString printable(const QString &text, Lines lines = Lines::Escape);

// Makes every later qDebug/qInfo/qWarning line of this process printable (lines kept), before
// it reaches the handler that was installed until then.
void installPrintableMessages();

} // namespace Ezx
