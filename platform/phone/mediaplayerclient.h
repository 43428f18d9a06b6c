#pragma once
// Remote control of the platform's media player.

class IDLE_MediaPlayer_Client
{
public:
    static void sendPauseCmd(); // play/pause
    static void sendNextCmd();
    static void sendPrevCmd();
};
