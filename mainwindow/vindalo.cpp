// Construction, menus, wiring and teardown of the application window.

#include "mainwindow/vindalo.h"

#include "app/debugchannel.h"
#include "app/logarchiver.h"
#include "app/savefile.h"
#include "app/settings.h"
#include "app/trace.h"
#include "instrument/measurement.h"
#include "instrument/panels/calibrationwdgt.h"
#include "instrument/panels/deviceswdgt.h"
#include "mainwindow/acquisitionflow.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/model/crashlog.h"
#include "mainwindow/model/glasstypefile.h"
#include "mainwindow/model/manualreader.h"
#include "mainwindow/model/measurementfile.h"
#include "mainwindow/model/settingsrecords.h"
#include "results/result.h"
#include "results/views/floatspinbox.h"
#include "results/views/graphdisplay.h"
#include "results/views/resultdisplay.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>

#include <algorithm>
#include <utility>

QString vindalo::crashLogPath = QStringLiteral("/var/local/lastcrash.log");

vindalo::vindalo(QWidget *parent, const char *name)
    : VindaloDlgHoriz(parent, name ? name : "Vindalo", Qt::Window | Qt::WindowTitleHint)
{
    TRACE_CONSTRUCTOR();
    setAttribute(Qt::WA_DeleteOnClose);
    statusBar()->hide();
    setButtonPictures();
    _tab->setTabEnabled(0, false);
    _tab->setTabEnabled(1, false);

    measurementWorker = new Measurement();
    resultWorker = new Result();
    // The Result page sets up its views and graphs: palettes, the direction view's turning colours, the graph
    // kinds and the middle-button line, each view shown at its widget's width.
    page = std::make_unique<ResultPage>(resultPageWidgets(), resultWorker);
    createAcquisitionFlow();
    readGlassTypes();
    setUpMeasureView();
    buildMenus();
    buildPaletteMenus();
    connectWorkers();
    connectViews();
    connect(thickness_spinbox, qOverload<int>(&QSpinBox::valueChanged), this, &vindalo::slotThicknessChanged);
    for (QComboBox *combo : {_result1, _result2, _result3, _result4})
        combo->hide();
    _result4->clear();
    _result4->addItems(InitUserComboBox());

    {
        // The stored settings, the reference mode and the glass type all change the display; show it once.
        ResultPage::HubPause pause(page.get());
        // Widen the thickness range first, so a stored thickness of 10 mm or more is not clamped.
        thickness_spinbox->setRange(0, 999);
        LoadInit(SettingsRecordDisplay);
        LoadInit(SettingsRecordPalettes);
        LoadInit(SettingsRecordInputOutput);
        slotReferenceMode(_reference_mode->currentIndex());
        slotObjectType(0);
    }
    emit signalStatus(0);
    setWindowIcon(QIcon(dialogs::windowLogo()));
    offerCrashLog();
    // The settings were written back when the program started (and perhaps by the crash-log offer); told once,
    // the operator knows that what is changed now may not be there at the next start.
    dialogs::reportSettingsAtStart(palette());
    _Test_button->hide();
    _calibration_button->hide();
    _image_measure->SetMeasurementView(true);
    _image_measure->SetShowMeasuringLine(_set_alfabase->isChecked());
}

vindalo::~vindalo()
{
    TRACE_DESTRUCTOR();
    delete measurementWorker;
    measurementWorker = nullptr;
    delete resultWorker;
    resultWorker = nullptr;
    // The Result page goes with the window's members and deletes the enlarged graphs still open.
}

ResultPage::Widgets vindalo::resultPageWidgets() const
{
    ResultPage::Widgets w;
    w.direction = _result_direction;
    w.magnitude = _result_magnitude;
    w.intensity = _result_intensity;
    w.user = _result_user;
    w.magnified = result_magnified;
    w.lineScanDirection = _linescan_direction;
    w.lineScanMagnitude = _linescan_magnitude;
    w.histogramDirection = _histogram_direction;
    w.histogramMagnitude = _histogram_magnitude;
    w.directionBox = directionBox;
    w.magnitudeBox = magnitudeBox;
    w.intensityBox = intensityBox;
    w.directionPalettes = _result1;
    w.magnitudePalettes = _result2;
    w.intensityPalettes = _result3;
    w.userPalettes = _result4;
    w.directionPaletteButton = palette1Button;
    w.magnitudePaletteButton = palette2Button;
    w.intensityPaletteButton = palette3Button;
    w.userPaletteButton = palette4Button;
    w.displayMode = _display_mode;
    w.referenceMode = _reference_mode;
    w.objectType = _object_type;
    w.intensityCutoff = _intensity_cutoff;
    w.magnitudeCutoff = _magnitude_cutoff;
    w.thickness = thickness_spinbox;
    w.lineWidth = lineAvgSpinner;
    w.gridButton = button_grid;
    w.keepRoi = _keep_roi;
    w.name = _name;
    w.measureDateTime = _measure_datetime_label;
    w.directionLegend = _dir_palette;
    w.combinedLegend = _combined_palette;
    w.listName = listFilename;
    w.note = noteEditor;
    return w;
}

void vindalo::setButtonPictures()
{
    const QString bullet = QStringLiteral("images/bullet_go.png");
    const QString copy = QStringLiteral("images/page_copy.png");
    const QString palette = QStringLiteral("images/palette.png");
    const QString paletteGo = QStringLiteral("images/palette_go.png");
    const QList<std::pair<QString, QList<QPushButton *>>> pictures{
        {"images/folder.png", {_load_all}},
        {"images/folder_picture.png", {_load_data}},
        {"images/folder_table.png", {_load_roi}},
        {"images/disk_multiple.png", {_save_all}},
        {"images/picture_save.png", {_save_data}},
        {"images/table_save.png", {_save_roi}},
        {bullet, {_export_all}},
        {"images/table_go.png", {pushButton35}},
        {"images/chart_curve_go.png", {_export_graphs}},
        {"images/picture_go.png", {_export_data}},
        {"images/monitor_go.png", {_export_screenshot}},
        {"images/magnifier.png", {button_zoom_original}},
        {"images/magnifier_zoom_in.png", {button_zoom_in}},
        {"images/magifier_zoom_out.png", {button_zoom_out}},
        {"images/calendar_view_month.png", {button_grid}},
        {"images/stock-tool-move-16.png", {panButton}},
        {"images/bullet_add.png", {pushButton41_2}},
        {"images/bullet_delete.png", {pushButton44}},
        {"images/folder_database.png", {pushButton39}},
        {palette, {palette1Button, palette4Button, palette2Button, palette3Button}},
        {bullet, {_export_dir, _export_CPI, _export_mag, _export_int}},
        {paletteGo, {pushButton46, pushButton41, pushButton48}},
        {copy, {pushButton43, pushButton44_2, pushButton45, pushButton46_2}},
        {bullet,
         {export_linescan_magnitude, export_histogram_magnitude, export_linescan_direction,
          export_histogram_direction}},
        {copy, {pushButton47, pushButton49, pushButton48_2, pushButton50}},
    };
    // A missing picture leaves its button without one.
    for (const auto &[file, buttons] : pictures) {
        const QIcon icon = dialogs::buttonPicture(file);
        for (QPushButton *button : buttons) {
            if (button)
                button->setIcon(icon);
        }
    }
}

void vindalo::readGlassTypes()
{
    QList<glasstypefile::SkippedLine> skipped;
    QString error;
    page->SetGlassTypes(glasstypefile::read(glasstypefile::defaultPath(), &skipped, &error));
    if (!error.isEmpty())
        dialogs::showWarning(palette(), tr("Glass Types Not Read"),
                             tr("The glass-type list %1 cannot be read; the list stays empty.\n\n%2")
                                 .arg(glasstypefile::defaultPath(), error));
    if (skipped.isEmpty())
        return;
    // The operator learns which glass types are missing from the list, and why; the rest of the list is kept.
    for (const glasstypefile::SkippedLine &line : std::as_const(skipped))
        logArchiver().Log(
            WARNING,
            QStringLiteral("Glass type line %1 skipped (%2): %3").arg(line.number).arg(line.reason, line.text));
    dialogs::showWarning(palette(), tr("Glass Types Skipped"),
                         tr("These lines of %1 were left out of the glass-type list; the file keeps them as they "
                            "are:\n%2")
                             .arg(glasstypefile::defaultPath(), glasstypefile::skippedReport(skipped)));
}

void vindalo::setUpMeasureView()
{
    if (!_image_measure)
        return;
    _image_measure->SetPalette(200);
    _image_measure->SetDisplayWidth(610);
    // The measurement view shows the grid of the result views.
    connect(&page->State(), &ResultPageState::signalGridChanged, _image_measure, &ResultDisplay::SetGridVisible);
}

void vindalo::buildMenus()
{
    mainMenuBar = new QMenuBar(this);
    mainMenuBar->setPalette(palette());
    QFont font;
    font.setPointSize(12);
    font.setWeight(QFont::Normal);
    mainMenuBar->setFont(font);
    setMenuBar(mainMenuBar);

    fileMenu = new QMenu(tr("&File"), this);
    fileMenu->setPalette(palette());
    mainMenuBar->addMenu(fileMenu);
    recentFilesMenu = new QMenu(tr("&Recent Files"), this);
    connect(recentFilesMenu, &QMenu::triggered, this,
            [this](QAction *a) { slotRecentFile(int(recentFilesMenu->actions().indexOf(a))); });
    InitRecentFilesMenu();
    fileMenu->addMenu(recentFilesMenu);
    fileMenu->addSeparator();
    fileMenu->addAction(tr("&Save Log"), this, &vindalo::slotSaveLog);
    fileMenu->addSeparator();
    // The toolkit's close, which asks the quit question in closeEvent.
    fileMenu->addAction(tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), this, [this] { QWidget::close(); });

    settingsMenu = new QMenu(tr("&Settings"), this);
    settingsMenu->setPalette(palette());
    mainMenuBar->addMenu(settingsMenu);
    settingsMenu->addAction(tr("&Properties"), QKeySequence(Qt::CTRL | Qt::Key_R), this,
                            &vindalo::slotResultDisplaySettings);
    settingsMenu->addSeparator();
    settingsMenu->addAction(tr("Define &User Palettes"), QKeySequence(Qt::CTRL | Qt::Key_U), this,
                            &vindalo::slotPalettes);
    settingsMenu->addAction(tr("Show User &Palettes"), QKeySequence(Qt::CTRL | Qt::Key_P), this,
                            &vindalo::slotShowCombinedPalettes);
    settingsMenu->addAction(tr("Show &Dir Palettes"), QKeySequence(Qt::CTRL | Qt::Key_D), this,
                            &vindalo::slotShowDirPalettes);
    settingsMenu->addAction(tr("Show &Mag Palettes"), QKeySequence(Qt::CTRL | Qt::Key_M), this,
                            &vindalo::slotShowMagPalettes);

    helpMenu = new QMenu(tr("&Help"), this);
    helpMenu->setPalette(palette());
    mainMenuBar->addMenu(helpMenu);
    helpMenu->addAction(tr("&Manual"), QKeySequence(Qt::Key_F1), this, &vindalo::manual);
    helpMenu->addSeparator();
    helpMenu->addAction(tr("&About"), this, &vindalo::about);
}

namespace
{

QMenu *paletteMenu(QWidget *window, const QStringList &items)
{
    auto *menu = new QMenu(window);
    menu->setPalette(window->palette());
    for (int id = 0; id < items.size(); ++id)
        menu->addAction(items[id])->setData(id);
    return menu;
}

} // namespace

void vindalo::buildPaletteMenus()
{
    directionPaletteMenu =
        paletteMenu(this, {tr("dir green - red"), tr("dir red - green"), tr("dir green - red vertical"),
                           tr("dir red - green horizontal"), tr("dir orange blue"), tr("dir normal"),
                           tr("dir overexposure"), tr("dir gray"), tr("dir gray overexposure")});
    connect(directionPaletteMenu, &QMenu::triggered, this,
            [this](QAction *a) { slotResult1Changed(a->data().toInt()); });
    magnitudePaletteMenu = paletteMenu(this, {tr("magnitude normal"), tr("magnitude overexposure"),
                                              tr("magnitude bright 1"), tr("magnitude bright 2")});
    connect(magnitudePaletteMenu, &QMenu::triggered, this,
            [this](QAction *a) { slotResult2Changed(a->data().toInt()); });
    intensityPaletteMenu = paletteMenu(this, {tr("intensity normal"), tr("intensity overexposure"),
                                              tr("intensity bright 1"), tr("intensity bright 2")});
    connect(intensityPaletteMenu, &QMenu::triggered, this,
            [this](QAction *a) { slotResult3Changed(a->data().toInt()); });
    userPaletteMenu = paletteMenu(this, {tr("magnitude over 10"), tr("magnitude over 20")});
    connect(userPaletteMenu, &QMenu::triggered, this, [this](QAction *a) { slotResult4ChangedId(a->data().toInt()); });
    // The page names the first palettes in the buttons' tooltips.
    page->SetPaletteMenus({directionPaletteMenu, magnitudePaletteMenu, intensityPaletteMenu, userPaletteMenu});
}

void vindalo::connectWorkers()
{
    connect(_shutter, &QSlider::sliderMoved, measurementWorker, &Measurement::slotShutterUserChanged);
    connect(_devices, &DevicesWdgt::signalImageReady, this, &vindalo::slotImageReady);
    connect(_devices, &DevicesWdgt::signalFinish, this, &vindalo::slotDevicesFinishedFastCheck);
    connect(_calibration, &CalibrationWdgt::signalImageReady, this, &vindalo::slotImageReady);
    connect(_calibration, &CalibrationWdgt::signalSetMeasurementBaseImages, this,
            &vindalo::slotSetMeasurementBaseImages);
    connect(_calibration, &CalibrationWdgt::signalSetBaseImage, this, &vindalo::slotSetBaseImage);
    connect(_calibration, &CalibrationWdgt::signalFinish, this, &vindalo::slotInitMeasurement);
    connect(measurementWorker, &Measurement::signalFinish, this, &vindalo::slotMeasurementReady);
    connect(measurementWorker, &Measurement::signalImageReady, this, &vindalo::slotImageReady);
    connect(measurementWorker, &Measurement::signalSetFlag, this,
            qOverload<char, QPixmap, double>(&vindalo::slotSetFlag));
    connect(measurementWorker, &Measurement::signalMessage, this, &vindalo::slotMessage);
    connect(measurementWorker, &Measurement::signalSetResultImage, this, &vindalo::slotSetResultImage);
    connect(measurementWorker, &Measurement::signalDisplayResultImage, this, &vindalo::slotDisplayResultImage);
    connect(measurementWorker, &Measurement::signalSetMeasureDateTime, this, &vindalo::slotSetMeasureDateTime);
    connect(_reset_viewfinder, &QPushButton::clicked, measurementWorker, &Measurement::slotResetViewFinder);
    connect(_set_alfabase, &QCheckBox::toggled, this, &vindalo::slotMeasureLineChecked);
    connect(_measure_roi, &QCheckBox::toggled, this, &vindalo::slotMeasureRectChecked);
    connect(_image_measure, &ResultDisplay::signalMidButtonReleased, this, &vindalo::slotMeasureLine);
    connect(_image_measure, &ResultDisplay::signalRightButtonReleased, this, &vindalo::slotMeasureRect);
    connect(resultWorker, &Result::signalDisplayResultImage, this, &vindalo::slotDisplayResultImage);
}

void vindalo::connectViews()
{
    const QList<ResultDisplay *> views{_result_direction, _result_magnitude, _result_intensity, _result_user};
    for (ResultDisplay *view : views)
        connect(view, &ResultDisplay::signalPointer, this, &vindalo::slotSetPointer);
    for (ResultDisplay *view : views)
        connect(view, &ResultDisplay::signalResize, this, &vindalo::slotResultDisplayResize);
    for (ResultDisplay *view : views)
        connect(view, &ResultDisplay::signalDoubleClick, this, &vindalo::slotResultWindow);
    for (ResultDisplay *view : views)
        connect(view, &ResultDisplay::signalMidButtonReleased, this, &vindalo::slotLineScan);
    for (ResultDisplay *view : views)
        connect(view, &ResultDisplay::signalRightButtonReleased, this, &vindalo::slotHistogram);
    connect(_linescan_direction, &GraphDisplay::signalPointer, this, &vindalo::slotSetGraphPointer);
    connect(_linescan_magnitude, &GraphDisplay::signalPointer, this, &vindalo::slotSetGraphPointer);
    for (GraphDisplay *graph : {_linescan_direction, _linescan_magnitude})
        connect(graph, &GraphDisplay::signalDoubleClick, this, &vindalo::slotGraphWindow);
    connect(_linescan_direction, &GraphDisplay::signalPointer, this, &vindalo::slotSetPointerFromGraph);
    connect(_linescan_magnitude, &GraphDisplay::signalPointer, this, &vindalo::slotSetPointerFromGraph);
    for (GraphDisplay *graph : {_histogram_direction, _histogram_magnitude})
        connect(graph, &GraphDisplay::signalDoubleClick, this, &vindalo::slotGraphWindow);
    connect(_histogram_magnitude, &GraphDisplay::signalMagnitudeLimitChanged, resultWorker,
            &Result::slotMagnitudeLimitChanged);
    connect(result_magnified, &ResultDisplay::signalPointer, this, &vindalo::slotSetPointer);
    connect(result_magnified, &ResultDisplay::signalResize, this, &vindalo::slotMagnifiedResultDisplayResize);
    connect(result_magnified, &ResultDisplay::signalMidButtonReleased, this, &vindalo::slotLineScan);
    connect(result_magnified, &ResultDisplay::signalRightButtonReleased, this, &vindalo::slotHistogram);
    connect(result_magnified, &ResultDisplay::signalPanned, this, &vindalo::slotMagnifiedPanned);
    connect(_result_intensity, &ResultDisplay::signalPanned, this, &vindalo::slotIntensityPanned);
    connect(_result_direction, &ResultDisplay::signalPanned, this, &vindalo::slotDirectionPanned);
    connect(_result_magnitude, &ResultDisplay::signalPanned, this, &vindalo::slotMagnitudePanned);
    connect(_result_user, &ResultDisplay::signalPanned, this, &vindalo::slotUserPanned);
    for (ResultDisplay *view : views + QList{result_magnified})
        connect(view, &ResultDisplay::signalPolDirChanged, this, &vindalo::slotPolDirChanged);
}

void vindalo::offerCrashLog()
{
    if (!crashlog::offerable(crashLogPath, settings().GetKeptCrashLog()))
        return;
    QMessageBox box(QMessageBox::Warning, tr("Vindalo Crash Detected"),
                    tr("It seems that the program crashed during the last session.\nDo you want to save the crash "
                       "log?"),
                    QMessageBox::NoButton, nullptr);
    box.setPalette(palette());
    box.setWindowIcon(QIcon(dialogs::windowLogo()));
    QPushButton *ok = box.addButton(tr("Ok"), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel);
    box.exec();
    // The question may stand on the screen for a long time: what is copied and deleted is checked again.
    if (box.clickedButton() == ok) {
        const QString target = GetFileName(tr("Log file (*.log)"), 100);
        if (!target.isEmpty()) {
            QString error;
            if (!crashlog::copy(crashLogPath, target, &error)) {
                // Kept, so the offer comes again at the next start.
                dialogs::showWarning(palette(), tr("Saving Crash Log Failed"),
                                     tr("The crash log could not be saved as\n%1\n%2\nIt is kept and will be "
                                        "offered again at the next start.")
                                         .arg(QDir::toNativeSeparators(target), error));
                return;
            }
        }
    }
    QString error;
    if (!crashlog::remove(crashLogPath, &error)) {
        // Told once: the same log is not offered again, as long as the settings keep that note. Where they cannot
        // (a full or read-only medium), the next start offers it again unless a later write takes the note along.
        settings().SetKeptCrashLog(crashlog::identity(crashLogPath));
        const QString noteError = settings().WriteError();
        const QString what =
            noteError.isEmpty()
                ? tr("It will not be offered again.")
                : tr("The note not to offer it again could not be stored in the settings:\n%1\nIt will be offered "
                     "again at the next start, unless a setting changed before then can be saved.")
                      .arg(noteError);
        dialogs::showWarning(palette(), tr("Removing Crash Log Failed"),
                             tr("The crash log\n%1\ncould not be removed:\n%2\n%3")
                                 .arg(QDir::toNativeSeparators(crashLogPath), error, what));
    }
}

const QList<GlassType> &vindalo::GlassTypes() const
{
    return page->GlassTypes();
}

QString vindalo::GetFileName(const QString &filter, int mode, const QString &suffix)
{
    TRACE_FUNC("GetFileName");
    return dialogs::askFileName(this, filter, mode, suffix, &fileDialog);
}

void vindalo::SlotDirControl(const QString &)
{
    TRACE_SLOT("SlotDirControl");
    if (fileDialog && !fileDialog->directory().absolutePath().contains(QLatin1String("./")))
        fileDialog->setDirectory(QStringLiteral("./"));
}

void vindalo::slotUpdate()
{
    TRACE_SLOT("slotUpdate");
}

void vindalo::slotResultDisplaySettings()
{
    page->OpenSettingsDialog(this);
}

void vindalo::slotSettings(int type, QByteArray data)
{
    page->StoreSettings(type, data);
}

void vindalo::SaveInit(int type, const QByteArray &data)
{
    page->SaveInit(type, data);
}

void vindalo::slotPalettes()
{
    page->DefineUserPalettes(this);
}

// ---- Settings records

namespace
{

// A stored position within 0 to last, else the first position.
int listPosition(int stored, int last)
{
    return stored >= 0 && stored <= last ? stored : 0;
}

} // namespace

void vindalo::LoadInit(int type)
{
    TRACE_FUNC("LoadInit");
    const Settings &s = settings();
    QByteArray record;
    if (type == SettingsRecordDisplay) {
        InitialSettingsRecord r;
        // A mode beyond the unit or reference list (a hand-edited file) would be the model's mode while the combo
        // box shows its first entry: it takes the first entry for both, within the bounds a measurement file is
        // held to.
        r.displayMode = listPosition(s.GetDisplayMode(), measurementfile::maxDisplayMode);
        r.referenceMode = listPosition(s.GetReferenceMode(), measurementfile::maxReferenceMode);
        r.objectType = s.GetObjectType();
        // A cutoff beyond its box's range (a hand-edited file) takes the nearest end, here once: the box, the
        // results, the Properties dialog and a saved file all hold that value. The file keeps what it holds.
        r.intensityCutoff = std::clamp(s.GetIntensityCutoff(), 0, measurementfile::maxIntensityCutoff);
        r.magnitudeCutoff = std::clamp(s.GetMagnitudeCutoff(), 0, measurementfile::maxMagnitudeCutoff);
        // Whole millimetres and tenths as the thickness spin box holds them; a stored value beyond its range
        // takes the nearest end rather than overflowing the conversion.
        const double t = std::clamp(s.GetThickness(), 0.0, thickness_spinbox->maximum() / 10.0);
        settingsrecords::ThicknessFields(t, &r.thicknessMm, &r.thicknessTenths);
        r.magnitudeLimit = s.GetMagnitudeLimit();
        r.magnitudeLimitUnit = s.GetMagnitudeLimitUnit();
        r.wavelength = s.GetLambda();
        r.inch = s.GetInch() ? 1 : 0;
        r.keepROIOnLoad = s.GetKeepROIMeasurement() ? 1 : 0;
        r.keepROIOnNew = s.GetKeepROINewMeasurement() ? 1 : 0;
        record = r.ToByteArray();
    } else if (type == SettingsRecordPalettes) {
        InitialPalettesRecord r;
        r.directionPalette = s.GetDirectionPalette();
        r.magnitudePalette = s.GetMagnitudePalette();
        r.intensityPalette = s.GetIntensityPalette();
        r.userPalette = s.GetUserPalette();
        record = r.ToByteArray();
    } else if (type == SettingsRecordInputOutput) {
        InitialIORecord r;
        r.keepROI = s.GetKeepROI() ? 1 : 0;
        // The character code of a device id, sign-extended from 8 bits.
        r.analizatorId = qint8(s.GetAnalizatorId());
        r.polarizatorId = qint8(s.GetPolarizatorId());
        r.pdfReaderPath = s.GetPdfReaderPath();
        r.logPath = s.GetLogPath();
        record = r.ToByteArray();
    }
    page->KeepSettingsRecord(type, record);
    SetDisplaySettings(type, record);
}

void vindalo::SetDisplaySettings(int type, const QByteArray &data)
{
    page->ApplySettingsRecord(type, data);
}

// ---- User palettes and recent files

QStringList vindalo::InitUserComboBox()
{
    return page->InitUserComboBox();
}

void vindalo::InitRecentFilesMenu()
{
    TRACE_FUNC("InitRecentFilesMenu");
    recentFilesMenu->clear();
    const QStringList files = settings().GetRecentFiles();
    for (const QString &file : files) {
        // An "&" of the path would mark a shortcut and vanish from the item; the item keeps the path as written.
        QAction *item = recentFilesMenu->addAction(QString(file).replace(QLatin1Char('&'), QLatin1String("&&")));
        item->setData(file);
    }
    // A submenu that Qt once opened empty, as a window of no size, never reaches the screen again, even with
    // entries: an empty list is not offered.
    recentFilesMenu->menuAction()->setEnabled(!files.isEmpty());
}

void vindalo::slotRecentFile(int id)
{
    TRACE_SLOT("slotRecentFile");
    const QList<QAction *> items = recentFilesMenu->actions();
    if (id >= 0 && id < items.size())
        Load(items[id]->data().toString(), ResultFileAll);
}

// ---- Log, closing, about, manual

void vindalo::slotSaveLog()
{
    TRACE_SLOT("slotSaveLog");
    const QString name = GetFileName(tr("Log file (*.log)"), 100);
    if (!name.isEmpty())
        SaveLog(name);
}

bool vindalo::SaveLog(const QString &name)
{
    QByteArray text;
    {
        QMutexLocker lock(&debugLinesMutex);
        for (const QString &line : std::as_const(debugLines))
            text += line.toLocal8Bit() + '\n';
    }
    // The operator must learn when the log did not reach the disk (a missing folder, a full or read-only medium).
    QString error;
    if (savefile::write(name, text, &error))
        return true;
    dialogs::showWarning(palette(), tr("Saving File Failed"),
                         tr("Saving file failed.\nCheck that the device is not write protected and there is "
                            "enough space on it.") +
                             QStringLiteral("\n\n") + error);
    return false;
}

void vindalo::closeEvent(QCloseEvent *event)
{
    const bool quit = dialogs::askYesNo(palette(), tr("Korvex Advenced Birefringence Measurement System"),
                                        tr("Do you really want to quit?"), false, dialogs::DefaultAnswer::Yes);
    if (!quit) {
        event->ignore();
        return;
    }
    TRACE(QStringLiteral("Exiting"));
    event->accept();
    close();
    page->CloseGraphWindows();
    // A run closed in the middle returns into this window once its workers have stopped: the window goes after it.
    if (acquisition->RunUnderWay()) {
        setAttribute(Qt::WA_DeleteOnClose, false);
        connect(acquisition, &AcquisitionFlow::signalRunsEnded, this, &QObject::deleteLater);
    }
}

void vindalo::close()
{
    TRACE_FUNC("close");
    measurementWorker->Finish();
    _calibration->Finish();
    _devices->Finish();
    emit signalClose();
}

void vindalo::about()
{
    TRACE_SLOT("about");
    QMessageBox box(QMessageBox::NoIcon, tr("Korvex"),
                    tr("Korvex Advenced Birefringence Measurement System \nVersion: %1.%2 Build: %3 \n"
                       "www.korvex.example")
                        .arg(Settings::GetVersionMajor())
                        .arg(Settings::GetVersionMinor())
                        .arg(Settings::GetVersionBuild()),
                    QMessageBox::Ok, nullptr);
    box.setPalette(palette());
    box.setWindowIcon(QIcon(dialogs::windowLogo()));
    box.setIconPixmap(dialogs::windowLogo());
    box.exec();
}

void vindalo::manual()
{
    TRACE_SLOT("manual");
    const QString viewer = settings().GetPdfReaderPath();
    // The reader, or whatever program the desktop's opener hands the file to, need not share our working folder.
    const QString manualFile = QDir::current().absoluteFilePath(QStringLiteral("documents/Vindalo User Manual.pdf"));
    const auto tell = [this](const QString &problem) {
        TRACE(QStringLiteral("Manual start failed"));
        dialogs::showWarning(palette(), tr("Opening Manual Failed"), problem);
    };
    if (viewer.isEmpty()) {
        // F1 that does nothing would look broken: the operator learns where the reader is set.
        tell(tr("No PDF reader is set, so the manual cannot be opened.\nSet one in Settings > Properties, "
                "under \"Paths\", in the field \"PDF reader:\"."));
        return;
    }
    if (!QFileInfo(manualFile).isFile()) {
        tell(tr("The manual was not found:\n%1").arg(QDir::toNativeSeparators(manualFile)));
        return;
    }
    // A reader that cannot be started and one that fails once started (the desktop's opener finding no PDF
    // application) are told alike, the latter when it ends.
    const auto readerProblem = [viewer, manualFile](const QString &why) {
        return tr("The PDF reader\n%1\ndid not open the manual\n%2\n%3\nThe PDF reader is set in Settings > "
                  "Properties.")
            .arg(QDir::toNativeSeparators(viewer), QDir::toNativeSeparators(manualFile), why);
    };
    const QString reason = manualreader::start(
        viewer, manualFile, this, [tell, readerProblem](const QString &account) { tell(readerProblem(account)); });
    if (!reason.isEmpty())
        tell(readerProblem(reason));
}
