#pragma once
// Places voice calls through the platform's phone application.

#include <QByteArray>

class PHONE_VoiceCallSender
{
public:
    // number is 8-bit (Latin-1) text; an empty number is passed on like any other.
    static void makeCall(const QByteArray &number, int type = 0);
};
