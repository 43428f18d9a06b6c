/*
 * Draws a transparent text label whose lines are wrapped, cut with a truncate string, aligned and
 * optionally outlined. Painting asks shownLines() for placed lines; that takes them from
 * visibleLines(), which hands the label's size and settings to the static fitLines(). The lines
 * are then drawn as glyph pictures or as one ready-made text picture. A side set to zero from
 * outside follows the text: changes of text or font go through fitToText(), which resizes the
 * label with m_fitting set, so that resizeEvent() can tell this from a size given by the owner.
 */
#include "zlabel.h"

#include "glyphtext.h"
#include "phonepaint.h"
#include "phonetheme.h"
#include "surface.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace {

constexpr int Margin = 1; // room for the outline

// Cuts line so that line + truncate fits width; an empty truncate cuts nothing.
QString truncated(const QString &line, const Ezx::Paint::TextMetrics &fm, int width,
    const QString &truncate, bool textLeft)
{
    if (truncate.isEmpty())
        return line;
    // With textLeft set, even a line that fits goes on to get the truncate string, since it stands
    // for the lines that were dropped. A width of 0 means no limit.
    if (!textLeft && (width <= 0 || fm.horizontalAdvance(line) <= width))
        return line;
    QString cut = line;
    // When not even one character fits beside truncate, cut ends up empty and truncate is returned
    // alone, even if it is wider than the line.
    while (!cut.isEmpty() && width > 0 && fm.horizontalAdvance(cut + truncate) > width)
        cut.chop(1);
    while (cut.endsWith(QLatin1Char(' ')))
        cut.chop(1);
    return cut + truncate;
}

// Splits a word that is wider than the line into pieces that fit.
QStringList splitWord(const QString &word, const Ezx::Paint::TextMetrics &fm, int width)
{
    QStringList pieces;
    QString piece;
    for (const QChar c : word) {
        // The test for an empty piece puts at least one character in each piece, so a width
        // narrower than a single character gives one character per line and no empty pieces.
        if (!piece.isEmpty() && fm.horizontalAdvance(piece + c) > width) {
            pieces << piece;
            piece.clear();
        }
        piece += c;
    }
    if (!piece.isEmpty())
        pieces << piece;
    return pieces;
}

} // namespace

ZLabel::ZLabel(QWidget *parent, const char *name, int flags, int classId)
    : QWidget(parent)
{
    Q_UNUSED(flags);
    Q_UNUSED(classId);
    init(name);
}

ZLabel::ZLabel(const QString &text, QWidget *parent, const char *name, int flags, int classId)
    : QWidget(parent)
    , m_text(text)
{
    Q_UNUSED(flags);
    Q_UNUSED(classId);
    init(name);
}

ZLabel::~ZLabel() = default;

void ZLabel::init(const char *name)
{
    if (name)
        setObjectName(QLatin1String(name));
    // The label paints only its text, so what lies behind it shows through, and mouse events go
    // past it to the widget below.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(Ezx::PhoneTheme::font(14));
}

void ZLabel::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    fitToText();
    update();
}

void ZLabel::setAlignment(int alignment)
{
    m_alignment = alignment;
    update();
}

void ZLabel::setOutline(bool on, const QColor &outlineColor, const QColor &textColor)
{
    m_outline = on;
    m_outlineColor = outlineColor;
    m_textColor = textColor;
    // From here on fontColor() no longer asks the theme, even when the outline is being switched
    // off.
    m_ownColor = true;
    update();
}

void ZLabel::setFontColor(const QColor &color)
{
    m_textColor = color;
    m_ownColor = true;
    update();
}

void ZLabel::setNumLines(int lines)
{
    m_numLines = qMax(1, lines);
    // Glyph pictures are used only with a single line, so the line count can change the measured
    // width.
    fitToText();
    update();
}

void ZLabel::setLeading(int pixels)
{
    m_leading = pixels;
    fitToText();
    update();
}

void ZLabel::setTruncateString(const QString &text)
{
    // sizeHint() measures without the truncate string, so the label's size need not be fitted
    // again.
    m_truncate = text;
    update();
}

void ZLabel::setGlyphPictures(bool on)
{
    m_glyphs = on;
    fitToText();
    update();
}

bool ZLabel::byGlyphs(const QString &text) const
{
    return m_glyphs && m_numLines == 1 && Ezx::Paint::GlyphText::covers(text);
}

int ZLabel::textWidth(const QString &text) const
{
    if (byGlyphs(text))
        return Ezx::Paint::GlyphText::width(font(), text);
    return Ezx::Paint::TextMetrics(font()).horizontalAdvance(text);
}

int ZLabel::lineHeight() const
{
    return QFontMetrics(font()).height();
}

// Breaks text into at most maxLines lines, greedily by words, and puts truncate on the last one if
// text was left over. With room for 5 equally wide characters, 2 lines and "..", the text "aa bb
// cc dd ee" gives "aa bb" and "cc dd"; "ee" is left over, so the second line is chopped to "cc ",
// loses its space and becomes "cc..".
QStringList ZLabel::fitLines(
    const QString &text, const QFont &font, int width, int maxLines, const QString &truncate)
{
    const Ezx::Paint::TextMetrics fm(font);
    maxLines = qMax(1, maxLines);
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    QStringList lines;
    bool left = false; // text that did not get a line
    for (int p = 0; p < paragraphs.size(); ++p) {
        if (lines.size() == maxLines) {
            left = true;
            break;
        }
        const QString &paragraph = paragraphs.at(p);
        // Without wrapping the paragraph keeps its spaces as they are; truncated() shortens it
        // afterwards if it is the last line. Wrapped text has runs of spaces reduced to one.
        if (maxLines == 1 || width <= 0) {
            lines << paragraph;
            continue;
        }
        QStringList words;
        for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (fm.horizontalAdvance(word) > width)
                words << splitWord(word, fm, width);
            else
                words << word;
        }
        QString line;
        for (const QString &word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (line.isEmpty() || fm.horizontalAdvance(candidate) <= width) {
                line = candidate;
                continue;
            }
            lines << line;
            line = word;
            // The word now in line has no place any more, which is what marks the text as left
            // over.
            if (lines.size() == maxLines) {
                left = true;
                break;
            }
        }
        if (left)
            break;
        // An empty paragraph adds an empty line here, so blank lines in the text are kept.
        lines << line;
    }
    if (lines.isEmpty())
        lines << QString();
    if (lines.size() > maxLines) {
        lines = lines.mid(0, maxLines);
        left = true;
    }
    lines.last() = truncated(lines.last(), fm, width, truncate, left);
    return lines;
}

QStringList ZLabel::visibleLines() const
{
    const int width = m_autoWidth ? 0 : this->width() - 2 * Margin;
    // A label sized to its text, or one too low for more, shows one line.
    int lines = m_autoHeight || m_autoWidth ? 1 : m_numLines;
    const int room = height() - 2 * Margin;
    const int per = lineHeight() + m_leading;
    // The last line has no leading below it, so one leading is added to the room before dividing.
    // With lines of 16, leading 1 and room 50, three lines need 3 * 16 + 2 = 50, and (50 + 1) / 17
    // gives 3, where 50 / 17 would give 2. The check on per keeps a negative leading from causing
    // a division by zero.
    if (lines > 1 && per > 0)
        lines = qBound(1, (room + m_leading) / per, lines);
    return fitLines(m_text, font(), width, lines, m_truncate);
}

// Places the visible lines inside the margin, in the label's coordinates. Both painting and
// textRect() use these boxes. Without alignment flags the block sits at the top left.
QList<ZLabel::Line> ZLabel::shownLines() const
{
    QList<Line> shown;
    if (m_text.isEmpty())
        return shown;
    const QStringList lines = visibleLines();
    const int lh = lineHeight();
    const int block = int(lines.size()) * lh + int(lines.size() - 1) * m_leading;
    const QRect area = rect().adjusted(Margin, Margin, -Margin, -Margin);
    int y = area.top();
    // QRect::bottom() is the last row inside the rectangle, hence the 1 added; right() below is
    // the same.
    if (m_alignment & Qt::AlignBottom)
        y = area.bottom() + 1 - block;
    else if (m_alignment & Qt::AlignVCenter)
        y = area.top() + (area.height() - block) / 2;
    for (const QString &line : lines) {
        const int w = textWidth(line);
        int x = area.left();
        // A line too wide for the label starts at its left edge and is cut at the right.
        if (w < area.width()) {
            if (m_alignment & Qt::AlignRight)
                x = area.right() + 1 - w;
            else if (m_alignment & Qt::AlignHCenter)
                x = area.left() + (area.width() - w) / 2;
        }
        shown.append({ line, QRect(x, y, w, lh) });
        y += lh + m_leading;
    }
    return shown;
}

// The theme's colour is looked up on each call and not stored, so a repaint after a change of
// theme or parent picks up the new one.
QColor ZLabel::fontColor() const
{
    return m_ownColor ? m_textColor
                      : Ezx::surfaceText(Ezx::surfaceOf(this), Ezx::PhoneTheme::current());
}

QRect ZLabel::textRect() const
{
    QRect box;
    for (const Line &line : shownLines())
        box |= line.rect;
    return box.isEmpty() ? QRect() : box.adjusted(-Margin, -Margin, Margin, Margin);
}

QSize ZLabel::sizeHint() const
{
    // Width 0 and one line give the first paragraph uncut. The hint is thus one line high,
    // whatever setNumLines() asked for.
    const QStringList lines = fitLines(m_text, font(), 0, 1, QString());
    return QSize(textWidth(lines.value(0)) + 2 * Margin, lineHeight() + 2 * Margin);
}

void ZLabel::fitToText()
{
    if (!m_autoWidth && !m_autoHeight)
        return;
    const QSize hint = sizeHint();
    const QSize wanted(
        m_autoWidth ? hint.width() : width(), m_autoHeight ? hint.height() : height());
    if (wanted == size())
        return;
    // Without the flag, resizeEvent() would see a size above zero, take it for the owner's and
    // stop the sides from following the text.
    m_fitting = true;
    resize(wanted);
    m_fitting = false;
}

void ZLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_fitting)
        return;
    // A geometry from outside decides again which sides follow the text.
    m_autoWidth = event->size().width() <= 0;
    // A label resized to 120 x 0 keeps its width and follows the text in height: with a line
    // height of 16 it becomes 120 x 18.
    m_autoHeight = event->size().height() <= 0;
    fitToText();
}

void ZLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fitToText();
        update();
    }
}

void ZLabel::paintEvent(QPaintEvent *event)
{
    const QList<Line> lines = shownLines();
    if (lines.isEmpty())
        return;
    // A repaint of a neighbour's area that misses this label's text draws nothing here; the
    // margin holds the outline and what glyphs reach past their boxes.
    QRect ink;
    for (const Line &line : lines)
        ink |= line.rect;
    // The reach grows with the font: a line height of 18 gives 3 + 6 = 9 pixels on each side.
    const int reach = 3 + lineHeight() / 3;
    if (!event->region().intersects(ink.adjusted(-reach, -reach, reach, reach)))
        return;
    if (byGlyphs(m_text)) {
        QPainter p(this);
        const Ezx::Paint::GlyphLook look { font(), m_textColor, m_outlineColor, m_outline,
            lineHeight() };
        for (const Line &line : lines)
            Ezx::Paint::GlyphText::draw(p, line.rect.topLeft(), line.text, look);
        return;
    }
    // Each line's box is as wide as its text; what lies past the label is clipped.
    Ezx::Paint::TextBlock text;
    text.size = size();
    text.font = font();
    text.flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
    text.textColor = fontColor();
    text.outlineColor = m_outlineColor;
    text.outline = m_outline;
    for (const Line &line : lines)
        text.lines.append({ line.rect, line.text });
    // Drawn once per text and look; a repaint blits the picture.
    const Ezx::Paint::TextPicture picture = Ezx::Paint::textPicture(text);
    if (picture.pixmap.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(picture.at, picture.pixmap);
}
