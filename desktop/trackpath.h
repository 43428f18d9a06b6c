#pragma once
// The track that the music player names in its now-playing file: the path as the player words
// it ("/MMC/" the memory card, "/Phone/" the phone's user storage), the phone folder its covers
// are looked up in, and the name the desktop shows.

#include <QString>

class QPixmap;

namespace TrackPath {

// The first line of the phone's "/tmp/rbcurrent", or "" when it cannot be read.
QString nowPlaying();

// The path up to and including its last "/"; "" without a "/".
QString directory(const QString &path);

// A directory that starts with the player's root (and holds it nowhere else) on the phone's
// own folder; any other directory as it is. Case-sensitive.
QString mapRoot(const QString &directory);

// The file name without its last "." and what follows; "" when the path holds no "/".
QString trackName(const QString &path);

// Loads the phone folder's "folder.jpg", then its "cover.jpg", into picture: each one that
// loads replaces it, so the cover wins and a folder with neither leaves picture as it was.
void loadCover(QPixmap &picture, const QString &phoneDirectory);

} // namespace TrackPath
