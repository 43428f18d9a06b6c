// The music player's track on the desktop.

#include "screenx.h"

void ScreenX::SBstatus(const QByteArray &, const QByteArray &) {}

void ScreenX::getAlbumArt() {}

void ScreenX::getTrackInfo() {}
