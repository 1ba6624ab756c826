#pragma once

// The behaviour of the Result page: it renders the result model into the four result views and the magnified
// view, reads out the pointer, fills the line-scan and histogram graphs and opens their enlarged copies, zooms,
// pans and lays the grid over the views, chooses their palettes and draws the legends beside them, passes the object
// and optics parameters to the model, keeps the glass-type list, applies, keeps and stores the settings records with
// the Properties dialog, and moves a measurement file's record into the page and back.
//
// What the views share lives in one ResultPageState; the views follow it, and the page changes it. Every change
// of a result or a display parameter ends in one refresh (DisplayResultImage), which can be held back while many
// values change together (HubPause) and then runs once.
//
// The page is given the widgets it drives and the result model; it owns neither. Its functions are the bodies of
// the main window's Result-page slots, which forward to them, and they trace under those slots' names.
//
// Its concerns, one source file each: resultpage.cpp (the views: refresh, magnified view, read-out, line scan and
// histogram, zoom, grid and pan), resultpage_palettes.cpp (palette choice and pop-ups),
// resultpage_parameters.cpp (object and optics parameters, and the records that carry them), resultpage_legends.cpp
// (the palette legends beside the direction and user views), resultpage_glasstypes.cpp (the glass-type list),
// resultpage_settings.cpp (the settings records the Properties dialog shows and stores), resultpage_lists.cpp (the
// measured-data lists), resultpage_exports.cpp (the exports of the views, graphs and window, and the clipboard),
// resultpage_viewers.cpp (the palette viewers: the legend exports and the viewer windows). A further concern of the
// page gets a file of its own beside these, and widgets it needs join Widgets.

#include "mainwindow/model/resultpagestate.h"
#include "results/resulttypes.h"
#include "results/userpalettefile.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class FloatSpinBox;
class GlassTypeDlg;
class GraphDisplay;
class QCheckBox;
class QComboBox;
class QImage;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class ReadoutGroupBox;
class Result;
class ResultDisplay;
class ResultDisplaySettings;
class ShowCombinedPalettes;
class ShowDirPalettes;
class ShowMagPalettes;
class QWidget;
struct MeasurementRecord;
struct MeasurementRegion;
namespace exportnames
{
struct ExportFile;
}
namespace glasstypelist
{
struct Change;
}
namespace imagefile
{
struct Picture;
}

class ResultPage : public QObject
{
    Q_OBJECT

public:
    // The widgets of the page, from whichever form lays them out.
    struct Widgets {
        ResultDisplay *direction = nullptr;
        ResultDisplay *magnitude = nullptr;
        ResultDisplay *intensity = nullptr;
        ResultDisplay *user = nullptr;
        ResultDisplay *magnified = nullptr;
        GraphDisplay *lineScanDirection = nullptr;
        GraphDisplay *lineScanMagnitude = nullptr;
        GraphDisplay *histogramDirection = nullptr;
        GraphDisplay *histogramMagnitude = nullptr;
        // The read-out boxes around the views.
        ReadoutGroupBox *directionBox = nullptr;
        ReadoutGroupBox *magnitudeBox = nullptr;
        ReadoutGroupBox *intensityBox = nullptr;
        // The hidden palette combo boxes that hold the choice, and the buttons that pop the palettes up.
        QComboBox *directionPalettes = nullptr;
        QComboBox *magnitudePalettes = nullptr;
        QComboBox *intensityPalettes = nullptr;
        QComboBox *userPalettes = nullptr;
        QPushButton *directionPaletteButton = nullptr;
        QPushButton *magnitudePaletteButton = nullptr;
        QPushButton *intensityPaletteButton = nullptr;
        QPushButton *userPaletteButton = nullptr;
        // Object and display parameters.
        QComboBox *displayMode = nullptr;
        QComboBox *referenceMode = nullptr;
        QComboBox *objectType = nullptr;
        QSpinBox *intensityCutoff = nullptr;
        QSpinBox *magnitudeCutoff = nullptr;
        FloatSpinBox *thickness = nullptr;
        QSpinBox *lineWidth = nullptr;
        QPushButton *gridButton = nullptr;
        QCheckBox *keepRoi = nullptr;
        // The result's file name and measurement time.
        QLabel *name = nullptr;
        QLabel *measureDateTime = nullptr;
        // The legends beside the direction and user views.
        QLabel *directionLegend = nullptr;
        QLabel *combinedLegend = nullptr;
        // The measured-data list's name and the operator's note for its rows.
        QLineEdit *listName = nullptr;
        QLineEdit *note = nullptr;
    };
    // The palette pop-ups of the direction, magnitude, intensity and user views; each item carries its id as data.
    struct PaletteMenus {
        QMenu *direction = nullptr;
        QMenu *magnitude = nullptr;
        QMenu *intensity = nullptr;
        QMenu *user = nullptr;
    };

    // Holds back the display refresh while several values change together and refreshes once at the end.
    class HubPause
    {
    public:
        explicit HubPause(ResultPage *page);
        ~HubPause();
        HubPause(const HubPause &) = delete;
        HubPause &operator=(const HubPause &) = delete;

    private:
        ResultPage *m_page;
    };

    // Sets up the views and graphs of the page: their palettes, the direction view's turning colours, the graph
    // kinds, the middle-button line, and what they share.
    ResultPage(const Widgets &widgets, Result *result, QObject *parent = nullptr);
    ~ResultPage() override;

    const ResultPageState &State() const { return state; }

    // --- Refresh and magnified view (resultpage.cpp).
    void DisplayResultImage();
    void UpdateResults();
    // Shows result type 2, 4, 6 or 7 in the magnified view at its own zoom.
    void MagnifyResult(int type);
    // A double click: the magnified view mirrors that view from now on.
    void ResultWindow(ResultDisplay *view);
    // A zoom asked for in a result view or in the magnified view.
    void ResultDisplayResize(int displayWidth, double zoom, int x, int y);
    void MagnifiedResultDisplayResize(int displayWidth, double zoom, int x, int y);

    // --- Pointer read-out.
    void SetPointer(int x, int y);
    void SetGraphPointer(int x, int y);
    // A position along the line-scan graphs, 0 to 10000 across, moves the pointer onto the pixel the line scan
    // reads there.
    void SetPointerFromGraph(int x);

    // --- Line scan, histogram and graph windows.
    void LineScan(QPoint start, QPoint end);
    void Histogram(const QRect &rect);
    // The averaging width of the line scan changed.
    void LineWidthChanged();
    // An enlarged copy of the graph in a window of its own, which closes with the page's window.
    void GraphWindow(GraphDisplay *graph);
    void CloseGraphWindows();
    // The empty line and rectangle, as a new measurement starts them.
    void ClearSelection();

    // --- Zoom, grid and pan.
    // Zooms the four result views by `factor`, one after the other (0 or less fits them).
    void Zoom(double factor);
    void ToggleGrid();
    void Grid(bool on);
    void GridBase();
    void PanToggled(bool on);
    // A pan drag in the view ended.
    void Panned(ResultDisplay *view);

    // --- Palettes (resultpage_palettes.cpp).
    // Takes the palette pop-ups and names their first palettes in the buttons' tooltips.
    void SetPaletteMenus(const PaletteMenus &menus);
    // The user palettes of "./palettes/"; the user pop-up lists them.
    QStringList InitUserComboBox();
    // Palette number `nb` of the direction, magnitude or intensity view.
    void Result1Changed(int nb);
    void Result2Changed(int nb);
    void Result3Changed(int nb);
    void Result4Changed(const QString &name);
    void Result4ChangedId(int id);
    // Pops up the palettes of view 0 (direction), 1 (magnitude), 2 (intensity) or 3 (user) at its button.
    void PopUpPalettes(int view);
    // Runs the palette editor over `window`, then lists the palette files in the user pop-up again; the editor is
    // deleted when it closes.
    void DefineUserPalettes(QWidget *window);

    // --- Glass-type list (resultpage_glasstypes.cpp).
    // Asks for a new glass type and adds it; a type that cannot be added is reported and nothing changes.
    void NewGlassType();
    // Deletes the glass type chosen in the object-type list.
    void DeleteGlassType();
    // The non-modal glass-type dialog's answers; nothing happens while there is no such dialog.
    void GlassAccept();
    void GlassReject();

    // --- Object and optics parameters (resultpage_parameters.cpp).
    // The glass types in file order; the object-type list shows their names, the first chosen.
    void SetGlassTypes(const QList<GlassType> &types);
    const QList<GlassType> &GlassTypes() const { return glassTypes; }
    // While the object-type list holds no entry for the glass type in use, its last item names it as not in the
    // list with its constants. This is the glass-type number it stands for: the file's or the settings' (a type
    // deleted since, one of another workstation's longer list, or any without a glass-type file), or the place a
    // type deleted from the list had. None while the list names the glass type in use.
    std::optional<int> UnlistedGlassType() const
    {
        return unlistedGlass ? std::optional<int>(unlistedGlass->index) : std::nullopt;
    }
    // True when a file saved now opens again with the glass constants in use, the glass-type list taken again from
    // the file as it is now (another copy may have changed it) and the number mapped through it. Otherwise (the
    // constants of a glass type deleted from the list, which no glass-type number of a file gives back) tells the
    // operator that nothing is saved and why, and false.
    bool SaveKeepsGlassType();
    void ThicknessChanged();
    void Tickness();
    void ObjectType();
    void DisplayMode(int mode);
    void ReferenceMode(int mode);
    void IntensityCutoff(int cutoff);
    void MagnitudeCutoff(int cutoff);
    void ObjectiveZoomChanged(int zoom);
    void PolDirChanged(double angle);

    // --- Records (resultpage_parameters.cpp).
    // Applies a settings record (display, palettes or input/output) to the page and the model.
    void ApplySettingsRecord(int type, const QByteArray &data);
    // Takes the magnitude limit of a display record at once, where it differs from the kept record's: the
    // histogram counts and names it. Called before the record is kept.
    void ApplyMagnitudeLimit(const QByteArray &display);
    // The page's result, region, display settings and optics as a measurement file keeps them.
    MeasurementRecord CurrentRecord() const;
    // Puts a file's record into the model and the page: the images, with their date, objective zoom, polariser
    // direction and wavelength, when the kind and the file's suffix have them, the region and settings likewise;
    // one refresh.
    void ApplyRecord(const MeasurementRecord &record, const QString &file, unsigned kind);
    // What every load ends with, a cancelled one too: the magnified view shown and the views fitted.
    void ShowLoaded();
    // Shows a file's name in the "_name" label, laid out to the label's room; where the room does not hold it
    // whole, the label leaves out its middle and its tip gives the whole name.
    void ShowFileName(const QString &name);
    // The name ShowFileName was given last, whole, whatever the label shows of it.
    const QString &FileName() const { return fileName; }
    void SetMeasureDateTime(const QDateTime &dt);
    const QDateTime &MeasureDateTime() const { return measureDateTime; }
    // The instrument's results, measured at `dt`, are arriving: they are shown unnamed and at the instrument's
    // objective zoom, whatever a file opened before brought.
    void ShowInstrumentMeasurement(const QDateTime &dt);

    // --- Settings records and the Properties dialog (resultpage_settings.cpp).
    // Keeps a record (display, palettes or input/output) as what the Properties dialog shows at its next opening.
    void KeepSettingsRecord(int type, const QByteArray &data);
    // The kept record of that type; null before one was kept.
    QByteArray SettingsRecord(int type) const;
    // Builds the Properties dialog over `window`, fills it from the kept records, the palette files and the
    // glass-type file, and runs it; it is deleted when it closes.
    void OpenSettingsDialog(QWidget *window);
    // A record the Properties dialog sent: stored in the settings, the length unit and the magnitude limit shown
    // at once, and kept for the next opening. The dialog closes.
    void StoreSettings(int type, const QByteArray &data);
    // Stores the values of a record in the settings store; false for a record that is none of the three.
    bool SaveInit(int type, const QByteArray &data);

    // --- Measured-data lists (resultpage_lists.cpp).
    // Appends one row to the area list and one to the linear list for the measurement just saved as `base` (its
    // path less the kind suffix). A list that cannot be appended to is told to the operator and keeps its earlier
    // rows; the other list still gets its row.
    void ExportMeasuredData(const QString &base);
    // Asks for the list name; the list-name field shows it, ending in ".mdt".
    void BrowseList();

    // --- Exports of the result views, the graphs and the window; the clipboard (resultpage_exports.cpp).
    // Every export asks for one name, derives its files from it and writes each file whole or not at all; the
    // files that could not be written are told to the operator, and the others are still written.
    // `type` is an ExportImageType: 4 direction, 5 magnitude, 6 combined user palette, 7 intensity.
    // The "Export Image" button beside a view.
    void ExportView(int type);
    // The view's result image as an indexed PNG; its picture as shown, as a JPEG. False after a failure that has
    // been told.
    bool ExportData(int type, const QString &file);
    bool ExportJpegData(int type, const QString &file);
    // "Export All": the four views and the graph data. "Export Images": the four views and the three legends.
    void ExportAll();
    void ExportImages();
    // "Export Graph Data": the line scan (".ldt") and the area histogram (".hdt").
    void ExportGraphData();
    // A graph's "Export" button: asks for a name (`kindWord` names the graph in the dialog's filter) and writes the
    // graph's picture.
    void AskGraphPicture(GraphDisplay *graph, const QString &kindWord);
    // The graph as shown, as a JPEG picture. False after a failure that has been told.
    bool ExportGraphPicture(GraphDisplay *graph, const QString &file);
    // "Export Graph Images": the four graphs as pictures.
    void ExportGraphImages();
    // The whole window as a JPEG picture.
    void ExportScreen();
    // A view or graph as shown, onto the clipboard.
    void CopyToClipboard(QWidget *viewOrGraph);

    // --- Palette viewers (resultpage_viewers.cpp). `type` is an ExportImageType: 4 direction, 5 magnitude,
    // 6 combined user palette.
    // The view's legend, exported through the viewer's own dialog; the viewer is never shown.
    void ExportPaletteLegend(int type);
    // The view's legend as its viewer draws it for a file (null for a view without one).
    QImage LegendImage(int type) const;
    // Writes the view's legend without showing a viewer: a PNG for a name ending in ".png", else a JPEG. False
    // with the reason in *error.
    bool WriteLegend(int type, const QString &file, QString *error) const;
    // Opens the viewer of the view's palette over the window: modal, deleted when it is closed.
    void ShowPaletteViewer(int type);

protected:
    // Lays the file's name out again when its label changes size or font.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // While a file or the stored settings are applied, the refresh and the costly recomputations wait and run
    // once at the end.
    struct Deferred {
        bool refresh = false;
        bool lineScan = false;
        bool histogram = false;
        // The user palette's legend, drawn from the table the refresh classifies with.
        bool combinedLegend = false;
        bool any() const { return refresh || lineScan || histogram || combinedLegend; }
    };
    bool deferring() const { return hubPauseDepth > 0; }
    void finishDeferred(const Deferred &done);
    void refreshDisplay();
    void applyUserClassification();
    void computeLineScan();
    void computeHistogram();
    // Shows a graph record; a record the graph refuses clears the graph.
    void showGraphData(GraphDisplay *graph, const QByteArray &record);
    // The settings' length unit on the page's graphs.
    void showLengthUnit();
    void showReadout();

    // The four result views, and with the magnified view.
    QList<ResultDisplay *> resultViews() const;
    QList<ResultDisplay *> allResultViews() const;
    QList<GraphDisplay *> graphs() const;
    // Sets a view's picture; the shared zoom learns the sizes the views now show.
    void showImage(ResultDisplay *view, const QImage &image);
    void noteGeometry();
    // The views, the graphs and the model follow the shared state.
    void followState();
    void showState();
    void setBuiltInPalette(int nb, int which);
    void applyRegion(const MeasurementRegion &region);
    void showDirectionLegend();
    void showCombinedLegend();
    // The glass type in use while the object-type list holds no entry for it, and where it came from.
    struct UnlistedGlass {
        enum Origin { File, Settings, Deleted };
        Origin origin = File;
        // The glass-type number of the file or of the settings; the place a deleted type had in the list.
        int index = -1;
        // A deleted type's name.
        QString name;
    };
    // Takes the outcome of a change of the glass-type list: the list that the file now holds, or the reason told
    // to the operator. The glass type in use stays in use: at its place in the new list, or, where the list no
    // longer holds it, named as not in the list with its constants.
    void takeGlassTypeChange(const glasstypelist::Change &change);
    // After a deletion from the list `before` that left `after`: the glass type the settings start with, and the
    // Properties dialog's, named again by the place it now has.
    void keepStartingGlassType(const QList<GlassType> &before, const QList<GlassType> &after);
    // Shows `types` as the glass-type list, the glass type in use kept as takeGlassTypeChange keeps it.
    void takeGlassTypeList(const QList<GlassType> &types);
    // Reads "glasstypes.dat" again and takes its list where it differs from the list shown; a file that cannot be
    // read leaves the list as it is.
    void followGlassTypeFile();
    // Chooses entry `index` of the glass-type list in the object-type list, when there is one.
    bool chooseListedGlassType(int index);
    // A glass type in use that the list does not hold: the object-type list says so, with the constants in use, in
    // an item after the list's.
    void showUnlistedGlassType(const UnlistedGlass &glass);
    // The object-type list's tip names the entry shown, whole, however narrow the list is; a glass type not in the
    // list keeps its explanation.
    void showGlassTypeTip();
    // The glass-type number a file saved now keeps: the entry chosen; for a glass type not in the list its own
    // number, or -1 (no glass type), whichever opens with the constants in use; none when neither does.
    std::optional<int> savedGlassType() const;
    // Hides the non-modal glass-type dialog and lets it go.
    void dismissGlassDialog();
    QWidget *window() const;
    // The result view an ExportImageType selects; none for another code.
    ResultDisplay *exportView(int type) const;
    // The picture a file of an export holds, taken from its view, graph or window; none, with the reason, for a
    // code that names no view or graph; none for graph data and legends.
    imagefile::Picture exportPicture(const exportnames::ExportFile &file) const;
    // Writes one file of an export, a picture file from its encoded picture; false with the reason in *error.
    // Tells nobody.
    bool writeExportFile(const exportnames::ExportFile &file, const imagefile::Picture &picture, QString *error) const;
    // Writes every file, each whole or not at all, a failure not stopping the next; then logs each file that
    // could not be written and lists them with their reasons in one box. True when all were written.
    bool writeExportFiles(const QList<exportnames::ExportFile> &files);
    // The palette viewers, handed what they draw from; `legendFile` draws the magnitude scale in phase degrees.
    std::unique_ptr<ShowDirPalettes> directionViewer(QWidget *parent) const;
    std::unique_ptr<ShowMagPalettes> magnitudeViewer(QWidget *parent, bool legendFile) const;
    std::unique_ptr<ShowCombinedPalettes> combinedViewer(QWidget *parent) const;
    // Sets the "_name" label to the file's name as its room holds it.
    void showFileName();

    Widgets w;
    PaletteMenus menus;
    Result *result;
    ResultPageState state;
    QList<GlassType> glassTypes;
    std::optional<UnlistedGlass> unlistedGlass;
    // The object-type list's own tip, which the name of the entry shown follows and the explanation of a glass type
    // not in the list stands in for.
    QString listedGlassToolTip;
    QDateTime measureDateTime;
    // The file's name as ShowFileName was given it, and the text its label was given for it: another text in the
    // label (the acquisition's "unnamed") is someone else's, which no layout or tip of the name touches.
    QString fileName;
    QString fileNameShown;
    int hubPauseDepth = 0;
    Deferred deferred;
    // What the legend beside the user view shows: the user palette's colours and the range table it was drawn
    // from. Drawing it costs a good part of a file load, and most loads change neither.
    struct CombinedLegendSource {
        QList<QRgb> colours;
        UserPaletteFile::Ranges ranges{};
    } combinedLegendShown;
    QList<QPointer<GraphDisplay>> graphWindows;
    // The non-modal glass-type dialog; no path opens one.
    QPointer<GlassTypeDlg> glassDialog;
    // The Properties dialog while it runs.
    QPointer<ResultDisplaySettings> settingsDialog;
    // The settings records: display, palettes, input/output.
    QByteArray settingsRecords[3];
};
