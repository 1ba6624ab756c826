// Saving and loading measurement files: the window's state goes into a MeasurementRecord and back.

#include "mainwindow/vindalo.h"

#include "app/settings.h"
#include "app/trace.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/model/measurementfile.h"
#include "results/result.h"
#include "results/views/floatspinbox.h"
#include "results/views/resultdisplay.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace mf = measurementfile;

MeasurementRecord vindalo::currentRecord() const
{
    MeasurementRecord record;
    for (size_t i = 0; i < record.images.size(); ++i) {
        // The sixth image is the intensity again: the reference intensity is not kept in the file.
        const int type = MeasurementRecord::imageTypes[i];
        record.images[i] = resultWorker->GetImage(type == ImageReferenceIntensity ? ImageIntensity : type);
    }
    MeasurementRegion &r = record.region;
    r.pointerX = pointerX;
    r.pointerY = pointerY;
    r.lineStart = lineStart;
    r.lineEnd = lineEnd;
    r.histogramRect = histogramRect;
    r.displayMode = _display_mode->currentIndex();
    r.referenceMode = _reference_mode->currentIndex();
    r.intensityCutoff = _intensity_cutoff->value();
    r.magnitudeCutoff = _magnitude_cutoff->value();
    r.thicknessWhole = thickness_spinbox->value() / 10;
    r.thicknessTenths = thickness_spinbox->value() % 10;
    r.thicknessFromImage = 0;
    r.limitIndex = resultWorker->GetLimitIndex();
    r.objectType = _object_type->currentIndex();
    r.directionPalette = _result1->currentIndex();
    r.magnitudePalette = _result2->currentIndex();
    r.intensityPalette = _result3->currentIndex();
    r.userPalette = _result4->currentText();
    r.displayWidth = _result_direction->DisplayWidth();
    r.panX = int(_result_direction->PanX());
    r.panY = int(_result_direction->PanY());
    record.dateTime = measureDateTime;
    record.fieldOfViewWidth = result_magnified->FieldOfViewWidth();
    record.fieldOfViewHeight = result_magnified->FieldOfViewHeight();
    record.objectiveZoom = objectiveZoom;
    record.polariserAngle = result_magnified->PolDirAngle();
    record.wavelength = settings().GetLambda();
    return record;
}

void vindalo::Save(int kind)
{
    TRACE_FUNC("Save");
    const QString suffix = mf::suffixForKind(kind);
    const QString name = GetFileName(QStringLiteral("Vindalo (*") + suffix + QLatin1Char(')'), 100, suffix);
    if (!name.isEmpty())
        SaveFile(name, kind);
}

bool vindalo::SaveFile(const QString &chosen, int kind)
{
    TRACE_FUNC("SaveFile");
    const QString name = mf::withKindSuffix(chosen, kind);
    QString error;
    if (!mf::save(name, currentRecord(), kind, &error)) {
        dialogs::showWarning(palette(), tr("Saving File Failed"),
                             tr("Saving file failed.\nCheck that the device is not write protected and there is "
                                "enough space on it.") +
                                 QStringLiteral("\n\n") + error);
        return false;
    }
    // Only a file that now exists gives the result its name.
    if (kind == ResultFileAll || kind == ResultFileImages)
        _name->setText(mf::nameLabelForSave(name));
    settings().AddRecentFile(name);
    InitRecentFilesMenu();
    ExportMeasuredData(name.left(name.size() - 4));
    return true;
}

void vindalo::Load(int kind)
{
    TRACE_FUNC("Load");
    static const char *const filters[] = {"(*.kvx *.pdt *.roi)", "(*.pdt *.kvx)", "(*.roi *.kvx)"};
    const QString filter = QStringLiteral("Vindalo") + QLatin1String(filters[std::clamp(kind, 1, 3) - 1]);
    const QString name = GetFileName(filter, 101);
    const bool loaded = LoadFile(name, unsigned(kind));
    if (loaded) {
        settings().AddRecentFile(name);
        InitRecentFilesMenu();
    }
    // A file that failed to load changes nothing; a cancelled choice still starts a new selection.
    if (kind == ResultFileImages && !settings().GetKeepROIMeasurement() && (loaded || name.isEmpty()))
        _result_direction->ClearSelection();
}

void vindalo::Load(const QString &file, unsigned kind)
{
    LoadFile(file, kind);
}

bool vindalo::LoadFile(const QString &file, unsigned kind)
{
    TRACE_FUNC("Load file");
    bool loaded = false;
    if (!file.isEmpty()) {
        MeasurementRecord record;
        QString error;
        if (!mf::load(file, &record, &error)) {
            dialogs::showWarning(palette(), tr("Loading File Failed"),
                                 tr("Loading file failed.\nThe file may be corrupted.") + QStringLiteral("\n\n") +
                                     error);
            return false;
        }
        applyRecord(record, file, kind);
        loaded = true;
    }
    magnifyResult(magnifiedType);
    Zoom(-1.0);
    update();
    return loaded;
}

void vindalo::applyRecord(const MeasurementRecord &record, const QString &file, unsigned kind)
{
    // Every value put into the result model asks for a refresh; show the file once, when it is all applied.
    HubPause pause(this);
    const QString suffix = mf::lowerSuffix(file);
    const bool takeImages = kind == ResultFileAll || kind == ResultFileImages;
    const bool takeRegion = kind == ResultFileAll || kind == ResultFileRoi;
    if (mf::hasImages(suffix) && takeImages) {
        for (size_t i = 0; i < record.images.size(); ++i)
            resultWorker->SetImage(record.images[i], MeasurementRecord::imageTypes[i]);
        _name->setText(mf::nameLabelForLoad(file));
        Grid(gridOn);
    }
    MeasurementRegion selection;
    selection.pointerX = _result_direction->PointerX();
    selection.pointerY = _result_direction->PointerY();
    selection.lineStart = _result_direction->Line().p1();
    selection.lineEnd = _result_direction->Line().p2();
    selection.histogramRect = _result_direction->Selection();
    if (mf::hasRegion(suffix) && takeRegion) {
        selection = record.region;
        applyRegion(record.region);
    }
    slotSetPointer(selection.pointerX, selection.pointerY);
    slotLineScan(selection.lineStart, selection.lineEnd);
    slotHistogram(selection.histogramRect);
    slotSetMeasureDateTime(record.dateTime);
    objectiveZoom = record.objectiveZoom;
    slotObjectiveZoomChanged(objectiveZoom);
    slotPolDirChanged(record.polariserAngle);
    if (mf::hasImages(suffix)) {
        resultWorker->SetWavelength(record.wavelength);
        if (takeImages) {
            _result_direction->SetImage(resultWorker->GetImage(ImageDirection));
            _result_magnitude->SetImage(resultWorker->GetImage(ImageMagnitude));
            _result_intensity->SetImage(resultWorker->GetImage(ImageIntensity));
            applyUserClassification();
            _result_user->SetImage(resultWorker->GetImage(ImageUserClass));
        }
    }
}

void vindalo::applyRegion(const MeasurementRegion &r)
{
    _display_mode->setCurrentIndex(r.displayMode);
    resultWorker->SetUnit(r.displayMode);
    _reference_mode->setCurrentIndex(r.referenceMode);
    resultWorker->SetReferenceMode(r.referenceMode);
    _intensity_cutoff->setValue(r.intensityCutoff);
    resultWorker->SetIntensityCutoff(r.intensityCutoff);
    _magnitude_cutoff->setValue(r.magnitudeCutoff);
    resultWorker->SetMagnitudeCutoff(r.magnitudeCutoff);
    thickness_spinbox->setValue(r.thicknessWhole * 10);
    thickness_spinbox->setValue(thickness_spinbox->value() + r.thicknessTenths);
    resultWorker->SetThickness(thickness_spinbox->value() * 0.1);
    resultWorker->SetThicknessFromImage(false);
    resultWorker->SetLimitIndex(r.limitIndex);
    // A glass type beyond today's list keeps the combo box as it is; the model then takes the default constants.
    if (r.objectType >= 0 && r.objectType < _object_type->count())
        _object_type->setCurrentIndex(r.objectType);
    resultWorker->SelectGlassTypeIndex(r.objectType, glassTypes);
    slotResult1Changed(r.directionPalette);
    slotResult2Changed(r.magnitudePalette);
    slotResult3Changed(r.intensityPalette);
    slotResult4Changed(r.userPalette);
    applyStoredZoom(r);
}

void vindalo::applyStoredZoom(const MeasurementRegion &r)
{
    if (deferring())
        deferred.refresh = true; // the refresh re-applies the cutoffs
    else
        resultWorker->ApplyCutoffs();
    // The stored width is kept within what a view allows: its widget width up to ten times that.
    const int widget = std::max(1, _result_direction->width());
    const int width = std::clamp(r.displayWidth, widget, 10 * widget);
    const double panX = std::clamp(r.panX, 0, width);
    const double panY = std::clamp(r.panY, 0, width);
    for (ResultDisplay *view : {_result_direction, _result_magnitude, _result_intensity})
        view->SetView(width, panX, panY);
    applyUserClassification();
    _result_user->SetView(width, panX, panY);
    slotResultDisplayResize(width, 1.0, 0, 0);
}
