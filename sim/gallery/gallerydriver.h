#pragma once
// Takes a gallery's pictures: each on a private phone of its own, several phones at a time, or
// one after another on the running phone (--live). Prints a progress line per picture. What is
// done with a picture (written, recorded, compared) is the caller's, on the thread that took it.

#include "galleryoptions.h"

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace Sim {

// What came of one picture.
struct Outcome
{
    bool taken = false; // and written where it goes
    QString error; // why it was not
    double seconds = 0;
    // With --verify:
    bool matches = false;
    QString verdict; // how it differs from its golden picture
    bool hasExpected = false; // the report has the golden picture and a difference picture
    bool hasDifference = false;
    bool hasActual = false; // the report has the picture taken
};

struct Taking
{
    std::vector<Outcome> outcomes; // one per shot of the choice; skipped ones stay untaken
    int phones = 0; // how many at a time
    double seconds = 0; // the wall time
};

// Takes every reachable shot of the choice; keep gets each picture with its outcome and marks
// it taken. The phones' folders live in workDir while they run. A phone that fails is started
// afresh once: a busy machine can miss a start-up deadline.
using Keeper = std::function<void(const Shot &, const QImage &, Outcome *)>;
Taking takePictures(const Choice &choice, const QString &workDir, const Keeper &keep);

} // namespace Sim
