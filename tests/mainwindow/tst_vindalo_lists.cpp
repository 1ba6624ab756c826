// The measured-data lists driven through the real window, headless: "Save All" appends a row to both lists whose
// cells are what the window shows, "Browse" chooses the list, and lists that cannot be written, or that another
// copy of the program keeps locked, are told while the save stands.

#include "app/filelock.h"
#include "app/settings.h"
#include "forms/readoutgroupbox.h"
#include "mainwindow/model/measurementfile.h"
#include "mainwindow/vindalo.h"
#include "results/magnitudeunits.h"
#include "results/numberformat.h"
#include "results/result.h"
#include "results/views/floatspinbox.h"
#include "results/views/graphdisplay.h"
#include "tests/support/files.h"
#include "tests/support/graphtexts.h"
#include "tests/support/listfile.h"
#include "tests/support/modaldriver.h"
#include "tests/support/operate.h"
#include "tests/support/properties.h"
#include "tests/support/specialfiles.h"
#include "tests/support/windowworkspace.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>

#include <chrono>
#include <cmath>

#define FETCHED_INT(name) (*static_cast<int *>(QTest::qData(#name, ::qMetaTypeId<int>())))

namespace
{

QStringList cellsOf(const QString &line)
{
    return line.split(QLatin1Char('\t'));
}

// The read-out a line scan shows above its plot at the pointer.
QString pointerReading(const GraphDisplay *graph)
{
    for (const GraphDisplay::Text &t : graph->TextLayout()) {
        if (t.rect.bottom() < fixtures::graphMargin && t.rect.left() > 2)
            return t.text;
    }
    return QString();
}

} // namespace

class VindaloListsTest : public QObject
{
    Q_OBJECT

private:
    fixtures::WindowWorkspace workspace;
    vindalo *window = nullptr;
    QString disc;
    // A folder of the running test's own, for its measurement and lists.
    QString folder;

    QString inFolder(const QString &name) const { return folder + QLatin1Char('/') + name; }

    // "Save All" through its button; the driver answers the file dialog and any boxes that follow.
    void saveAll(ModalDriver &driver)
    {
        QTest::mouseClick(window->_save_all, Qt::LeftButton);
        QVERIFY(driver.done());
    }

    // "Save All" of the measurement as `name` in a folder of the running case's own, so that no save asks about
    // replacing the one of the case before; the row appended to the list `list` ("area" or "linear") there.
    QStringList saveCaseRow(const QString &name, const char *list)
    {
        const QString caseFolder =
            inFolder(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        if (!QDir().mkpath(caseFolder))
            return {};
        ModalDriver driver;
        driver.choose(caseFolder + QLatin1Char('/') + name);
        saveAll(driver);
        return cellsOf(
            fixtures::listLines(caseFolder + QStringLiteral("/korvexdata%1.mdt").arg(QLatin1String(list))).value(1));
    }

    void browse(ModalDriver &driver)
    {
        QTest::mouseClick(window->pushButton39, Qt::LeftButton);
        QVERIFY(driver.done());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(workspace.isValid());
        disc = workspace.writeDisc(QStringLiteral("disc.kvx"));
    }

    // Every case starts from a settings store of defaults and a new window with the disc loaded.
    void init()
    {
        workspace.reset();
        folder = workspace.filePath(QString::fromLatin1(QTest::currentTestFunction()));
        QVERIFY(QDir().mkpath(folder));
        window = new vindalo(nullptr, "Vindalo");
        window->resize(1400, 1000);
        window->show();
        window->Load(disc, 1);
    }

    void cleanup()
    {
        delete window;
        window = nullptr;
    }

    void saveAllAppendsARowOfWhatTheWindowShows()
    {
        const GraphModel &histogramMagnitude = window->_histogram_magnitude->Model();
        const GraphModel &histogramDirection = window->_histogram_direction->Model();
        const GraphModel &lineMagnitude = window->_linescan_magnitude->Model();
        const GraphModel &lineDirection = window->_linescan_direction->Model();
        for (const GraphModel *graph : {&histogramMagnitude, &histogramDirection, &lineMagnitude, &lineDirection})
            QVERIFY(graph->HasData());
        QTest::keyClicks(window->noteEditor, QStringLiteral("disc A"));
        // In MPa, whose stress limit the lists once wrote as "4.44089e-16".
        window->_display_mode->setCurrentIndex(UnitStressMPa);

        ModalDriver driver;
        driver.choose(inFolder(QStringLiteral("sample")));
        saveAll(driver);
        QVERIFY(QFile::exists(inFolder(QStringLiteral("sample.kvx"))));

        const QStringList areaLines = fixtures::listLines(inFolder(QStringLiteral("korvexdataarea.mdt")));
        QCOMPARE(areaLines.size(), 2); // header and row
        QVERIFY(areaLines[0].startsWith(QStringLiteral("Filename\tDate of measurement\t")));
        const QStringList row = cellsOf(areaLines[1]);
        QCOMPARE(row.size(), 15);
        QCOMPARE(row[0], QStringLiteral("sample"));
        QCOMPARE(row[1], QStringLiteral("2026.03.04"));
        QCOMPARE(row[3], window->_object_type->currentText());
        QCOMPARE(row[4], window->thickness_spinbox->text());
        QCOMPARE(row[5], window->_reference_mode->currentText());
        QCOMPARE(row[6], window->_display_mode->currentText());
        QCOMPARE(row[7], QString::number(window->ResultWorker()->GetArea(), 'f', 2));
        // Each statistic with the decimals its graph shows it with.
        QCOMPARE(row[8], numberformat::fixed(histogramMagnitude.HistogramMean(), histogramMagnitude.XDecimals()));
        QCOMPARE(row[10], numberformat::fixed(histogramMagnitude.LimitValue(), histogramMagnitude.XDecimals()));
        QCOMPARE(row[12], numberformat::fixed(histogramDirection.HistogramMean(), histogramDirection.XDecimals()));
        QCOMPARE(row[14], QStringLiteral("disc A"));

        const QStringList linear = fixtures::listLines(inFolder(QStringLiteral("korvexdatalinear.mdt")));
        QCOMPARE(linear.size(), 2);
        const QStringList linearRow = cellsOf(linear[1]);
        QCOMPARE(linearRow.size(), 15);
        QCOMPARE(linearRow.mid(0, 2), row.mid(0, 2));
        QCOMPARE(linearRow.mid(3, 4), row.mid(3, 4));
        QCOMPARE(linearRow[7], numberformat::fixed(lineMagnitude.XMax() - lineMagnitude.XMin(), 2));
        QCOMPARE(linearRow[10], numberformat::fixed(lineMagnitude.LineScanMean(), lineMagnitude.YDecimals()));
        QCOMPARE(linearRow[13], numberformat::fixed(lineDirection.LineScanMean(), lineDirection.YDecimals()));
        QCOMPARE(linearRow[14], QStringLiteral("disc A"));

        // Saving over the file asks, and each list gains one row, without a header or a mark of its own.
        ModalDriver again;
        again.choose(inFolder(QStringLiteral("sample.kvx"))).answer(QStringLiteral("Yes"));
        saveAll(again);
        for (const char *name : {"korvexdataarea.mdt", "korvexdatalinear.mdt"}) {
            const QStringList both = fixtures::listLines(inFolder(QString::fromLatin1(name)));
            QCOMPARE(both.size(), 3);
            QVERIFY2(both[2].startsWith(QStringLiteral("sample\t2026.03.04\t")), qPrintable(both[2]));
        }
    }

    // A note pasted with a tab and a line break keeps the rows' cells: each becomes a blank.
    void pastedNoteKeepsTheRowsCells()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("disc\tA\r\nsecond line"));
        window->noteEditor->setFocus();
        QTest::keyClick(window->noteEditor, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(window->noteEditor->text().contains(QLatin1Char('\t')));
        ModalDriver driver;
        driver.choose(inFolder(QStringLiteral("noted")));
        saveAll(driver);
        for (const char *list : {"area", "linear"}) {
            const QStringList lines =
                fixtures::listLines(inFolder(QStringLiteral("korvexdata%1.mdt").arg(QLatin1String(list))));
            QCOMPARE(lines.size(), 2);
            const QStringList row = cellsOf(lines[1]);
            QCOMPARE(row.size(), 15);
            QCOMPARE(row[14], QStringLiteral("disc A second line"));
        }
    }

    // Directions are axes. A measurement whose columns alternate between two directions on both sides of the
    // reference mode's 0/180 (5 and 175 degrees from the vertical, 85 and 95 from the vertical for the modes that
    // count from the horizontal, so that every mode reads 5 and 175), all of one magnitude, with the line along a row:
    // at each Line avg the title, the line scans' read-out, the ".ldt" rows and the linear list agree, a window of
    // both directions reads a direction next to 0/180 and the magnitude keeps its sign, and the line's average
    // direction is 0, not 90.
    void axesAcrossZeroReadAlike_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::newRow("vertical plus - horizontal minus") << int(RefVerticalPlusHorizontalMinus) << 5 << 175;
        QTest::newRow("vertical minus - horizontal plus") << int(RefVerticalMinusHorizontalPlus) << 85 << 95;
        QTest::newRow("vertical") << int(RefVertical) << 5 << 175;
        QTest::newRow("horizontal") << int(RefHorizontal) << 85 << 95;
    }

    void axesAcrossZeroReadAlike()
    {
        QFETCH(int, low);
        QFETCH(int, high);
        MeasurementRecord record = fixtures::discRecord(96, 77);
        QImage &direction = record.images[0];
        for (int y = 0; y < direction.height(); ++y)
            for (int x = 0; x < direction.width(); ++x)
                direction.scanLine(y)[x] = uchar(x % 2 ? high : low);
        record.images[1] = fixtures::greyImage(96, 77, 0);
        record.images[2] = fixtures::greyImage(96, 77, 40);
        record.images[3] = fixtures::greyImage(96, 77, 0);
        record.images[4] = fixtures::greyImage(96, 77, 120);
        record.images[5] = fixtures::greyImage(96, 77, 120);
        record.region.lineStart = QPoint(0, 400);
        record.region.lineEnd = QPoint(959, 400);
        record.region.pointerX = 0;
        record.region.pointerY = 400;
        record.region.referenceMode = FETCHED_INT(mode);
        // A folder of the case's own, for its measurement, exports and lists.
        const QString caseFolder =
            inFolder(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        QVERIFY(QDir().mkpath(caseFolder));
        const auto inCase = [&caseFolder](const QString &name) { return caseFolder + QLatin1Char('/') + name; };
        const QString path = inCase(QStringLiteral("axes.kvx"));
        QVERIFY(measurementfile::save(path, record, ResultFileAll, nullptr));
        window->Load(path, 1);
        QCOMPARE(window->_reference_mode->currentIndex(), FETCHED_INT(mode));
        QCOMPARE(window->_display_mode->currentIndex(), int(UnitStressMPa));
        Result *result = window->ResultWorker();
        const QString stress = numberformat::fixed(result->ConvertMagnitude(40, UnitStressMPa, -1, -1).value, 2);
        QCOMPARE(window->directionBox->ShownTitle(), QStringLiteral("Direction - 5 \u00b0"));
        QCOMPARE(window->magnitudeBox->ShownTitle(), QStringLiteral("Magnitude - %1 MPa").arg(stress));

        const GraphModel &lineDirection = window->_linescan_direction->Model();
        const GraphModel &lineMagnitude = window->_linescan_magnitude->Model();
        // The sample at the line's start: its window reaches one column (Line avg 3) or two (Line avg 5) to the
        // right.
        const struct {
            int width;
            const char *direction;
            const char *average;
        } widths[] = {{1, "5", "0"}, {3, "0", "0"}, {5, "2", "0"}};
        for (const auto &at : widths) {
            window->lineAvgSpinner->setValue(at.width);
            const QString where = QStringLiteral("Line avg %1: ").arg(at.width);
            QCOMPARE(where + pointerReading(window->_linescan_direction),
                     where + QStringLiteral("%1 \u00b0 at 0.00 mm").arg(QLatin1String(at.direction)));
            QCOMPARE(where + pointerReading(window->_linescan_magnitude),
                     where + stress + QStringLiteral(" MPa at 0.00 mm"));
            // Every sample of the magnitude line scan reads the one magnitude with its sign.
            QVERIFY(lineMagnitude.YMin() == lineMagnitude.YMax());
            QCOMPARE(numberformat::fixed(lineMagnitude.YMin(), 2), stress);

            // Each ".ldt" row writes what the line scans show at its sample.
            const QString ldt = inCase(QStringLiteral("axes%1.ldt").arg(at.width));
            QVERIFY(result->WriteExportFile(0, ldt));
            QFile file(ldt);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QStringList rows = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n')).mid(8);
            rows.removeAll(QString());
            QCOMPARE(rows.size(), lineDirection.Values().size());
            for (int t = 0; t < rows.size(); ++t) {
                const QStringList cells = cellsOf(rows[t]);
                QCOMPARE(where + cells.value(1), where + numberformat::fixed(lineDirection.Values()[t], 0));
                QCOMPARE(where + cells.value(3),
                         where + numberformat::fixed(lineMagnitude.Values()[t],
                                                     magnitudeunits::units[UnitStressMPa].exportDecimals));
            }

            ModalDriver driver;
            driver.choose(inCase(QStringLiteral("axes%1").arg(at.width)));
            saveAll(driver);
            const QStringList linear =
                cellsOf(fixtures::listLines(inCase(QStringLiteral("korvexdatalinear.mdt"))).value(1 + at.width / 2));
            QCOMPARE(linear.size(), 15);
            QCOMPARE(where + linear[8], where + stress);
            QCOMPARE(where + linear[9], where + stress);
            QCOMPARE(where + linear[10], where + stress);
            QCOMPARE(where + linear[13], where + QLatin1String(at.average));
        }
    }

    // With every pixel cut off the graphs show no value, and the lists hold no statistic over them: no -1 for a
    // mean, no peak at the end of the range, no axis range for a minimum or maximum.
    void statisticsOverNoPixelAreEmptyCells()
    {
        window->_intensity_cutoff->setValue(window->_intensity_cutoff->maximum());
        QCOMPARE(window->_histogram_magnitude->Model().HistogramPixels(), 0.0);
        QCOMPARE(window->_histogram_direction->Model().HistogramPixels(), 0.0);
        ModalDriver driver;
        driver.choose(inFolder(QStringLiteral("cut")));
        saveAll(driver);
        const QStringList area = cellsOf(fixtures::listLines(inFolder(QStringLiteral("korvexdataarea.mdt"))).value(1));
        QCOMPARE(area.size(), 15);
        for (int column : {8, 9, 12, 13})
            QVERIFY2(area[column].isEmpty(),
                     qPrintable(QStringLiteral("column %1: %2").arg(column + 1).arg(area[column])));
        for (int column : {7, 10})
            QVERIFY2(!area[column].isEmpty(), qPrintable(QStringLiteral("column %1").arg(column + 1)));
        const QStringList linear =
            cellsOf(fixtures::listLines(inFolder(QStringLiteral("korvexdatalinear.mdt"))).value(1));
        QCOMPARE(linear.size(), 15);
        QVERIFY(!linear[7].isEmpty());
        QCOMPARE(linear.mid(8, 6), QStringList(6, QString()));
    }

    // At a thickness of 0 a stress has no value: the magnitude graphs hold none, and the lists write none as a
    // minimum, maximum, average, peak or stress limit (nor the special value that stands in for it, nor the limit
    // at the thickness before), and no share over the limit.
    void stressAtThicknessZeroIsNoStatistic_data()
    {
        QTest::addColumn<int>("intensityCutoff");
        QTest::newRow("cutoff 5") << 5;
        QTest::newRow("everything cut off") << 255;
    }

    void stressAtThicknessZeroIsNoStatistic()
    {
        QFETCH(int, intensityCutoff);
        fixtures::operate(window->_display_mode, QString::number(UnitStressMPa));
        window->_intensity_cutoff->setValue(qMin(intensityCutoff, window->_intensity_cutoff->maximum()));
        fixtures::operate(window->thickness_spinbox, QStringLiteral("6.0"));
        QTest::keyClick(window->thickness_spinbox, Qt::Key_Return);
        QCOMPARE(window->ResultWorker()->GetThickness(), 6.0);
        fixtures::operate(window->thickness_spinbox, QStringLiteral("0"));
        QTest::keyClick(window->thickness_spinbox, Qt::Key_Return);
        QCOMPARE(window->ResultWorker()->GetThickness(), 0.0);
        const GraphModel &histogram = window->_histogram_magnitude->Model();
        const GraphModel &scan = window->_linescan_magnitude->Model();
        QCOMPARE(histogram.HistogramPixels(), 0.0);
        for (int k = 0; k < scan.Values().size(); ++k)
            QVERIFY2(!scan.HasValue(k), qPrintable(QString::number(scan.Values()[k])));
        const QStringList area = saveCaseRow(QStringLiteral("thin"), "area");
        QCOMPARE(area.size(), 15);
        QCOMPARE(area.mid(8, 4), QStringList(4, QString()));
        const QStringList linear = saveCaseRow(QStringLiteral("thin2"), "linear");
        QCOMPARE(linear.size(), 15);
        QCOMPARE(linear.mid(8, 3), QStringList(3, QString()));
    }

    // A magnitude limit set in Properties holds at once: the histogram counts the values at or above it, names it
    // in its "Over" text, Properties shows it again, and the list writes it.
    void limitSetInPropertiesIsTheOneCountedAndNamed_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("over");
        QTest::newRow("50 nm in nm") << int(UnitNanometre) << "Over 50 nm";
        QTest::newRow("0 nm in nm") << int(UnitNanometre) << "Over 0 nm";
    }

    void limitSetInPropertiesIsTheOneCountedAndNamed()
    {
        QFETCH(QString, over);
        const double limit = over.section(QLatin1Char(' '), 1, 1).toDouble();
        fixtures::operate(window->_display_mode, QString::number(FETCHED_INT(unit)));
        QVERIFY(fixtures::inProperties(window, [limit](ResultDisplaySettings *dialog) {
            dialog->findChild<FloatSpinBox *>(QStringLiteral("magnitudeLimitFloatSpinBox"))
                ->setValue(int(limit * 1000));
            dialog->findChild<QComboBox *>(QStringLiteral("_magnitude_limit_unit"))->setCurrentIndex(1); // nm
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("_set")), Qt::LeftButton);
        }));
        const GraphModel &histogram = window->_histogram_magnitude->Model();
        QVERIFY(histogram.HistogramPixels() > 0);
        QCOMPARE(histogram.LimitValue(), limit);
        double expected = 0;
        for (int k = 0; k < histogram.Values().size(); ++k) {
            if (histogram.ValueClass(k) >= limit - 1e-9)
                expected += histogram.BinArea(k);
        }
        QVERIFY2(std::abs(histogram.AreaOverLimit() - expected) < 1e-9,
                 qPrintable(QStringLiteral("%1 against %2").arg(histogram.AreaOverLimit()).arg(expected)));
        QString texts;
        for (const GraphDisplay::Text &text : window->_histogram_magnitude->TextLayout())
            texts += text.text + QLatin1Char('|');
        QVERIFY2(texts.contains(over), qPrintable(texts));
        QString shown;
        QVERIFY(fixtures::inProperties(window, [&shown](ResultDisplaySettings *dialog) {
            shown = dialog->findChild<FloatSpinBox *>(QStringLiteral("magnitudeLimitFloatSpinBox"))->text();
            dialog->reject();
        }));
        QCOMPARE(shown.toDouble(), limit);
        QCOMPARE(saveCaseRow(QStringLiteral("limit"), "area").value(10).toDouble(), limit);
    }

    // The file keeps only the limit's index: opened again, the limit is still the one set in Properties, named and
    // listed as before and following a change of thickness, not the first value of its index.
    void limitReadsAsSetWhenTheMeasurementIsOpenedAgain_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("limitUnit"); // position in Properties' limit-unit box
        QTest::addColumn<double>("limit");
        // Limits between two indexes' values at the disc's 3.5 mm and 600 nm.
        QTest::newRow("21 MPa in MPa") << int(UnitStressMPa) << 0 << 21.0;
        QTest::newRow("21 MPa in nm") << int(UnitNanometre) << 0 << 21.0;
        QTest::newRow("133 nm in PSI") << int(UnitStressPSI) << 1 << 133.0;
    }

    void limitReadsAsSetWhenTheMeasurementIsOpenedAgain()
    {
        QFETCH(double, limit);
        QFETCH(int, limitUnit);
        fixtures::operate(window->_display_mode, QString::number(FETCHED_INT(unit)));
        QVERIFY(fixtures::inProperties(window, [&](ResultDisplaySettings *dialog) {
            dialog->findChild<FloatSpinBox *>(QStringLiteral("magnitudeLimitFloatSpinBox"))
                ->setValue(int(limit * 1000));
            dialog->findChild<QComboBox *>(QStringLiteral("_magnitude_limit_unit"))->setCurrentIndex(limitUnit);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("_set")), Qt::LeftButton);
        }));
        const GraphModel &histogram = window->_histogram_magnitude->Model();
        const auto shown = [&] {
            return QStringList{QString::number(histogram.LimitValue(), 'f', 6),
                               QString::number(histogram.AreaOverLimit(), 'f', 6)};
        };
        const QStringList before = shown();
        if (FETCHED_INT(unit) == UnitStressMPa)
            QCOMPARE(histogram.LimitValue(), limit);
        const QStringList listedBefore = saveCaseRow(QStringLiteral("limit"), "area");

        const QString saved = inFolder(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), '_') +
                                       QStringLiteral("/limit.kvx"));
        window->Load(saved, 1);
        QCOMPARE(shown(), before);
        QCOMPARE(saveCaseRow(QStringLiteral("again"), "area").value(10), listedBefore.value(10));

        // A stress limit stays that stress at another thickness.
        fixtures::operate(window->thickness_spinbox, QStringLiteral("7.0"));
        if (FETCHED_INT(unit) == UnitStressMPa)
            QCOMPARE(histogram.LimitValue(), limit);
    }

    void browseChoosesTheListThatLaterSavesAppendTo()
    {
        ModalDriver driver;
        driver.choose(QStringLiteral("run"));
        browse(driver);
        QCOMPARE(driver.seen.value(0), QStringLiteral("file:save file dialog|") + QDir::currentPath());
        QCOMPARE(window->listFilename->text(), workspace.filePath(QStringLiteral("run.mdt")));

        // A name that ends in ".mdt" is kept; a cancelled dialog changes nothing.
        ModalDriver kept;
        kept.choose(inFolder(QStringLiteral("run.mdt")));
        browse(kept);
        QCOMPARE(window->listFilename->text(), inFolder(QStringLiteral("run.mdt")));
        ModalDriver cancelled;
        cancelled.cancel();
        browse(cancelled);
        QCOMPARE(window->listFilename->text(), inFolder(QStringLiteral("run.mdt")));

        QTest::keyClicks(window->noteEditor, QStringLiteral("batch 7"));
        ModalDriver save;
        save.choose(inFolder(QStringLiteral("m2")));
        saveAll(save);
        for (const char *name : {"runarea.mdt", "runlinear.mdt"}) {
            const QStringList found = fixtures::listLines(inFolder(QString::fromLatin1(name)));
            QCOMPARE(found.size(), 2);
            const QStringList row = cellsOf(found.value(1));
            QCOMPARE(row.value(0), QStringLiteral("m2"));
            QCOMPARE(row.value(14), QStringLiteral("batch 7"));
        }
        QVERIFY(!QFile::exists(inFolder(QStringLiteral("korvexdataarea.mdt"))));
    }

    // Both lists are something no list can be appended to (folders, pipes, devices): each is told at once in a box
    // of its own with why, neither waits on a pipe nor reads a device, both stay as they were, and the measurement
    // is saved all the same.
    void listsThatCannotBeWrittenAreToldAndTheSaveStands_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        const QString pipe = QStringLiteral("This is a pipe, not a regular file.");
        QTest::newRow("folders") << "folder"
                                 << "This is a folder, not a file.";
        QTest::newRow("pipes without a writer") << "pipe without a writer" << pipe;
        QTest::newRow("pipes with a writer that never writes") << "pipe with a writer that never writes" << pipe;
        QTest::newRow("zero devices") << "zero device"
                                      << "This is a device, not a regular file.";
    }
    void listsThatCannotBeWrittenAreToldAndTheSaveStands()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // A folder of the row's own, so that no save asks about replacing the measurement of the row before.
        folder = inFolder(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        QVERIFY(QDir().mkpath(folder));
        ModalDriver choose;
        choose.choose(inFolder(QStringLiteral("blocked")));
        browse(choose);
        fixtures::SpecialFile area(inFolder(QStringLiteral("blockedarea.mdt")), kind);
        fixtures::SpecialFile linear(inFolder(QStringLiteral("blockedlinear.mdt")), kind);
        if (!area.Made() || !linear.Made())
            QSKIP(area.Why());
        const auto kindOf = [this](const char *name) {
            const QFileInfo entry(inFolder(QLatin1String(name)));
            return entry.isFile()  ? QStringLiteral("file")
                   : entry.isDir() ? QStringLiteral("folder")
                                   : QStringLiteral("other");
        };
        const QString before = kindOf("blockedarea.mdt");

        ModalDriver driver;
        driver.choose(inFolder(QStringLiteral("kept"))).answer(QStringLiteral("Ok")).answer(QStringLiteral("Ok"));
        saveAll(driver);
        QVERIFY2(!area.Waited() && !linear.Waited(), "the save waited for something to write into the pipe");
        const QString told = QStringLiteral("box:Appending Measurement Data (mdt) File Failed|Appending file "
                                            "failed.\nCheck that the device is not write protected and there is "
                                            "enough space on it.\n\n");
        QCOMPARE(driver.seen.size(), 3);
        QCOMPARE(driver.seen[1], told + inFolder(QStringLiteral("blockedarea.mdt\n")) + reason);
        QCOMPARE(driver.seen[2], told + inFolder(QStringLiteral("blockedlinear.mdt\n")) + reason);
        QCOMPARE(driver.icons, QList<QMessageBox::Icon>({QMessageBox::Warning, QMessageBox::Warning}));
        QCOMPARE(kindOf("blockedarea.mdt"), before);
        QCOMPARE(kindOf("blockedlinear.mdt"), before);
        QVERIFY(QFile::exists(inFolder(QStringLiteral("kept.kvx"))));
        QCOMPARE(settings().GetRecentFiles().value(0), inFolder(QStringLiteral("kept.kvx")));
        QCOMPARE(window->_name->text(), QStringLiteral("kept"));
    }

    // Another copy of the program keeps both lists locked (it hangs while appending): each list is told in a box of
    // its own with who holds it, neither gets the row, and the measurement is saved all the same. Once the other
    // copy lets go, the next save appends to both.
    void listsLockedByAnotherCopyAreToldAndGetNoRow()
    {
        ModalDriver first;
        first.choose(inFolder(QStringLiteral("first")));
        saveAll(first);
        const QString area = inFolder(QStringLiteral("korvexdataarea.mdt"));
        const QString linear = inFolder(QStringLiteral("korvexdatalinear.mdt"));
        const QByteArray areaBefore = fixtures::readFile(area);
        const QByteArray linearBefore = fixtures::readFile(linear);
        QCOMPARE(fixtures::listLines(area).size(), 2);

        {
            const FileLock areaLock(area + QStringLiteral(".lock"), std::chrono::milliseconds(0));
            const FileLock linearLock(linear + QStringLiteral(".lock"), std::chrono::milliseconds(0));
            QVERIFY(areaLock.Held() && linearLock.Held());
            ModalDriver driver;
            driver.choose(inFolder(QStringLiteral("kept"))).answer(QStringLiteral("Ok")).answer(QStringLiteral("Ok"));
            saveAll(driver);
            const QString told = QStringLiteral("box:Appending Measurement Data (mdt) File Failed|Appending file "
                                                "failed.\nCheck that the device is not write protected and there "
                                                "is enough space on it.\n\n");
            const QString busy = QStringLiteral("Another program (%1, process %2 on %3) is adding a row to the list "
                                                "and did not finish within 3 seconds.")
                                     .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(QSysInfo::machineHostName());
            QCOMPARE(driver.seen.size(), 3);
            QCOMPARE(driver.seen[1], told + area + '\n' + busy);
            QCOMPARE(driver.seen[2], told + linear + '\n' + busy);
            QCOMPARE(fixtures::readFile(area), areaBefore);
            QCOMPARE(fixtures::readFile(linear), linearBefore);
            QVERIFY(QFile::exists(inFolder(QStringLiteral("kept.kvx"))));
        }

        ModalDriver again;
        again.choose(inFolder(QStringLiteral("again")));
        saveAll(again);
        QCOMPARE(again.seen.size(), 1);
        for (const QString &list : {area, linear}) {
            const QStringList lines = fixtures::listLines(list);
            QCOMPARE(lines.size(), 3);
            QCOMPARE(cellsOf(lines[2]).value(0), QStringLiteral("again"));
        }
    }

    // A measurement that could not be saved gets no row.
    void failedSaveAppendsNoRow()
    {
        QVERIFY(QDir(folder).mkdir(QStringLiteral("taken.kvx")));
        ModalDriver driver;
        driver.answer(QStringLiteral("Ok"));
        QVERIFY(!window->SaveFile(inFolder(QStringLiteral("taken")), 1));
        QVERIFY(driver.done());
        QVERIFY(driver.seen.value(0).startsWith(QStringLiteral("box:Saving File Failed|")));
        QVERIFY(!QFile::exists(inFolder(QStringLiteral("korvexdataarea.mdt"))));
        QVERIFY(!QFile::exists(inFolder(QStringLiteral("korvexdatalinear.mdt"))));
    }
};

QTEST_MAIN(VindaloListsTest)
#include "tst_vindalo_lists.moc"
