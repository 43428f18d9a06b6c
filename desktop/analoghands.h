#pragma once
// The analog clock's hands: a transparent widget under every other element of the desktop,
// just large enough for the hands to turn in, that draws the hour and the minute hand rotated
// about the face's centre. The face is part of the composed background, so a new minute
// repaints only this widget's square.

#include <QImage>
#include <QPixmap>
#include <QWidget>

class AnalogHands : public QWidget
{
    Q_OBJECT
public:
    explicit AnalogHands(QWidget *parent = nullptr);

    // Hands drawn pointing to 12 and centred on their picture, their angles clockwise in
    // degrees, turning about centre (in the parent's coordinates). Repaints only on a change.
    void setHands(const QPoint &centre, const QPixmap &hour, int hourAngle, const QPixmap &minute,
        int minuteAngle);

    // How far from its picture's centre a hand reaches (its farthest visible pixel).
    static int reach(const QPixmap &hand);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // A hand's picture cut to its visible pixels, and that picture turned to the last angle
    // painted: a repaint blits it, and only a new angle turns the picture again.
    struct Turned
    {
        QImage picture; // premultiplied, the format the raster engine blends directly
        QRectF place; // where the picture lies, relative to the centre, pointing to 12
        int angle = 0;
        QImage image;
        QPoint at; // the turned image's top left, relative to the centre
    };
    static Turned cut(const QPixmap &hand);
    static void turn(Turned &hand, int angle);

    QPixmap m_hour, m_minute;
    Turned m_hourTurned, m_minuteTurned;
    int m_hourAngle = 0;
    int m_minuteAngle = 0;
    int m_hourReach = 0;
    int m_minuteReach = 0;
};
