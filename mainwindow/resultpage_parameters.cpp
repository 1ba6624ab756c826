// The object and optics parameters the results are converted with (thickness, glass type, unit, reference mode,
// cutoffs, objective zoom, polariser direction), and the records that carry them with the page's region: the
// settings records and measurement files.

#include "mainwindow/resultpage.h"

#include "app/settings.h"
#include "app/trace.h"
#include "mainwindow/model/measurementfile.h"
#include "mainwindow/model/settingsrecords.h"
#include "results/result.h"
#include "results/views/floatspinbox.h"
#include "results/views/resultdisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextLayout>

#include <algorithm>

namespace mf = measurementfile;

namespace
{

void selectItem(QComboBox *combo, int index)
{
    if (index >= 0 && index < combo->count())
        combo->setCurrentIndex(index);
}

// The name label breaks a name after this many characters, where both lines fit.
constexpr int NameLineLength = 15;

// A file's name as a label of the given room shows it, drawn in `font` on `device`: broken after its 15th
// character where both lines fit; else broken where the width ends, at a space where there is one, on as many
// lines as the room holds. A name that needs more lines loses its middle, marked "…": its start fills the lines
// but the last, its end the last line. A room not yet laid out gets the name as broken after 15 characters.
QString fittedName(const QString &name, const QFont &font, QPaintDevice *device, QSize room)
{
    const QString broken =
        name.size() > NameLineLength ? name.left(NameLineLength) + QLatin1Char('\n') + name.mid(NameLineLength) : name;
    if (room.width() <= 0 || room.height() <= 0)
        return broken;
    const QFontMetrics metrics(font, device);
    const int width = room.width();
    const int lines = std::max(1, room.height() / metrics.lineSpacing());
    const auto fits = [&metrics, width](const QString &line) { return metrics.horizontalAdvance(line) <= width; };
    if (name.size() <= NameLineLength ? fits(name)
                                      : lines >= 2 && fits(name.left(NameLineLength)) && fits(name.mid(NameLineLength)))
        return broken;
    if (lines == 1)
        return metrics.elidedText(name, Qt::ElideMiddle, width);

    QTextLayout layout(name, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList shown;
    qsizetype rest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (shown.size() == lines - 1) {
            rest = line.textStart();
            break;
        }
        shown << name.mid(line.textStart(), line.textLength());
        rest = line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (rest < name.size()) {
        const QString end = name.mid(rest);
        shown << (fits(end) ? end : metrics.elidedText(end, Qt::ElideLeft, width));
    }
    return shown.join(QLatin1Char('\n'));
}

} // namespace

// ---- Object and optics parameters

void ResultPage::ThicknessChanged()
{
    TRACE_SLOT("slotThicknessChanged");
    result->SetThickness(w.thickness->value() * 0.1);
}

void ResultPage::Tickness()
{
    TRACE_SLOT("slotTickness");
    if (w.thickness->value() == 0)
        w.thickness->setValue(1);
    result->SetThickness(w.thickness->value() * 0.1);
}

void ResultPage::ObjectType()
{
    TRACE_SLOT("slotObjectType");
    // The entry chosen, not the first of its name: two entries may share a name.
    const int index = w.objectType->currentIndex();
    if (chooseListedGlassType(index))
        result->SelectGlassTypeIndex(index, glassTypes);
}

void ResultPage::DisplayMode(int mode)
{
    TRACE_SLOT("slotDisplayMode");
    result->SetUnit(mode);
}

void ResultPage::ReferenceMode(int mode)
{
    TRACE_SLOT("slotReferenceMode");
    result->SetReferenceMode(mode);
}

void ResultPage::IntensityCutoff(int cutoff)
{
    TRACE_SLOT("slotIntensityCutoff");
    result->SetIntensityCutoff(cutoff);
}

void ResultPage::MagnitudeCutoff(int cutoff)
{
    TRACE_SLOT("slotMagnitudeCutoff");
    result->SetMagnitudeCutoff(cutoff);
}

void ResultPage::ObjectiveZoomChanged(int zoom)
{
    TRACE_SLOT("slotObjectiveZoomChanged");
    // The model, the views and the graphs take the new field of view from the state.
    state.SetObjectiveZoom(zoom);
    Histogram(state.Rect());
    LineScan(state.LineStart(), state.LineEnd());
}

void ResultPage::PolDirChanged(double angle)
{
    TRACE_SLOT("slotPolDirChanged");
    // The views take the angle from the state and turn their colours with it.
    state.SetPolariserDirection(angle);
    // The classes follow the directions as read out at the new angle.
    result->SetPolDirOffset(angle);
    applyUserClassification();
    showImage(w.user, result->GetImage(ImageUserClass));
    if (state.MagnifiedType() == ImageUserClass)
        showImage(w.magnified, result->GetImage(ImageUserClass));
    Histogram(state.Rect());
    LineScan(state.LineStart(), state.LineEnd());
    SetPointer(state.Pointer().x(), state.Pointer().y());
}

// ---- Settings records

void ResultPage::ApplySettingsRecord(int type, const QByteArray &data)
{
    TRACE_FUNC("SetDisplaySettings");
    if (data.isNull())
        return;
    result->ApplySettings(type, data);
    if (type == SettingsRecordDisplay) {
        InitialSettingsRecord r;
        if (!InitialSettingsRecord::FromByteArray(data, &r, 7))
            return;
        selectItem(w.displayMode, r.displayMode);
        selectItem(w.referenceMode, r.referenceMode);
        result->SetReferenceMode(r.referenceMode);
        // The main window applies the glass type the object-type list then shows: the settings' one, or the first
        // of the list. Without a list the settings' glass type is not in the list: it takes the constants a file
        // of that glass-type number opens with, the object-type list names them, and a save keeps the number.
        if (!chooseListedGlassType(r.objectType) && glassTypes.isEmpty()) {
            result->SelectGlassTypeIndex(r.objectType, glassTypes);
            showUnlistedGlassType({UnlistedGlass::Settings, r.objectType, QString()});
        }
        w.intensityCutoff->setValue(r.intensityCutoff);
        w.magnitudeCutoff->setValue(r.magnitudeCutoff);
        w.thickness->setValue(r.thicknessMm * 10);
        w.thickness->setValue(w.thickness->value() + r.thicknessTenths);
    } else if (type == SettingsRecordPalettes) {
        InitialPalettesRecord r;
        if (!InitialPalettesRecord::FromByteArray(data, &r))
            return;
        Result1Changed(r.directionPalette);
        Result2Changed(r.magnitudePalette);
        Result3Changed(r.intensityPalette);
        Result4Changed(r.userPalette);
    } else if (type == SettingsRecordInputOutput) {
        InitialIORecord r;
        if (!InitialIORecord::FromByteArray(data, &r))
            return;
        w.keepRoi->setChecked(r.keepROI == 1);
    }
}

void ResultPage::ApplyMagnitudeLimit(const QByteArray &display)
{
    // The other values of the record are where the next start begins; the limit has no control of its own on the
    // page, so the one set is the one the histogram shows from now on.
    // A limit the operator did not change leaves the one in use, a file's or the marker's, where it is.
    InitialSettingsRecord r, kept;
    if (!InitialSettingsRecord::FromByteArray(display, &r, InitialSettingsRecord::ResultFieldCount))
        return;
    if (InitialSettingsRecord::FromByteArray(SettingsRecord(SettingsRecordDisplay), &kept,
                                             InitialSettingsRecord::ResultFieldCount) &&
        kept.magnitudeLimit == r.magnitudeLimit && kept.magnitudeLimitUnit == r.magnitudeLimitUnit)
        return;
    result->SetMagnitudeLimit(r.magnitudeLimit, r.magnitudeLimitUnit);
    Histogram(state.Rect());
}

// ---- Measurement files

MeasurementRecord ResultPage::CurrentRecord() const
{
    MeasurementRecord record;
    for (size_t i = 0; i < record.images.size(); ++i) {
        // The file keeps what was measured and the cutoffs beside it, never the codes the cutoffs put into the
        // views: opened again, the cutoffs hide what they hid, and lowered they give the values back. The sixth
        // image is the intensity again: the reference intensity is not kept in the file.
        const int type = MeasurementRecord::imageTypes[i];
        record.images[i] = result->GetMeasuredImage(type == ImageReferenceIntensity ? ImageIntensity : type);
    }
    MeasurementRegion &r = record.region;
    r.pointerX = state.Pointer().x();
    r.pointerY = state.Pointer().y();
    r.lineStart = state.LineStart();
    r.lineEnd = state.LineEnd();
    r.histogramRect = state.Rect();
    r.displayMode = w.displayMode->currentIndex();
    r.referenceMode = w.referenceMode->currentIndex();
    r.intensityCutoff = w.intensityCutoff->value();
    r.magnitudeCutoff = w.magnitudeCutoff->value();
    r.thicknessWhole = w.thickness->value() / 10;
    r.thicknessTenths = w.thickness->value() % 10;
    r.thicknessFromImage = 0;
    r.limitIndex = result->GetLimitIndex();
    r.objectType = savedGlassType().value_or(unlistedGlass ? unlistedGlass->index : -1);
    r.directionPalette = w.directionPalettes->currentIndex();
    r.magnitudePalette = w.magnitudePalettes->currentIndex();
    r.intensityPalette = w.intensityPalettes->currentIndex();
    r.userPalette = w.userPalettes->currentText();
    const ResultPageState::Zoom &zoom = state.ZoomOf(ResultPageState::ResultViews);
    r.displayWidth = zoom.displayWidth;
    r.panX = int(zoom.panX);
    r.panY = int(zoom.panY);
    record.dateTime = measureDateTime;
    record.fieldOfViewWidth = state.FieldOfView().width();
    record.fieldOfViewHeight = state.FieldOfView().height();
    record.objectiveZoom = state.ObjectiveZoom();
    record.polariserAngle = state.PolariserDirection();
    // The wavelength the shown result was measured with: a file opened and saved again keeps its own.
    record.wavelength = result->GetWavelength();
    return record;
}

void ResultPage::ApplyRecord(const MeasurementRecord &record, const QString &file, unsigned kind)
{
    // Every value put into the result model asks for a refresh; show the file once, when it is all applied.
    HubPause pause(this);
    const QString suffix = mf::lowerSuffix(file);
    const bool takeImages = kind == ResultFileAll || kind == ResultFileImages;
    const bool takeRegion = kind == ResultFileAll || kind == ResultFileRoi;
    // The file's glass-type number is a place in the list as the file holds it now.
    if (mf::hasRegion(suffix) && takeRegion)
        followGlassTypeFile();
    if (mf::hasImages(suffix) && takeImages) {
        for (size_t i = 0; i < record.images.size(); ++i)
            result->SetImage(record.images[i], MeasurementRecord::imageTypes[i]);
        // Before the region: its magnitude limit is read with the wavelength the images were measured with.
        result->SetWavelength(record.wavelength);
        ShowFileName(mf::nameLabelForLoad(file));
    }
    // Without a region of its own the file keeps the page's pointer, line and rectangle.
    MeasurementRegion selection;
    selection.pointerX = state.Pointer().x();
    selection.pointerY = state.Pointer().y();
    selection.lineStart = state.LineStart();
    selection.lineEnd = state.LineEnd();
    selection.histogramRect = state.Rect();
    if (mf::hasRegion(suffix) && takeRegion) {
        selection = record.region;
        applyRegion(record.region);
    }
    SetPointer(selection.pointerX, selection.pointerY);
    LineScan(selection.lineStart, selection.lineEnd);
    Histogram(selection.histogramRect);
    // Date, objective zoom, polariser direction and wavelength belong to the measurement the images show: a file
    // whose images are not taken (a region file, or any file loaded for its region) leaves the shown
    // measurement's own, which its lengths, areas and stresses are read out with and which the next save keeps.
    if (mf::hasImages(suffix) && takeImages) {
        SetMeasureDateTime(record.dateTime);
        ObjectiveZoomChanged(record.objectiveZoom);
        PolDirChanged(record.polariserAngle);
        showImage(w.direction, result->GetImage(ImageDirection));
        showImage(w.magnitude, result->GetImage(ImageMagnitude));
        showImage(w.intensity, result->GetImage(ImageIntensity));
        applyUserClassification();
        showImage(w.user, result->GetImage(ImageUserClass));
    }
}

void ResultPage::applyRegion(const MeasurementRegion &r)
{
    w.displayMode->setCurrentIndex(r.displayMode);
    result->SetUnit(r.displayMode);
    w.referenceMode->setCurrentIndex(r.referenceMode);
    result->SetReferenceMode(r.referenceMode);
    {
        // The spin boxes show the file's values; each value reaches the model once, below, and the thickness
        // whole, never its millimetres alone first.
        const QSignalBlocker intensityCutoff(w.intensityCutoff);
        const QSignalBlocker magnitudeCutoff(w.magnitudeCutoff);
        const QSignalBlocker thickness(w.thickness);
        w.intensityCutoff->setValue(r.intensityCutoff);
        w.magnitudeCutoff->setValue(r.magnitudeCutoff);
        w.thickness->setValue(r.thicknessWhole * 10);
        w.thickness->setValue(w.thickness->value() + r.thicknessTenths);
    }
    result->SetIntensityCutoff(r.intensityCutoff);
    result->SetMagnitudeCutoff(r.magnitudeCutoff);
    result->SetThickness(w.thickness->value() * 0.1);
    result->SetThicknessFromImage(false);
    // A glass type beyond today's list takes the default constants, and the object-type list says so.
    result->SelectGlassTypeIndex(r.objectType, glassTypes);
    if (!chooseListedGlassType(r.objectType))
        showUnlistedGlassType({UnlistedGlass::File, r.objectType, QString()});
    // Once the thickness and the glass are the file's.
    result->SetFileLimitIndex(r.limitIndex);
    Result1Changed(r.directionPalette);
    Result2Changed(r.magnitudePalette);
    Result3Changed(r.intensityPalette);
    Result4Changed(r.userPalette);
    if (deferring())
        deferred.refresh = true; // the refresh re-applies the cutoffs
    else
        result->ApplyCutoffs();
    applyUserClassification();
    noteGeometry();
    state.RestoreZoom(r.displayWidth, r.panX, r.panY);
}

void ResultPage::ShowLoaded()
{
    MagnifyResult(state.MagnifiedType());
    Zoom(-1.0);
}

void ResultPage::ShowFileName(const QString &name)
{
    fileName = name;
    // A file's name is shown as it is spelt, never read as markup.
    w.name->setTextFormat(Qt::PlainText);
    w.name->installEventFilter(this);
    showFileName();
}

void ResultPage::showFileName()
{
    const QString shown = fittedName(fileName, w.name->font(), w.name, w.name->contentsRect().size());
    fileNameShown = shown;
    w.name->setText(shown);
    // The tip gives the whole name wherever the label leaves part of it out.
    w.name->setToolTip(QString(shown).remove(QLatin1Char('\n')) == fileName ? QString() : fileName);
}

bool ResultPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == w.name && w.name->text() == fileNameShown) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
            showFileName();
    } else if (watched == w.name && event->type() == QEvent::ToolTip) {
        // The label names something else now: the tip of a name no longer shown would be wrong.
        w.name->setToolTip(QString());
    }
    return QObject::eventFilter(watched, event);
}

void ResultPage::ShowInstrumentMeasurement(const QDateTime &dt)
{
    SetMeasureDateTime(dt);
    // The results are no file's, also when a file was opened while the measurement ran.
    ShowFileName(QStringLiteral("unnamed"));
    // A file's objective zoom gave the field of view of that file's optics; the instrument's pictures span the field
    // of view of its own, and their lengths and areas, shown and saved, are taken in that one.
    if (state.ObjectiveZoom() != instrumentObjectiveZoom)
        ObjectiveZoomChanged(instrumentObjectiveZoom);
}

void ResultPage::SetMeasureDateTime(const QDateTime &dt)
{
    TRACE_SLOT("slotSetMeasureDateTime");
    if (dt.date().isValid() && dt.time().isValid()) {
        measureDateTime = dt;
        w.measureDateTime->setText(dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    } else {
        measureDateTime = QDateTime();
        w.measureDateTime->setText(QStringLiteral("0000-00-00 00:00:00"));
    }
}
