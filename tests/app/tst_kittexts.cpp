// The kit's own dialogs take their soft-key words from the program's language file, in each
// shipped language, and an open dialog follows a language switch.

#include "globals.h"
#include "kittexts.h"
#include "language.h"
#include "testmain.h"
#include "zconfig.h"
#include "zmessagedlg.h"
#include "znoticedlg.h"
#include "znumpickerdlg.h"
#include "zsingleselectdlg.h"
#include "zsoftkey.h"

#include <QApplication>
#include <QTest>

#include <functional>
#include <memory>

namespace {

QString shippedLanguage(const QString &name)
{
    return QStringLiteral(SORBENIX_SOURCE_DIR "/data/languages/") + name;
}

// Reads the expected word straight from the shipped file, so it does not come from the dialogs
// under test.
QString common(const QString &language, const char *key)
{
    return ZConfig(shippedLanguage(language), false)
        .readEntry(QStringLiteral("COMMON"), QLatin1String(key));
}

using Make = std::function<ZPopup *()>;

} // namespace

// The tests steer the dialogs through process-wide state: the global languageFile and the kit's
// text source. Each test therefore sets languageFile itself before it makes a dialog.
class TestKitTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void softKeys_data();
    void softKeys();
    void followsLanguageSwitch();
    void englishWithoutSource();
};

void TestKitTexts::initTestCase()
{
    // Done once for all tests; englishWithoutSource() replaces this source and has to put it back.
    Language::useForKitDialogs();
}

void TestKitTexts::softKeys_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<Make>("make");
    QTest::addColumn<QString>("leftKey");
    QTest::addColumn<QString>("rightKey"); // empty: no right soft key
    // Each row holds a function that makes the dialog, not the dialog itself, so that softKeys()
    // can choose the language first.
    const QList<std::tuple<const char *, Make, const char *, const char *>> dialogs = {
        { "choice", [] { return new ZSingleSelectDlg(QStringLiteral("T"), QString()); },
            "MENU_SELECT", "MENU_CANCEL" },
        { "number", [] { return new ZNumPickerDlg(10); }, "MENU_OK", "MENU_CANCEL" },
        { "question",
            [] {
                return new ZMessageDlg(
                    QStringLiteral("T"), QStringLiteral("?"), ZMessageDlg::YesNo, 0);
            },
            "MENU_YES", "MENU_NO" },
        { "message",
            [] {
                return new ZMessageDlg(
                    QStringLiteral("T"), QStringLiteral("!"), ZMessageDlg::Information, 0);
            },
            "MENU_OK", "" },
        { "notice", [] { return new ZNoticeDlg(0, 1000, QStringLiteral("T"), QString()); },
            "MENU_OK", "" },
    };
    // Five dialogs in two languages give ten rows, named like "choice, es-es".
    for (const char *language : { "en-us", "es-es" }) {
        for (const auto &[name, make, left, right] : dialogs) {
            QTest::addRow("%s, %s", name, language)
                << QString::fromLatin1(language) << make << QString::fromLatin1(left)
                << QString::fromLatin1(right);
        }
    }
}

void TestKitTexts::softKeys()
{
    QFETCH(QString, language);
    QFETCH(Make, make);
    QFETCH(QString, leftKey);
    QFETCH(QString, rightKey);
    // Must come before make(): no retranslate() follows here, so the new dialog has to find its
    // words by itself.
    languageFile = shippedLanguage(language);
    const std::unique_ptr<ZPopup> dialog(make());
    const QString left = common(language, qPrintable(leftKey));
    // Without this check, a word missing from the language file would pass when the soft key is
    // empty too.
    QVERIFY(!left.isEmpty());
    QCOMPARE(dialog->softKey()->text(ZSoftKey::LEFT), left);
    // For a dialog with one soft key the right side is not compared at all.
    if (!rightKey.isEmpty()) {
        const QString right = common(language, qPrintable(rightKey));
        QVERIFY(!right.isEmpty());
        QCOMPARE(dialog->softKey()->text(ZSoftKey::RIGHT), right);
    }
}

void TestKitTexts::followsLanguageSwitch()
{
    languageFile = shippedLanguage(QStringLiteral("en-us"));
    ZSingleSelectDlg dialog(QStringLiteral("T"), QString());
    // A text the caller gave stays its own through the switch.
    ZMessageDlg own(QStringLiteral("T"), QString(), ZMessageDlg::YesNo, 0);
    // Only the left text is set, so this one dialog shows both cases after the switch: the left
    // stays, the right follows.
    own.setSoftkeyTextLeft(QStringLiteral("Mine"));
    dialog.show();
    QCOMPARE(dialog.softKey()->text(ZSoftKey::LEFT), QStringLiteral("Select"));

    languageFile = shippedLanguage(QStringLiteral("es-es"));
    // Changing languageFile alone tells no dialog about it; this call asks the existing ones to
    // take their words again. The dialog "own" is never shown, yet its right key is expected to
    // follow.
    Ezx::KitTexts::retranslate();
    // QTRY_COMPARE runs the event loop until the text matches or time runs out, so the change may
    // arrive after retranslate() returns. The right key is then compared at once, so both must
    // change together.
    QTRY_COMPARE(dialog.softKey()->text(ZSoftKey::LEFT), common("es-es", "MENU_SELECT"));
    QCOMPARE(dialog.softKey()->text(ZSoftKey::RIGHT), common("es-es", "MENU_CANCEL"));
    QTRY_COMPARE(own.softKey()->text(ZSoftKey::RIGHT), common("es-es", "MENU_NO"));
    QCOMPARE(own.softKey()->text(ZSoftKey::LEFT), QStringLiteral("Mine"));
    dialog.hide();
}

void TestKitTexts::englishWithoutSource()
{
    // A language file without the words, then no source at all: the kit's English.
    languageFile = QStringLiteral("/nonexistent/language");
    QCOMPARE(ZNumPickerDlg(3).softKey()->text(ZSoftKey::LEFT), QStringLiteral("OK"));
    Ezx::KitTexts::setSource({});
    QCOMPARE(ZMessageDlg(QStringLiteral("T"), QString(), ZMessageDlg::YesNo, 0)
                 .softKey()
                 ->text(ZSoftKey::RIGHT),
        QStringLiteral("No"));
    // Puts back what initTestCase() installed, since the source outlives this test.
    Language::useForKitDialogs();
}

SORBENIX_TEST_MAIN(TestKitTexts)

#include "tst_kittexts.moc"
