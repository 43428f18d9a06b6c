#pragma once
// One private phone of the gallery, for one picture: a PrivatePhone with the fixed memory file,
// the frozen clock, the state's settings, theme and language written before the idle screen
// starts, and the state's ezxphone commands. Nothing of it reaches the user's phone or bus.
// Blocking; one phone per thread.

#include "gallerystates.h"
#include "phonedriver.h"
#include "privatephone.h"
#include "profile.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace Sim {

// What every phone of a gallery shares.
struct PhoneKit
{
    QString ezxphone; // the simulator's executable
    QString sorbenix; // the idle screen, started from the gallery's program directory
    QString demoPhone; // the device root every phone copies
    QString backupConfig; // the idle screen's settings to start from
    bool ownSettings = false; // a phone's own idle-screen settings go before the backup's
    std::optional<Profile> profile; // written into every phone before the state's settings
    QString clock; // the frozen instant, "YYYY-MM-DD HH:MM:SS"
};

class GalleryPhone
{
public:
    GalleryPhone(const PhoneKit &kit, const Shot &shot);
    GalleryPhone(const GalleryPhone &) = delete;
    GalleryPhone &operator=(const GalleryPhone &) = delete;

    // Starts the phone, leads it to the state and returns the picture once the screen stays
    // the same; a null image, with the reason in error, when any of it fails.
    QImage take(QString *error);

private:
    bool prepareRoot(QString *error);
    // Waits until the window server has app in front.
    bool frontIs(const QString &app, QString *error);

    const PhoneKit &m_kit;
    const Shot &m_shot;
    PrivatePhone m_phone;
    std::unique_ptr<PhoneDriver> m_driver; // once the bus is up
};

} // namespace Sim
