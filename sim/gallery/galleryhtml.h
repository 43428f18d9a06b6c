#pragma once
// The gallery's two pages, each one self-contained HTML file beside the pictures (inline style
// and script, nothing fetched, readable from a file URL): the contact sheet of every picture,
// grouped by state and filtered by skin, theme and language, and the report of a verify run
// with the expected, actual and difference pictures side by side. The script only filters and
// zooms; without it every picture shows.

#include <QByteArray>
#include <QList>
#include <QString>

namespace Sim {

// A picture on the contact sheet.
struct SheetPicture
{
    QString file; // beside the page
    QString group; // the state's name in the table
    QString groupTitle;
    QString caption; // the state on its desktop
    QString skin; // "standard" or the skin's name
    QString theme;
    QString language;
};

// A picture that is not on the sheet, and why.
struct SheetNote
{
    QString name;
    QString reason;
};

QByteArray contactSheet(const QString &heading, const QList<SheetPicture> &pictures,
    const QList<SheetNote> &skipped, const QList<SheetNote> &failed);

// A picture of a verify run that does not match its golden picture.
struct ReportEntry
{
    QString name;
    QString verdict; // what is wrong, in words
    QString expected; // files beside the page; empty when there is none
    QString actual;
    QString difference;
};

QByteArray report(const QString &heading, const QList<ReportEntry> &entries, int matching);

} // namespace Sim
