/*
 * Fills a list from Themes::list() once, in the constructor, and turns the chosen row back into a
 * name for Themes::apply(). Rows and m_names share one order, so a row number is also an index
 * into m_names. The left soft key and the list's returnPressed end in choose(), the right soft key
 * and cancel keys in leave(), and each path emits finished() with the exit status.
 */
#include "themechooser.h"

#include "themes.h"

#include "phonekeys.h"
#include "zlistbox.h"
#include "zlistboxitem.h"
#include "zsoftkey.h"

#include <QKeyEvent>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcThemeSetup, "ezx.themesetup", QtInfoMsg)

namespace Sim {

namespace {
constexpr char RowLayout[] = "%R%M";
}

ThemeChooser::ThemeChooser(QWidget *parent)
    : ZKbMainWidget(DialogHeader, parent, "ThemeChooser", 0)
    , m_list(new ZListBox(QLatin1String(RowLayout), this))
{
    setMainWidgetTitle(QStringLiteral("Phone theme"));
    const Themes::Listing listing = Themes::list();
    if (!listing.error.isEmpty())
        qCWarning(lcThemeSetup).noquote() << listing.error;
    m_names = listing.names;
    // indexOf() gives -1 when the current theme is not among the names; then no row is checked.
    m_current = int(m_names.indexOf(listing.current));
    for (const QString &name : std::as_const(m_names)) {
        auto *row = new ZListBoxItem(m_list, QLatin1String(RowLayout));
        row->appendSubItem(1, name);
        m_list->insertItem(row);
    }
    if (m_current >= 0) {
        m_list->checkItem(m_current, true);
        m_list->setCurrentItem(m_current);
    }
    connect(m_list, &ZListBox::returnPressed, this, [this](ZListBoxItem *) { choose(); });
    setContentWidget(m_list);

    auto *bar = new ZSoftKey("CST_2A", this, this);
    bar->setText(ZSoftKey::LEFT, QStringLiteral("Select"), 0);
    bar->setText(ZSoftKey::RIGHT, QStringLiteral("Back"), 0);
    bar->setClickedSlot(ZSoftKey::LEFT, this, [this] { choose(); });
    bar->setClickedSlot(ZSoftKey::RIGHT, this, [this] { leave(); });
    setCSTWidget(bar);
    m_list->setFocus();
}

ThemeChooser::~ThemeChooser() = default;

void ThemeChooser::choose()
{
    const int row = m_list->currentItem();
    // Without a valid row, as in an empty list, there is nothing to apply; that counts as leaving,
    // status 0.
    if (row < 0 || row >= m_names.size()) {
        leave();
        return;
    }
    const Themes::Result result = Themes::apply(m_names.at(row));
    if (result.outcome != Themes::Outcome::Applied) {
        qCWarning(lcThemeSetup).noquote() << result.message;
        Q_EMIT finished(1);
        return;
    }
    Q_EMIT finished(0);
}

void ThemeChooser::leave()
{
    Q_EMIT finished(0);
}

void ThemeChooser::keyPressEvent(QKeyEvent *event)
{
    // Accepted here, so a cancel key does not reach the base class as well.
    if (Ezx::Keys::isCancel(event->key())) {
        event->accept();
        leave();
        return;
    }
    ZKbMainWidget::keyPressEvent(event);
}

} // namespace Sim
