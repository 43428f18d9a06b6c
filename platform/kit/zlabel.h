#pragma once
// A transparent text label: one line, or up to setNumLines() word-wrapped lines with extra
// leading between them, optionally with a one-pixel outline around the glyphs. A text that does
// not fit is cut at its end, and the truncation string (when set) replaces the cut-off end; a
// line wider than the label keeps its start whatever the alignment.
//
// Given a width or a height of 0 the label still shows one line: it then takes the width
// and/or the height of its text itself, and follows later text and font changes, until it gets
// a geometry without a 0.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

class ZLabel : public QWidget
{
    Q_OBJECT
public:
    explicit ZLabel(
        QWidget *parent = nullptr, const char *name = nullptr, int flags = 0, int classId = 85);
    ZLabel(const QString &text, QWidget *parent, const char *name = nullptr, int flags = 0,
        int classId = 4);
    ~ZLabel() override;

    void setText(const QString &text);
    QString text() const { return m_text; }

    // Qt alignment flags; without a vertical flag the text stands at the top, so a label
    // taller than its text keeps the text where it was placed.
    void setAlignment(int alignment);
    int alignment() const { return m_alignment; }

    // Outline on: the text in textColor with an outline in outlineColor. Off: plain text in
    // textColor. setFontColor() changes only the text colour. Until either sets a colour, the
    // text has the theme's text colour for what the label stands on (a window, a popup, the
    // options menu), and follows a theme change.
    void setOutline(
        bool on, const QColor &outlineColor = Qt::black, const QColor &textColor = Qt::white);
    bool hasOutline() const { return m_outline; }
    QColor outlineColor() const { return m_outlineColor; }
    void setFontColor(const QColor &color);
    QColor fontColor() const;

    void setNumLines(int lines);
    int numLines() const { return m_numLines; }
    void setLeading(int pixels);
    int leading() const { return m_leading; }
    void setTruncateString(const QString &text);
    // For a text that changes every minute or second (a time, a figure): one line put together
    // from glyph pictures drawn once (Ezx::Paint::GlyphText), neither shaped nor measured again.
    void setGlyphPictures(bool on);
    bool glyphPictures() const { return m_glyphs; }
    QString truncateString() const { return m_truncate; }

    // The lines as the label shows them now.
    QStringList visibleLines() const;
    // Where the shown lines are drawn, in the label's coordinates: the glyphs and their
    // outline lie inside. Empty without text.
    QRect textRect() const;

    // Breaks text into at most maxLines lines of at most width pixels (width <= 0: no limit),
    // at spaces and at "\n". When text is left over or the last line is too wide, the last line
    // is cut so that it ends with truncate; an empty truncate leaves the cut to the edge.
    static QStringList fitLines(
        const QString &text, const QFont &font, int width, int maxLines, const QString &truncate);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void init(const char *name);
    struct Line
    {
        QString text;
        QRect rect;
    };
    QList<Line> shownLines() const;
    void fitToText();
    int lineHeight() const;
    int textWidth(const QString &text) const;
    bool byGlyphs(const QString &text) const;

    QString m_text;
    int m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_outline = false;
    QColor m_outlineColor = Qt::black;
    QColor m_textColor = Qt::black;
    bool m_ownColor = false;
    int m_numLines = 1;
    int m_leading = 0;
    QString m_truncate;
    bool m_autoWidth = false;
    bool m_autoHeight = false;
    bool m_fitting = false;
    bool m_glyphs = false;
};
