// Missed calls and unread messages announced on the notification channel.

#include "screenx.h"

void ScreenX::NotiNueva(const QByteArray &, const QByteArray &) {}
