#pragma once

// The application window: the main form, its menus, and the wiring of the form, the workers and the views to its
// slots. It owns the measurement engine and the result model, reads the glass-type list and the stored settings,
// saves and loads measurement files, and saves the log. The Result page's behaviour is a ResultPage of its own; the
// window's Result-page slots and functions hand their calls to it.

#include "forms/vindalodlghoriz.h"
#include "mainwindow/resultpage.h"
#include "results/resulttypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>

class AcquisitionFlow;
class GraphDisplay;
class Measurement;
class QCloseEvent;
class QFileDialog;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QMouseEvent;
class QWheelEvent;
class Result;
class ResultDisplay;

class vindalo : public VindaloDlgHoriz
{
    Q_OBJECT

public:
    explicit vindalo(QWidget *parent = nullptr, const char *name = nullptr);
    ~vindalo() override;

    // Measurement files (kind: 1 all ".kvx", 2 images ".pdt", 3 region ".roi").
    void Save(int kind) override;
    void Load(int kind) override;
    void Load(const QString &file, unsigned kind);
    // Writes the current state under a name; the kind's suffix is added when missing. False after a failed
    // write, which has been reported to the operator.
    bool SaveFile(const QString &name, int kind);
    // Writes the debug lines collected since start, one per line. False after a failed write, which has been
    // reported to the operator.
    bool SaveLog(const QString &name);

    // The file-name dialog: mode 100 saves (asking before an overwrite), any other mode opens one existing file.
    // `suffix` completes a save name before the overwrite question.
    QString GetFileName(const QString &filter, int mode, const QString &suffix = QString());

    // Display refresh helpers.
    void UpdateResults();
    void magnifyResult(int type);

    // Zoom and grid of the result views.
    void Zoom(double factor);
    void buttonZoomIn();
    void buttonZoomOut();
    void buttonZoomOriginal();
    void Grid();
    void Grid(bool on);
    void GridBase();
    void buttonGrid();

    // Settings records.
    void LoadInit(int type);
    void SetDisplaySettings(int type, const QByteArray &data);
    // Stores the values of a record in the settings store.
    void SaveInit(int type, const QByteArray &data);

    // The user palette names of "./palettes/"; refills the user palette pop-up.
    QStringList InitUserComboBox();
    void InitRecentFilesMenu();

    // Measured-data lists and exports; the Result page does them.
    // Appends a row to each measured-data list for the measurement saved as `base` (its path less the suffix).
    void ExportMeasuredData(const QString &base);
    // The single-view export of a result view (type 4 direction, 5 magnitude, 6 combined, 7 intensity) and its
    // two writers: the result image as an indexed PNG, and the view as shown as a JPEG.
    void ExportData(int type) override;
    void ExportData(int type, const QString &file);
    void ExportJpegData(int type, const QString &file);
    // The graph data (".ldt", ".hdt"); the argument is not used.
    void ExportGraphs(int) override;
    // The four graphs as JPEG pictures.
    void ExportLinescanMagnitude(const QString &file);
    void ExportHistogramMagnitude(const QString &file);
    void ExportLinescanDirection(const QString &file);
    void ExportHistogramDirection(const QString &file);
    // The key S: the screen export.
    void Screenshot();
    // Does nothing; kept with the window's other entry points.
    void Close();

    // Stops the workers and announces it with signalClose(); does not close the window. Hides QWidget::close for
    // calls made on this type (the Escape key and the start-up window use it); the "&Quit" item and the
    // window's close button go through closeEvent.
    void close();

    // Where a crashed session leaves its log; offered for saving at start-up.
    static QString CrashLogPath() { return crashLogPath; }
    static void SetCrashLogPath(const QString &path) { crashLogPath = path; }

    // What tests and the later parts of the window look at.
    Measurement *MeasurementWorker() const { return measurementWorker; }
    Result *ResultWorker() const { return resultWorker; }
    const ResultPage &Page() const { return *page; }
    const QList<GlassType> &GlassTypes() const;
    // The settings records the Properties dialog shows at its next opening.
    QByteArray InitialSettings() const { return page->SettingsRecord(SettingsRecordDisplay); }
    QByteArray InitialPalettes() const { return page->SettingsRecord(SettingsRecordPalettes); }
    QByteArray InitialIO() const { return page->SettingsRecord(SettingsRecordInputOutput); }
    QMenuBar *MainMenuBar() const { return mainMenuBar; }
    QMenu *FileMenu() const { return fileMenu; }
    QMenu *RecentFilesMenu() const { return recentFilesMenu; }
    QMenu *SettingsMenu() const { return settingsMenu; }
    QMenu *HelpMenu() const { return helpMenu; }
    QMenu *DirectionPaletteMenu() const { return directionPaletteMenu; }

public slots:
    void slotStart() override;
    void slotUpdate();

    // Acquisition workflow of the Init and Measure pages: each hands over to AcquisitionFlow.
    void slotStartCalibration() override;
    void slotStartMeasurement() override;
    void slotStartMeasurementHQ() override;
    void slotStartMeasurementFast() override;
    void slotLiveImage() override;
    void slotNewBaseImages() override;
    void slotMeasurementReady();
    void slotMeasureLine(QPoint start, QPoint end);
    void slotMeasureRect(QRect rect);
    void slotMeasureLineChecked(bool on);
    void slotMeasureRectChecked(bool on);
    void slotImageReady(int screen, QImage image);
    void slotSetFlag(char devicecheck, QPixmap flagimage, double percent);
    void slotSetFlag(char devicecheck, QPixmap flagimage);
    void slotMessage(int messagetype, QString message);
    void slotSetMeasurementBaseImages(QImage image, int anglenb);
    void slotSetBaseImage(int type, QImage image);
    void slotStatus(int status);
    void slotDevicesFinishedFastCheck();
    void slotDevicesFinished();
    void slotInitMeasurement();

public:
    void PullingPressingSelect(int type) override;
    void SetAllEnabled(bool on);
    void StopLiveImage();
    void InitMeasurement();

private:
    void createAcquisitionFlow();
    AcquisitionFlow *acquisition = nullptr;

public slots:

    // Display refresh hub and magnified view.
    void slotDisplayResultImage(int type);
    void slotResultWindow(ResultDisplay *display, QMouseEvent *event);
    void slotResultDisplayResize(int displaywidth, double zoom, int x, int y);
    void slotMagnifiedResultDisplayResize(int displaywidth, double zoom, int x, int y);

    // Pointer read-out.
    void slotSetPointer(int x, int y);
    void slotSetGraphPointer(int x, int y);
    void slotSetPointerFromGraph(int x, int y);

    // Line scan, histogram and graph windows.
    void slotLineScan(QPoint start, QPoint end);
    void slotHistogram(QRect rect);
    void slotLineWidth(int) override;
    void slotGraphWindow(GraphDisplay *graph, QMouseEvent *event);

    // Object and optics parameters.
    void slotThicknessChanged(int);
    void slotTickness(int) override;
    void slotObjectType(int) override;
    void slotDisplayMode(int displaymode) override;
    void slotReferenceMode(int referencemode) override;
    void slotIntensityCutoff(int cutoff) override;
    void slotMagnitudeCutoff(int cutoff) override;
    void slotObjectiveZoomChanged(int zoom);
    void slotPolDirChanged(double angle);

    // Glass-type list.
    void slotNewGlassType() override;
    void slotDeleteGlassType() override;
    void slotGlassAccept();
    void slotGlassReject();

    // Palette selection.
    void slotResult1Changed(int nb) override;
    void slotResult2Changed(int nb) override;
    void slotResult3Changed(int nb) override;
    void slotResult4Changed(const QString &filename) override;
    void slotResult4ChangedId(int id);
    void palette1Button_clicked() override;
    void palette2Button_clicked() override;
    void palette3Button_clicked() override;
    void palette4Button_clicked() override;

    // Zoom, grid and pan.
    void button_zoom_original_clicked() override;
    void button_zoom_in_clicked() override;
    void button_zoom_out_clicked() override;
    void button_grid_clicked() override;
    void slotPanToggled(bool on) override;
    void slotDirectionPanned(double, double);
    void slotMagnitudePanned(double, double);
    void slotIntensityPanned(double, double);
    void slotUserPanned(double, double);
    void slotMagnifiedPanned(double, double);

    // Worker feedback that the result page needs.
    void slotSetResultImage(QImage image, int type);
    void slotSetMeasureDateTime(QDateTime dt);

    // Menus.
    void slotRecentFile(int id);
    void slotSaveLog();
    void slotResultDisplaySettings();
    void slotSettings(int type, QByteArray data);
    void slotPalettes();
    void slotShowCombinedPalettes();
    void slotShowDirPalettes();
    void slotShowMagPalettes();
    // A direction viewer of the intensity palettes, without colours; nothing reaches it.
    void slotShowIntPalettes();

    // Measured-data lists, exports and the clipboard (vindalo_exports.cpp).
    void slotBrowseList() override;
    void slotExportAll() override;
    void slotExportData() override;
    void slotExportScreen() override;
    void slotExportLinescanMagnitude() override;
    void slotExportHistogramMagnitude() override;
    void slotExportLinescanDirection() override;
    void slotExportHistogramDirection() override;
    void slotExportGraphImages() override;
    void slotExportCombinedPalette() override;
    void slotExportDirPalette() override;
    void slotExportMagPalette() override;
    void slotClipboardDir() override;
    void slotClipboardMag() override;
    void slotClipboardInt() override;
    void slotClipboardCPI() override;
    void slotClipboardLinescanMagnitude() override;
    void slotClipboardLinescanDirection() override;
    void slotClipboardHistogramMagnitude() override;
    void slotClipboardHistogramDirection() override;

signals:
    void signalClose();
    void signalSetMeasurementBaseImages(QImage image, int anglenb);
    void signalStatus(int status);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void about();
    void manual();
    void SlotDirControl(const QString &s);

private:
    static QString crashLogPath;

    // The widgets of the form that the Result page drives.
    ResultPage::Widgets resultPageWidgets() const;
    void setButtonPictures();
    void readGlassTypes();
    void setUpMeasureView();
    void buildMenus();
    void buildPaletteMenus();
    void connectWorkers();
    void connectViews();
    void offerCrashLog();
    // Loads a file (nothing for an empty name), then shows the magnified view and fits the zoom; false when
    // no file was loaded.
    bool LoadFile(const QString &file, unsigned kind);

    Measurement *measurementWorker = nullptr;
    Result *resultWorker = nullptr;
    // The viewfinder runs.
    bool liveImage = false;
    QFileDialog *fileDialog = nullptr;
    QMenuBar *mainMenuBar = nullptr;
    QMenu *fileMenu = nullptr;
    QMenu *recentFilesMenu = nullptr;
    QMenu *settingsMenu = nullptr;
    QMenu *helpMenu = nullptr;
    QMenu *directionPaletteMenu = nullptr;
    QMenu *magnitudePaletteMenu = nullptr;
    QMenu *intensityPaletteMenu = nullptr;
    QMenu *userPaletteMenu = nullptr;
    std::unique_ptr<ResultPage> page;
};
