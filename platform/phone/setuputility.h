#pragma once
// Phone settings the idle screen reads and switches: airplane mode, speaker volume and the
// active alert profile. They live in the phone state; each change is also sent to the platform
// server so the simulator can show it.

// The platform's alert styles. The underlying type is fixed so that any stored number, even
// one outside 0-4, is a valid value that callers can compare and reject.
enum ENUM_ALERT_STYLE : int {
    ALERT_STYLE_RING = 0,
    ALERT_STYLE_RING_AND_VIB = 1,
    ALERT_STYLE_VIB_THEN_RING = 2,
    ALERT_STYLE_VIBRATE = 3,
    ALERT_STYLE_SILENT = 4,
};

class SETUP_Utility
{
public:
    static bool isAirplaneModeOn();
    static bool setAirplaneMode(bool on);

    // Levels 0-7; others are refused.
    static bool setSpeakerVolume(int level);

    static void getAlertStyle(ENUM_ALERT_STYLE &style);
    // Styles 0-4; others are refused.
    static bool setActiveAlertStyle(ENUM_ALERT_STYLE style);
};
