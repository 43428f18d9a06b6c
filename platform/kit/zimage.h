#pragma once
// A picture at its natural size, or an animation that follows its movie's frames. Transparent
// where the picture is. The image does not own the movie.

#include <QMovie>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class ZImage : public QWidget
{
    Q_OBJECT
public:
    explicit ZImage(QWidget *parent = nullptr, const char *name = nullptr, int flags = 0);
    ~ZImage() override;

    // Shows the picture and takes its size; a null picture shows nothing (size 0 x 0).
    void setPixmap(const QPixmap &pixmap);
    QPixmap pixmap() const;

    // Shows the movie's current frame and every frame after it, at the frame's size.
    void setMovie(QMovie *movie);
    QMovie *movie() const { return m_movie; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void frameChanged();
    void detachMovie();

    QPixmap m_pixmap;
    QPointer<QMovie> m_movie;
};
