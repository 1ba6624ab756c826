// The file side of the program as a user meets it: the start, the About box and quitting, opening measurement
// files, saving them and opening them again, the measured-data lists, the exports, the recent files, the saved log
// and the manual. Each scenario starts the window as the program does and drives it through its menus, buttons and
// keys; it checks what the window shows (texts, pixel colours) and the files written (bytes, pictures, sizes).

#include "app/debugchannel.h"
#include "app/settings.h"
#include "forms/readoutgroupbox.h"
#include "mainwindow/vindalo.h"
#include "results/result.h"
#include "results/resultpalettes.h"
#include "results/views/floatspinbox.h"
#include "results/views/graphdisplay.h"
#include "results/views/resultdisplay.h"
#include "tests/support/listfile.h"
#include "tests/support/modaldriver.h"
#include "tests/support/operate.h"
#include "tests/support/windowworkspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <QtEndian>

namespace
{

const QString quitBox =
    QStringLiteral("box:Korvex Advenced Birefringence Measurement System|Do you really want to quit?");
const QString manualName = QStringLiteral("documents/Vindalo User Manual.pdf");

QAction *menuItem(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QImage picture(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the header of a PNG file says: "<width>x<height> depth <bits> colour <type>", or "not a PNG".
QString pngHeader(const QString &path)
{
    const QByteArray bytes = fixtures::readFile(path);
    if (!bytes.startsWith("\x89PNG\r\n\x1A\n") || bytes.mid(12, 4) != "IHDR" || bytes.size() < 26)
        return QStringLiteral("not a PNG");
    return QStringLiteral("%1x%2 depth %3 colour %4")
        .arg(qFromBigEndian<quint32>(bytes.constData() + 16))
        .arg(qFromBigEndian<quint32>(bytes.constData() + 20))
        .arg(int(uchar(bytes[24])))
        .arg(int(uchar(bytes[25])));
}

// What the window shows of a measurement: the pictures of its result views and graphs, and its texts.
struct Shown {
    QStringList texts;
    QList<QPair<QString, QImage>> pictures;
};

} // namespace

class ScenarioFilesTest : public QObject
{
    Q_OBJECT

private:
    // The disc measurement, and a folder for what the scenarios save and export, empty at the start of each.
    fixtures::ExportWorkspace workspace;
    QPointer<vindalo> window;

    // The program's start: the main window, shown maximised (startup/main.cpp does the same two steps; its other steps
    // set up the log and the translation, which the window does not depend on).
    void start()
    {
        delete window;
        window = new vindalo(nullptr, "Vindalo");
        window->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    // Clicks an icon button of the window, which the user knows by its tooltip.
    void click(const char *name, const QString &toolTip)
    {
        auto *button = window->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(button, name);
        QCOMPARE(button->toolTip(), toolTip);
        QVERIFY(button->text().isEmpty());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Opens a file through one of the Load buttons; the file dialog's filters are noted in `filters`.
    void load(const char *button, const QString &toolTip, const QString &path, QStringList *filters = nullptr)
    {
        ModalDriver driver;
        driver.act([path, filters](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (!dialog)
                return false;
            if (filters)
                *filters = dialog->nameFilters();
            dialog->selectFile(path);
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                edit->setText(path);
            QMetaObject::invokeMethod(dialog, "accept");
            return true;
        });
        click(button, toolTip);
        QVERIFY(driver.done());
    }
    void loadAll(const QString &path) { load("_load_all", QStringLiteral("Load All"), path); }

    // Saves through one of the Save buttons under `name`.
    void save(const char *button, const QString &toolTip, const QString &name)
    {
        ModalDriver driver;
        driver.choose(name);
        click(button, toolTip);
        QVERIFY(driver.done());
        QVERIFY2(driver.seen.size() == 1, qPrintable(driver.seen.join(QLatin1Char('\n'))));
    }

    // Types the thickness in millimetres into the Parameters group and confirms it.
    void typeThickness(const QString &text)
    {
        FloatSpinBox *box = window->thickness_spinbox;
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Enter);
        QCOMPARE(box->text(), text);
    }

    // Picks a palette by its name from the pop-up of a view's palette button, whose tooltip names the palette shown.
    void choosePalette(const char *name, const QString &palette)
    {
        auto *button = window->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(button, name);
        QVERIFY2(button->toolTip().startsWith(QStringLiteral("Palette: ")), qPrintable(button->toolTip()));
        QTest::mouseClick(button, Qt::LeftButton);
        QMenu *menu = nullptr;
        QVERIFY(QTest::qWaitFor([&menu] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }));
        QAction *item = menuItem(menu, palette);
        QVERIFY2(item, qPrintable(palette));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QTRY_VERIFY(!menu->isVisible());
    }

    QList<ResultDisplay *> resultViews() const
    {
        return {window->_result_direction, window->_result_magnitude, window->_result_intensity, window->_result_user};
    }

    Shown shown() const
    {
        Shown s;
        s.texts << window->_name->text() << window->_measure_datetime_label->text() << window->thickness_spinbox->text()
                << window->_display_mode->currentText() << window->_reference_mode->currentText()
                << window->_object_type->currentText() << window->_intensity_cutoff->text()
                << window->_magnitude_cutoff->text();
        for (QPushButton *button :
             {window->palette1Button, window->palette2Button, window->palette3Button, window->palette4Button})
            s.texts << button->toolTip();
        for (ReadoutGroupBox *box : {window->directionBox, window->magnitudeBox, window->intensityBox})
            s.texts << box->ShownTitle();
        // The graphs' read-outs, statistics and labels as they are laid out (their pictures below show them too).
        for (GraphDisplay *graph : {window->_linescan_magnitude, window->_linescan_direction,
                                    window->_histogram_magnitude, window->_histogram_direction}) {
            for (const GraphDisplay::Text &text : graph->TextLayout())
                s.texts << graph->objectName() + QStringLiteral(": ") + text.text;
        }
        QList<QWidget *> widgets;
        for (ResultDisplay *view : resultViews())
            widgets << view;
        widgets << window->result_magnified << window->_linescan_magnitude << window->_linescan_direction
                << window->_histogram_magnitude << window->_histogram_direction;
        for (QWidget *widget : widgets)
            s.pictures.append({widget->objectName(), picture(widget)});
        return s;
    }

    static void compareShown(const Shown &got, const Shown &expected)
    {
        QCOMPARE(got.texts, expected.texts);
        QCOMPARE(got.pictures.size(), expected.pictures.size());
        for (qsizetype i = 0; i < got.pictures.size(); ++i)
            QVERIFY2(got.pictures[i].second == expected.pictures[i].second, qPrintable(got.pictures[i].first));
    }

    // The colour a result view shows at a widget point is its palette's colour of the file's pixel there (the
    // picture fitted to the view's width, so within a pixel of the scaled position).
    static void checkShowsTheFile(ResultDisplay *view, const QImage &file, const QList<QRgb> &table, QPoint at)
    {
        const QColor shown = picture(view).pixelColor(at);
        const double scale = double(file.width()) / view->width();
        const QPoint centre(int((at.x() + 0.5) * scale), int((at.y() + 0.5) * scale));
        QStringList candidates;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QRgb colour = table.value(file.pixelIndex(centre + QPoint(dx, dy)));
                if (QColor(colour) == shown)
                    return;
                candidates << QColor(colour).name();
            }
        }
        QFAIL(qPrintable(QStringLiteral("%1 at (%2, %3) shows %4, the file's pixels there are %5")
                             .arg(view->objectName())
                             .arg(at.x())
                             .arg(at.y())
                             .arg(shown.name(), candidates.join(QLatin1Char(' ')))));
    }

    // Places in a fitted view of the disc away from the pointer cross, the measuring line, the rectangle and the
    // polariser line, where the disc's magnitude and intensity lie well above the cutoffs (so the direction view
    // shows the file's directions, not the codes of undetermined or dark pixels).
    static QList<QPoint> knownPoints() { return {QPoint(188, 35), QPoint(14, 101), QPoint(167, 149)}; }

    // The four result views show the disc through the default palettes: the direction view "dir green - red" (table
    // 5), the magnitude and intensity views their "normal" tables, and the combined view the user palette's colours.
    void checkViewsShowTheDisc()
    {
        const MeasurementRecord disc = fixtures::discRecord(960, 768);
        const QList<QPair<ResultDisplay *, QPair<QImage, int>>> views{
            {window->_result_direction, {disc.images[0], 5}},
            {window->_result_magnitude, {disc.images[2], 100}},
            {window->_result_intensity, {disc.images[4], 200}}};
        for (const auto &[view, fileAndPalette] : views) {
            const auto table = resultpalettes::builtInPalette(fileAndPalette.second);
            QVERIFY(table);
            for (const QPoint at : knownPoints()) {
                checkShowsTheFile(view, fileAndPalette.first, table->colors, at);
                if (QTest::currentTestFailed())
                    return;
            }
        }
        // The user palette colours small magnitudes red and larger ones green; the disc has both.
        const QImage combined = picture(window->_result_user);
        for (const QPoint at : knownPoints()) {
            const QRgb colour = combined.pixel(at);
            QVERIFY2(colour == qRgb(255, 0, 0) || colour == qRgb(0, 255, 0), qPrintable(QColor(colour).name()));
        }
        QSet<QRgb> colours;
        for (int y = 0; y < combined.height(); ++y) {
            for (int x = 0; x < combined.width(); ++x)
                colours << combined.pixel(x, y);
        }
        QVERIFY(colours.contains(qRgb(255, 0, 0)) && colours.contains(qRgb(0, 255, 0)));
    }

    QStringList recentFiles() const
    {
        QAction *recent = menuItem(window->FileMenu(), QStringLiteral("&Recent Files"));
        if (!recent || !recent->menu())
            return {QStringLiteral("(no menu)")};
        if (!recent->isEnabled())
            return {};
        QStringList texts;
        for (QAction *entry : recent->menu()->actions())
            texts << entry->text();
        return texts;
    }

    // A stand-in for the PDF reader: it writes its arguments, one a line, to "<itself>.args".
    QString writeReaderStub()
    {
        const QString stub = workspace.filePath(QStringLiteral("reader"));
        fixtures::WindowWorkspace::write(stub, "#!/bin/sh\n"
                                               "for a in \"$@\"; do echo \"$a\"; done > \"$0.tmp\"\n"
                                               "mv \"$0.tmp\" \"$0.args\"\n");
        QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::remove(stub + QStringLiteral(".args"));
        return stub;
    }

private slots:
    void initTestCase() { QVERIFY(workspace.isValid()); }

    // Each scenario: settings of defaults, no crash log, an empty folder for its files; it starts its own window.
    void init() { QVERIFY(workspace.resetWithEmptyOut()); }

    void cleanup()
    {
        delete window;
        QFile::remove(vindalo::CrashLogPath());
    }

    // ---- Start

    void startsMaximisedOnTheResultPageWithoutAQuestion()
    {
        ModalDriver driver;
        driver.answer(QStringLiteral("Ok"));
        start();
        QVERIFY(window->isMaximized());
        QTabWidget *tabs = window->_tab;
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(QStringList({tabs->tabText(0), tabs->tabText(1), tabs->tabText(2)}),
                 QStringList({"&Init", "&Measure", "&Result"}));
        QCOMPARE(QList<bool>({tabs->isTabEnabled(0), tabs->isTabEnabled(1), tabs->isTabEnabled(2)}),
                 QList<bool>({false, false, true}));
        QCOMPARE(tabs->currentWidget(), window->_tab_result);
        QCoreApplication::processEvents();
        QVERIFY(driver.seen.isEmpty());
        QVERIFY(!QApplication::activeModalWidget());
    }

    void crashLogOfTheLastSessionIsSavedUnderANameAndRemoved()
    {
        static const char raw[] = "2026-03-04 05:06:07.089 Fatal: lost\r\n\0\xFF";
        const QByteArray crashLog(raw, sizeof(raw) - 1);
        fixtures::WindowWorkspace::write(vindalo::CrashLogPath(), crashLog);
        ModalDriver driver;
        driver.answer(QStringLiteral("Ok")).choose(workspace.outPath(QStringLiteral("crash.log")));
        start();
        QVERIFY(driver.done());
        QCOMPARE(driver.seen.value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("box:Vindalo Crash Detected"));
        QCOMPARE(fixtures::readFile(workspace.outPath(QStringLiteral("crash.log"))), crashLog);
        QVERIFY(!QFileInfo::exists(vindalo::CrashLogPath()));
        QVERIFY(window->isMaximized());
    }

    // ---- About and quitting

    void aboutNamesTheVersion()
    {
        start();
        ModalDriver driver;
        driver.answer(QStringLiteral("OK"));
        QAction *about = menuItem(window->HelpMenu(), QStringLiteral("&About"));
        QVERIFY(about);
        about->trigger();
        QVERIFY(driver.done());
        QCOMPARE(driver.seen.value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("box:Korvex"));
        QVERIFY2(driver.seen.value(0).contains(QStringLiteral("Version: 1.5 Build: 13")), qPrintable(driver.seen[0]));
        QVERIFY(window->isVisible());
    }

    void quitAsksFirst_data()
    {
        QTest::addColumn<bool>("closeButton");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("stays");
        QTest::newRow("File > Quit, No") << false << "No" << true;
        QTest::newRow("File > Quit, Yes") << false << "Yes" << false;
        QTest::newRow("close button, No") << true << "No" << true;
        QTest::newRow("close button, Yes") << true << "Yes" << false;
    }
    void quitAsksFirst()
    {
        QFETCH(bool, closeButton);
        QFETCH(QString, answer);
        QFETCH(bool, stays);
        start();
        ModalDriver driver;
        driver.answer(answer);
        if (closeButton) {
            window->windowHandle()->close();
        } else {
            QAction *quit = menuItem(window->FileMenu(), QStringLiteral("&Quit"));
            QVERIFY(quit);
            quit->trigger();
        }
        QVERIFY(driver.done());
        QCOMPARE(driver.seen, QStringList{quitBox});
        if (stays) {
            QCoreApplication::processEvents();
            QVERIFY(window && window->isVisible());
        } else {
            QTRY_VERIFY(window.isNull());
        }
    }

    // ---- Opening a measurement

    void openingAMeasurementShowsIt_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("images");
        QTest::addColumn<bool>("region");
        QTest::newRow("Load All") << "_load_all"
                                  << "Load All"
                                  << "Vindalo(*.kvx *.pdt *.roi)" << true << true;
        QTest::newRow("Load Images") << "_load_data"
                                     << "Load Images"
                                     << "Vindalo(*.pdt *.kvx)" << true << false;
        QTest::newRow("Load ROI") << "_load_roi"
                                  << "Load ROI"
                                  << "Vindalo(*.roi *.kvx)" << false << true;
    }
    void openingAMeasurementShowsIt()
    {
        QFETCH(QString, button);
        QFETCH(QString, toolTip);
        QFETCH(QString, filter);
        QFETCH(bool, images);
        QFETCH(bool, region);
        start();
        QVERIFY(recentFiles().isEmpty());
        // The user had typed a thickness of their own; the file's region brings 3.5 mm.
        typeThickness(QStringLiteral("5.0"));
        QList<QImage> empty;
        for (ResultDisplay *view : resultViews())
            empty << picture(view);

        QStringList filters;
        load(qPrintable(button), toolTip, workspace.disc, &filters);
        QCOMPARE(filters, QStringList{filter});

        if (images) {
            checkViewsShowTheDisc();
            if (QTest::currentTestFailed())
                return;
        } else {
            // No picture: the region's marks are drawn, the known places keep the empty view's colour.
            for (int i = 0; i < empty.size(); ++i) {
                const QImage now = picture(resultViews()[i]);
                for (const QPoint at : knownPoints())
                    QVERIFY2(now.pixel(at) == empty[i].pixel(at), qPrintable(resultViews()[i]->objectName()));
            }
        }
        QCOMPARE(window->_name->text(), images ? QStringLiteral("disc") : QStringLiteral("unnamed"));
        auto *dateBox = qobject_cast<QGroupBox *>(window->_measure_datetime_label->parentWidget());
        QVERIFY(dateBox);
        QCOMPARE(dateBox->title(), QStringLiteral("Date && time"));
        // The date comes with the measurement's images; the region alone leaves the window's (none yet).
        QCOMPARE(window->_measure_datetime_label->text(), images ? QStringLiteral("2026-03-04 05:06:07") : QString());
        QCOMPARE(window->thickness_spinbox->text(), region ? QStringLiteral("3.5") : QStringLiteral("5.0"));
        QCOMPARE(recentFiles(), QStringList{workspace.disc});
    }

    void unreadableFileIsToldAndChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        // A size of 16 bytes followed by what no decompression accepts.
        QTest::newRow("corrupt") << QByteArrayLiteral("\0\0\0\x10not a compressed measurement");
        QTest::newRow("cut short") << fixtures::readFile(workspace.disc).left(300);
    }
    void unreadableFileIsToldAndChangesNothing()
    {
        QFETCH(QByteArray, content);
        start();
        loadAll(workspace.disc);
        const Shown before = shown();
        const QString bad = workspace.outPath(QStringLiteral("bad.kvx"));
        fixtures::WindowWorkspace::write(bad, content);

        ModalDriver driver;
        driver.choose(bad).answer(QStringLiteral("Ok"));
        click("_load_all", QStringLiteral("Load All"));
        QVERIFY(driver.done());
        QCOMPARE(driver.seen.size(), 2);
        // The box names the reason after the two lines the user is told first.
        QCOMPARE(driver.seen[1].section(QStringLiteral("\n\n"), 0, 0),
                 QStringLiteral("box:Loading File Failed|Loading file failed.\nThe file may be corrupted."));
        compareShown(shown(), before);
        // Only files that opened are offered again.
        QCOMPARE(recentFiles(), QStringList{workspace.disc});
    }

    // ---- Saving and opening again

    void savedFilesOpenAgainAsTheyWereShown()
    {
        // The disc was measured with this instrument's light: a file is saved with the wavelength setting, which
        // divides every value read out in nanometres.
        settings().SetLambda(fixtures::discRecord(8, 8).wavelength);
        start();
        loadAll(workspace.disc);
        const Shown loaded = shown();
        // The user changes what a file keeps: thickness, magnitude cutoff, unit, palettes, pointer, line and
        // rectangle. The file keeps the directions and magnitudes as measured and the cutoffs beside them, so a
        // cutoff that hides part of the disc hides the same part when the file is opened again.
        typeThickness(QStringLiteral("4.2"));
        fixtures::operate(window->_magnitude_cutoff, QStringLiteral("120"));
        window->_display_mode->setFocus();
        QTest::keyClick(window->_display_mode, Qt::Key_Down);
        QCOMPARE(window->_display_mode->currentText(), QStringLiteral("Birefringent in nm"));
        choosePalette("palette1Button", QStringLiteral("dir red - green"));
        choosePalette("palette2Button", QStringLiteral("magnitude bright 1"));
        choosePalette("palette4Button", QStringLiteral("test"));
        ResultDisplay *view = window->_result_direction;
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(60, 40));
        QTest::mousePress(view, Qt::MiddleButton, {}, QPoint(20, 30));
        QTest::mouseRelease(view, Qt::MiddleButton, {}, QPoint(180, 120));
        QTest::mousePress(view, Qt::RightButton, {}, QPoint(40, 100));
        QTest::mouseRelease(view, Qt::RightButton, {}, QPoint(120, 150));

        save("_save_all", QStringLiteral("Save All"), workspace.outPath(QStringLiteral("sample")));
        save("_save_data", QStringLiteral("Save Images"), workspace.outPath(QStringLiteral("sample")));
        save("_save_roi", QStringLiteral("Save ROI"), workspace.outPath(QStringLiteral("sample")));
        for (const char *name : {"sample.kvx", "sample.pdt", "sample.roi"})
            QVERIFY2(QFileInfo(workspace.outPath(QLatin1String(name))).size() > 0, name);
        QCoreApplication::processEvents();
        const Shown saved = shown();
        QCOMPARE(saved.texts.value(0), QStringLiteral("sample"));
        // Every view and graph shows the changes.
        for (qsizetype i = 0; i < saved.pictures.size(); ++i)
            QVERIFY2(saved.pictures[i].second != loaded.pictures[i].second, qPrintable(saved.pictures[i].first));
        QCOMPARE(saved.texts.mid(8, 4), QStringList({"Palette: dir red - green", "Palette: magnitude bright 1",
                                                     "Palette: intensity normal", "Palette: test"}));

        // Everything from the one file.
        start();
        load("_load_all", QStringLiteral("Load All"), workspace.outPath(QStringLiteral("sample.kvx")));
        compareShown(shown(), saved);
        if (QTest::currentTestFailed())
            return;

        // The images from one file, the region and settings from the other.
        start();
        load("_load_data", QStringLiteral("Load Images"), workspace.outPath(QStringLiteral("sample.pdt")));
        QCOMPARE(window->_name->text(), QStringLiteral("sample"));
        QCOMPARE(window->thickness_spinbox->text(), QStringLiteral("3.5"));
        load("_load_roi", QStringLiteral("Load ROI"), workspace.outPath(QStringLiteral("sample.roi")));
        compareShown(shown(), saved);
    }

    // The sample saved where its cutoffs hide part of the disc: opened again with those cutoffs, it reads out and
    // draws exactly what was shown, and with both cutoffs lowered to 0 it reads out the measured values again.
    void fileSavedAtCutoffsKeepsWhatWasMeasured()
    {
        const QString sample =
            qEnvironmentVariable("VINDALO_SOURCE_DIR") + QStringLiteral("/data/samples/stressed-disc.kvx");
        auto setCutoffs = [this](int intensity, int magnitude) {
            fixtures::operate(window->_intensity_cutoff, QString::number(intensity));
            fixtures::operate(window->_magnitude_cutoff, QString::number(magnitude));
            QCOMPARE(window->ResultWorker()->GetIntensityCutoff(), intensity);
            QCOMPARE(window->ResultWorker()->GetMagnitudeCutoff(), magnitude);
        };
        start();
        loadAll(sample);
        // A pixel of the disc whose magnitude lies above the cutoff, and whose direction the cutoffs leave shown.
        window->slotSetPointer(319, 384);
        setCutoffs(0, 0);
        const Shown measured = shown();
        setCutoffs(84, 30);
        QCOMPARE(window->magnitudeBox->ShownTitle(), QStringLiteral("Magnitude - -33 nm"));
        save("_save_all", QStringLiteral("Save All"), workspace.outPath(QStringLiteral("sample")));
        const Shown saved = shown();

        start();
        load("_load_all", QStringLiteral("Load All"), workspace.outPath(QStringLiteral("sample.kvx")));
        QCOMPARE(window->magnitudeBox->ShownTitle(), QStringLiteral("Magnitude - -33 nm"));
        compareShown(shown(), saved);
        if (QTest::currentTestFailed())
            return;

        setCutoffs(0, 0);
        Shown reopened = shown();
        // All but the file's name, which is the saved one's now.
        reopened.texts[0] = measured.texts[0];
        compareShown(reopened, measured);
    }

    void saveAllAppendsToTheListsAndAsksBeforeReplacing()
    {
        start();
        loadAll(workspace.disc);
        save("_save_all", QStringLiteral("Save All"), workspace.outPath(QStringLiteral("sample")));
        QVERIFY(QFileInfo(workspace.outPath(QStringLiteral("sample.kvx"))).size() > 0);
        for (const char *name : {"korvexdataarea.mdt", "korvexdatalinear.mdt"}) {
            const QStringList lines = fixtures::listLines(workspace.outPath(QLatin1String(name)));
            QCOMPARE(lines.size(), 2); // header and row
            QVERIFY2(lines[0].startsWith(QStringLiteral("Filename\tDate of measurement\t")), qPrintable(lines[0]));
            QVERIFY2(lines[1].startsWith(QStringLiteral("sample\t2026.03.04\t")), qPrintable(lines[1]));
        }

        ModalDriver driver;
        driver.choose(workspace.outPath(QStringLiteral("sample.kvx"))).answer(QStringLiteral("Yes"));
        click("_save_all", QStringLiteral("Save All"));
        QVERIFY(driver.done());
        QCOMPARE(driver.seen.value(1).section(QLatin1Char('|'), 0, 0),
                 QStringLiteral("box:Overwrite File? -- Vindalo"));
        for (const char *name : {"korvexdataarea.mdt", "korvexdatalinear.mdt"}) {
            const QStringList lines = fixtures::listLines(workspace.outPath(QLatin1String(name)));
            QCOMPARE(lines.size(), 3);
            QVERIFY2(lines[2].startsWith(QStringLiteral("sample\t2026.03.04\t")), qPrintable(lines[2]));
        }
        QCOMPARE(fixtures::tree(workspace.out),
                 QStringList({"korvexdataarea.mdt", "korvexdatalinear.mdt", "sample.kvx"}));
    }

    void browseChoosesTheListAndTheNoteEndsItsRows()
    {
        start();
        loadAll(workspace.disc);
        ModalDriver driver;
        driver.choose(QStringLiteral("run"));
        click("pushButton39", QStringLiteral("Browse"));
        QVERIFY(driver.done());
        QCOMPARE(window->listFilename->text(), QDir::current().absoluteFilePath(QStringLiteral("run.mdt")));
        QTest::keyClicks(window->noteEditor, QStringLiteral("batch 7"));
        save("_save_all", QStringLiteral("Save All"), workspace.outPath(QStringLiteral("m")));
        for (const char *name : {"runarea.mdt", "runlinear.mdt"}) {
            const QStringList lines = fixtures::listLines(workspace.filePath(QLatin1String(name)));
            QCOMPARE(lines.size(), 2);
            QVERIFY2(lines[1].startsWith(QStringLiteral("m\t")), qPrintable(lines[1]));
            QVERIFY2(lines[1].endsWith(QStringLiteral("\tbatch 7")), qPrintable(lines[1]));
            QFile::remove(workspace.filePath(QLatin1String(name)));
        }
    }

    // ---- Exports

    // What each file must be: "indexed" an 8-bit palette PNG of the result's pixel size, "result" an 8-bit PNG of
    // that size (a grey table is written grey), "legend" a PNG picture, "data" a file with content, "window" or a
    // widget's name a JPEG of its size.
    void exportsWriteTheirFiles_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<bool>("keepRoi");
        QTest::addColumn<QString>("chosen"); // empty: the dialog is cancelled
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("direction Export Image")
            << "_export_dir"
            << "Export Image" << false << "a" << QStringList{"a.png"} << QStringList{"indexed"};
        QTest::newRow("direction Export Image, Keep ROI")
            << "_export_dir"
            << "Export Image" << true << "a" << QStringList{"a.jpg"} << QStringList{"_result_direction"};
        QTest::newRow("Export All") << "_export_all"
                                    << "Export All" << false << "m"
                                    << QStringList{"m.hdt", "m.ldt", "m_cpi.png", "m_dir.png", "m_int.png", "m_mag.png"}
                                    << QStringList{"data", "data", "indexed", "indexed", "result", "indexed"};
        QTest::newRow("Export Images") << "_export_data"
                                       << "Export Images" << false << "n"
                                       << QStringList{"n_cpi.png", "n_cpi_pal.png", "n_dir.png",    "n_dir_pal.png",
                                                      "n_int.png", "n_mag.png",     "n_mag_pal.png"}
                                       << QStringList{"indexed", "legend",  "indexed", "legend",
                                                      "result",  "indexed", "legend"};
        QTest::newRow("Export Graph Data")
            << "pushButton35"
            << "Export Graph Data" << false << "g" << QStringList{"g.hdt", "g.ldt"} << QStringList{"data", "data"};
        QTest::newRow("Export Graph Images") << "_export_graphs"
                                             << "Export Graph Images" << false << "s"
                                             << QStringList{"s_histogram_direction.jpg", "s_histogram_magnitude.jpg",
                                                            "s_linescan_direction.jpg", "s_linescan_magnitude.jpg"}
                                             << QStringList{"_histogram_direction", "_histogram_magnitude",
                                                            "_linescan_direction", "_linescan_magnitude"};
        QTest::newRow("a graph's Export")
            << "export_linescan_magnitude"
            << "Export" << false << "h" << QStringList{"h.jpg"} << QStringList{"_linescan_magnitude"};
        QTest::newRow("Export Screen") << "_export_screenshot"
                                       << "Export Screen" << false << "w" << QStringList{"w.jpg"}
                                       << QStringList{"window"};
        QTest::newRow("key S") << "key S" << QString() << false << "w" << QStringList{"w.jpg"} << QStringList{"window"};
        QTest::newRow("Export Screen cancelled")
            << "_export_screenshot"
            << "Export Screen" << false << QString() << QStringList() << QStringList();
    }
    void exportsWriteTheirFiles()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, toolTip);
        QFETCH(bool, keepRoi);
        QFETCH(QString, chosen);
        QFETCH(QStringList, files);
        QFETCH(QStringList, kinds);
        start();
        loadAll(workspace.disc);
        if (keepRoi)
            QTest::mouseClick(window->_keep_roi, Qt::LeftButton);
        QCOMPARE(window->_keep_roi->text(), QStringLiteral("Keep ROI (as &jpg)"));
        QCOMPARE(window->_keep_roi->isChecked(), keepRoi);
        const QStringList before = fixtures::tree(workspace.path());

        ModalDriver driver;
        if (chosen.isEmpty())
            driver.cancel();
        else
            driver.choose(workspace.outPath(chosen));
        if (trigger == QLatin1String("key S"))
            QTest::keyClick(window, Qt::Key_S);
        else
            click(qPrintable(trigger), toolTip);
        QVERIFY(driver.done());
        QCOMPARE(driver.seen.size(), 1); // the dialog, and no box after it

        QStringList expectedTree = before;
        for (const QString &file : files)
            expectedTree << QStringLiteral("out/") + file;
        expectedTree.sort();
        QCOMPARE(fixtures::tree(workspace.path()), expectedTree);
        const QString resultSize = QStringLiteral("960x768 depth 8 colour ");
        for (int i = 0; i < files.size(); ++i) {
            const QString path = workspace.outPath(files[i]);
            const QString &kind = kinds[i];
            if (kind == QLatin1String("indexed")) {
                QCOMPARE(pngHeader(path), resultSize + QLatin1Char('3'));
            } else if (kind == QLatin1String("result")) {
                QVERIFY2(pngHeader(path).startsWith(resultSize), qPrintable(files[i]));
            } else if (kind == QLatin1String("legend")) {
                QVERIFY2(pngHeader(path) != QLatin1String("not a PNG"), qPrintable(files[i]));
                QVERIFY(!QImage(path).isNull());
            } else if (kind == QLatin1String("data")) {
                QVERIFY2(QFileInfo(path).size() > 0, qPrintable(files[i]));
            } else {
                QWidget *widget = kind == QLatin1String("window") ? window.data() : window->findChild<QWidget *>(kind);
                QVERIFY2(widget, qPrintable(kind));
                QImageReader reader(path);
                QCOMPARE(reader.format(), QByteArray("jpeg"));
                QCOMPARE(reader.read().size(), widget->size());
            }
        }
    }

    void copyToClipboardHoldsTheMagnitudeView()
    {
        start();
        loadAll(workspace.disc);
        QGuiApplication::clipboard()->clear();
        click("pushButton45", QStringLiteral("Copy To Clipboard"));
        const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(copied.size(), window->_result_magnitude->size());
        QCOMPARE(copied, picture(window->_result_magnitude));
    }

    // ---- Recent files

    void recentFileOpensTheFirstMeasurementAgain()
    {
        const QString other = workspace.writeDisc(QStringLiteral("out/other.kvx"), 480, 384);
        start();
        loadAll(workspace.disc);
        const Shown first = shown();
        loadAll(other);
        QCOMPARE(window->_name->text(), QStringLiteral("other"));
        QVERIFY(shown().pictures.value(0).second != first.pictures.value(0).second);
        QStringList listed = recentFiles();
        listed.sort();
        QCOMPARE(listed, QStringList({workspace.disc, other}));

        QAction *recent = menuItem(window->FileMenu(), QStringLiteral("&Recent Files"));
        QAction *entry = menuItem(recent->menu(), workspace.disc);
        QVERIFY(entry);
        entry->trigger();
        compareShown(shown(), first);
    }

    // ---- The log and the manual

    void savedLogHoldsTimestampedDebugLines()
    {
        start();
        {
            QMutexLocker lock(&debugLinesMutex);
            debugLines.clear();
        }
        // The program's own message handler, which the program installs at its start, collects the lines.
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=true"));
        const QtMessageHandler previous = qInstallMessageHandler(MessageHandler);
        ModalDriver driver;
        driver.choose(workspace.outPath(QStringLiteral("run.log")));
        QAction *saveLog = menuItem(window->FileMenu(), QStringLiteral("&Save Log"));
        if (saveLog)
            saveLog->trigger();
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        QFile::remove(debugLogFileName());
        QVERIFY(saveLog);
        QVERIFY(driver.done());

        const QByteArray log = fixtures::readFile(workspace.outPath(QStringLiteral("run.log")));
        QVERIFY(!log.contains('\r'));
        QVERIFY(log.endsWith('\n'));
        const QStringList lines = QString::fromLocal8Bit(log).split(QLatin1Char('\n'));
        // The program's traces are debug lines; the toolkit's own warnings (the headless platform warns about the
        // file dialog) are kept as warning lines.
        const QRegularExpression form(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (Debug|Warning): .+$)"));
        for (const QString &line : lines.mid(0, lines.size() - 1))
            QVERIFY2(form.match(line).hasMatch(), qPrintable(line));
        const QRegularExpression trace(
            QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} Debug: vindalo\.cpp \d+: SLOT slotSaveLog$)"));
        QCOMPARE(lines.filter(trace).size(), 1);
    }

    void manualOpensInTheReader_data()
    {
        QTest::addColumn<bool>("key");
        QTest::addColumn<bool>("reader");
        QTest::newRow("Help > Manual") << false << true;
        QTest::newRow("F1") << true << true;
        QTest::newRow("F1, no reader set") << true << false;
    }
    void manualOpensInTheReader()
    {
        QFETCH(bool, key);
        QFETCH(bool, reader);
        QDir().mkpath(workspace.filePath(QStringLiteral("documents")));
        fixtures::WindowWorkspace::write(workspace.filePath(manualName), "%PDF-1.4\n%%EOF\n");
        const QString stub = writeReaderStub();
        settings().SetPdfReaderPath(reader ? stub : QString());
        start();
        QAction *manual = menuItem(window->HelpMenu(), QStringLiteral("&Manual"));
        QVERIFY(manual);
        QCOMPARE(manual->shortcut(), QKeySequence(Qt::Key_F1));
        ModalDriver driver;
        driver.answer(QStringLiteral("Ok"));
        if (key) {
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            QTest::keyClick(window, Qt::Key_F1);
        } else {
            manual->trigger();
        }
        if (reader) {
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(stub + QStringLiteral(".args")), 20000);
            QCOMPARE(fixtures::readFile(stub + QStringLiteral(".args")),
                     workspace.filePath(manualName).toLocal8Bit() + '\n');
            QVERIFY(driver.seen.isEmpty());
        } else {
            // Without a reader a box says so and where to set one.
            QVERIFY(driver.done());
            QVERIFY2(driver.seen.value(0).startsWith(QStringLiteral("box:Opening Manual Failed|No PDF reader is set")),
                     qPrintable(driver.seen.value(0)));
            QVERIFY(!QFile::exists(stub + QStringLiteral(".args")));
        }
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The window traces every slot; the report stays readable without those lines.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    ScenarioFilesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scenario_files.moc"
