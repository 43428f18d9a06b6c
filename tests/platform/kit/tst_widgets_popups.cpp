// Popups and the platform's dialogs: how each modal run ends (accept, reject, the cancel
// keys, the soft keys, hiding), yes/no, the number picker's keys and bounds, the single choice,
// and the notice that goes away by itself.

#include "devicepath.h"
#include "kittestmain.h"
#include "phonekeys.h"
#include "phonetheme.h"
#include "zconfig.h"
#include "zlistbox.h"
#include "zmessagedlg.h"
#include "znoticedlg.h"
#include "znummodule.h"
#include "znumpickerdlg.h"
#include "zpopup.h"
#include "zsingleselectdlg.h"
#include "zsoftkey.h"

#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Runs the popup modally while the steps run from its event loop; returns what exec() gave,
// or -1 when the steps left the popup open.
int runWith(ZPopup *popup, const std::function<void()> &steps)
{
    // The timer is queued before exec() starts, so it fires in exec()'s own loop, when the popup
    // is already open. With the popup as its context, the call is dropped if the popup is gone
    // first.
    QTimer::singleShot(0, popup, [popup, steps] {
        steps();
        // A dialog that ignored its key would block exec() for good. Closing it with -1, which no
        // test expects, turns that hang into a failed comparison.
        if (popup->isVisible())
            popup->done(-1);
    });
    return popup->exec();
}

void press(QWidget *target, const QList<int> &keys)
{
    for (int key : keys)
        QTest::keyClick(target, Qt::Key(key));
}

// The kind is matched by string, and whatever matches none of the branches becomes the notice, so
// a misspelt kind in a data row would quietly test that dialog instead. The notice gets 60000 as
// its time, against 30 in noticeGoesAwayByItself, so that the key ends the run and not the
// timeout.
std::unique_ptr<ZPopup> makeDialog(const QString &kind)
{
    if (kind == QLatin1String("popup")) {
        auto popup = std::make_unique<ZPopup>(0, nullptr, nullptr, true, 0, 0);
        popup->insertChild(new ZListBox(QStringLiteral("%R%I%M"), popup.get(), 0, 40), 0);
        return popup;
    }
    if (kind == QLatin1String("single select")) {
        auto d = std::make_unique<ZSingleSelectDlg>(
            QStringLiteral("Kind"), QString(), nullptr, "ZSingleSelectDlg", true, 0, 0);
        d->addItemsList({ QStringLiteral("a"), QStringLiteral("b") });
        return d;
    }
    if (kind == QLatin1String("number picker"))
        return std::make_unique<ZNumPickerDlg>(10, nullptr, "ZNumPickerDlg", 0);
    // Type 1 asks a question with yes and no, type 2 further down only informs; yesNo_data uses
    // the same two numbers.
    if (kind == QLatin1String("yes/no"))
        return std::make_unique<ZMessageDlg>(QStringLiteral("Sorbenix"), QStringLiteral("Quit?"), 1,
            0, nullptr, "ZMessageDlg", true, 0);
    if (kind == QLatin1String("information"))
        return std::make_unique<ZMessageDlg>(QStringLiteral("Error"), QStringLiteral("Too few"), 2,
            0, nullptr, "ZMessageDlg", true, 0);
    return std::make_unique<ZNoticeDlg>(
        1, 60000, QString(), QStringLiteral("IMEI"), nullptr, "z", true, 0);
}

} // namespace

class TstWidgetsPopups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void popupRunEnds_data();
    void popupRunEnds();
    void cancelKeysCloseEveryDialog_data();
    void cancelKeysCloseEveryDialog();
    void connectedSoftKeysReplaceTheDefaults();
    void yesNo_data();
    void yesNo();
    void numberPicker_data();
    void numberPicker();
    void singleSelect();
    void noticeGoesAwayByItself();
    void titleIconByName();
    void longTitleShrinks_data();
    void longTitleShrinks();

private:
    // One directory serves the whole run and is not emptied between tests, so files written under
    // it by one test are still there for those declared after it.
    QTemporaryDir m_root;
};

void TstWidgetsPopups::initTestCase()
{
    QVERIFY(m_root.isValid());
    // Set before any test builds a popup, so that the widgets here work on the temporary root.
    qputenv("EZX_ROOT", m_root.path().toUtf8());
}

// `how` picks the branch in popupRunEnds, the row name is only a label. Accepting gives 1;
// rejecting gives 0, and so does merely hiding the popup, which must end exec() as well.
void TstWidgetsPopups::popupRunEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("accept") << "accept" << 1;
    QTest::newRow("reject") << "reject" << 0;
    QTest::newRow("hide") << "hide" << 0;
    QTest::newRow("left soft key") << "softleft" << 1;
    QTest::newRow("right soft key") << "softright" << 0;
    // "click" has no branch of its own and falls to the last else, a mouse click at (10, 10) in
    // the soft key bar, which is within the left key.
    QTest::newRow("left soft key clicked") << "click" << 1;
}

void TstWidgetsPopups::popupRunEnds()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    ZPopup popup(0, nullptr, nullptr, true, 0, 0);
    popup.setTitle(QStringLiteral("Alert"));
    popup.setSoftkeyTextLeft(QStringLiteral("Select"));
    popup.setSoftkeyTextRight(QStringLiteral("Cancel"));
    const int got = runWith(&popup, [&] {
        if (how == QLatin1String("accept"))
            popup.accept();
        else if (how == QLatin1String("reject"))
            popup.reject();
        else if (how == QLatin1String("hide"))
            popup.hide();
        else if (how == QLatin1String("softleft"))
            QTest::keyClick(&popup, Qt::Key(Ezx::Keys::SoftLeft));
        else if (how == QLatin1String("softright"))
            QTest::keyClick(&popup, Qt::Key(Ezx::Keys::SoftRight));
        else
            QTest::mouseClick(popup.softKey(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    });
    QCOMPARE(got, result);
    QVERIFY(popup.isHidden());
    // The run must not change the labels that were set before it.
    QCOMPARE(popup.softKey()->text(ZSoftKey::LEFT), QStringLiteral("Select"));

    // A second run starts again from 0.
    QCOMPARE(runWith(&popup, [&] { popup.reject(); }), 0);
}

// Six kinds with two keys each make twelve rows, such as "popup, F2" and "notice, F23". The casts
// matter: Qt Test checks that a value has the column's declared type, and a Qt::Key is not an int
// to it.
void TstWidgetsPopups::cancelKeysCloseEveryDialog_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("key");
    for (const char *kind :
        { "popup", "single select", "number picker", "yes/no", "information", "notice" }) {
        QTest::addRow("%s, F2", kind) << QString::fromLatin1(kind) << int(Qt::Key_F2);
        QTest::addRow("%s, F23", kind) << QString::fromLatin1(kind) << int(Qt::Key_F23);
    }
}

// A dialog that does not handle the key is closed by runWith() with -1, so the expected 0 can only
// come from the dialog's own rejection.
void TstWidgetsPopups::cancelKeysCloseEveryDialog()
{
    QFETCH(QString, kind);
    QFETCH(int, key);
    std::unique_ptr<ZPopup> dialog = makeDialog(kind);
    // The key goes to the popup as the keyboard would send it: to its focus child first.
    QCOMPARE(runWith(dialog.get(), [&] { press(dialog.get(), { key }); }), 0);
    QVERIFY(dialog->isHidden());
}

void TstWidgetsPopups::connectedSoftKeysReplaceTheDefaults()
{
    ZPopup popup(0, nullptr, nullptr, true, 0, 0);
    int left = 0;
    connect(&popup, &ZPopup::leftSoftkeyClicked, &popup, [&] { ++left; });
    // Only the left signal has a receiver. The left press therefore counts and closes nothing,
    // while the right key keeps its default and rejects. Had the left key still accepted, the run
    // would have ended with 1 instead of 0.
    const int got = runWith(&popup, [&] {
        QTest::keyClick(&popup, Qt::Key(Ezx::Keys::SoftLeft));
        QVERIFY(popup.isVisible()); // the receiver decides; nothing closed the popup
        QTest::keyClick(&popup, Qt::Key(Ezx::Keys::SoftRight));
    });
    QCOMPARE(left, 1);
    QCOMPARE(got, 0);
}

// The centre key arrives as Return and answers yes just as the left soft key does. The type 2
// dialog is confirmed with 1 too.
void TstWidgetsPopups::yesNo_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("yes with the left soft key") << 1 << Ezx::Keys::SoftLeft << 1;
    QTest::newRow("yes with the centre key") << 1 << int(Qt::Key_Return) << 1;
    QTest::newRow("no with the right soft key") << 1 << Ezx::Keys::SoftRight << 0;
    QTest::newRow("information confirmed") << 2 << Ezx::Keys::SoftLeft << 1;
}

void TstWidgetsPopups::yesNo()
{
    QFETCH(int, type);
    QFETCH(int, key);
    QFETCH(int, result);
    ZMessageDlg dialog(QStringLiteral("Sorbenix"), QStringLiteral("Quit?"), type, 0, nullptr,
        "ZMessageDlg", true, 0);
    QCOMPARE(runWith(&dialog, [&] { press(&dialog, { key }); }), result);
    QCOMPARE(dialog.instructText(), QStringLiteral("Quit?"));
}

// The rows assume the range 1 to 300 that numberPicker() sets. Each lists the keys pressed before
// the closing Return and the value left after it.
void TstWidgetsPopups::numberPicker_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("value");
    const int up = Qt::Key_Up;
    const int down = Qt::Key_Down;
    QTest::newRow("up") << 5 << QList<int> { up } << 6;
    QTest::newRow("down") << 5 << QList<int> { down, down } << 3;
    QTest::newRow("up stops at the maximum") << 300 << QList<int> { up } << 300;
    QTest::newRow("down stops at the minimum") << 1 << QList<int> { down } << 1;
    // The first digit replaces the start value and does not extend it: from 5, the keys 1 and 2
    // give 1, then 12.
    QTest::newRow("digits make a new number") << 5 << QList<int> { Qt::Key_1, Qt::Key_2 } << 12;
    QTest::newRow("three digits") << 5 << QList<int> { Qt::Key_2, Qt::Key_5, Qt::Key_0 } << 250;
    // 4 and 45 fit, but 456 is over 300, so the number begins again with the digit just typed and
    // 6 remains.
    QTest::newRow("past the maximum starts over")
        << 5 << QList<int> { Qt::Key_4, Qt::Key_5, Qt::Key_6 } << 6;
    QTest::newRow("below the minimum is raised") << 5 << QList<int> { Qt::Key_0 } << 1;
    // 2, then 25, then F3 drops the last digit and leaves 2.
    QTest::newRow("clear takes a digit back")
        << 5 << QList<int> { Qt::Key_2, Qt::Key_5, Qt::Key_F3 } << 2;
    // Stepping ends the number being typed: 9, then up to 10, and the next digit starts afresh,
    // giving 1 and not 101.
    QTest::newRow("typing, then stepping") << 5 << QList<int> { Qt::Key_9, up, Qt::Key_1 } << 1;
}

void TstWidgetsPopups::numberPicker()
{
    QFETCH(int, start);
    QFETCH(QList<int>, keys);
    QFETCH(int, value);
    ZNumPickerDlg picker(10, nullptr, "ZNumPickerDlg", 0);
    ZNumModule *field = picker.getNumModule();
    // The bounds are set before the value, so the rows that start at 300 or at 1 begin on a limit
    // that is already in place.
    field->setMaxValue(300);
    field->setMinValue(1);
    field->setValue(start);
    field->setLabel(new ZLabel(QStringLiteral("minutes"), field, nullptr, 0, 4), 0);
    picker.setTitle(QStringLiteral("Interval"));
    // The Return added to the local copy of the keys confirms the picker, hence the expected 1.
    // The value is read only after the run has ended.
    QCOMPARE(runWith(&picker, [&] { press(&picker, keys << Qt::Key_Return); }), 1);
    QCOMPARE(picker.getNumValue(), value);
}

void TstWidgetsPopups::singleSelect()
{
    ZSingleSelectDlg chooser(
        QStringLiteral("Wallpaper"), QString(), nullptr, "ZSingleSelectDlg", true, 0, 0);
    chooser.addItemsList(
        { QStringLiteral("Default"), QStringLiteral("Changer"), QStringLiteral("Skin") });
    QCOMPARE(chooser.getListBox()->count(), 3);
    // Filling the list marks nothing; -1 stands for no choice yet.
    QCOMPARE(chooser.getCheckedItemIndex(), -1);

    // Down moves the highlight from row 0 to row 1 and Return confirms it. The 1 compared here is
    // exec()'s accept; the index checked next merely happens to be 1 as well.
    QCOMPARE(runWith(&chooser, [&] { press(&chooser, { Qt::Key_Down, Qt::Key_Return }); }), 1);
    QCOMPARE(chooser.getCheckedItemIndex(), 1);
    QVERIFY(chooser.getListBox()->itemChecked(1));

    // Cancelling keeps the mark a caller put there; the soft key confirms the highlighted row.
    chooser.getListBox()->checkItem(2, true);
    // The highlight carries over from the run before: Up moves it from row 1 to row 0, and the
    // cancel key leaves the mark on row 2.
    QCOMPARE(runWith(&chooser, [&] { press(&chooser, { Qt::Key_Up, Qt::Key_F23 }); }), 0);
    QCOMPARE(chooser.getCheckedItemIndex(), 2);
    // No arrow key this time, so the soft key confirms row 0, where the cancelled run left the
    // highlight, and the mark moves there from row 2.
    QCOMPARE(runWith(&chooser, [&] { press(&chooser, { Ezx::Keys::SoftLeft }); }), 1);
    QCOMPARE(chooser.getCheckedItemIndex(), 0);
}

void TstWidgetsPopups::noticeGoesAwayByItself()
{
    QWidget desktop;
    desktop.resize(240, 320);
    desktop.show();
    // This notice deletes itself, so it has to be made with new; the QPointer turns null when that
    // happens.
    QPointer<ZNoticeDlg> shown = new ZNoticeDlg(
        1, 30, QString(), QStringLiteral("350000000000000"), &desktop, "z", true, 0);
    shown->show();
    QVERIFY(shown->isVisible());
    QTRY_VERIFY(shown.isNull()); // hidden and deleted after its time

    ZNoticeDlg waited(
        1, 30, QStringLiteral("Properties"), QStringLiteral("v1"), nullptr, "z", true, 0);
    // Well beyond the notice's own time of 30. If the notice failed to close, the -1 would fail
    // the comparison below.
    QTimer::singleShot(10000, &waited, [&waited] { waited.done(-1); }); // never hang
    QCOMPARE(waited.exec(), 0);
    QVERIFY(waited.isHidden());
}

void TstWidgetsPopups::titleIconByName()
{
    // An icon name is looked up as a PNG file in the current theme's directory: "ok_pop" becomes
    // ok_pop.png there. The setting that names the directory has to be written before the popup
    // looks for the icon.
    const QString theme = QStringLiteral("/usr/themes/test");
    QVERIFY(QDir().mkpath(Ezx::devicePath(theme)));
    QImage icon(20, 20, QImage::Format_ARGB32);
    icon.fill(Qt::green);
    QVERIFY(icon.save(Ezx::devicePath(theme + QStringLiteral("/ok_pop.png")), "PNG"));
    ZConfig settings(
        Ezx::devicePath(QStringLiteral("/ezxlocal/download/appwrite/setup/ezx_theme.cfg")));
    QVERIFY(settings.writeEntry(
        QStringLiteral("THEME_GROUP_LOG"), QStringLiteral("CurrentSkin"), theme));
    ZPopup popup(0, nullptr, nullptr, true, 0, 0);
    popup.setTitleIcon(QStringLiteral("ok_pop"));
    QCOMPARE(popup.titleIcon().size(), QSize(20, 20));
    // An unknown name clears the icon and does not keep the earlier one.
    popup.setTitleIcon(QStringLiteral("no_such_icon"));
    QVERIFY(popup.titleIcon().isNull());
}

void TstWidgetsPopups::longTitleShrinks_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("icon"); // an icon before the title leaves it less room
    const QString spanish = QStringLiteral("Información del teléfono móvil");
    QTest::newRow("Spanish") << spanish << false;
    QTest::newRow("Spanish, beside an icon") << spanish << true;
}

// A title too wide for the popup at the popup's size is drawn smaller, whole, not cut.
void TstWidgetsPopups::longTitleShrinks()
{
    QFETCH(QString, title);
    QFETCH(bool, icon);
    ZPopup popup(0, nullptr, nullptr, true, 0, 0);
    if (icon) {
        QPixmap picture(20, 20);
        picture.fill(Qt::green);
        popup.setTitleIcon(picture);
    }
    popup.setTitle(title);
    // This proves that the title is too wide at the normal size. Without it the last check would
    // also pass for a title that never needed shrinking.
    const QFont normal = Ezx::PhoneTheme::font(Ezx::PhoneTheme::current().popupSize + 1, true);
    QVERIFY2(QFontMetrics(normal).horizontalAdvance(title) > popup.width(),
        "the title fits without shrinking");
    // A title cut short would differ from the full text here.
    QCOMPARE(popup.shownTitle(), title);
}

KIT_TEST_MAIN(TstWidgetsPopups)
#include "tst_widgets_popups.moc"
