#include "mainwindow/model/settingsrecords.h"

#include "app/settings.h"
#include "results/resulttypes.h"

#include <QDataStream>
#include <QIODevice>

namespace
{

QDataStream &versioned(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_3_3);
    return stream;
}

} // namespace

QByteArray InitialPalettesRecord::ToByteArray() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    versioned(out) << directionPalette << magnitudePalette << intensityPalette << userPalette;
    return bytes;
}

bool InitialPalettesRecord::FromByteArray(const QByteArray &bytes, InitialPalettesRecord *record)
{
    QDataStream in(bytes);
    InitialPalettesRecord r;
    versioned(in) >> r.directionPalette >> r.magnitudePalette >> r.intensityPalette >> r.userPalette;
    if (in.status() != QDataStream::Ok)
        return false;
    *record = r;
    return true;
}

QByteArray InitialIORecord::ToByteArray() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    versioned(out) << keepROI << analizatorId << polarizatorId << pdfReaderPath << logPath;
    return bytes;
}

bool InitialIORecord::FromByteArray(const QByteArray &bytes, InitialIORecord *record)
{
    QDataStream in(bytes);
    InitialIORecord r;
    versioned(in) >> r.keepROI >> r.analizatorId >> r.polarizatorId >> r.pdfReaderPath >> r.logPath;
    if (in.status() != QDataStream::Ok)
        return false;
    *record = r;
    return true;
}

namespace settingsrecords
{

namespace
{

bool isDigitCode(qint32 code)
{
    return code >= '0' && code <= '9';
}

// True when the field of `now` differs from that of `shown`, or when there is no shown record.
template <typename Record, typename Field> bool changed(const Record &now, const Record *shown, Field Record::*field)
{
    return !shown || now.*field != shown->*field;
}

void storeDisplay(Settings &store, const InitialSettingsRecord &r, const InitialSettingsRecord *shown)
{
    using R = InitialSettingsRecord;
    if (changed(r, shown, &R::displayMode))
        store.SetDisplayMode(r.displayMode);
    if (changed(r, shown, &R::referenceMode))
        store.SetReferenceMode(r.referenceMode);
    if (changed(r, shown, &R::objectType))
        store.SetObjectType(r.objectType);
    if (changed(r, shown, &R::intensityCutoff))
        store.SetIntensityCutoff(r.intensityCutoff);
    if (changed(r, shown, &R::magnitudeCutoff))
        store.SetMagnitudeCutoff(r.magnitudeCutoff);
    if (changed(r, shown, &R::thicknessMm) || changed(r, shown, &R::thicknessTenths)) {
        store.SetThickness(r.thicknessMm);
        store.SetThickness(ThicknessMm(r.thicknessMm, r.thicknessTenths));
    }
    if (changed(r, shown, &R::magnitudeLimit))
        store.SetMagnitudeLimit(r.magnitudeLimit);
    if (changed(r, shown, &R::magnitudeLimitUnit))
        store.SetMagnitudeLimitUnit(r.magnitudeLimitUnit);
    if (changed(r, shown, &R::wavelength))
        store.SetLambda(r.wavelength);
    if (changed(r, shown, &R::inch))
        store.SetInch(r.inch != 0);
    if (changed(r, shown, &R::keepROIOnLoad))
        store.SetKeepROIMeasurement(r.keepROIOnLoad == 1);
    if (changed(r, shown, &R::keepROIOnNew))
        store.SetKeepROINewMeasurement(r.keepROIOnNew == 1);
}

void storePalettes(Settings &store, const InitialPalettesRecord &r, const InitialPalettesRecord *shown)
{
    using R = InitialPalettesRecord;
    if (changed(r, shown, &R::directionPalette))
        store.SetDirectionPalette(r.directionPalette);
    if (changed(r, shown, &R::magnitudePalette))
        store.SetMagnitudePalette(r.magnitudePalette);
    if (changed(r, shown, &R::intensityPalette))
        store.SetIntensityPalette(r.intensityPalette);
    if (changed(r, shown, &R::userPalette))
        store.SetUserPalette(r.userPalette);
}

void storeInputOutput(Settings &store, const InitialIORecord &r, const InitialIORecord *shown)
{
    using R = InitialIORecord;
    if (changed(r, shown, &R::keepROI))
        store.SetKeepROI(r.keepROI == 1);
    if (changed(r, shown, &R::analizatorId) && isDigitCode(r.analizatorId))
        store.SetAnalizatorId(char(r.analizatorId));
    if (changed(r, shown, &R::polarizatorId) && isDigitCode(r.polarizatorId))
        store.SetPolarizatorId(char(r.polarizatorId));
    if (changed(r, shown, &R::pdfReaderPath))
        store.SetPdfReaderPath(r.pdfReaderPath);
    if (changed(r, shown, &R::logPath))
        store.SetLogPath(r.logPath);
}

// Reads the record and the shown one of its type and stores the first; false when the record does not read.
template <typename Record, typename Storer>
bool storeRecord(Settings &store, const QByteArray &record, const QByteArray &shown, Storer storer)
{
    Record r;
    if (!Record::FromByteArray(record, &r))
        return false;
    Record before;
    const bool compared = !shown.isNull() && Record::FromByteArray(shown, &before);
    storer(store, r, compared ? &before : nullptr);
    return true;
}

} // namespace

double ThicknessMm(int whole, int tenths)
{
    return whole + tenths / 10.0;
}

void ThicknessFields(double mm, qint32 *whole, qint32 *tenths)
{
    *whole = qint32(mm);
    *tenths = qint32(mm * 10) % 10;
}

bool Store(Settings &store, int type, const QByteArray &record, const QByteArray &shown)
{
    switch (type) {
    case SettingsRecordDisplay:
        return storeRecord<InitialSettingsRecord>(store, record, shown, storeDisplay);
    case SettingsRecordPalettes:
        return storeRecord<InitialPalettesRecord>(store, record, shown, storePalettes);
    case SettingsRecordInputOutput:
        return storeRecord<InitialIORecord>(store, record, shown, storeInputOutput);
    default:
        return false;
    }
}

} // namespace settingsrecords
