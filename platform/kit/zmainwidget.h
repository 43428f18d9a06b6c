#pragma once
// A phone main window: the header (title and status) at the top, the soft-key bar at the
// bottom and one content widget between them, at the screen's fixed size. Header type 2 is the
// idle screen's, transparent over the full-screen background; the other types draw a bar.

#include "zwidget.h"

#include <QPointer>
#include <QSize>

class ZSoftKey;
namespace Ezx {
class PhoneHeader;
}

class ZMainWidget : public ZWidget
{
    Q_OBJECT
public:
    enum HeaderType { NoHeader = 0, IdleHeader = 2, DialogHeader = 3 };

    // flags: 1 a top-level window, 2 modal (3 both).
    explicit ZMainWidget(QWidget *parent = nullptr, const char *name = nullptr, int flags = 0);
    ZMainWidget(int headerType, QWidget *parent, const char *name, int flags);
    ~ZMainWidget() override;

    int headerType() const { return m_headerType; }
    // The header's size; (240, 0) without a header.
    QSize headerSize() const;

    void setMainWidgetTitle(const QString &title);
    QString getMainWidgetTitle() const;

    // The widget shown between header and soft-key bar; it becomes a child of this window.
    void setContentWidget(QWidget *widget);
    QWidget *getContentWidget() const { return m_content; }

    // Installs the soft-key bar at the bottom (the desktop's and the dialogs' names for it).
    void setSoftKey(ZSoftKey *softKey);
    void setCSTWidget(QWidget *widget);
    QWidget *getCSTWidget() const { return m_bottom; }
    ZSoftKey *softKey() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void init(int headerType, int flags);
    void layoutChildren();
    void paintOverhang(QPainter &painter);

    int m_headerType = DialogHeader;
    Ezx::PhoneHeader *m_header = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_bottom;
};
