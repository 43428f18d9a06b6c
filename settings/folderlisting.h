#pragma once
// The path rules of the wallpaper pickers, on phone paths.

#include <QString>
#include <QStringList>

namespace FolderListing {

struct Listing
{
    bool readable = false;
    QStringList folders; // subfolders, hidden ones included, in plain text order
    QStringList files; // files likewise
};

// The entries of a phone folder; an unreadable or missing folder reads as not readable.
Listing list(const QString &folder);

// Whether a folder is the phone's root, which has no ".." row.
bool isRoot(const QString &folder);

// folder + "/" + name, with the one doubled "/" that joining to "/" makes taken out.
QString join(const QString &folder, const QString &name);

// The folder above: cut at the last "/"; the root for a first-level folder.
QString parent(const QString &folder);

// Where a picker for a setting opens: the path itself when it is a folder of the phone, else the
// nearest folder above it (the folder of a file), else the root.
QString startFolder(const QString &path);

} // namespace FolderListing
