#pragma once
// The kit's base widget. It can hold a full-screen background picture (the "FSBA") that is
// drawn behind everything the widget shows: header, content and soft keys are transparent
// over it where their look allows.

#include <QPixmap>
#include <QWidget>

class ZWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZWidget(QWidget *parent = nullptr, const char *name = nullptr, int flags = 0);
    ~ZWidget() override;

    // opacity in percent (0-100); style is kept for the platform's signature. A null pixmap
    // removes the background.
    void setScreenFSBA(const QPixmap &pixmap, int opacity = 100, int style = 5);
    QPixmap getScreenFSBA() const { return m_fsba; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // Draws the background picture, scaled to the widget when its size differs, where region
    // (the paint event's) needs it.
    void paintScreenFSBA(QPainter &painter, const QRegion &region);

private:
    QPixmap m_fsba;
    int m_fsbaOpacity = 100;
};
