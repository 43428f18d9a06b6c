#pragma once
// One private phone of the gallery, for one picture: a copy of the demo phone as its device
// root, a D-Bus daemon of its own, "ezxphone serve" and "sorbenix" on them, the frozen clock,
// the state's settings, theme and language written before the idle screen starts, and the
// state's ezxphone commands. Nothing of it reaches the user's phone or bus. Everything it starts
// ends with it, and its folder goes too. Blocking; one phone per thread.

#include "gallerystates.h"
#include "phonedriver.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>
#include <vector>

namespace Sim {

// What every phone of a gallery shares.
struct PhoneKit
{
    QString ezxphone; // the simulator's executable
    QString sorbenix; // the idle screen, started from the gallery's program directory
    QString demoPhone; // the device root every phone copies
    QString backupConfig; // the idle screen's settings to start from
    QString workDir; // where the phones' folders go
    QString clock; // the frozen instant, "YYYY-MM-DD HH:MM:SS"
};

class GalleryPhone
{
public:
    GalleryPhone(const PhoneKit &kit, const Shot &shot, int number);
    ~GalleryPhone();
    GalleryPhone(const GalleryPhone &) = delete;
    GalleryPhone &operator=(const GalleryPhone &) = delete;

    // Starts the phone, leads it to the state and returns the picture once the screen stays
    // the same; a null image, with the reason in error, when any of it fails.
    QImage take(QString *error);

private:
    bool prepareRoot(QString *error);
    bool startBus(QString *error);
    bool startServe(QString *error);
    bool startSorbenix(QString *error);
    QProcess *startProgram(const QString &program, const QStringList &args);

    const PhoneKit &m_kit;
    const Shot &m_shot;
    QString m_folder;
    QString m_root;
    QString m_shotFile;
    QProcessEnvironment m_env;
    std::unique_ptr<PhoneDriver> m_driver; // once the bus is up
    // Started last, ended first.
    std::vector<std::unique_ptr<QProcess>> m_programs;
};

} // namespace Sim
