#include "zimage.h"

#include <QMovie>
#include <QPainter>

ZImage::ZImage(QWidget *parent, const char *name, int flags)
    : QWidget(parent)
{
    Q_UNUSED(flags);
    if (name)
        setObjectName(QLatin1String(name));
    setAttribute(Qt::WA_NoSystemBackground);
    resize(0, 0);
}

ZImage::~ZImage() = default;

void ZImage::setPixmap(const QPixmap &pixmap)
{
    // The same picture again changes nothing on the screen.
    if (!m_movie && pixmap.cacheKey() == m_pixmap.cacheKey())
        return;
    detachMovie();
    m_pixmap = pixmap;
    resize(pixmap.size());
    update();
}

QPixmap ZImage::pixmap() const
{
    return m_movie ? m_movie->currentPixmap() : m_pixmap;
}

void ZImage::setMovie(QMovie *movie)
{
    detachMovie();
    m_pixmap = QPixmap();
    m_movie = movie;
    if (!movie) {
        resize(0, 0);
        update();
        return;
    }
    connect(movie, &QMovie::frameChanged, this, &ZImage::frameChanged);
    frameChanged();
}

void ZImage::detachMovie()
{
    if (m_movie)
        disconnect(m_movie, nullptr, this, nullptr);
    m_movie = nullptr;
}

void ZImage::frameChanged()
{
    if (!m_movie)
        return;
    const QSize frame = m_movie->currentPixmap().size();
    if (frame != size())
        resize(frame);
    update();
    // A part above the parent's top is drawn by the window into its transparent header, so
    // that area has to be repainted with each frame too.
    if (y() < 0 && parentWidget() && !isWindow()) {
        QWidget *top = window();
        top->update(QRect(mapTo(top, QPoint(0, 0)), size()));
    }
}

void ZImage::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    const QPixmap shown = pixmap();
    if (shown.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, shown);
}
