#include "znummodule.h"

#include "phonekeys.h"
#include "phonepaint.h"
#include "phonetheme.h"
#include "zlabel.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

using namespace Ezx;

namespace {
constexpr int MaxIntDigits = 9; // every number of 9 digits fits an int
constexpr int FieldHeight = 40;
} // namespace

// maxDigits is clamped to 1..9, so 0 becomes 1 and 12 becomes 9.
ZNumModule::ZNumModule(int maxDigits, QWidget *parent)
    : QWidget(parent)
    , m_maxDigits(qBound(1, maxDigits, MaxIntDigits))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoSystemBackground);
}

ZNumModule::~ZNumModule() = default;

void ZNumModule::setMinValue(int value)
{
    // A limit moved past the other drags it along, because qBound() needs the minimum not to
    // exceed the maximum. The shown value is left alone.
    m_min = value;
    if (m_max < m_min)
        m_max = m_min;
    update();
}

void ZNumModule::setMaxValue(int value)
{
    m_max = value;
    if (m_min > m_max)
        m_min = m_max;
    update();
}

void ZNumModule::setValue(int value)
{
    display(value, false);
}

int ZNumModule::boundedValue() const
{
    return qBound(m_min, m_value, m_max);
}

void ZNumModule::display(int value, bool typing)
{
    // Stepping or setting ends the entry in progress; typing keeps it, as the caller has just
    // stored the new digits.
    if (!typing)
        m_typed.clear();
    const bool changed = value != m_value;
    m_value = value;
    update();
    if (changed)
        Q_EMIT valueChanged(value);
}

void ZNumModule::setLabel(ZLabel *label, int alignment)
{
    m_label = label;
    m_labelAlignment = alignment;
    if (label) {
        if (label->parentWidget() != this)
            label->setParent(this);
        // setParent() hides a widget, so the label has to be shown again.
        label->show();
    }
    placeLabel();
    updateGeometry();
}

bool ZNumModule::handleKey(int key)
{
    if (key == Qt::Key_Up) {
        display(qBound(m_min, m_value + 1, m_max), false);
        return true;
    }
    if (key == Qt::Key_Down) {
        display(qBound(m_min, m_value - 1, m_max), false);
        return true;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const QChar digit(char16_t(u'0' + (key - Qt::Key_0)));
        QString typed = m_typed + digit;
        // With a maximum of 59, typing 5 and 7 gives 57; a following 3 would make 573, so the
        // entry restarts as 3.
        if (typed.size() > m_maxDigits || typed.toLongLong() > m_max)
            typed = digit;
        // A single digit can still be too large, such as 8 with a maximum of 5; the key is used up
        // and nothing changes.
        if (typed.toLongLong() > m_max)
            return true;
        m_typed = typed;
        display(typed.toInt(), true);
        return true;
    }
    if (key == Keys::Clear) {
        // With nothing typed, the shown number becomes the entry: 57 turns into 5, and a further 8
        // gives 58. An emptied entry shows 0.
        if (!m_typed.isEmpty())
            m_typed.chop(1);
        else
            m_typed = QString::number(m_value).chopped(1);
        display(m_typed.toInt(), true);
        return true;
    }
    return false;
}

void ZNumModule::keyPressEvent(QKeyEvent *event)
{
    if (handleKey(event->key()))
        event->accept();
    else
        event->ignore();
}

QRect ZNumModule::numberRect() const
{
    const int y = (height() - FieldHeight) / 2;
    if (!m_label)
        return QRect((width() - 130) / 2, y, 130, FieldHeight);
    // Number and label stand together, centred.
    const int labelWidth = m_label->sizeHint().width();
    // At width 228 with a label 40 wide, the field gets its full 110 and the pair starts at (228 -
    // 110 - 8 - 40) / 2 = 35. A label in front moves the field to 35 + 40 + 8 = 83.
    const int w = qBound(60, width() - labelWidth - 16, 110);
    const int start = qMax(4, (width() - w - 8 - labelWidth) / 2);
    const int x = m_labelAlignment == 0 ? start : start + labelWidth + 8;
    return QRect(x, y, w, FieldHeight);
}

void ZNumModule::placeLabel()
{
    if (!m_label)
        return;
    const QRect number = numberRect();
    const QSize hint = m_label->sizeHint();
    // right() is the last pixel inside the field, so adding 9 leaves the same gap of 8 as on the
    // left side.
    const int x = m_labelAlignment == 0 ? number.right() + 9 : number.left() - 8 - hint.width();
    m_label->setGeometry(x, number.center().y() - hint.height() / 2, hint.width(), hint.height());
}

void ZNumModule::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLabel();
}

QSize ZNumModule::sizeHint() const
{
    return QSize(228, FieldHeight + 16);
}

void ZNumModule::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    const PhoneTheme &theme = PhoneTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect field = numberRect();
    QPainterPath path;
    path.addRoundedRect(QRectF(field).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    // A field of the window's colours inside the popup, so the digits read in every theme.
    p.fillPath(path, theme.window);
    p.setPen(QPen(hasFocus() ? theme.highlight : theme.popupBorder, hasFocus() ? 2 : 1));
    p.drawPath(path);

    // Up and down marks at the right end tell that the arrows step the value.
    const int ax = field.right() - 14;
    const QColor arrow = theme.highlight;
    p.setPen(Qt::NoPen);
    p.setBrush(m_value < m_max ? arrow : QColor(arrow.red(), arrow.green(), arrow.blue(), 60));
    p.drawPolygon(QPolygonF({ QPointF(ax, field.top() + 16), QPointF(ax + 8, field.top() + 16),
        QPointF(ax + 4, field.top() + 9) }));
    p.setBrush(m_value > m_min ? arrow : QColor(arrow.red(), arrow.green(), arrow.blue(), 60));
    p.drawPolygon(QPolygonF({ QPointF(ax, field.bottom() - 15),
        QPointF(ax + 8, field.bottom() - 15), QPointF(ax + 4, field.bottom() - 8) }));

    p.setFont(PhoneTheme::font(22, true));
    p.setPen(theme.windowText);
    p.drawText(field.adjusted(6, 0, -22, 0), Qt::AlignCenter, QString::number(m_value));
}
