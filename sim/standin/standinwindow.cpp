#include "standinwindow.h"

#include "devicepath.h"
#include "devicepicture.h"
#include "phonekeys.h"
#include "phonetheme.h"
#include "res_icon_reader.h"
#include "zsoftkey.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>

namespace Sim {

namespace {

constexpr int IconSize = 48;
constexpr int Margin = 10;

QPixmap pageIcon(const QString &icon)
{
    if (icon.isEmpty())
        return QPixmap();
    QImage picture;
    // A slash marks a picture file on the phone, whose path is mapped into the device root;
    // anything else is looked up as a theme icon. An icon that cannot be loaded gives a null
    // pixmap, which the body leaves out.
    if (icon.contains(QLatin1Char('/')))
        picture = Ezx::DevicePicture::image(Ezx::devicePath(icon));
    else
        picture = RES_ICON_Reader().getIcon(icon).toImage();
    if (picture.isNull())
        return QPixmap();
    // The picture is fitted into the 48-pixel square with its proportions kept, so 96 by 48
    // becomes 48 by 24, and smaller pictures are enlarged.
    return QPixmap::fromImage(
        picture.scaled(IconSize, IconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QString keyName(int key)
{
    switch (key) {
    case Ezx::Keys::Select:
        return QStringLiteral("centre key");
    case Ezx::Keys::Side:
        return QStringLiteral("side button");
    case Ezx::Keys::Call:
        return QStringLiteral("call key");
    case Ezx::Keys::SoftLeft:
        return QStringLiteral("left soft key");
    default:
        // Keys without a phone name of their own fall back to Qt's text for the key.
        return QKeySequence(key).toString();
    }
}

} // namespace

// The page itself: drawn once per change, in the theme's list colours.
class StandInWindow::Body : public QWidget
{
public:
    Body(const StandIn::Page &page, QWidget *parent)
        : QWidget(parent)
        , m_page(page)
        , m_icon(pageIcon(page.icon))
    {
        // The body takes no focus, since the window's keyPressEvent() handles the keys.
        setFocusPolicy(Qt::NoFocus);
    }

    void setLastKey(const QString &key)
    {
        m_lastKey = key;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Ezx::PhoneTheme &theme = Ezx::PhoneTheme::current();
        QPainter p(this);
        p.fillRect(rect(), theme.window);
        int y = Margin;
        if (!m_icon.isNull()) {
            p.drawPixmap((width() - m_icon.width()) / 2, y, m_icon);
            y += m_icon.height() + Margin;
        }
        // The text area starts below the icon: with a 48-pixel-high one, y is 10 + 48 + 10 = 68.
        // Without an icon it starts at the margin, 10.
        const QRect room(Margin, y, width() - 2 * Margin, height() - y - Margin);
        p.setPen(theme.listText);
        p.setFont(Ezx::PhoneTheme::font(theme.listSize + 3, true));
        // Measured with the same bold font and flags as the drawing below, so that a name wrapped
        // over several lines pushes the description down by its real height.
        const QRect nameRect
            = p.boundingRect(room, Qt::AlignHCenter | Qt::TextWordWrap, m_page.name);
        p.drawText(room, Qt::AlignHCenter | Qt::TextWordWrap, m_page.name);
        QRect rest = room.adjusted(0, nameRect.height() + Margin, 0, 0);
        p.setFont(Ezx::PhoneTheme::font(theme.listSize));
        p.setPen(theme.listSubText);
        p.drawText(rest, Qt::AlignHCenter | Qt::TextWordWrap, m_page.body);
        // Aligned to the bottom of the whole text area, so its place does not depend on how long
        // the description is.
        if (!m_lastKey.isEmpty())
            p.drawText(room, Qt::AlignHCenter | Qt::AlignBottom,
                QStringLiteral("Key pressed: %1").arg(m_lastKey));
    }

private:
    StandIn::Page m_page;
    QPixmap m_icon;
    QString m_lastKey;
};

StandInWindow::StandInWindow(const StandIn::Page &page, QWidget *parent)
    : ZKbMainWidget(DialogHeader, parent, "StandIn", 0)
    , m_body(new Body(page, this))
{
    setMainWidgetTitle(page.name);
    setContentWidget(m_body);
    auto *bar = new ZSoftKey("CST_2A", this, this);
    bar->setText(ZSoftKey::LEFT, QStringLiteral("Options"), 0);
    bar->setText(ZSoftKey::RIGHT, QStringLiteral("Back"), 0);
    // A click on the left soft key shows the same text as its key code would in keyPressEvent().
    bar->setClickedSlot(
        ZSoftKey::LEFT, this, [this] { m_body->setLastKey(keyName(Ezx::Keys::SoftLeft)); });
    bar->setClickedSlot(ZSoftKey::RIGHT, this, [this] { Q_EMIT finished(); });
    setCSTWidget(bar);
}

StandInWindow::~StandInWindow() = default;

void StandInWindow::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (Ezx::Keys::isCancel(event->key())) {
        Q_EMIT finished();
        return;
    }
    // Repeats of a held key are ignored here, so holding it causes no further repaints; the cancel
    // test above does not make this distinction.
    if (!event->isAutoRepeat())
        m_body->setLastKey(keyName(event->key()));
}

} // namespace Sim
