// The skin reader: every key's default is the catalogue's, numbers keep to their kind's limits,
// and keys whose default is the moment's take the caller's.

#include "numberrange.h"
#include "skincatalogue.h"
#include "skinreader.h"
#include "testmain.h"
#include "zconfig.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Each test function or data row writes its own small settings file, opens it as a ZConfig and
// reads single keys from it through SkinCatalogue::Reader.
class TestSkinReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void missingKeysReadTheCatalogueDefault();
    void values_data();
    void values();

private:
    // Every call writes the same settings.cfg in the current temporary directory, replacing the
    // earlier content. A failed or short write ends the whole run through qFatal(), because
    // QVERIFY cannot return from a function that has a result.
    ZConfig skin(const QByteArray &content)
    {
        const QString path = m_dir->filePath(QStringLiteral("settings.cfg"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        // Closing flushes QFile's buffer, so the content is on disk before ZConfig gets the path.
        file.close();
        return ZConfig(path, false);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSkinReader::init()
{
    // QtTest calls init() before each data row too, so no row sees another's file; the assignment
    // also deletes the previous directory.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The skin check's table and the desktop's reads cannot disagree on a missing key.
void TestSkinReader::missingKeysReadTheCatalogueDefault()
{
    // A group header without keys, so each lookup below has to fall back.
    const ZConfig empty = skin("[SCREEN]\n");
    const SkinCatalogue::Reader reader(empty);
    int valued = 0;
    for (const SkinCatalogue::Key &key : SkinCatalogue::keys()) {
        const QString group = QLatin1String(key.group);
        const QString name = QLatin1String(key.name);
        const QString fallback = SkinCatalogue::defaultText(key);
        const QString where = group + QLatin1Char('/') + name;
        // Proves that nothing is stored, so a match below can only come from the default.
        QVERIFY2(reader.stored(group, name).isEmpty(), qPrintable(where));
        if (fallback.isEmpty())
            continue; // the caller's default
        ++valued;
        if (SkinCatalogue::isNumber(key.kind))
            QVERIFY2(reader.number(group, name) == fallback.toInt(), qPrintable(where));
        else
            QVERIFY2(reader.text(group, name) == fallback, qPrintable(where));
    }
    // Guards against a loop that passes because it skipped nearly every key: at least 51 must have
    // a default of their own.
    QVERIFY(valued > 50);
}

void TestSkinReader::values_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("fallback"); // the caller's, -1000 for none
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("clamped");

    constexpr int None = -1000;
    QTest::newRow("value") << QByteArray("[ICONS]\nIconOn = 24\n") << "ICONS"
                           << "IconOn" << None << 24 << false;
    // The stored 5000 must come back as the upper limit of its kind, with a warning.
    QTest::newRow("size above the screen") << QByteArray("[ICONS]\nIconOn = 5000\n") << "ICONS"
                                           << "IconOn" << None << Ezx::Numbers::Size.max << true;
    QTest::newRow("lines of a label") << QByteArray("[NOTES]\nLines = 99\n") << "NOTES"
                                      << "Lines" << None << Ezx::Numbers::Lines.max << true;
    QTest::newRow("interval above an hour")
        << QByteArray("[SCREEN]\nInterval = 99999999\n") << "SCREEN"
        << "Interval" << None << Ezx::Numbers::IntervalMs.max << true;
    // The stored number wins over the caller's 105 and is then raised to the lower limit; the
    // fallback does not replace it.
    QTest::newRow("position far off") << QByteArray("[ICONS]\nLeft3 = -9999\n") << "ICONS"
                                      << "Left3" << 105 << Ezx::Numbers::Position.min << true;
    // The key is present but empty, which counts as missing: the caller's 64 is returned without a
    // warning.
    QTest::newRow("standard place kept") << QByteArray("[ICONS]\nLeft2 = \n") << "ICONS"
                                         << "Left2" << 64 << 64 << false;
    // 16777215 is 0xFFFFFF, so the full colour must pass unchanged.
    QTest::newRow("colour unclamped") << QByteArray("[NOTES]\nColor1 = 16777215\n") << "NOTES"
                                      << "Color1" << 0 << 0xFFFFFF << false;
    QTest::newRow("theme colour") << QByteArray("[NOTES]\n") << "NOTES"
                                  << "Color1" << 0x123456 << 0x123456 << false;
}

void TestSkinReader::values()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, group);
    QFETCH(QString, name);
    QFETCH(int, fallback);
    QFETCH(int, number);
    QFETCH(bool, clamped);
    const ZConfig file = skin(content);
    const SkinCatalogue::Reader reader(file);
    // This has to come before the read that warns. The pattern requires the warning to name the
    // key, and the row fails if none comes.
    if (clamped)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(name));
    // -1000 selects the overload without a fallback, which leaves the default to the catalogue.
    QCOMPARE(fallback == -1000 ? reader.number(group, name) : reader.number(group, name, fallback),
        number);
}

SORBENIX_TEST_GUILESS_MAIN(TestSkinReader)

#include "tst_skinreader.moc"
