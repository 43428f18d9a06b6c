// The kit's list: item layouts, lines of sub-items, the highlight through inserts, removals,
// moves and sorts, radio marks and the keys.

#include "phonekeys.h"
#include "testmain.h"
#include "zlistbox.h"
#include "zlistboxitem.h"
#include "zlistboxlayout.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Ezx::ListLayout::Kind;

// Each test gets a new list from init() and usually fills it with fill(), whose rows keep their
// text in column 1. Order is then read back with texts(), and the highlight is checked by index
// and often by the text under it, since an index alone can be right while the row is wrong.
class TstWidgetsListBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void layoutColumns_data();
    void layoutColumns();
    void subItemsHoldSeveralLines();
    void highlightFollowsInsertAndRemove();
    void moveItemKeepsHighlight_data();
    void moveItemKeepsHighlight();
    void radioMarksAreExclusive();
    void markedRadioShowsOnHighlight_data();
    void markedRadioShowsOnHighlight();
    void sortByText_data();
    void sortByText();
    void keysMoveHighlightAndChoose();
    void scrollsToHighlight();

private:
    // Rows with the given texts in column 1 of layout "%I%M".
    void fill(const QStringList &texts)
    {
        for (const QString &text : texts) {
            // The row is built with the list as its parent but joins the rows only through
            // insertItem(), where index -1 appends.
            auto *row = new ZListBoxItem(m_list.get(), QStringLiteral("%I%M"));
            row->appendSubItem(1, text);
            m_list->insertItem(row, -1, true);
        }
    }
    QStringList texts() const
    {
        QStringList out;
        for (int i = 0; i < m_list->count(); ++i)
            out << m_list->item(i)->getSubItemText(1, 0);
        return out;
    }

    QTemporaryDir m_root;
    // Tests that need a radio column replace this list with their own; cleanup() destroys
    // whichever one is left.
    std::unique_ptr<ZListBox> m_list;
};

void TstWidgetsListBox::initTestCase()
{
    QVERIFY(m_root.isValid());
    qputenv("EZX_ROOT", m_root.path().toUtf8());
}

void TstWidgetsListBox::init()
{
    // Qt Test calls init() before every data row too, so no highlight, mark or row carries over
    // from one case to the next.
    m_list = std::make_unique<ZListBox>(QStringLiteral("%I%M"), nullptr, 0, 40);
    m_list->resize(240, 200);
}

void TstWidgetsListBox::cleanup()
{
    m_list.reset();
}

void TstWidgetsListBox::layoutColumns_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QList<int>>("kinds"); // 0 icon, 1 text, 2 radio
    QTest::addColumn<QList<int>>("visible"); // 1 when the column starts inside 240 pixels
    QTest::newRow("icon and text") << "%I%M" << QList<int> { 0, 1 } << QList<int> { 1, 1 };
    QTest::newRow("icon width") << "%I20%M" << QList<int> { 0, 1 } << QList<int> { 1, 1 };
    QTest::newRow("radio icon text")
        << "%R%I20%M" << QList<int> { 2, 0, 1 } << QList<int> { 1, 1, 1 };
    // The text column alone is 240 wide, so every column after it starts at 240 or later, outside
    // the list. Such columns hold data for a row without showing it.
    QTest::newRow("hidden storage")
        << "%I%M240%M20%M10%M10" << QList<int> { 0, 1, 1, 1, 1 } << QList<int> { 1, 1, 0, 0, 0 };
    QTest::newRow("empty is one text column") << "" << QList<int> { 1 } << QList<int> { 1 };
    // An unknown token leaves no empty column behind; the text column becomes the first one.
    QTest::newRow("unknown tokens skipped") << "%X%M" << QList<int> { 1 } << QList<int> { 1 };
}

void TstWidgetsListBox::layoutColumns()
{
    QFETCH(QString, layout);
    QFETCH(QList<int>, kinds);
    QFETCH(QList<int>, visible);
    const auto columns = Ezx::ListLayout::parse(layout);
    const auto spans = Ezx::ListLayout::place(columns, 240);
    // The sizes are compared first because the loop indexes kinds and visible by column.
    QCOMPARE(columns.size(), kinds.size());
    for (int i = 0; i < columns.size(); ++i) {
        QCOMPARE(int(columns.at(i).kind),
            kinds.at(i) == 0       ? int(Kind::Icon)
                : kinds.at(i) == 1 ? int(Kind::Text)
                                   : int(Kind::Radio));
        // Visible means that the column starts left of 240; it may still run past the edge.
        QCOMPARE(spans.at(i).x < 240, visible.at(i) == 1);
        // Columns must join without gap or overlap: each starts where the one before it ends.
        if (i > 0)
            QCOMPARE(spans.at(i).x, spans.at(i - 1).x + spans.at(i - 1).width);
    }
    if (layout == QLatin1String("%I20%M"))
        QCOMPARE(spans.at(0).width, 20);
}

void TstWidgetsListBox::subItemsHoldSeveralLines()
{
    auto *row = new ZListBoxItem(m_list.get(), QStringLiteral("%I%M"));
    QPixmap icon(12, 12);
    icon.fill(Qt::red);
    row->appendSubItem(1, QStringLiteral("Side button"));
    row->appendSubItem(1, QStringLiteral("Camera"), false, icon);
    // append adds a line while set replaces one, so "Camera" becomes "Browser" and the column
    // still has two lines.
    row->setSubItem(1, 1, QStringLiteral("Browser"), false, icon);
    row->setSubItem(3, 2, QStringLiteral("third"));
    row->setPixmap(0, icon);
    m_list->insertItem(row, 0, true);

    QCOMPARE(row->subItemCount(1), 2);
    QCOMPARE(row->getSubItemText(1, 0, false), QStringLiteral("Side button"));
    QCOMPARE(row->getSubItemText(1, 1, true), QStringLiteral("Browser"));
    QVERIFY(!row->getSubItemPixmap(1, 1).isNull());
    QCOMPARE(row->subItemCount(3), 3);
    QCOMPARE(row->getSubItemText(3, 0), QString());
    QCOMPARE(row->getSubItemText(3, 2), QStringLiteral("third"));
    // A line or column out of range, negative ones included, reads as an empty string.
    QCOMPARE(row->getSubItemText(1, 5), QString());
    QCOMPARE(row->getSubItemText(-1, 0), QString());
    QCOMPARE(row->getPixmap(0).size(), QSize(12, 12));
    QVERIFY(row->getPixmap(1).isNull());

    fill({ QStringLiteral("one line") });
    // The first row has two lines of text in column 1 and the second has one, so their heights
    // must differ.
    QVERIFY(m_list->itemHeight(0) > m_list->itemHeight(1));
}

void TstWidgetsListBox::highlightFollowsInsertAndRemove()
{
    QCOMPARE(m_list->currentItem(), -1);
    fill({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    // The first row inserted into an empty list takes the highlight, and later appends leave it
    // there.
    QCOMPARE(m_list->currentItem(), 0);
    m_list->setCurrentItem(1);

    auto *front = new ZListBoxItem(m_list.get(), QString());
    front->appendSubItem(1, QStringLiteral("front"));
    m_list->insertItem(front, 0, true);
    QCOMPARE(m_list->currentItem(), 2); // still on "b"
    QCOMPARE(m_list->item(2)->getSubItemText(1, 0), QStringLiteral("b"));

    // The rows are front, a, b, c. Removing the highlighted "b" moves "c" up to index 2, and the
    // highlight passes to it.
    m_list->removeItem(2);
    QCOMPARE(m_list->item(m_list->currentItem())->getSubItemText(1, 0), QStringLiteral("c"));
    m_list->removeItem(m_list->count() - 1);
    // With the highlighted last row gone there is no next row, so the highlight steps back to the
    // new last one.
    QCOMPARE(m_list->currentItem(), m_list->count() - 1);
    // Indexes outside the list are ignored: both calls leave the two rows, front and a, in place.
    m_list->removeItem(7);
    m_list->setCurrentItem(9);
    QCOMPARE(m_list->count(), 2);

    delete m_list->item(0); // a deleted row leaves its list
    QCOMPARE(m_list->count(), 1);
    m_list->clear();
    QCOMPARE(m_list->count(), 0);
    QCOMPARE(m_list->currentItem(), -1);
    QVERIFY(!m_list->item(0));
}

void TstWidgetsListBox::moveItemKeepsHighlight_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("current");
    // The highlighted row is the one that moves, so the expected highlight equals the target: "c"
    // goes from 2 to 1 and the highlight with it. Targets of -1 and 4 lie outside the four rows
    // and change nothing.
    QTest::newRow("up") << 2 << 1 << "a c b d" << 1;
    QTest::newRow("down") << 1 << 2 << "a c b d" << 2;
    QTest::newRow("up from the second") << 1 << 0 << "b a c d" << 0;
    QTest::newRow("down to the last") << 2 << 3 << "a b d c" << 3;
    QTest::newRow("past the top") << 0 << -1 << "a b c d" << 0;
    QTest::newRow("past the end") << 3 << 4 << "a b c d" << 3;
}

void TstWidgetsListBox::moveItemKeepsHighlight()
{
    QFETCH(int, row);
    QFETCH(int, to);
    QFETCH(QString, order);
    QFETCH(int, current);
    fill({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") });
    m_list->setCurrentItem(row);
    // The target comes first and the row to move second; swapping them would still compile.
    m_list->moveItem(to, row);
    QCOMPARE(texts().join(QLatin1Char(' ')), order);
    QCOMPARE(m_list->currentItem(), current);
}

void TstWidgetsListBox::radioMarksAreExclusive()
{
    // The list from init() has no radio column, so it is replaced. With the radio at 0 and the
    // icon at 1, the text goes in column 2.
    m_list = std::make_unique<ZListBox>(QStringLiteral("%R%I%M"));
    for (int i = 0; i < 4; ++i) {
        auto *row = new ZListBoxItem(m_list.get(), QStringLiteral("%R%I20%M"));
        row->appendSubItem(2, QString::number(i));
        m_list->insertItem(row, i, true);
    }
    QCOMPARE(m_list->checkedItem(), -1);
    m_list->checkItem(1, true);
    // Marking row 3 must clear row 1, as only one radio can be marked at a time.
    m_list->checkItem(3, true);
    QVERIFY(!m_list->itemChecked(1));
    QVERIFY(m_list->itemChecked(3));
    QCOMPARE(m_list->checkedItem(), 3);
    // The mark can also be taken away, which leaves no row marked.
    m_list->checkItem(3, false);
    QCOMPARE(m_list->checkedItem(), -1);
    m_list->checkItem(9, true);
    QVERIFY(!m_list->itemChecked(9));

    // The centre key marks the highlighted row before the list reports it.
    QSignalSpy chosen(m_list.get(), &ZListBox::returnPressed);
    m_list->setCurrentItem(2);
    QTest::keyClick(m_list.get(), Qt::Key_Return);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).value<ZListBoxItem *>(), m_list->item(2));
    QCOMPARE(m_list->checkedItem(), 2);
}

void TstWidgetsListBox::markedRadioShowsOnHighlight_data()
{
    QTest::addColumn<QString>("theme"); // a theme of the demo phone, or none
    QTest::newRow("no theme") << QString();
    QTest::newRow("Sky") << QStringLiteral("Sky");
    QTest::newRow("Night") << QStringLiteral("Night");
}

// The highlighted row's radio, marked and unmarked, on the same highlight: the two must differ
// by a dot that stands out from the white disc.
void TstWidgetsListBox::markedRadioShowsOnHighlight()
{
    QFETCH(QString, theme);
    const QString settings = m_root.filePath(QStringLiteral("ezxlocal/download/appwrite/setup"));
    QVERIFY(QDir().mkpath(settings));
    // An earlier data row may have left its setting behind, and the "no theme" case needs the file
    // to be absent.
    QFile::remove(settings + QStringLiteral("/ezx_theme.cfg"));
    if (!theme.isEmpty()) {
        const QString dir = QStringLiteral("/theme/") + theme;
        QVERIFY(QDir().mkpath(m_root.path() + dir));
        // QFile::copy() does not overwrite, so an old copy has to go first.
        QFile::remove(m_root.path() + dir + QStringLiteral("/common.ini"));
        // DEMO_PHONE must be defined as a string literal, since it is joined to the path at
        // compile time.
        QVERIFY(
            QFile::copy(QStringLiteral(DEMO_PHONE "/usr/language/theme/%1/common.ini").arg(theme),
                m_root.path() + dir + QStringLiteral("/common.ini")));
        // The file object ends with this block, which closes it and writes the data out before the
        // list is created.
        QFile cfg(settings + QStringLiteral("/ezx_theme.cfg"));
        QVERIFY(cfg.open(QIODevice::WriteOnly));
        cfg.write("[THEME_GROUP_LOG]\nCurrentSkin = " + dir.toUtf8() + "\n");
    }

    m_list = std::make_unique<ZListBox>(QStringLiteral("%R%M"));
    m_list->resize(240, 200);
    for (int i = 0; i < 2; ++i) {
        auto *row = new ZListBoxItem(m_list.get(), QStringLiteral("%R%M"));
        // Both rows carry the same text, so the radio is the only intended difference between the
        // two pictures.
        row->appendSubItem(1, QStringLiteral("Ring"));
        m_list->insertItem(row, i, true);
    }
    m_list->checkItem(0, true);
    const auto radioOf = [this](int index) {
        // The row is highlighted before it is grabbed, so both pictures show the same background.
        // Only the left 24 pixels are taken, where the radio column starts.
        m_list->setCurrentItem(index);
        const QRect row = m_list->itemRect(index);
        return m_list->grab(QRect(row.x(), row.y(), 24, row.height()))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const QImage marked = radioOf(0);
    const QImage unmarked = radioOf(1);
    // The loop below reads both images at the same coordinates, so their sizes must match.
    QCOMPARE(marked.size(), unmarked.size());
    int differing = 0;
    for (int y = 0; y < marked.height(); ++y) {
        // Each comparison adds 0 or 1, so this counts the pixels whose grey value, from 0 to 255,
        // differs by more than 80. Faint differences do not count.
        for (int x = 0; x < marked.width(); ++x)
            differing += qAbs(qGray(marked.pixel(x, y)) - qGray(unmarked.pixel(x, y))) > 80;
    }
    // Nine pixels is the area of a 3 by 3 dot, the least that passes.
    QVERIFY2(differing >= 9, qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
}

void TstWidgetsListBox::sortByText_data()
{
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QString>("order");
    // Sorting by character code would put "Browser" and "Zoo" ahead of the lower-case words.
    QTest::newRow("ascending, case ignored") << true << "alarm Browser camera Zoo";
    QTest::newRow("descending") << false << "Zoo camera Browser alarm";
}

void TstWidgetsListBox::sortByText()
{
    QFETCH(bool, ascending);
    QFETCH(QString, order);
    m_list->sort(false); // an empty list sorts to nothing
    fill({ QStringLiteral("camera"), QStringLiteral("Zoo"), QStringLiteral("alarm"),
        QStringLiteral("Browser") });
    m_list->setCurrentItem(1); // "Zoo"
    m_list->sort(ascending);
    QCOMPARE(texts().join(QLatin1Char(' ')), order);
    // "Zoo" moves from index 1 to 3 when ascending and to 0 when descending; the highlight must
    // follow the row, not stay at its index.
    QCOMPARE(m_list->item(m_list->currentItem())->getSubItemText(1, 0), QStringLiteral("Zoo"));
}

void TstWidgetsListBox::keysMoveHighlightAndChoose()
{
    fill({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    QSignalSpy chosen(m_list.get(), &ZListBox::returnPressed);
    QTest::keyClick(m_list.get(), Qt::Key_Down);
    QTest::keyClick(m_list.get(), Qt::Key_Down);
    // The highlight starts at 0, so two presses reach the last of the three rows. The next Down
    // wraps to 0 and the Up after it wraps back to 2.
    QCOMPARE(m_list->currentItem(), 2);
    QTest::keyClick(m_list.get(), Qt::Key_Down);
    QCOMPARE(m_list->currentItem(), 0);
    QTest::keyClick(m_list.get(), Qt::Key_Up);
    QCOMPARE(m_list->currentItem(), 2);
    QTest::keyClick(m_list.get(), Qt::Key_Return);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).value<ZListBoxItem *>(), m_list->item(2));
    QCOMPARE(m_list->checkedItem(), -1); // no radio column, no mark

    // Keys the list does not use go on to its parent.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(m_list.get(), &other);
    QVERIFY(!other.isAccepted());
}

void TstWidgetsListBox::scrollsToHighlight()
{
    QStringList many;
    for (int i = 0; i < 30; ++i)
        many << QStringLiteral("row %1").arg(i);
    fill(many);
    // The list is made shorter than its 30 rows need, so reaching row 20 requires scrolling.
    m_list->resize(240, 100);
    m_list->setCurrentItem(20);
    // The highlighted row must be wholly inside the view; a partly visible one fails.
    QVERIFY(m_list->rect().contains(m_list->itemRect(20)));
    QTest::keyClick(m_list.get(), Qt::Key_Down); // to the end and around to the top
    m_list->setCurrentItem(29);
    QTest::keyClick(m_list.get(), Qt::Key_Down);
    QCOMPARE(m_list->currentItem(), 0);
    // Wrapping to row 0 must also scroll back, so that the row sits exactly at the top edge.
    QCOMPARE(m_list->itemRect(0).top(), 0);
}

SORBENIX_TEST_MAIN(TstWidgetsListBox)
#include "tst_widgets_listbox.moc"
