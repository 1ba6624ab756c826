// The exports of the Result page driven through the real window with a loaded measurement, headless: each
// export's dialog, the files it writes and their decoded pictures, cancelling, files that cannot be written told in
// one box while the others are written and earlier files kept, the screen export with the key S, and the clipboard.

#include "mainwindow/model/exportnames.h"
#include "mainwindow/model/resultpagestate.h"
#include "mainwindow/resultpage.h"
#include "mainwindow/vindalo.h"
#include "results/numberformat.h"
#include "results/result.h"
#include "results/views/graphdisplay.h"
#include "results/views/resultdisplay.h"
#include "tests/support/modaldriver.h"
#include "tests/support/smalldevice.h"
#include "tests/support/windowworkspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDirIterator>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

#include <memory>

#include <unistd.h>

// Reads a column of the current data row as an expression, where QFETCH would need a local
// variable. The name is turned into a string, so it must match the column title exactly, and the
// column must hold an int because the pointer is cast without conversion.
#define FETCHED_INT(name) (*static_cast<int *>(QTest::qData(#name, ::qMetaTypeId<int>())))

using fixtures::readFile;
using fixtures::writeFile;

namespace
{

// What an export dialog showed.
struct DialogSeen {
    QString caption;
    // Doubles as the sign that a dialog appeared: cancelWritesNothing requires it to be filled,
    // keySInTheNoteFieldIsTyped requires it to stay empty.
    QString objectName;
    QString directory;
    QStringList filters;
    QWidget *parent = nullptr;
    // Starts as true, the value checkDialog rejects, so a record that was never filled in cannot
    // pass for a dialog that replaces without asking.
    bool asksBeforeReplacing = true;
};

// Answers the next file dialog with `path` (or cancels it when `path` is empty), noting what it showed.
void answerDialog(ModalDriver &driver, const QString &path, DialogSeen *seen)
{
    // The answer is only registered here and runs once the export has opened its dialog, so it
    // must be registered before trigger(). The path is copied into the action, but the record is
    // held by pointer and has to stay alive until the dialog is answered. A widget that is not a
    // file dialog is declined with false and leaves the record untouched.
    driver.act([path, seen](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        if (!dialog)
            return false;
        *seen = {dialog->windowTitle(), dialog->objectName(),   dialog->directory().absolutePath(),
                 dialog->nameFilters(), dialog->parentWidget(), !dialog->testOption(QFileDialog::DontConfirmOverwrite)};
        // The record is filled before this choice, so a cancelled dialog can be examined like an
        // accepted one. An empty path therefore cannot be used to test an empty file name.
        if (path.isEmpty()) {
            dialog->reject();
            return true;
        }
        // Selecting the file may change the folder the dialog shows, which is why the folder was
        // noted first. The name is then typed over in the line edit, so that the dialog returns
        // exactly the given text, for example "a" with no extension. That edit exists only in Qt's
        // own dialog, hence the test for null below.
        dialog->selectFile(path);
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            edit->setText(path);
        // QFileDialog declares accept() protected, so it is called by name through the
        // meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
        return true;
    });
}

// The message boxes the driver answered.
QStringList boxes(const ModalDriver &driver)
{
    // An entry for a message box reads "box:title|text", the form the failure tests take apart
    // with section(). Other entries in the driver's list are dropped.
    return driver.seen.filter(QRegularExpression(QStringLiteral("^box:")));
}

// A folder whose files cannot be replaced while it is locked, the files in it kept: a read-only file system of
// its own when the test runs as root (whom folder permissions do not stop), else a folder without write
// permission.
class LockedFolder
{
public:
    // Leaves the folder writable, because the caller first puts its earlier files there and then
    // calls lock(). On the device path the caller must ask unavailable() before using the folder,
    // since mounting can fail.
    explicit LockedFolder(const QString &path) : m_path(path)
    {
        if (geteuid() == 0)
            m_device = std::make_unique<fixtures::SmallDevice>(path, "size=16m");
        else
            QDir().mkpath(path);
    }
    // Gives the owner write permission again, without which the files inside could not be deleted
    // when the export folder is emptied. With a device there is no permission to restore;
    // destroying the member ends its use.
    ~LockedFolder()
    {
        if (!m_device)
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The destructor unlocks the folder at the stored path, so a copy going out of scope would
    // unlock it while the other object still counts on the lock.
    LockedFolder(const LockedFolder &) = delete;
    LockedFolder &operator=(const LockedFolder &) = delete;

    // Why the folder cannot be had here; empty when it can.
    QString unavailable() const { return m_device && !m_device->isMounted() ? m_device->reason() : QString(); }
    QString filePath(const QString &name) const { return m_path + QLatin1Char('/') + name; }
    // Returns false when locking fails, which the caller must check, or the export would simply
    // succeed. Reading and entering stay allowed so that the test can list and compare the files
    // afterwards. The permission variant changes the folder only: entries can no longer be
    // created, renamed or deleted, while the files keep their own permissions.
    bool lock()
    {
        return m_device ? m_device->makeReadOnly() : QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner);
    }

private:
    QString m_path;
    // Null stands for the variant with folder permissions; the other methods choose their branch
    // by it.
    std::unique_ptr<fixtures::SmallDevice> m_device;
};

} // namespace

class VindaloExportsTest : public QObject
{
    Q_OBJECT

private:
    // One workspace serves every case and is reset in init(), so a case must not rely on files
    // another one left.
    fixtures::ExportWorkspace workspace;
    // Owned by the test: init() opens it, cleanup() deletes it, and the helpers below use it
    // without a check for null.
    vindalo *window = nullptr;

    QStringList written() const
    {
        // Folders are listed too, so an unexpected one fails the comparison. The expected lists in
        // the data functions must be in this name order: "m.hdt" comes before "m_cpi.png" because
        // the dot sorts before the underscore.
        return QDir(workspace.out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The result view of an export code.
    ResultDisplay *view(int type) const
    {
        // A code that matches none of the three cases gives the intensity view, so a wrong code
        // shows up as a picture mismatch and not as a null view.
        switch (type) {
        case ExportDirection:
            return window->_result_direction;
        case ExportMagnitude:
            return window->_result_magnitude;
        case ExportCombined:
            return window->_result_user;
        default:
            return window->_result_intensity;
        }
    }
    // The result view a file name of "Export All" or "Export Images" belongs to.
    ResultDisplay *viewOfFile(const QString &name) const
    {
        // Underscore and dot are both part of the match. "m.jpg_cpi.jpg" is found by "_cpi.",
        // while the legend "n_dir_pal.png" contains no "_dir." and yields null.
        const QList<QPair<const char *, int>> suffixes{{"_int.", ExportIntensity},
                                                       {"_dir.", ExportDirection},
                                                       {"_mag.", ExportMagnitude},
                                                       {"_cpi.", ExportCombined}};
        for (const auto &[suffix, type] : suffixes) {
            if (name.contains(QLatin1String(suffix)))
                return view(type);
        }
        return nullptr;
    }

    QPushButton *button(const QString &name) const { return window->findChild<QPushButton *>(name); }

    // Clicks the button, or presses S for "key S".
    void trigger(const QString &name)
    {
        // Both ways deliver the event directly, so this returns only after the export, its dialog
        // and its boxes are finished, and the tests can look at the files at once.
        if (name == QLatin1String("key S")) {
            QTest::keyClick(window, Qt::Key_S);
            return;
        }
        QPushButton *pushed = button(name);
        QVERIFY2(pushed, qPrintable(name));
        QTest::mouseClick(pushed, Qt::LeftButton);
    }

    // The export's dialog: the window's, in the working folder, with the export's filter, replacing without asking.
    void checkDialog(const DialogSeen &seen, const QString &filter)
    {
        QCOMPARE(seen.caption, QStringLiteral("Choose a filename to save under"));
        QCOMPARE(seen.objectName, QStringLiteral("save file dialog"));
        // The folder was noted before the answer selected a file, so this is where the dialog
        // opened, not the export folder it was sent to.
        QCOMPARE(seen.directory, QDir::current().absolutePath());
        // The whole list is compared, so an additional filter fails as well as a wrong one.
        QCOMPARE(seen.filters, QStringList{filter});
        QCOMPARE(seen.parent, static_cast<QWidget *>(window));
        QVERIFY(!seen.asksBeforeReplacing);
    }

    // A view's result image: an 8-bit PNG of its size with its indexes and colour table. A grey ramp for a table
    // is written as a grey PNG, whose grey levels are the indexes.
    static void checkResultPng(const QString &path, ResultDisplay *view)
    {
        // A file name that belongs to no view arrives here as null and is reported with its path.
        QVERIFY2(view, qPrintable(path));
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage picture = reader.read();
        const QImage &source = view->SourceImage();
        QVERIFY(!source.isNull());
        QCOMPARE(picture.size(), source.size());
        // For an indexed image isGrayscale() holds only if entry i of the table is the grey i.
        // Index 200 then becomes grey level 200, and the comparison after conversion is still one
        // of indexes.
        if (picture.format() == QImage::Format_Grayscale8) {
            QVERIFY(source.isGrayscale());
            QCOMPARE(picture, source.convertToFormat(QImage::Format_Grayscale8));
            return;
        }
        QCOMPARE(picture.format(), QImage::Format_Indexed8);
        // Comparing two indexed images compares the colours their pixels show. The tables are
        // compared separately so that a changed entry no pixel uses is noticed too.
        QCOMPARE(picture.colorTable(), source.colorTable());
        QCOMPARE(picture, source);
    }

    // A widget's picture as shown: a JPEG of the widget's size.
    static void checkShownJpeg(const QString &path, const QWidget *widget)
    {
        QVERIFY2(widget, qPrintable(path));
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        // JPEG is lossy, so the pixels cannot be expected to equal the widget's; format and size
        // are what can be compared exactly.
        QCOMPARE(reader.read().size(), widget->size());
    }

    // A graph data file: what the model writes for that kind.
    void checkGraphData(const QString &path)
    {
        // The model is asked for kind 10 for ".hdt" and kind 0 for ".ldt". Any other name would
        // also be compared with kind 0, so callers pass only these two.
        const int kind = path.endsWith(QLatin1String(".hdt")) ? 10 : 0;
        // The reference is written afresh on each call by the same model that served the export,
        // so the settings must not change in between. exportAll and graphExports compare the list
        // of written files before they come here.
        const QString reference = workspace.filePath(QStringLiteral("reference"));
        QVERIFY(window->ResultWorker()->WriteExportFile(kind, reference));
        QCOMPARE(fixtures::readFile(path), fixtures::readFile(reference));
    }

private slots:
    void initTestCase() { QVERIFY(workspace.isValid()); }

    // Each case: settings of defaults, an empty export folder and a window of its own with the disc loaded.
    void init()
    {
        // The reset comes before the window is opened, so that the new window starts from the
        // default settings. If a check in init() fails, Qt Test skips the test function but still
        // calls cleanup().
        QVERIFY(workspace.resetWithEmptyOut());
        window = fixtures::openWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->Load(workspace.disc, 1);
        // An export needs a calculated result. Checking one image here stops the case at its
        // cause, not later at a missing or empty file.
        QVERIFY(!window->_result_direction->SourceImage().isNull());
    }

    void cleanup()
    {
        delete window;
        // If the next init() fails before it opens a window, cleanup() runs again; deleting null
        // does nothing, whereas the old pointer would be deleted twice.
        window = nullptr;
    }

    void singleViewExport_data()
    {
        QTest::addColumn<QString>("button");
        // The code view() takes: the rows pass 4 for direction, 5 for magnitude, 6 for combined
        // and 7 for intensity.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("keepRoi");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("filter");
        QTest::newRow("direction, png added") << "_export_dir" << 4 << false << "a"
                                              << "a.png"
                                              << "Vindalo direction image (*.png)";
        // The extension is recognised only in lower case: "a.PNG" counts as a name without one and
        // becomes "a.PNG.png", while "c.png" below is kept.
        QTest::newRow("direction, upper-case PNG") << "_export_dir" << 4 << false << "a.PNG"
                                                   << "a.PNG.png"
                                                   << "Vindalo direction image (*.png)";
        QTest::newRow("combined, png kept") << "_export_CPI" << 6 << false << "c.png"
                                            << "c.png"
                                            << "Vindalo combined palette image (*.png)";
        // With "keep ROI" checked the export is a JPEG of the view as shown, and both of its
        // extensions are accepted, so "a.jpeg" does not become "a.jpeg.jpg".
        QTest::newRow("magnitude, keep ROI, jpeg kept") << "_export_mag" << 5 << true << "a.jpeg"
                                                        << "a.jpeg"
                                                        << "Vindalo magnitude image (*.jpg *.jpeg)";
        QTest::newRow("intensity, keep ROI, jpg added") << "_export_int" << 7 << true << "a"
                                                        << "a.jpg"
                                                        << "Vindalo intensity image (*.jpg *.jpeg)";
    }
    void singleViewExport()
    {
        QFETCH(QString, button);
        QFETCH(int, type);
        QFETCH(bool, keepRoi);
        QFETCH(QString, chosen);
        QFETCH(QString, file);
        QFETCH(QString, filter);
        window->_keep_roi->setChecked(keepRoi);
        ModalDriver driver;
        DialogSeen seen;
        answerDialog(driver, workspace.outPath(chosen), &seen);
        // Not used when the export succeeds. It closes an unexpected message box, which would
        // otherwise wait for a user, and the check after the trigger then reports the box's text.
        driver.answer("Ok");
        trigger(button);
        QVERIFY2(boxes(driver).isEmpty(), qPrintable(boxes(driver).join(QLatin1Char('\n'))));
        checkDialog(seen, filter);
        // Comparing the complete list catches a missing file and also anything left over beside
        // the expected one.
        QCOMPARE(written(), QStringList{file});
        if (keepRoi)
            checkShownJpeg(workspace.outPath(file), view(type));
        else
            checkResultPng(workspace.outPath(file), view(type));
    }

    void exportAll_data()
    {
        QTest::addColumn<bool>("keepRoi");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("filter");
        QTest::newRow("png") << false << "m"
                             << QStringList{"m.hdt", "m.ldt", "m_cpi.png", "m_dir.png", "m_int.png", "m_mag.png"}
                             << "Vindalo data images and graphs (*.png *.ldt *.hdt)";
        // The view's suffix is removed from the chosen name along with the extension, leaving the
        // base "m". Picking a file of an earlier export thus names the same six files again, and
        // no "m_dir_dir.png" appears.
        QTest::newRow("png, base of a view's name")
            << false << "m_dir.png" << QStringList{"m.hdt", "m.ldt", "m_cpi.png", "m_dir.png", "m_int.png", "m_mag.png"}
            << "Vindalo data images and graphs (*.png *.ldt *.hdt)";
        // The chosen extension carries over to all four pictures; the two data files keep their
        // own.
        QTest::newRow("keep ROI, jpeg") << true << "m.jpeg" << QStringList{"m.hdt",      "m.ldt",      "m_cpi.jpeg",
                                                                           "m_dir.jpeg", "m_int.jpeg", "m_mag.jpeg"}
                                        << "Vindalo data images and graphs (*.jpg *.jpeg *.ldt *.hdt)";
    }
    void exportAll()
    {
        QFETCH(bool, keepRoi);
        QFETCH(QString, chosen);
        QFETCH(QStringList, files);
        QFETCH(QString, filter);
        window->_keep_roi->setChecked(keepRoi);
        ModalDriver driver;
        DialogSeen seen;
        answerDialog(driver, workspace.outPath(chosen), &seen);
        driver.answer("Ok");
        trigger(QStringLiteral("_export_all"));
        QVERIFY2(boxes(driver).isEmpty(), qPrintable(boxes(driver).join(QLatin1Char('\n'))));
        checkDialog(seen, filter);
        QCOMPARE(written(), files);
        for (const QString &file : files) {
            // Matches ".ldt" and ".hdt"; none of the picture extensions ends this way.
            if (file.endsWith(QLatin1String("dt")))
                checkGraphData(workspace.outPath(file));
            else if (keepRoi)
                checkShownJpeg(workspace.outPath(file), viewOfFile(file));
            else
                checkResultPng(workspace.outPath(file), viewOfFile(file));
            // A failed check inside a helper leaves only that helper, so the loop has to stop
            // itself, or later files would add failures that hide the first.
            if (QTest::currentTestFailed())
                return;
        }
    }

    void exportImages_data()
    {
        QTest::addColumn<bool>("keepRoi");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("files");
        // Seven files: direction, magnitude and combined each have a legend, intensity has none.
        QTest::newRow("png with legends")
            << false << "n" << QStringList{"n_cpi.png", "n_cpi_pal.png", "n_dir.png",    "n_dir_pal.png",
                                           "n_int.png", "n_mag.png",     "n_mag_pal.png"};
        // Here the chosen name is used whole as the base, extension included, so "m.jpg" gives
        // "m.jpg_cpi.jpg", unlike "Export All", which turns "m.jpeg" into "m_cpi.jpeg".
        QTest::newRow("keep ROI, no legends")
            << true << "m.jpg" << QStringList{"m.jpg_cpi.jpg", "m.jpg_dir.jpg", "m.jpg_int.jpg", "m.jpg_mag.jpg"};
    }
    void exportImages()
    {
        QFETCH(bool, keepRoi);
        QFETCH(QString, chosen);
        QFETCH(QStringList, files);
        window->_keep_roi->setChecked(keepRoi);
        ModalDriver driver;
        DialogSeen seen;
        answerDialog(driver, workspace.outPath(chosen), &seen);
        driver.answer("Ok");
        trigger(QStringLiteral("_export_data"));
        QVERIFY2(boxes(driver).isEmpty(), qPrintable(boxes(driver).join(QLatin1Char('\n'))));
        checkDialog(seen, QStringLiteral("Vindalo data images (*.png)"));
        QCOMPARE(written(), files);
        for (const QString &file : files) {
            // Legends must be sorted out first, because viewOfFile() finds no view for them and
            // both other checks fail on null.
            if (file.contains(QLatin1String("_pal."))) {
                // The legend is a picture of its own: a PNG that decodes.
                QImageReader reader(workspace.outPath(file));
                QCOMPARE(reader.format(), QByteArray("png"));
                QVERIFY(!reader.read().size().isEmpty());
            } else if (keepRoi) {
                checkShownJpeg(workspace.outPath(file), viewOfFile(file));
            } else {
                checkResultPng(workspace.outPath(file), viewOfFile(file));
            }
            if (QTest::currentTestFailed())
                return;
        }
    }

    void graphExports_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("files");
        // The graph each picture shows, in the order of the files; none for a data file.
        QTest::addColumn<QStringList>("graphs");
        QTest::addColumn<QString>("filter");
        const QString data = QStringLiteral("Vindalo graphs (*.ldt *.hdt)");
        QTest::newRow("data") << "pushButton35"
                              << "g" << QStringList{"g.hdt", "g.ldt"} << QStringList{"", ""} << data;
        // Only the data extensions are removed: "g.hdt" gives the base "g", while "g.png" in the
        // next row stays whole and gives "g.png.hdt".
        QTest::newRow("data from an hdt name")
            << "pushButton35"
            << "g.hdt" << QStringList{"g.hdt", "g.ldt"} << QStringList{"", ""} << data;
        QTest::newRow("data from a png name")
            << "pushButton35"
            << "g.png" << QStringList{"g.png.hdt", "g.png.ldt"} << QStringList{"", ""} << data;
        // The set drops the chosen ".jpeg" and writes ".jpg" for each of its pictures, whereas a
        // single graph below keeps "h.jpeg" as chosen.
        QTest::newRow("set") << "_export_graphs"
                             << "s.jpeg"
                             << QStringList{"s_histogram_direction.jpg", "s_histogram_magnitude.jpg",
                                            "s_linescan_direction.jpg", "s_linescan_magnitude.jpg"}
                             << QStringList{"_histogram_direction", "_histogram_magnitude", "_linescan_direction",
                                            "_linescan_magnitude"}
                             << "Vindalo graph images (*.jpg *.jpeg)";
        QTest::newRow("magnitude line scan") << "export_linescan_magnitude"
                                             << "h" << QStringList{"h.jpg"} << QStringList{"_linescan_magnitude"}
                                             << "Vindalo magnitude linescan image (*.jpg *.jpeg)";
        QTest::newRow("magnitude histogram") << "export_histogram_magnitude"
                                             << "h.jpeg" << QStringList{"h.jpeg"} << QStringList{"_histogram_magnitude"}
                                             << "Vindalo magnitude histogram image (*.jpg *.jpeg)";
        QTest::newRow("direction line scan") << "export_linescan_direction"
                                             << "h" << QStringList{"h.jpg"} << QStringList{"_linescan_direction"}
                                             << "Vindalo direction linescan image (*.jpg *.jpeg)";
        QTest::newRow("direction histogram")
            << "export_histogram_direction"
            << "H.JPG" << QStringList{"H.JPG.jpg"} << QStringList{"_histogram_direction"}
            << "Vindalo direction histogram image (*.jpg *.jpeg)";
    }
    void graphExports()
    {
        QFETCH(QString, button);
        QFETCH(QString, chosen);
        QFETCH(QStringList, files);
        QFETCH(QStringList, graphs);
        QFETCH(QString, filter);
        ModalDriver driver;
        DialogSeen seen;
        answerDialog(driver, workspace.outPath(chosen), &seen);
        driver.answer("Ok");
        trigger(button);
        QVERIFY2(boxes(driver).isEmpty(), qPrintable(boxes(driver).join(QLatin1Char('\n'))));
        checkDialog(seen, filter);
        QCOMPARE(written(), files);
        for (int i = 0; i < files.size(); ++i) {
            // Files and graphs run in parallel, so both lists of a row need the same length and
            // order. A graph entry is the object name of the widget; a name that is not found
            // arrives as null and fails with the file's path.
            if (graphs[i].isEmpty())
                checkGraphData(workspace.outPath(files[i]));
            else
                checkShownJpeg(workspace.outPath(files[i]), window->findChild<GraphDisplay *>(graphs[i]));
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The graph data files write what the screen shows: the ".hdt" row of the fullest magnitude bar holds the area
    // the bar and its read-out show, and each ".ldt" row a pixel as the title reads it, a value the cutoffs removed
    // as the special value standing in for it, where the line scan has no value.
    void graphDataIsWhatTheScreenShows_data()
    {
        QTest::addColumn<int>("intensityCutoff");
        QTest::addColumn<int>("magnitudeCutoff");
        QTest::newRow("cutoffs 84/30") << 84 << 30;
        QTest::newRow("cutoffs 5/5") << 5 << 5;
        QTest::newRow("no cutoff") << 0 << 0;
    }

    void graphDataIsWhatTheScreenShows()
    {
        // The sample measurement with its own line and rectangle.
        window->Load(qEnvironmentVariable("VINDALO_SOURCE_DIR") + QStringLiteral("/data/samples/stressed-disc.kvx"), 1);
        // Without averaging over neighbouring lines each row stands for one pixel, which the last
        // comparison of this test relies on.
        window->lineAvgSpinner->setValue(1);
        window->_intensity_cutoff->setValue(FETCHED_INT(intensityCutoff));
        window->_magnitude_cutoff->setValue(FETCHED_INT(magnitudeCutoff));
        Result *result = window->ResultWorker();
        GraphDisplay *histogram = window->_histogram_magnitude;
        const GraphModel &bars = histogram->Model();
        // Without counted pixels there would be no fullest bar, and the comparisons below would
        // say nothing.
        QVERIFY(bars.HistogramPixels() > 0);
        const int k = bars.MaxIndex();
        // The area is formatted with two decimals once and then compared as text with the axis
        // maximum, the read-out and the file, so differences in rounding between them show.
        const QString area = numberformat::fixed(bars.BinArea(k), 2);
        QCOMPARE(area, numberformat::fixed(bars.YMax(), 2));
        // The read-out with the pointer on the bar.
        histogram->SetPointer(int((k + 0.5) * 10000 / bars.Values().size()), 0);
        QString readout;
        for (const GraphDisplay::Text &text : histogram->TextLayout()) {
            if (text.text.contains(QLatin1String(" of ")))
                readout = text.text;
        }
        // The blank after the number makes the match complete: an area of "1.25" is not accepted
        // for a read-out starting with "1.253".
        QVERIFY2(readout.startsWith(area + QLatin1Char(' ')), qPrintable(readout + QStringLiteral(" / ") + area));
        const QString hdt = workspace.outPath(QStringLiteral("rows.hdt"));
        QVERIFY(result->WriteExportFile(10, hdt));
        const QStringList hdtLines = QString::fromLatin1(readFile(hdt)).split(QLatin1Char('\n'));
        // Dividing the class value by the step gives the class number. Rounding is needed because
        // the quotient of two doubles can fall just short of a whole number, and cutting it off
        // would pick the row before.
        const int index = qRound(bars.ValueClass(k) / bars.XStep());
        // Eight lines precede the data, and with a signed reference 180 more rows come before
        // class 0. Class 12 is at row 20, or at row 200 when signed, where class -12 is at 8 - 12
        // + 180 = 176.
        const int row = 8 + index + (IsSignedReference(result->GetReferenceMode()) ? 180 : 0);
        // value() gives an empty string for a row past the end, so a file that is too short fails
        // the comparison and does not crash the test.
        QCOMPARE(hdtLines.value(row).section(QLatin1Char('\t'), 2, 2), area);

        const QString ldt = workspace.outPath(QStringLiteral("rows.ldt"));
        QVERIFY(result->WriteExportFile(0, ldt));
        QStringList rows = QString::fromLatin1(readFile(ldt)).split(QLatin1Char('\n')).mid(8);
        // The newline at the end of the file leaves an empty last entry, which would make the row
        // count one too large.
        rows.removeAll(QString());
        const GraphModel &scan = window->_linescan_magnitude->Model();
        QCOMPARE(rows.size(), scan.Values().size());
        int withoutValue = 0;
        for (int t = 0; t < rows.size(); ++t) {
            const double stress = rows[t].section(QLatin1Char('\t'), 3, 3).toDouble();
            withoutValue += scan.HasValue(t) ? 0 : 1;
            // The special value written for a missing point is not below this limit, so the
            // comparison tells it from a real stress. Both directions are checked: no gap may
            // carry a value, and no value may be written as a gap.
            QVERIFY2(scan.HasValue(t) == (stress < ValueUndetermined), qPrintable(rows[t]));
        }
        // Only the strict cutoff must really remove points; otherwise the loop above could pass
        // without ever having met a gap.
        if (FETCHED_INT(intensityCutoff) == 84)
            QVERIFY(withoutValue > 0);
        // The first row is the pixel at the line's start, as the title reads it.
        const QPoint start = window->Page().State().LineStart();
        QCOMPARE(rows[0].section(QLatin1Char('\t'), 1, 1),
                 numberformat::fixed(result->GetShownValue(ImageDirection, start.x(), start.y()), 0));
    }

    void screenExport_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("file");
        QTest::newRow("button") << "_export_screenshot"
                                << "w"
                                << "w.jpg";
        QTest::newRow("key S") << "key S"
                               << "w"
                               << "w.jpg";
        QTest::newRow("jpeg kept") << "_export_screenshot"
                                   << "w.jpeg"
                                   << "w.jpeg";
        QTest::newRow("upper-case JPG") << "key S"
                                        << "W.JPG"
                                        << "W.JPG.jpg";
    }
    void screenExport()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, chosen);
        QFETCH(QString, file);
        ModalDriver driver;
        DialogSeen seen;
        answerDialog(driver, workspace.outPath(chosen), &seen);
        driver.answer("Ok");
        // The fetched column is a local variable of the same name and hides the method, hence the
        // explicit this.
        this->trigger(trigger);
        QVERIFY2(boxes(driver).isEmpty(), qPrintable(boxes(driver).join(QLatin1Char('\n'))));
        checkDialog(seen, QStringLiteral("Vindalo export screen (*.jpg *.jpeg)"));
        QCOMPARE(written(), QStringList{file});
        // The picture must have the size of the whole window, not that of the Result page alone.
        checkShownJpeg(workspace.outPath(file), window);
    }

    void cancelWritesNothing_data()
    {
        QTest::addColumn<QString>("trigger");
        for (const char *name :
             {"_export_dir", "_export_mag", "_export_CPI", "_export_int", "_export_all", "_export_data", "pushButton35",
              "_export_graphs", "export_linescan_magnitude", "export_histogram_magnitude", "export_linescan_direction",
              "export_histogram_direction", "_export_screenshot", "key S"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void cancelWritesNothing()
    {
        QFETCH(QString, trigger);
        // The whole workspace is recorded, not just the export folder, so a file left anywhere in
        // it by a cancelled export is found.
        const QStringList before = fixtures::tree(workspace.path());
        ModalDriver driver;
        DialogSeen seen;
        answerDialog(driver, QString(), &seen);
        driver.answer("Ok");
        this->trigger(trigger);
        // Without this an export that did nothing at all would pass, since it writes nothing
        // either.
        QVERIFY(!seen.objectName.isEmpty());
        QVERIFY2(boxes(driver).isEmpty(), qPrintable(boxes(driver).join(QLatin1Char('\n'))));
        QCOMPARE(fixtures::tree(workspace.path()), before);
    }

    // Files in the way of two of the six: one box names those two with their reasons, the other four are written.
    void filesThatFailAreToldInOneBoxAndTheOthersWritten()
    {
        // A folder with the name of the target blocks the file even when the test runs as root,
        // and it leaves the rest of the export folder writable for the other four files.
        QVERIFY(QDir(workspace.out).mkdir(QStringLiteral("m_dir.png")));
        QVERIFY(QDir(workspace.out).mkdir(QStringLiteral("m.hdt")));
        ModalDriver driver;
        DialogSeen seen;
        answerDialog(driver, workspace.outPath(QStringLiteral("m")), &seen);
        driver.answer("Ok");
        // A second box would be closed by this answer and then counted, so one box for each failed
        // file fails the test and does not hang it.
        driver.answer("Ok");
        trigger(QStringLiteral("_export_all"));
        const QStringList told = boxes(driver);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told[0].section(QLatin1Char('|'), 0, 0), QStringLiteral("box:Export Failed"));
        // Takes everything after the first bar, so a bar within the message itself does not cut it
        // short.
        const QString text = told[0].section(QLatin1Char('|'), 1);
        QVERIFY2(text.contains(QDir::toNativeSeparators(workspace.outPath("m_dir.png")) + ":\n"), qPrintable(text));
        QVERIFY2(text.contains(QDir::toNativeSeparators(workspace.outPath("m.hdt")) + ":\n"), qPrintable(text));
        for (const char *name : {"m_int.png", "m_mag.png", "m_cpi.png", "m.ldt"})
            QVERIFY2(!text.contains(QLatin1String(name)), name);
        QCOMPARE(driver.icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
        checkResultPng(workspace.outPath("m_int.png"), window->_result_intensity);
        checkResultPng(workspace.outPath("m_mag.png"), window->_result_magnitude);
        checkResultPng(workspace.outPath("m_cpi.png"), window->_result_user);
        checkGraphData(workspace.outPath("m.ldt"));
    }

    void failedExportKeepsTheEarlierFiles_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("single view") << "_export_int"
                                     << "m_int.png" << QStringList{"m_int.png"};
        QTest::newRow("export all") << "_export_all"
                                    << "m" << QStringList{"m_int.png", "m_dir.png", "m_mag.png",
                                                          "m_cpi.png", "m.ldt",     "m.hdt"};
        QTest::newRow("graph picture") << "export_linescan_direction"
                                       << "h" << QStringList{"h.jpg"};
        QTest::newRow("screen") << "_export_screenshot"
                                << "w.jpeg" << QStringList{"w.jpeg"};
    }
    void failedExportKeepsTheEarlierFiles()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, chosen);
        QFETCH(QStringList, files);
        LockedFolder folder(workspace.outPath(QStringLiteral("locked")));
        if (!folder.unavailable().isEmpty())
            QSKIP(qPrintable(folder.unavailable()));
        // The earlier files must exist before the folder is locked. Each holds its own name, so
        // the later comparison also notices contents that were exchanged between files.
        for (const QString &file : files)
            QVERIFY(writeFile(folder.filePath(file), "earlier " + file.toLatin1()));
        QVERIFY(folder.lock());

        ModalDriver driver;
        DialogSeen seen;
        answerDialog(driver, folder.filePath(chosen), &seen);
        driver.answer("Ok");
        driver.answer("Ok");
        this->trigger(trigger);
        const QStringList told = boxes(driver);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told[0].section(QLatin1Char('|'), 0, 0), QStringLiteral("box:Export Failed"));
        for (const QString &file : files) {
            QVERIFY2(told[0].contains(QDir::toNativeSeparators(folder.filePath(file)) + ":\n"), qPrintable(told[0]));
            QCOMPARE(fixtures::readFile(folder.filePath(file)), "earlier " + file.toLatin1());
        }
        // The count shows that no additional file, such as a partly written one, remains beside
        // the earlier ones.
        QCOMPARE(QDir(folder.filePath(QString())).entryList(QDir::Files, QDir::Name).size(), files.size());
    }

    void clipboardHoldsTheWidgetAsShown_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("widget");
        // Zero leaves the zoom as the window opened; only a positive value is passed on.
        QTest::addColumn<double>("zoom");
        QTest::newRow("direction") << "pushButton43"
                                   << "_result_direction" << 0.0;
        QTest::newRow("magnitude") << "pushButton45"
                                   << "_result_magnitude" << 0.0;
        QTest::newRow("magnitude zoomed in") << "pushButton45"
                                             << "_result_magnitude" << 4.0;
        QTest::newRow("intensity") << "pushButton46_2"
                                   << "_result_intensity" << 0.0;
        QTest::newRow("combined") << "pushButton44_2"
                                  << "_result_user" << 0.0;
        QTest::newRow("magnitude line scan") << "pushButton47"
                                             << "_linescan_magnitude" << 0.0;
        QTest::newRow("direction line scan") << "pushButton48_2"
                                             << "_linescan_direction" << 0.0;
        QTest::newRow("magnitude histogram") << "pushButton49"
                                             << "_histogram_magnitude" << 0.0;
        QTest::newRow("direction histogram") << "pushButton50"
                                             << "_histogram_direction" << 0.0;
    }
    void clipboardHoldsTheWidgetAsShown()
    {
        QFETCH(QString, button);
        QFETCH(QString, widget);
        QFETCH(double, zoom);
        if (zoom > 0)
            window->Zoom(zoom);
        // Empties the clipboard first, so that an image copied by an earlier row cannot pass for
        // this one.
        QGuiApplication::clipboard()->clear();
        trigger(button);
        QWidget *shown = window->findChild<QWidget *>(widget);
        QVERIFY(shown);
        const QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.size(), shown->size());
        // Images of different formats compare as unequal even when they look the same, so both
        // sides are brought to one format.
        QCOMPARE(copied.convertToFormat(QImage::Format_RGB32),
                 shown->grab().toImage().convertToFormat(QImage::Format_RGB32));
        // A result view must be copied as drawn on the screen, not as its underlying result image;
        // their different sizes tell the two apart.
        if (auto *result = qobject_cast<ResultDisplay *>(shown))
            QVERIFY(copied.size() != result->SourceImage().size());
    }

    void eachCopyReplacesThePreviousOne()
    {
        trigger(QStringLiteral("pushButton45"));
        trigger(QStringLiteral("pushButton50"));
        const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(copied, window->_histogram_direction->grab().toImage().convertToFormat(QImage::Format_RGB32));
        // The histogram must also differ from the view copied first, or the comparison above could
        // not show that the clipboard was replaced.
        QVERIFY(copied != window->_result_magnitude->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    // A text field takes the S as a letter: no export starts.
    void keySInTheNoteFieldIsTyped()
    {
        ModalDriver driver;
        DialogSeen seen;
        // If the key did open a dialog, it would be cancelled and recorded, and the test would
        // fail at the checks below without waiting for a user.
        answerDialog(driver, QString(), &seen);
        window->noteEditor->setFocus();
        QTest::keyClick(window->noteEditor, Qt::Key_S);
        QCOMPARE(window->noteEditor->text(), QStringLiteral("s"));
        QVERIFY(seen.objectName.isEmpty());
        // The answer registered above is still pending, which confirms that no dialog used it up.
        QVERIFY(!driver.done());
    }
};

int main(int argc, char *argv[])
{
    // The window traces every slot; the report stays readable without those lines.
    qputenv("QT_LOGGING_RULES", "default.debug=false");
    // Qt reads the logging rules while the application object is constructed, so the variable has
    // to be set before this line. The application must also exist before the test creates a
    // window.
    QApplication app(argc, argv);
    VindaloExportsTest test;
    // The result is zero only if no test failed, and as the exit code it tells the caller of the
    // program.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_vindalo_exports.moc"
