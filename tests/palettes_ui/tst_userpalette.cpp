// The user-palette editor and its form: the table and its labels, the form's do-nothing slots, the checks of a
// typed cell, the unit's decimals, palette files loaded from fixtures written here and saved files compared with
// their expected text, and the failures that must say so and change nothing.

#include "palettes_ui/userpalette.h"

#include "tests/support/files.h"
#include "tests/support/messagecapture.h"
#include "tests/support/modaldriver.h"
#include "tests/support/specialfiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using fixtures::readFile;
using fixtures::writeFile;

namespace
{

// The form with languageChange() reachable.
class Form : public UserPaletteDlg
{
public:
    using UserPaletteDlg::languageChange;
    using UserPaletteDlg::UserPaletteDlg;
};

const QStringList unitTexts = {
    "Pressure (MPa)",         "Birefringent in nm",     "Biefringent as wavelenght",    "Rotation angle in degrees",
    "Phase shift in degrees", "Phase shift in radians", "Birefringent in natural units"};

// The text of a palette file as the format lays it down: line 1 with the version 1.5.13 and the unit, the header,
// then the rows, each field followed by a tab.
QByteArray paletteText(int unit, const QList<QStringList> &rows)
{
    QByteArray text = "vindalo\t1\t5\t13\t" + QByteArray::number(unit) + "\t\n";
    text += "dirstart\tdirend\tmagstart\tmagend\tintstart\tintend\tred\tgreen\tblue\t\n";
    for (const QStringList &row : rows) {
        for (const QString &field : row)
            text += field.toLatin1() + '\t';
        text += '\n';
    }
    return text;
}

QStringList rowTexts(const QTableWidget *table, int row)
{
    QStringList texts;
    for (int column = 0; column < 9; ++column)
        texts << table->item(row, column)->text();
    return texts;
}

const QStringList newRow = {"0", "180", "0.00", "0.00", "0", "255", "0", "0", "0"};

// Chooses a unit in the box as the operator does, so that activated() reaches the editor.
void chooseUnit(QComboBox *box, int unit)
{
    box->setFocus();
    if (unit == 0) {
        box->setCurrentIndex(1);
        QTest::keyClick(box, Qt::Key_Up);
    } else {
        box->setCurrentIndex(unit - 1);
        QTest::keyClick(box, Qt::Key_Down);
    }
    QCOMPARE(box->currentIndex(), unit);
}

// Types into a cell as the table's editor does when the operator finishes an entry.
void type(QTableWidget *table, int row, int column, const QString &text)
{
    table->item(row, column)->setText(text);
}

} // namespace

class TestUserPalette : public QObject
{
    Q_OBJECT

private:
    QPointer<UserPalette> editor;
    QString palettes;

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formTableAndTexts();
    void formHeaderLabels_data();
    void formHeaderLabels();
    void formObjectName();
    void formLanguageChangeRefills();
    void formSlotsOnlyWarn();
    void formCancelCloses();

    void newEditorShowsNewTable();
    void typedCell_data();
    void typedCell();
    void swatchFollowsColour();
    void unitSetsDecimals_data();
    void unitSetsDecimals();
    void saveWritesTheFile_data();
    void saveWritesTheFile();
    void savedFileLoadsBackUnchanged();
    void failedSaveKeepsName();
    void saveOverExistingPaletteAsks_data();
    void saveOverExistingPaletteAsks();
    void load_data();
    void load();
    void failedLoadKeepsTable();
    void paletteThatIsNoRegularFileIsRefusedAtOnce_data();
    void paletteThatIsNoRegularFileIsRefusedAtOnce();
    void closedEditorIsDeleted_data();
    void closedEditorIsDeleted();
    void screenshot();
};

// Each run starts with an empty palette folder, so no save meets a file of an earlier run.
void TestUserPalette::initTestCase()
{
    QDir(QStringLiteral("palettes")).removeRecursively();
    QVERIFY(QDir().mkpath(QStringLiteral("palettes")));
    palettes = QDir(QStringLiteral("palettes")).absolutePath();
}

void TestUserPalette::init()
{
    editor = new UserPalette(nullptr, "Vindalo", true);
}

void TestUserPalette::cleanup()
{
    delete editor;
}

void TestUserPalette::formTableAndTexts()
{
    Form form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Palettes Edit"));
    QCOMPARE(form._table->columnCount(), 10);
    QCOMPARE(form._table->rowCount(), 256);
    for (int row : {0, 128, 255})
        for (int column = 0; column < 10; ++column)
            QVERIFY(!form._table->item(row, column));
    QCOMPARE(form._cancel->text(), QStringLiteral("Cancel"));
    QCOMPARE(form._name->text(), QStringLiteral("unnamed"));
    QVERIFY(form._name->font().bold());
    QCOMPARE(form._load->text(), QStringLiteral("Load"));
    QCOMPARE(form._save->text(), QStringLiteral("Save"));
    QStringList units;
    for (int i = 0; i < form._magnitude_unit->count(); ++i)
        units << form._magnitude_unit->itemText(i);
    QCOMPARE(units, unitTexts);
    QCOMPARE(form._magnitude_unit->currentIndex(), 0);
    QCOMPARE(form._magnitude_unit->width(), 200);
    QVERIFY(!form.windowIcon().isNull());
    QCOMPARE(form.size(), QSize(1093, 519).expandedTo(form.minimumSizeHint()));
}

void TestUserPalette::formHeaderLabels_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("label");
    const char *columns[] = {"Dir start", "Dir end", "Mag start", "Mag end", "Int start",
                             "Int end",   "Red",     "Green",     "Blue",    "color"};
    for (int c = 0; c < 10; ++c)
        QTest::addRow("column %d", c) << Qt::Horizontal << c << QString::fromLatin1(columns[c]);
    for (int r : {0, 1, 9, 10, 100, 255})
        QTest::addRow("row %d", r) << Qt::Vertical << r << QString::number(r);
}

// Rows are labelled from 0, not from the table's default 1.
void TestUserPalette::formHeaderLabels()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, section);
    QFETCH(QString, label);
    Form form;
    const QTableWidgetItem *item = orientation == Qt::Horizontal ? form._table->horizontalHeaderItem(section)
                                                                 : form._table->verticalHeaderItem(section);
    QVERIFY(item);
    QCOMPARE(item->text(), label);
}

void TestUserPalette::formObjectName()
{
    QCOMPARE(Form().objectName(), QStringLiteral("UserPaletteDlg"));
    QCOMPARE(Form(nullptr, "Vindalo").objectName(), QStringLiteral("Vindalo"));
    QCOMPARE(editor->objectName(), QStringLiteral("Vindalo"));
}

void TestUserPalette::formLanguageChangeRefills()
{
    Form form;
    form._magnitude_unit->setCurrentIndex(4);
    form._name->setText(QStringLiteral("step4_7_10"));
    form.languageChange();
    QCOMPARE(form._magnitude_unit->count(), 7);
    QCOMPARE(form._magnitude_unit->currentIndex(), 0);
    QCOMPARE(form._name->text(), QStringLiteral("unnamed"));
    QCOMPARE(form._table->verticalHeaderItem(255)->text(), QStringLiteral("255"));
}

// On the form alone, Load, Save and a chosen unit each write only their warning; a unit set by code writes
// nothing (only the operator's choice is an activation).
void TestUserPalette::formSlotsOnlyWarn()
{
    Form form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    fixtures::MessageCapture capture;
    form._magnitude_unit->setCurrentIndex(3);
    form._load->click();
    form._save->click();
    chooseUnit(form._magnitude_unit, 2);
    QCOMPARE(capture.lines(), (QStringList{"UserPaletteDlg::slotLoad(): Not implemented yet",
                                           "UserPaletteDlg::slotSave(): Not implemented yet",
                                           "UserPaletteDlg::slotMagnitudeUnitChanged(int): Not implemented yet"}));
}

void TestUserPalette::formCancelCloses()
{
    Form form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form._cancel->click();
    QVERIFY(!form.isVisible());
}

void TestUserPalette::newEditorShowsNewTable()
{
    delete editor;
    fixtures::MessageCapture capture;
    editor = new UserPalette;
    QCOMPARE(capture.lines(), (QStringList{"CONSTRUCTOR UserPalette", "CONSTRUCTOR UserPalette end"}));
    for (int row = 0; row < 256; ++row) {
        QCOMPARE(rowTexts(editor->_table, row), newRow);
        QCOMPARE(editor->_table->item(row, 9)->background().color(), QColor(0, 0, 0));
    }
    QCOMPARE(editor->_magnitude_unit->currentText(), QStringLiteral("Pressure (MPa)"));
    QCOMPARE(editor->_name->text(), QStringLiteral("unnamed"));
    // The swatch shows the colour fields; it is not typed into.
    QVERIFY(!(editor->_table->item(0, 9)->flags() & Qt::ItemIsEditable));
    QVERIFY(editor->_table->item(0, 8)->flags() & Qt::ItemIsEditable);
}

void TestUserPalette::typedCell_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("stored");
    QTest::newRow("direction 200 refused") << 0 << QStringLiteral("200") << QStringLiteral("0") << 0.0;
    QTest::newRow("direction text refused") << 1 << QStringLiteral("abc") << QStringLiteral("180") << 180.0;
    QTest::newRow("direction -180") << 0 << QStringLiteral("-180") << QStringLiteral("-180") << -180.0;
    QTest::newRow("direction 180") << 0 << QStringLiteral("180") << QStringLiteral("180") << 180.0;
    QTest::newRow("direction truncated") << 1 << QStringLiteral("12.7") << QStringLiteral("12") << 12.0;
    QTest::newRow("direction -0.5 is 0, not -0") << 0 << QStringLiteral("-0.5") << QStringLiteral("0") << 0.0;
    QTest::newRow("direction with spaces") << 1 << QStringLiteral(" 90 ") << QStringLiteral("90") << 90.0;
    QTest::newRow("direction with a decimal comma refused")
        << 1 << QStringLiteral("1,5") << QStringLiteral("180") << 180.0;
    QTest::newRow("magnitude -1 ends the palette") << 2 << QStringLiteral("-1") << QStringLiteral("-1.00") << -1.0;
    QTest::newRow("magnitude -1.5 refused") << 3 << QStringLiteral("-1.5") << QStringLiteral("0.00") << 0.0;
    QTest::newRow("magnitude kept as typed") << 2 << QStringLiteral("0.126") << QStringLiteral("0.13") << 0.126;
    QTest::newRow("magnitude without upper bound") << 3 << QStringLiteral("1e6") << QStringLiteral("1000000.00") << 1e6;
    QTest::newRow("magnitude infinite refused") << 3 << QStringLiteral("inf") << QStringLiteral("0.00") << 0.0;
    QTest::newRow("magnitude not a number refused") << 2 << QStringLiteral("nan") << QStringLiteral("0.00") << 0.0;
    QTest::newRow("intensity 256 refused") << 5 << QStringLiteral("256") << QStringLiteral("255") << 255.0;
    QTest::newRow("intensity -1 refused") << 4 << QStringLiteral("-1") << QStringLiteral("0") << 0.0;
    QTest::newRow("red truncated") << 6 << QStringLiteral("12.9") << QStringLiteral("12") << 12.0;
    QTest::newRow("green empty refused") << 7 << QString() << QStringLiteral("0") << 0.0;
    QTest::newRow("blue 255") << 8 << QStringLiteral("255") << QStringLiteral("255") << 255.0;
}

// A typed entry is stored when it fits its column and shown again as stored; a refused one gives way to the
// value before it. The editor's own rewrite of the cell does not come back as another edit.
void TestUserPalette::typedCell()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(double, stored);
    QSignalSpy edits(editor->_table, &QTableWidget::cellChanged);
    type(editor->_table, 3, column, typed);
    QCOMPARE(edits.count(), 1);
    QCOMPARE(editor->_table->item(3, column)->text(), shown);
    QCOMPARE(editor->Value(3, column), stored);
    QCOMPARE(rowTexts(editor->_table, 2), newRow);
    QCOMPARE(rowTexts(editor->_table, 4), newRow);
}

void TestUserPalette::swatchFollowsColour()
{
    type(editor->_table, 7, 6, QStringLiteral("12.9"));
    QCOMPARE(editor->_table->item(7, 9)->background().color(), QColor(12, 0, 0));
    type(editor->_table, 7, 7, QStringLiteral("200"));
    type(editor->_table, 7, 8, QStringLiteral("300"));
    QCOMPARE(editor->_table->item(7, 9)->background().color(), QColor(12, 200, 0));
    QCOMPARE(editor->_table->item(6, 9)->background().color(), QColor(0, 0, 0));
}

void TestUserPalette::unitSetsDecimals_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0 stress") << 0 << QStringLiteral("1.23");
    QTest::newRow("1 nm") << 1 << QStringLiteral("1");
    QTest::newRow("2 wavelengths") << 2 << QStringLiteral("1.235");
    QTest::newRow("3 rotation angle") << 3 << QStringLiteral("1");
    QTest::newRow("4 phase degrees") << 4 << QStringLiteral("1");
    QTest::newRow("5 phase radians") << 5 << QStringLiteral("1.23");
    QTest::newRow("6 natural units") << 6 << QStringLiteral("1.2");
}

// The unit changes how the magnitudes are shown, not what is stored.
void TestUserPalette::unitSetsDecimals()
{
    QFETCH(int, unit);
    QFETCH(QString, shown);
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    type(editor->_table, 0, 2, QStringLiteral("1.23456"));
    type(editor->_table, 255, 3, QStringLiteral("1.23456"));
    chooseUnit(editor->_magnitude_unit, unit);
    QCOMPARE(editor->_table->item(0, 2)->text(), shown);
    QCOMPARE(editor->_table->item(255, 3)->text(), shown);
    QCOMPARE(editor->Value(0, 2), 1.23456);
    QCOMPARE(editor->_table->item(0, 0)->text(), QStringLiteral("0"));
    QCOMPARE(editor->Decimals(2), editor->Decimals(3));
    QCOMPARE(editor->Decimals(0), 0);
}

void TestUserPalette::saveWritesTheFile_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain name") << QStringLiteral("x") << QStringLiteral("x.pal") << QStringLiteral("x");
    QTest::newRow("with .pal") << QStringLiteral("y.pal") << QStringLiteral("y.pal") << QStringLiteral("y");
    QTest::newRow("upper-case suffix is part of the name")
        << QStringLiteral("x.PAL") << QStringLiteral("x.PAL.pal") << QStringLiteral("x.PAL");
}

// The saved file is the format's text: magnitudes rounded to the unit's decimals (nm: none), the other fields
// whole numbers.
void TestUserPalette::saveWritesTheFile()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QString, name);
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    type(editor->_table, 0, 1, QStringLiteral("45"));
    type(editor->_table, 0, 3, QStringLiteral("12.6"));
    type(editor->_table, 0, 6, QStringLiteral("255"));
    type(editor->_table, 1, 0, QStringLiteral("46"));
    type(editor->_table, 1, 2, QStringLiteral("12.4"));
    type(editor->_table, 1, 3, QStringLiteral("-1"));
    chooseUnit(editor->_magnitude_unit, 1);

    const QString path = palettes + '/' + chosen;
    ModalDriver driver;
    driver.choose(path);
    editor->_save->click();
    QVERIFY(driver.done());
    QCOMPARE(driver.seen, QStringList{QStringLiteral("file:save file dialog|") + palettes});

    QList<QStringList> rows;
    rows << QStringList{"0", "45", "0", "13", "0", "255", "255", "0", "0"};
    rows << QStringList{"46", "180", "12", "-1", "0", "255", "0", "0", "0"};
    for (int row = 2; row < 256; ++row)
        rows << QStringList{"0", "180", "0", "0", "0", "255", "0", "0", "0"};
    QCOMPARE(readFile(palettes + '/' + written), paletteText(1, rows));
    QCOMPARE(editor->_name->text(), name);
}

// A new table saved with unit 0 and loaded into another editor shows the same.
void TestUserPalette::savedFileLoadsBackUnchanged()
{
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    const QString path = palettes + QStringLiteral("/new.pal");
    ModalDriver driver;
    driver.choose(path);
    editor->_save->click();
    QList<QStringList> rows;
    for (int row = 0; row < 256; ++row)
        rows << newRow;
    QCOMPARE(readFile(path), paletteText(0, rows));

    QPointer<UserPalette> second = new UserPalette;
    second->show();
    QVERIFY(QTest::qWaitForWindowExposed(second));
    driver.choose(path);
    second->_load->click();
    QVERIFY(driver.done());
    for (int row = 0; row < 256; ++row)
        QCOMPARE(rowTexts(second->_table, row), newRow);
    QCOMPARE(second->_magnitude_unit->currentIndex(), 0);
    QCOMPARE(second->_name->text(), QStringLiteral("new"));
    delete second;
}

// A save that cannot be written says so; the name and the table stay, and no file appears.
void TestUserPalette::failedSaveKeepsName()
{
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    const QString path = palettes + QStringLiteral("/missing/z");
    ModalDriver driver;
    driver.choose(path).answer(QStringLiteral("Ok"));
    editor->_save->click();
    QVERIFY(driver.done());
    QCOMPARE(driver.seen.size(), 2);
    QVERIFY2(driver.seen[1].startsWith(QLatin1String("box:Saving File Failed|Saving file failed.")),
             qPrintable(driver.seen[1]));
    QCOMPARE(editor->_name->text(), QStringLiteral("unnamed"));
    QVERIFY(!QFile::exists(path + QStringLiteral(".pal")));
}

void TestUserPalette::saveOverExistingPaletteAsks_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("replace");
    QTest::newRow("name without .pal, kept") << QStringLiteral("black") << false;
    QTest::newRow("name with .pal, kept") << QStringLiteral("black.pal") << false;
    QTest::newRow("name without .pal, replaced") << QStringLiteral("black") << true;
}

// A save over an existing palette asks first, about the file that is written (".pal" added to a name without it):
// No leaves that palette as it was and shows the dialog again, Yes replaces it.
void TestUserPalette::saveOverExistingPaletteAsks()
{
    QFETCH(QString, chosen);
    QFETCH(bool, replace);
    const QString existing = palettes + QStringLiteral("/black.pal");
    const QByteArray before = "an existing palette, not to be lost\n";
    QVERIFY(writeFile(existing, before));
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));

    ModalDriver driver;
    // The name is accepted from the event loop, so that a question the file dialog might ask itself is answered
    // by the next step rather than holding this one.
    driver.act([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return false;
        driver.seen << QStringLiteral("file:") + dialog->objectName();
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(palettes + '/' + chosen);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        return true;
    });
    driver.answer(replace ? QStringLiteral("Yes") : QStringLiteral("No"));
    if (!replace)
        driver.cancel();
    editor->_save->click();
    QVERIFY(driver.done());
    QCOMPARE(driver.seen.value(1), QStringLiteral("box:Overwrite File?|A file called %1 already exists.\nDo you "
                                                  "want to overwrite it?")
                                       .arg(existing));
    QCOMPARE(driver.seen.size(), replace ? 2 : 3);
    QCOMPARE(readFile(existing) == before, !replace);
    QCOMPARE(editor->_name->text(), replace ? QStringLiteral("black") : QStringLiteral("unnamed"));
    QVERIFY(!QFile::exists(palettes + QStringLiteral("/black.pal.pal")));
    QFile::remove(existing);
}

void TestUserPalette::load_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QList<QStringList>>("shown");

    const QStringList kept = {"0", "180", "0", "0", "0", "255", "0", "0", "9"};
    QList<QStringList> rows = {{"0", "45", "0.6", "10", "5", "255", "255", "0", "0"},
                               {"46", "90", "10", "20", "0", "200", "0", "255", "0"},
                               {"91", "180", "20", "1000", "0", "255", "0", "0", "255"}};
    QList<QStringList> shown = {{"0", "45", "0.6", "10.0", "5", "255", "255", "0", "0"},
                                {"46", "90", "10.0", "20.0", "0", "200", "0", "255", "0"},
                                {"91", "180", "20.0", "1000.0", "0", "255", "0", "0", "255"},
                                // A file that ends early repeats its last row.
                                {"91", "180", "20.0", "1000.0", "0", "255", "0", "0", "255"}};
    QTest::newRow("natural units, three rows") << paletteText(6, rows) << 6 << shown;

    QTest::newRow("unknown unit reads as phase degrees")
        << paletteText(9, {{"0", "45", "0.6", "10", "5", "255", "255", "0", "0"}}) << 4
        << QList<QStringList>{{"0", "45", "1", "10", "5", "255", "255", "0", "0"}};

    // A field out of its range loads as 0.
    QTest::newRow("out of range fields are 0")
        << paletteText(0, {{"181", "12.7", "2.5", "x", "256", "300", "12.9", "7", "abc"}}) << 0
        << QList<QStringList>{{"0", "12", "2.50", "0.00", "0", "0", "12", "7", "0"}};

    // -1 as the magnitude start of row 2 ends the load after that field: rows 0 and 1 and three fields of row 2
    // come from the file, everything else keeps what the editor showed (its blue 9 in rows 2 and 3).
    rows[2] = {"91", "180", "-1", "1000", "0", "255", "0", "0", "255"};
    QTest::newRow("negative magnitude ends the load")
        << paletteText(1, rows) << 1
        << QList<QStringList>{{"0", "45", "1", "10", "5", "255", "255", "0", "0"},
                              {"46", "90", "10", "20", "0", "200", "0", "255", "0"},
                              {"91", "180", "-1", "0", "0", "255", "0", "0", "9"},
                              kept};
}

// Loading a file written here shows its rows and its unit with the unit's decimals, and the palette's name.
// Before the load the editor shows blue 9 in rows 0 to 3.
void TestUserPalette::load()
{
    QFETCH(QByteArray, file);
    QFETCH(int, unit);
    QFETCH(QList<QStringList>, shown);
    const QString path = palettes + QStringLiteral("/fixture.one.pal");
    QVERIFY(writeFile(path, file));
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    for (int row = 0; row < 4; ++row)
        type(editor->_table, row, 8, QStringLiteral("9"));

    QSignalSpy edits(editor->_table, &QTableWidget::cellChanged);
    ModalDriver driver;
    driver.choose(path);
    editor->_load->click();
    QVERIFY(driver.done());
    QCOMPARE(driver.seen, QStringList{QStringLiteral("file:open file dialog|") + palettes});
    QCOMPARE(edits.count(), 0);
    QCOMPARE(editor->_magnitude_unit->currentIndex(), unit);
    QCOMPARE(editor->_name->text(), QStringLiteral("fixture.one"));
    for (int row = 0; row < shown.size(); ++row)
        QCOMPARE(rowTexts(editor->_table, row), shown[row]);
    const QStringList last = rowTexts(editor->_table, 255);
    QCOMPARE(rowTexts(editor->_table, 254), last);
    const QTableWidgetItem *swatch = editor->_table->item(0, 9);
    QCOMPARE(swatch->background().color(), QColor(shown[0][6].toInt(), shown[0][7].toInt(), shown[0][8].toInt()));
}

// A file that cannot be read when the editor opens it (gone since it was chosen) is reported; the table, the unit
// and the name stay as they were.
void TestUserPalette::failedLoadKeepsTable()
{
    const QString path = palettes + QStringLiteral("/vanishing.pal");
    QVERIFY(writeFile(path, paletteText(1, {{"10", "20", "30", "40", "50", "60", "70", "80", "90"}})));
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    type(editor->_table, 5, 6, QStringLiteral("77"));

    QTimer pickAndRemove;
    connect(&pickAndRemove, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        pickAndRemove.stop();
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
        QFile::remove(path);
    });
    pickAndRemove.start(5);
    ModalDriver driver;
    driver.answer(QStringLiteral("Ok"));
    editor->_load->click();
    QVERIFY(driver.done());
    QCOMPARE(driver.seen.size(), 1);
    QVERIFY2(
        driver.seen[0].startsWith(QStringLiteral("box:Loading File Failed|The palette %1 cannot be read.").arg(path)),
        qPrintable(driver.seen[0]));
    QCOMPARE(editor->_table->item(5, 6)->text(), QStringLiteral("77"));
    QCOMPARE(rowTexts(editor->_table, 0), newRow);
    QCOMPARE(editor->_magnitude_unit->currentIndex(), 0);
    QCOMPARE(editor->_name->text(), QStringLiteral("unnamed"));
}

void TestUserPalette::paletteThatIsNoRegularFileIsRefusedAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    const QString pipe = QStringLiteral("This is a pipe, not a regular file.");
    QTest::newRow("pipe without a writer") << "pipe without a writer" << pipe;
    QTest::newRow("pipe with a writer that never writes") << "pipe with a writer that never writes" << pipe;
    QTest::newRow("link to a pipe") << "link to a pipe" << pipe;
    QTest::newRow("/dev/zero") << "link to /dev/zero"
                               << "This is a device, not a regular file.";
}

// A palette chosen in the editor's "Load" that is no regular file is refused at once with why: the editor neither
// waits on a pipe nor loads the zero device's endless lines over the operator's table, which stays as it was.
void TestUserPalette::paletteThatIsNoRegularFileIsRefusedAtOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = palettes + QStringLiteral("/special.pal");
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    type(editor->_table, 5, 6, QStringLiteral("77"));
    fixtures::SpecialFile special(path, kind);
    QVERIFY2(special.Made(), special.Why());

    ModalDriver driver;
    driver.choose(path).answer(QStringLiteral("Ok"));
    editor->_load->click();
    QVERIFY2(!special.Waited(), "the load waited for something to write into the pipe");
    QVERIFY(driver.done());
    QCOMPARE(driver.seen.value(1),
             QStringLiteral("box:Loading File Failed|The palette %1 cannot be read.\n\n%2").arg(path, reason));
    QCOMPARE(editor->_table->item(5, 6)->text(), QStringLiteral("77"));
    QCOMPARE(rowTexts(editor->_table, 0), newRow);
    QCOMPARE(editor->_magnitude_unit->currentIndex(), 0);
    QCOMPARE(editor->_name->text(), QStringLiteral("unnamed"));
}

void TestUserPalette::closedEditorIsDeleted_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
}

// Each opening makes a new editor; a closed one goes, however it was closed.
void TestUserPalette::closedEditorIsDeleted()
{
    QFETCH(bool, escape);
    fixtures::MessageCapture capture;
    QTimer::singleShot(0, editor, [this, escape] {
        if (escape)
            QTest::keyClick(editor, Qt::Key_Escape);
        else
            editor->_cancel->click();
    });
    editor->exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(editor.isNull());
    QVERIFY(capture.lines().contains(QStringLiteral("DESTRUCTOR UserPalette")));
    QVERIFY(capture.lines().contains(QStringLiteral("DESTRUCTOR UserPalette end")));
}

void TestUserPalette::screenshot()
{
    type(editor->_table, 0, 1, QStringLiteral("45"));
    type(editor->_table, 0, 3, QStringLiteral("12.5"));
    type(editor->_table, 0, 6, QStringLiteral("255"));
    type(editor->_table, 1, 0, QStringLiteral("46"));
    type(editor->_table, 1, 7, QStringLiteral("200"));
    editor->_name->setText(QStringLiteral("step4_7_10"));
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    QVERIFY(editor->grab().save(QStringLiteral("userpalette.png")));
}

QTEST_MAIN(TestUserPalette)
#include "tst_userpalette.moc"
