/*
 * Lays out, paints and runs a popup dialog that fills the screen: a dimmed still of the window
 * behind it, a box standing on the soft-key bar, and in the box a title, a text and a body of
 * inserted widgets. Setters that change the layout end in placeParts(), which works out m_box and
 * m_instructRect; paintEvent() later draws from these without measuring the box again. Soft keys
 * reach softKeyClicked() through the bar, and cancel keys are taken in event(). The still is taken
 * in setVisible(), before the dialog appears, because afterwards the popup would cover its source.
 */
#include "zpopup.h"

#include "contrast.h"
#include "keyrouting.h"
#include "phonekeys.h"
#include "phonepaint.h"
#include "phonetheme.h"
#include "res_icon_reader.h"
#include "screenmetrics.h"
#include "zlabel.h"
#include "zsoftkey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Ezx;

namespace {

constexpr int TitleHeight = 28;
constexpr int TitleIcon = 20;
constexpr int Pad = 6;
constexpr int Radius = 8;
// A long title gets smaller down to this size before it is cut.
constexpr int MinTitleSize = 10;

constexpr int MaxInstructLines = 40;

// The instruction text broken at spaces, and inside words only where a word is too long (a
// long dialled number).
QStringList instructLines(const QString &text, const QFont &font, int width)
{
    return ZLabel::fitLines(text, font, width, MaxInstructLines, QString());
}

} // namespace

// The flags and classId arguments have no effect. The size is fixed before the first
// layoutPopup(), since placeParts() measures everything from width() and height().
ZPopup::ZPopup(int type, QWidget *parent, const char *name, bool modal, int flags, int classId)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_type(type)
    , m_instructFont(PhoneTheme::font(PhoneTheme::current().popupSize))
    , m_softKey(new ZSoftKey("CST_2A", this, this))
    , m_body(new QWidget(this))
    , m_bodyLayout(new QVBoxLayout(m_body))
{
    Q_UNUSED(flags);
    Q_UNUSED(classId);
    if (name)
        setObjectName(QLatin1String(name));
    setModal(modal);
    setFixedSize(Screen::Width, Screen::Height);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(2);
    connect(m_softKey, &ZSoftKey::clicked, this, &ZPopup::softKeyClicked);
    layoutPopup();
}

ZPopup::~ZPopup() = default;

void ZPopup::setTitle(const QString &title)
{
    m_title = title;
    setWindowTitle(title);
    layoutPopup();
}

void ZPopup::setTitleIcon(const QString &iconName)
{
    setTitleIcon(RES_ICON_Reader().getIcon(iconName, false));
}

void ZPopup::setTitleIcon(const QPixmap &icon)
{
    m_titleIcon = icon;
    layoutPopup();
}

QString ZPopup::shownTitle() const
{
    return fittedTitle().text;
}

// Only shrinks, keeping the proportions: a 40x30 picture becomes 20x15, while a 16x16 one stays as
// it is.
QPixmap ZPopup::shownTitleIcon() const
{
    return m_titleIcon.height() > TitleIcon || m_titleIcon.width() > TitleIcon
        ? m_titleIcon.scaled(TitleIcon, TitleIcon, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : m_titleIcon;
}

// Must agree with where paintEvent() puts the icon. The box starts at x 0, so the text begins at 8
// without an icon and at 6 + 2 + 20 + 6 = 34 beside one 20 pixels wide.
QRect ZPopup::titleTextRect() const
{
    int x = m_box.left() + Pad + 2;
    if (!m_titleIcon.isNull())
        x += shownTitleIcon().width() + Pad;
    return QRect(x, m_box.top(), m_box.right() - x - Pad, TitleHeight);
}

// Used by both shownTitle() and paintEvent(), so the reported title is the one drawn.
Paint::FittedText ZPopup::fittedTitle() const
{
    return Paint::fitText(
        m_title, titleTextRect().width(), PhoneTheme::current().popupSize + 1, MinTitleSize, true);
}

void ZPopup::setInstructText(const QString &text)
{
    if (text == m_instructText)
        return;
    // A text that keeps the box as it is (a digit more on the dialer's line) redraws only itself.
    const QRect box = m_box;
    // The old place is redrawn together with the new one, so that a text that got shorter leaves
    // no remains.
    const QRect oldText = m_instructRect;
    m_instructText = text;
    placeParts();
    if (m_box == box)
        update(oldText.united(m_instructRect));
    else
        update();
}

void ZPopup::setInstructFont(const QFont &font)
{
    m_instructFont = font;
    layoutPopup();
}

void ZPopup::setInstructFontColor(const QColor &color)
{
    m_instructColor = color;
    m_hasInstructColor = true;
    update();
}

void ZPopup::setSoftkeyTextLeft(const QString &text)
{
    // Forgets the kit word; otherwise the next language change would write it over the caller's
    // text.
    m_kitText[0].reset();
    m_softKey->setText(ZSoftKey::LEFT, text);
}

void ZPopup::setSoftkeyTextRight(const QString &text)
{
    m_kitText[1].reset();
    m_softKey->setText(ZSoftKey::RIGHT, text);
}

void ZPopup::setSoftkeyTextLeft(Ezx::KitText text)
{
    m_kitText[0] = text;
    applyKitTexts();
}

void ZPopup::setSoftkeyTextRight(Ezx::KitText text)
{
    m_kitText[1] = text;
    applyKitTexts();
}

// Runs after either side gets a kit word and again on a language change. A side without one keeps
// its label.
void ZPopup::applyKitTexts()
{
    if (m_kitText[0])
        m_softKey->setText(ZSoftKey::LEFT, Ezx::KitTexts::text(*m_kitText[0]));
    if (m_kitText[1])
        m_softKey->setText(ZSoftKey::RIGHT, Ezx::KitTexts::text(*m_kitText[1]));
}

void ZPopup::insertChild(QWidget *child, int index)
{
    if (!child)
        return;
    // Any negative index appends. The show() below also reveals a child that its caller had
    // hidden.
    m_bodyLayout->insertWidget(index < 0 ? -1 : index, child);
    child->show();
    layoutPopup();
}

void ZPopup::softKeyClicked(int index)
{
    const QMetaMethod signal = index == ZSoftKey::LEFT
        ? QMetaMethod::fromSignal(&ZPopup::leftSoftkeyClicked)
        : QMetaMethod::fromSignal(&ZPopup::rightSoftkeyClicked);
    // A connected receiver replaces the default entirely: the popup then stays open until the
    // receiver closes it.
    if (isSignalConnected(signal)) {
        if (index == ZSoftKey::LEFT)
            Q_EMIT leftSoftkeyClicked();
        else
            Q_EMIT rightSoftkeyClicked();
        return;
    }
    if (index == ZSoftKey::LEFT)
        accept();
    else
        reject();
}

QWidget *ZPopup::screenBehind() const
{
    if (QWidget *p = parentWidget())
        return p->window();
    QWidget *active = QApplication::activeWindow();
    if (active && active != this && active->isVisible())
        return active;
    // Without an active window (no window system focus), the newest visible phone screen.
    QWidget *found = nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        // There is no break, so the last match in the list wins. The size test passes over windows
        // that are not full phone screens.
        if (w != this && w->isVisible() && w->size() == size())
            found = w;
    }
    return found;
}

// The picture is a still: changes to the screen behind do not show while the popup is open. With
// no window behind, the backdrop stays black and the popup is not moved.
void ZPopup::takeBackdrop()
{
    QWidget *behind = screenBehind();
    m_backdrop = QPixmap(size());
    m_backdrop.fill(Qt::black);
    if (!behind)
        return;
    QPainter p(&m_backdrop);
    p.drawPixmap(0, 0, behind->grab());
    // Black at alpha 130 of 255 takes away about half of the brightness.
    p.fillRect(m_backdrop.rect(), QColor(0, 0, 0, 130));
    p.end();
    move(behind->mapToGlobal(QPoint(0, 0)));
}

void ZPopup::setVisible(bool visible)
{
    // The screen behind is taken before the popup covers it, and the position set here keeps
    // QDialog from centring the popup somewhere else.
    if (visible && !isVisible())
        takeBackdrop();
    QDialog::setVisible(visible);
}

void ZPopup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    layoutPopup();
    activateWindow();
    // A focus the caller set before showing is kept. Otherwise the first child that accepts focus
    // and is not hidden gets it, so that keys reach a widget in the body.
    if (!focusWidget() || focusWidget() == this) {
        for (QWidget *child : m_body->findChildren<QWidget *>()) {
            if (child->focusPolicy() != Qt::NoFocus && child->isVisibleTo(this)) {
                child->setFocus(Qt::PopupFocusReason);
                break;
            }
        }
    }
}

void ZPopup::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutPopup();
}

void ZPopup::layoutPopup()
{
    placeParts();
    update();
}

// Stacks title, text and body from the top of a box whose lower edge rests on the soft-key bar.
// When the wanted height exceeds maxBox, the title keeps its height, the text takes what it needs
// of the rest, and the body shrinks first, down to 0.
void ZPopup::placeParts()
{
    const PhoneTheme &theme = PhoneTheme::current();
    Q_UNUSED(theme);
    const int w = width();
    const int bar = Screen::SoftKeyHeight;
    m_softKey->setGeometry(0, height() - bar, w, bar);

    const int titleH = (m_title.isEmpty() && m_titleIcon.isNull()) ? 0 : TitleHeight;
    int instructH = 0;
    if (!m_instructText.isEmpty()) {
        const int lines = int(instructLines(m_instructText, m_instructFont, w - 4 * Pad).size());
        // Two lines of 16 pixels give 32 + 24 = 56; the text rectangle below then starts 6 pixels
        // under the title and is 44 high.
        instructH = lines * QFontMetrics(m_instructFont).height() + 4 * Pad;
    }
    const bool hasBody = m_bodyLayout->count() > 0;
    // The two pads are the gaps above and below the body. With a title, no text and a body hint of
    // 100, the box is 28 + 112 = 140 high and the body gets exactly 100.
    const int bodyWanted = hasBody ? m_body->sizeHint().height() + 2 * Pad : 0;
    const int maxBox = height() - bar - Screen::HeaderHeight - 4;
    // Even an empty popup shows a box 40 pixels high, unless maxBox is smaller.
    const int boxH = qMin(maxBox, qMax(titleH + instructH + bodyWanted, 40));
    m_box = QRect(0, height() - bar - boxH, w, boxH);
    const int instructRoom = qMin(instructH, boxH - titleH);
    m_instructRect
        = QRect(2 * Pad, m_box.top() + titleH + Pad, w - 4 * Pad, qMax(0, instructRoom - 2 * Pad));
    const int bodyTop = m_box.top() + titleH + instructRoom + (hasBody ? Pad : 0);
    m_body->setGeometry(
        Pad, bodyTop, w - 2 * Pad, qMax(0, m_box.top() + m_box.height() - Pad - bodyTop));
    m_body->setVisible(hasBody);
}

// Handles keys ahead of QDialog::event(), which would pass them to keyPressEvent(). A focused
// child sees a key first, and it comes here only if the child ignores it.
bool ZPopup::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!m_takesEveryKey) {
            if (KeyRouting::softKey(m_softKey, key))
                return true;
            if (Keys::isCancel(key->key())) {
                key->accept();
                // Only the press rejects, but the release is consumed too, so it does not go on to
                // keyPressEvent()'s counterpart.
                if (event->type() == QEvent::KeyPress)
                    reject();
                return true;
            }
        }
        break;
    }
    // Sent when the body's layout becomes out of date, for example when a child's size hint
    // changes; the box then grows or shrinks to match.
    case QEvent::LayoutRequest:
        layoutPopup();
        break;
    case QEvent::LanguageChange:
        applyKitTexts();
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

void ZPopup::keyPressEvent(QKeyEvent *event)
{
    // QDialog's own keys (Escape, default buttons) are not the phone's.
    event->ignore();
}

void ZPopup::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    const PhoneTheme &theme = PhoneTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (m_backdrop.isNull())
        p.fillRect(rect(), Qt::black);
    else
        p.drawPixmap(0, 0, m_backdrop);

    QPainterPath box;
    // The path reaches 8 pixels below the box, and the clip at the bar cuts that part off, so only
    // the upper corners look round. The half pixels centre the 1-pixel border on whole pixels.
    const QRectF b = QRectF(m_box).adjusted(0.5, 0.5, -0.5, Radius);
    box.addRoundedRect(b, Radius, Radius);
    p.setClipRect(QRect(0, 0, width(), m_softKey->y()));
    p.fillPath(box, theme.popup);

    const bool hasTitle = !(m_title.isEmpty() && m_titleIcon.isNull());
    if (hasTitle) {
        const QRect titleRect(m_box.left(), m_box.top(), m_box.width(), TitleHeight);
        // setClipPath() replaces the clip set above; restore() brings it back before the border is
        // drawn.
        p.save();
        p.setClipPath(box);
        Paint::bar(p, titleRect, theme.popupTitle, theme.popupTitleText);
        p.restore();
        if (!m_titleIcon.isNull()) {
            const QPixmap icon = shownTitleIcon();
            p.drawPixmap(titleRect.left() + Pad + 2,
                titleRect.top() + (TitleHeight - icon.height()) / 2, icon);
        }
        const QRect textRect = titleTextRect();
        const Paint::FittedText title = fittedTitle();
        p.setFont(title.font);
        p.setPen(theme.popupTitleText);
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, title.text);
    }
    p.setPen(QPen(theme.popupBorder, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(box);

    if (!m_instructText.isEmpty() && m_instructRect.height() > 0) {
        p.setFont(m_instructFont);
        p.setPen(
            m_hasInstructColor ? readableText(m_instructColor, { theme.popup }) : theme.popupText);
        const int lh = QFontMetrics(m_instructFont).height();
        QRect line(m_instructRect.left(), m_instructRect.top(), m_instructRect.width(), lh);
        for (const QString &text :
            instructLines(m_instructText, m_instructFont, m_instructRect.width())) {
            // When the box was capped, lines that would start below the text's room are dropped.
            // The last one drawn may reach past it.
            if (line.top() >= m_instructRect.bottom())
                break;
            p.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, text);
            line.translate(0, lh);
        }
    }
}
