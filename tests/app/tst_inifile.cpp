/*
 * Holds the program's INI reader and writer to QSettings, with Qt's own result as the yardstick.
 * Random layouts built from two spelling tables are read, and in a second test rewritten, by both
 * sides and compared key by key; data rows then pin down single cases of quoting, escapes and
 * section order. The last tests plant a file where Settings keeps its own, construct Settings and
 * check what it reads and leaves behind. They depend on the setup having stored a file written by
 * Settings, and on that file being removed before each test row.
 */
#include "app/inifile.h"
#include "app/settings.h"
#include "tests/support/files.h"
#include "tests/support/inikeys.h"
#include "tests/support/settingsfolder.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSettings>
#include <QTest>

#include <algorithm>

using fixtures::iniValues;
using fixtures::readFile;
using fixtures::writeFile;

namespace
{

// A section header as a file may spell it, with the prefix Qt gives the keys below it.
struct Spelling {
    // Text put into the layout as it stands: a whole header line with its brackets, or the part of
    // a key line before the equals sign.
    const char *spelled;
    // For a section this ends in a slash, or is empty where keys get no group, so that section and
    // key join into a full key: "vindalo/ids/" and "analizator" give "vindalo/ids/analizator".
    const char *read;
};

// Qt takes a plain [General], in any case, as the section without a group, so a real group of that
// name needs a percent sign: %67 is "g" and gives "general/". Names such as vindal and vindalo0
// share letters with vindalo but must not count as its group; "0" comes right after "/" in ASCII,
// so vindalo0 sorts directly behind everything below vindalo.
const Spelling sectionSpellings[] = {
    {"[General]", ""},
    {"[%General]", "General/"},
    {"[%67eneral]", "general/"},
    {"[%47ENERAL/x]", "GENERAL/x/"},
    {"[vindalo]", "vindalo/"},
    {"[vindalo/X]", "vindalo/X/"},
    {"[vindalo/calibration]", "vindalo/calibration/"},
    {"[vindalo/ids]", "vindalo/ids/"},
    {"[vindalo\\lightsource]", "vindalo/lightsource/"},
    {"[vindalo%2Fresultdisplay]", "vindalo/resultdisplay/"},
    {"[vindalo/recentFiles]", "vindalo/recentFiles/"},
    {"[ vindalo/recentFiles/old ]", "vindalo/recentFiles/old/"},
    {"[Vindalo]", "Vindalo/"},
    {"[vindal]", "vindal/"},
    {"[vindalo0]", "vindalo0/"},
    {"[a]", "a/"},
    {"[zeta]", "zeta/"},
};

// Several pairs meet in one full key: ids\analizator under [vindalo] and analizator under
// [vindalo/ids] are both vindalo/ids/analizator. Random layouts thus contain duplicates, and which
// one wins gets tested as well.
const Spelling keySpellings[] = {
    {"cal1", "cal1"},
    {"lambda", "lambda"},
    {"analizator", "analizator"},
    {"thickness", "thickness"},
    {"path0", "path0"},
    {"path1", "path1"},
    {"calibration\\cal1", "calibration/cal1"},
    {"lightsource\\lambda", "lightsource/lambda"},
    {"ids\\analizator", "ids/analizator"},
    {"ids%2Fpolarizator", "ids/polarizator"},
    {"resultdisplay\\thickness", "resultdisplay/thickness"},
    {"recentFiles\\path0", "recentFiles/path0"},
    {"recentFiles\\path1", "recentFiles/path1"},
    {"vindalo\\ids\\analizator", "vindalo/ids/analizator"},
    {"X\\y", "X/y"},
    {"%41", "A"},
};

// The groups whose direct keys are compared.
const char *const groups[] = {
    "vindalo", "vindalo/recentFiles", "vindalo/ids", "vindalo/calibration", "general", "General", "GENERAL/x"};

// A layout of sections (some named twice, some below others) with keys in several spellings, each value told
// apart from the others.
QByteArray generatedLayout(QRandomGenerator &random)
{
    QByteArray file;
    // Counts up over the whole file, never per section, so a wrong value names the line it was
    // taken from.
    int value = 0;
    // The upper bound of bounded() is exclusive: one to seven blocks here, one to four key lines
    // in each.
    const int blocks = random.bounded(1, 8);
    for (int block = 0; block < blocks; ++block) {
        // One layout in three starts without a header, which puts its first keys outside any
        // section.
        if (block > 0 || random.bounded(3) != 0)
            file += QByteArray(sectionSpellings[random.bounded(int(std::size(sectionSpellings)))].spelled) + '\n';
        const int lines = random.bounded(1, 5);
        for (int line = 0; line < lines; ++line) {
            if (random.bounded(8) == 0)
                file += "; a comment\n";
            // About a quarter of the lines end in a space, which belongs to the file but not to
            // the value read.
            file += QByteArray(keySpellings[random.bounded(int(std::size(keySpellings)))].spelled) + '=' +
                    QByteArray::number(++value) + (random.bounded(4) == 0 ? " \n" : "\n");
        }
        if (random.bounded(2) == 0)
            file += '\n';
    }
    return file;
}

// Where the document reads the layout otherwise than Qt's whole-file read; empty where they agree.
QString disagreement(const QByteArray &layout)
{
    const inifile::Document document(layout);
    const QMap<QString, QVariant> qt = iniValues(layout);
    // Qt's keys alone would not reveal a key that only the document finds. Adding the 17 by 16
    // combinations of the tables also asks for absent keys, where both sides must return an
    // invalid variant.
    QStringList keys = qt.keys();
    for (const Spelling &section : sectionSpellings) {
        for (const Spelling &key : keySpellings)
            keys.append(QLatin1String(section.read) + QLatin1String(key.read));
    }
    for (const QString &key : keys) {
        if (document.value(key) != qt.value(key))
            return QStringLiteral("%1: %2, Qt %3")
                .arg(key, document.value(key).toString(), qt.value(key, QStringLiteral("(missing)")).toString());
    }
    // QSettings reads by file name, so the bytes have to be flushed from the buffer before it
    // opens the file.
    QTemporaryFile file;
    if (!file.open() || file.write(layout) != layout.size() || !file.flush())
        return QStringLiteral("(the layout cannot be written)");
    QSettings settings(file.fileName(), QSettings::IniFormat);
    // The result is not needed; the call makes Qt parse all sections. Asked for one group only, Qt
    // would parse just that section and could miss keys such as ids\analizator that [vindalo]
    // holds for vindalo/ids.
    settings.allKeys();
    for (const char *group : groups) {
        settings.beginGroup(QLatin1String(group));
        QStringList children = document.childKeys(QLatin1String(group));
        // Only the order is evened out; a key listed twice by the document still counts as a
        // difference.
        std::sort(children.begin(), children.end());
        if (children != settings.childKeys())
            return QStringLiteral("keys below %1: %2, Qt %3")
                .arg(QLatin1String(group), children.join(u' '), settings.childKeys().join(u' '));
        // Without this the next group would open inside the current one, as
        // vindalo/vindalo/recentFiles.
        settings.endGroup();
    }
    return QString();
}

} // namespace

// Qt Test calls initTestCase once, then init before each row of each test; a slot ending in _data
// supplies the rows of the test it is named after.
class IniFileTest : public QObject
{
    Q_OBJECT

private:
    // As a member it exists before the first Settings is constructed, and the tests count on
    // Settings keeping its file below this folder.
    fixtures::SettingsFolder m_folder;
    // An operator's settings file as the program writes it, with wavelength 546.1, device ids 4 and 7 and thickness
    // 9.5; the other keys hold their defaults.
    QByteArray operatorFile;

    QString iniFile() const { return m_folder.path() + QStringLiteral("/Korvex/Vindalo.ini"); }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(m_folder.path() + QStringLiteral("/Korvex")));
        {
            // The inner block destroys the object before the file is read, so the copy cannot miss
            // anything written up to that point.
            Settings s;
            s.SetLambda(546.1);
            s.SetAnalizatorId('4');
            s.SetPolarizatorId('7');
            s.SetThickness(9.5);
            QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
        }
        // Data slots append to this copy; they run after initTestCase, so it is filled by then.
        operatorFile = readFile(iniFile());
    }

    void init()
    {
        QVERIFY(QDir().mkpath(m_folder.path() + QStringLiteral("/Korvex")));
        // Passes when there is nothing to remove and fails when removal fails, so no row starts
        // with the file of the row before it.
        QVERIFY(!QFile::exists(iniFile()) || QFile::remove(iniFile()));
    }

    // Generated section layouts, read by the document and by Qt's whole-file read, compared key by key (every key
    // Qt finds and every key the layouts could spell) and group by group.
    void readsEveryLayoutAsQtReadsTheWholeFile()
    {
        constexpr int layouts = 400;
        // The fixed seed yields the same layouts on each run, which makes a failure repeatable.
        QRandomGenerator random(36);
        int disagreeing = 0;
        QString first;
        for (int i = 0; i < layouts; ++i) {
            const QByteArray layout = generatedLayout(random);
            const QString why = disagreement(layout);
            // The counter moves only for a layout with a disagreement, and its old value of 0
            // marks the first, whose text is kept. The loop goes on, so the message can give the
            // total.
            if (!why.isEmpty() && disagreeing++ == 0)
                first = QString::fromUtf8(layout) + QStringLiteral("\n-> ") + why;
        }
        QVERIFY2(disagreeing == 0, qPrintable(QStringLiteral("%1 of %2 layouts read otherwise than Qt; the first:\n%3")
                                                  .arg(disagreeing)
                                                  .arg(layouts)
                                                  .arg(first)));
    }

    // The same generated layouts, written back after a write of a key of the program's: Qt reads every key the
    // layout held as it read it before.
    void writesEveryLayoutSoThatQtReadsItAsBefore()
    {
        constexpr int layouts = 400;
        QRandomGenerator random(37);
        int disagreeing = 0;
        QString first;
        const QString set = QStringLiteral("vindalo/lightsource/lambda");
        for (int i = 0; i < layouts; ++i) {
            const QByteArray layout = generatedLayout(random);
            inifile::Document document(layout);
            document.setValue(set, 546.1);
            QMap<QString, QVariant> expected = iniValues(layout);
            // The number is expected as text because an INI file keeps no type for it. If the
            // layout already held this key, in whatever spelling or section, insert replaces the
            // old value: the one just set has to win over all of them.
            expected.insert(set, QStringLiteral("546.1"));
            const QMap<QString, QVariant> read = iniValues(document.bytes());
            if (read != expected && disagreeing++ == 0) {
                QStringList differing;
                // Keys from both maps are walked, since a rewrite may lose a key or bring in a new
                // one. A key found in both is listed twice if its values differ.
                for (const QString &key : expected.keys() + read.keys()) {
                    if (read.value(key) != expected.value(key))
                        differing.append(key);
                }
                first = QString::fromUtf8(layout) + QStringLiteral("\n-> ") + differing.join(u' ');
            }
        }
        QVERIFY2(disagreeing == 0,
                 qPrintable(QStringLiteral("%1 of %2 layouts read otherwise once written; the first:\n%3")
                                .arg(disagreeing)
                                .arg(layouts)
                                .arg(first)));
    }

    void readsValueAsQt_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");
        // An invalid variant, which is what a lookup of an absent key returns.
        const QVariant missing;
        QTest::newRow("top group's key after a section below it")
            << QByteArray("[vindalo/a]\nx=2\n[vindalo]\nids\\analizator=4\n") << "vindalo/ids/analizator"
            << QVariant(QStringLiteral("4"));
        QTest::newRow("key of a section below the top group")
            << QByteArray("[vindalo/a]\nx=1\n") << "vindalo/a/x" << QVariant(QStringLiteral("1"));
        // A section below vindalo answers only for its own prefix, so x in vindalo/a must not turn
        // up under vindalo/b.
        QTest::newRow("key with a slash outside its section")
            << QByteArray("[vindalo/a]\nx=1\n") << "vindalo/b/x" << missing;
        QTest::newRow("key outside any section is no group's")
            << QByteArray("x=1\n[vindalo]\ny=2\n") << "vindalo/x" << missing;
        // Sections are merged by name, not by place in the file: vindalo sorts before vindalo/ids,
        // so 5 replaces 4 although the line with 4 comes last.
        QTest::newRow("later section in name order wins")
            << QByteArray("[vindalo/ids]\nanalizator=5\n[vindalo]\nids\\analizator=4\n") << "vindalo/ids/analizator"
            << QVariant(QStringLiteral("5"));
        // Two sections of the same name keep their file order, so here the later line does decide.
        QTest::newRow("section named twice, last line wins")
            << QByteArray("[vindalo]\na=1\n[zeta]\n[vindalo]\na=2\n") << "vindalo/a" << QVariant(QStringLiteral("2"));
        QTest::newRow("white space around a key")
            << QByteArray("[a]\n\vk\f\t=1\n") << "a/k" << QVariant(QStringLiteral("1"));
        // Trailing spaces are chopped only where the value ends in them. The backslash adds no
        // character but stands behind the two spaces and so preserves them; the row without it,
        // further down, gives plain "abc".
        QTest::newRow("spaces before a backslash at the end of the file")
            << QByteArray("[a]\nk=abc  \\") << "a/k" << QVariant(QStringLiteral("abc  "));
        QTest::newRow("spaces before a hex escape without digits at the end")
            << QByteArray("[a]\nk=abc \\x") << "a/k" << QVariant(QStringLiteral("abc "));
        QTest::newRow("spaces before the end are chopped")
            << QByteArray("[a]\nk=abc  \n") << "a/k" << QVariant(QStringLiteral("abc"));
        // A rectangle takes four numbers; with three the text stays a string instead of becoming
        // an empty rectangle.
        QTest::newRow("a rectangle of three numbers is text")
            << QByteArray("[a]\nr=@Rect(1 2 3)\n") << "a/r" << QVariant(QStringLiteral("@Rect(1 2 3)"));
        // Inside quotes a line break is part of the value, so l=1 is swallowed and never becomes a
        // key.
        QTest::newRow("a quote left open takes the lines after it")
            << QByteArray("[a]\nk=\"x\nl=1\n") << "a/k" << QVariant(QStringLiteral("x\nl=1\n"));
    }

    // Rows Qt itself is asked for too, so each expectation is Qt's.
    void readsValueAsQt()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        // Qt is compared first, so a mistaken expectation fails here and is not blamed on the
        // document.
        QCOMPARE(iniValues(file).value(key), expected);
        QCOMPARE(inifile::Document(file).value(key), expected);
        // For the rows of missing keys, contains has to say false, in step with the invalid value.
        QCOMPARE(inifile::Document(file).contains(key), expected.isValid());
    }

    void writesValueAsQt_data()
    {
        // Unquoted, a comma would split the value into a list and a semicolon would start a
        // comment, so these values depend on the writer adding quotes.
        QTest::addColumn<QVariant>("value");
        QTest::newRow("a comma") << QVariant(QStringLiteral("a,b"));
        QTest::newRow("a comma alone") << QVariant(QStringLiteral(","));
        QTest::newRow("a semicolon") << QVariant(QStringLiteral("a;b"));
    }

    void writesValueAsQt()
    {
        QFETCH(QVariant, value);
        inifile::Document document;
        document.setValue(QStringLiteral("vindalo/log/path"), value);
        const QString path = m_folder.path() + QStringLiteral("/qt.ini");
        // The setup before each row removes only the program's file. A qt.ini left from the
        // previous row would be merged into the new one by QSettings.
        QVERIFY(!QFile::exists(path) || QFile::remove(path));
        // The temporary is destroyed at the end of the statement, which makes QSettings write its
        // file before the next line reads it.
        QSettings(path, QSettings::IniFormat).setValue(QStringLiteral("vindalo/log/path"), value);
        QCOMPARE(document.bytes(), readFile(path));
    }

    // What another writer or a hand put into the file reads back, after a write of another key, as it read before.
    void keysNotSetReadBackAsBefore_data()
    {
        QTest::addColumn<QByteArray>("file");
        // The open quote makes the two lines after it part of log/path. The rewrite must neither
        // turn them into keys nor let the newly set key be swallowed by the same quote.
        QTest::newRow("quote left open") << QByteArray(
            "[vindalo]\nlog\\path=\"/data/logs\nresultdisplay\\thickness=9.5\nunits\\inch=true\n");
        QTest::newRow("quote left open, escaped lone surrogate")
            << QByteArray("[vindalo]\nlog\\path=\"\\xd800\nresultdisplay\\thickness=9.5\nunits\\inch=true\n");
        QTest::newRow("escaped lone surrogates") << QByteArray("[a]\nv=\"\\xdc00x\\xd800\"\nl=\"\\xd800\", b\n");
        // The two escapes form one character, U+1F600, and must not come back as two broken
        // halves.
        QTest::newRow("surrogate pair") << QByteArray("[a]\nv=\\xd83d\\xde00\n");
        QTest::newRow("typed value, quote left open") << QByteArray("[a]\nr=\"@Rect(1 2 3 4)");
        QTest::newRow("typed value, backslash at the end") << QByteArray("[a]\nr=@Size(1 2)\\");
        QTest::newRow("typed item in a list") << QByteArray("[a]\nl=@Rect(1 2 3 4), b\n");
        QTest::newRow("key ending in a slash") << QByteArray("[vindalo]\nx/=1\n");
        QTest::newRow("section named slash") << QByteArray("[/]\na=1\n");
        QTest::newRow("key in two sections")
            << QByteArray("[vindalo/ids]\nanalizator=5\n[vindalo]\nids\\analizator=4\n");
        // Written back as a plain [general], this section would be read as the one without a
        // group, and general/z would become z.
        QTest::newRow("section general") << QByteArray("[%67eneral]\nz=1\n");
        QTest::newRow("section GENERAL below another") << QByteArray("[%47ENERAL/x]\nz=1\n[General]\nz=2\n");
        QTest::newRow("section General") << QByteArray("[%General]\nz=1\n");
        QTest::newRow("key below general outside any section") << QByteArray("general\\z=1\n");
    }

    void keysNotSetReadBackAsBefore()
    {
        QFETCH(QByteArray, file);
        inifile::Document document(file);
        // The key is in none of the rows' files, so each row gains exactly one key and has to keep
        // the others.
        document.setValue(QStringLiteral("vindalo/lightsource/lambda"), 546.1);
        const QByteArray written = document.bytes();
        QMap<QString, QVariant> expected = iniValues(file);
        expected.insert(QStringLiteral("vindalo/lightsource/lambda"), QStringLiteral("546.1"));
        QCOMPARE(iniValues(written), expected);
        // Written again, the file stays as it is.
        QCOMPARE(inifile::Document(written).bytes(), written);
    }

    // A file the operator edited by hand, in sections of their own: the store reads every key the file holds, and
    // the start writes no default over any of them, whatever its spelling.
    void handEditedSectionsKeepTheOperatorsValues_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<double>("cal1");
        // The stored file already has cal1 at its default of 1.38 under [vindalo]. The appended
        // section sorts after it, so its 2.7 is the value in force.
        QTest::newRow("section added after the top group") << operatorFile + "\n[vindalo/calibration]\ncal1=2.7\n"
                                                           << 2.7;
        QTest::newRow("section sorting between the top group's keys") << operatorFile + "\n[vindalo/X]\nnote=1\n"
                                                                      << 1.38;
        QTest::newRow("keys in sections of their own, some missing")
            << QByteArray("[vindalo/lightsource]\nlambda=546.1\n[vindalo/ids]\nanalizator=4\npolarizator=7\n"
                          "[vindalo]\nresultdisplay\\thickness=9.5\n[vindalo/calibration]\ncal1=2.7\n")
            << 2.7;
        // Both %2F and the backslash stand for the slash in a section name. No cal1 is given, so
        // the default of 1.38 is expected.
        QTest::newRow("section name escaped")
            << QByteArray("[vindalo%2Fids]\nanalizator=4\npolarizator=7\n[vindalo\\lightsource]\nlambda=546.1\n"
                          "[vindalo/resultdisplay]\nthickness=9.5\n")
            << 1.38;
    }

    void handEditedSectionsKeepTheOperatorsValues()
    {
        QFETCH(QByteArray, file);
        QFETCH(double, cal1);
        QVERIFY(writeFile(iniFile(), file));
        const QMap<QString, QVariant> before = iniValues(file);
        // The second start reads what the first one left, so a default added by the first that
        // hides an operator's value would show up here.
        for (int start = 0; start < 2; ++start) {
            const Settings s;
            QVERIFY2(s.WriteError().isEmpty(), qPrintable(s.WriteError()));
            QCOMPARE(s.GetCal1(), cal1);
            QCOMPARE(s.GetLambda(), 546.1);
            QCOMPARE(s.GetAnalizatorId(), '4');
            QCOMPARE(s.GetPolarizatorId(), '7');
            QCOMPARE(s.GetThickness(), 9.5);
            // Every key the file held reads as it did; the start only added the keys it lacked.
            const QMap<QString, QVariant> after = iniValues(readFile(iniFile()));
            // Only keys from before the start are looked up, which leaves the start free to add
            // others.
            for (auto key = before.cbegin(); key != before.cend(); ++key)
                QCOMPARE(after.value(key.key()), key.value());
        }
    }

    // Recent-file keys spread over sections are counted once each, in any order of their sections.
    void recentFilesInSectionsOfTheirOwn()
    {
        // path1 occurs twice, and /b.kvx wins over /old.kvx because vindalo/recentFiles sorts
        // after vindalo. The last path2 is really vindalo/recentFiles/x/path2, one level too deep
        // to be a recent file, so two entries remain.
        QVERIFY(writeFile(iniFile(), "[vindalo/recentFiles]\npath1=/b.kvx\n[vindalo]\nrecentFiles\\path0=/a.kvx\n"
                                     "recentFiles\\path1=/old.kvx\n[vindalo/recentFiles/x]\npath2=/no.kvx\n"));
        QCOMPARE(Settings().GetRecentFiles(), (QStringList{QStringLiteral("/a.kvx"), QStringLiteral("/b.kvx")}));
    }
};

// Runs the tests with a core application only, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(IniFileTest)
#include "tst_inifile.moc"
