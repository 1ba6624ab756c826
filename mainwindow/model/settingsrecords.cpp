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

void storeDisplay(Settings &store, const InitialSettingsRecord &r)
{
    store.SetDisplayMode(r.displayMode);
    store.SetReferenceMode(r.referenceMode);
    store.SetObjectType(r.objectType);
    store.SetIntensityCutoff(r.intensityCutoff);
    store.SetMagnitudeCutoff(r.magnitudeCutoff);
    store.SetThickness(r.thicknessMm);
    store.SetThickness(ThicknessMm(r.thicknessMm, r.thicknessTenths));
    store.SetMagnitudeLimit(r.magnitudeLimit);
    store.SetMagnitudeLimitUnit(r.magnitudeLimitUnit);
    store.SetLambda(r.wavelength);
    store.SetInch(r.inch != 0);
    store.SetKeepROIMeasurement(r.keepROIOnLoad == 1);
    store.SetKeepROINewMeasurement(r.keepROIOnNew == 1);
}

void storePalettes(Settings &store, const InitialPalettesRecord &r)
{
    store.SetDirectionPalette(r.directionPalette);
    store.SetMagnitudePalette(r.magnitudePalette);
    store.SetIntensityPalette(r.intensityPalette);
    store.SetUserPalette(r.userPalette);
}

void storeInputOutput(Settings &store, const InitialIORecord &r)
{
    store.SetKeepROI(r.keepROI == 1);
    if (isDigitCode(r.analizatorId))
        store.SetAnalizatorId(char(r.analizatorId));
    if (isDigitCode(r.polarizatorId))
        store.SetPolarizatorId(char(r.polarizatorId));
    store.SetPdfReaderPath(r.pdfReaderPath);
    store.SetLogPath(r.logPath);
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

bool Store(Settings &store, int type, const QByteArray &record)
{
    switch (type) {
    case SettingsRecordDisplay: {
        InitialSettingsRecord r;
        if (!InitialSettingsRecord::FromByteArray(record, &r))
            return false;
        storeDisplay(store, r);
        return true;
    }
    case SettingsRecordPalettes: {
        InitialPalettesRecord r;
        if (!InitialPalettesRecord::FromByteArray(record, &r))
            return false;
        storePalettes(store, r);
        return true;
    }
    case SettingsRecordInputOutput: {
        InitialIORecord r;
        if (!InitialIORecord::FromByteArray(record, &r))
            return false;
        storeInputOutput(store, r);
        return true;
    }
    default:
        return false;
    }
}

} // namespace settingsrecords
