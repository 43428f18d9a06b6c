#pragma once
// The pictograms of the icon set, as filled paths in a 100 x 100 box. Callers map them into
// any rectangle with place(); details (envelope flap, lens, keyhole) are cut out of the shape,
// so each glyph reads as one flat, solid symbol in a single colour.

#include <QPainterPath>
#include <QRectF>

namespace Glyph {

// Maps a path of the 100 x 100 box into a rectangle.
QPainterPath place(const QPainterPath &unit, const QRectF &target);

// A stroked line or curve of the box turned into a filled shape.
QPainterPath stroke(const QPainterPath &line, qreal width, bool roundCaps = true);

QPainterPath envelope();
QPainterPath envelopeOpen();
QPainterPath padlock();
QPainterPath camera();
QPainterPath handset();
QPainterPath bell();
QPainterPath signalBars();
QPainterPath gear();
QPainterPath alarmClock();
QPainterPath notepad();
QPainterPath folder();
QPainterPath document();
QPainterPath musicNote();
QPainterPath play();
QPainterPath previous();
QPainterPath next();
QPainterPath person();
QPainterPath calendar();
QPainterPath calculator();
QPainterPath globe();
QPainterPath radio();
QPainterPath exclamation();
QPainterPath check();
QPainterPath backArrow();
QPainterPath reorderArrows();
QPainterPath vibration(); // a phone body between shake marks
QPainterPath crossOut(); // a diagonal bar, laid over another glyph
QPainterPath dialPad(); // three by three dots and a handset corner
QPainterPath callList(); // a handset beside list lines
QPainterPath missedArrow(); // a bent arrow for missed calls
QPainterPath blocks(); // falling-block puzzle pieces
QPainterPath disc(); // a record with its label
QPainterPath wrench();
QPainterPath headset();
QPainterPath microphone();
QPainterPath speechBubble(); // a chat balloon with three dots
QPainterPath picture(); // a framed landscape: sun over two hills
QPainterPath film(); // a strip with sprocket holes
QPainterPath sun(); // a sun half behind a cloud
QPainterPath mapPin();
QPainterPath bluetoothRune();
QPainterPath snake(); // a winding snake with its head
QPainterPath numberGrid(); // a three by three puzzle grid with a few filled cells
QPainterPath stopwatch();
QPainterPath triangle(int direction); // 0 left, 1 up, 2 right, 3 down

} // namespace Glyph
