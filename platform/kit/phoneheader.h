#pragma once
// The header line at the top of a main window: signal strength (an airplane mark instead in
// airplane mode, followed as the phone state changes), the title and the phone's time and
// battery. Over the idle screen's picture it is transparent; dialogs get a bar.

#include <QString>
#include <QWidget>

class QTimer;

namespace Ezx {

class PhoneHeader : public QWidget
{
    Q_OBJECT
public:
    enum Style { Transparent, Bar };

    explicit PhoneHeader(Style style, QWidget *parent = nullptr);

    Style style() const { return m_style; }
    void setTitle(const QString &title);
    QString title() const { return m_title; }
    // The title as it is drawn: smaller to fit, cut only when even the smallest size is too wide.
    QString shownTitle() const;
    // The time as the header shows it, in the phone's time format as the idle screen writes
    // it: "9:05am" on the 12-hour clock, "09:05" on the 24-hour one.
    QString timeText() const;
    // Whether it shows the phone in airplane mode, and where the signal or the mark is drawn.
    bool showsAirplane() const { return m_airplane; }
    // The time the last paint drew.
    QString shownTime() const { return m_shownTime; }
    static QRect signalRect();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void scheduleTick();
    void phoneStateChanged();
    // A change of the phone state repaints the signal's area, and only when airplane mode
    // changed.
    void readAirplane();
    // A new minute repaints the time's area only, and only when its text changed.
    void minuteTick();
    // Where each part of the line is drawn; each repaints on its own.
    QRect signalArea() const;
    QRect batteryArea() const;
    QRect timeArea(const QString &time) const;
    QRect titleArea(const QString &time) const;

    Style m_style;
    QString m_title;
    // The time the last paint drew, and so what is on the screen.
    QString m_shownTime;
    QTimer *m_tick;
    bool m_airplane = false;
};

} // namespace Ezx
