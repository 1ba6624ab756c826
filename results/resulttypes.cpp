/*
 * Converts the display-settings record to bytes and back; writer and reader must keep the same
 * field order and stream version.
 */
#include "results/resulttypes.h"

#include <QDataStream>
#include <QIODevice>

QByteArray InitialSettingsRecord::ToByteArray() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The fixed version keeps the layout independent of Qt's default: 11 integers of 4 bytes and 2
    // doubles of 8 make 60.
    out.setVersion(QDataStream::Qt_3_3);
    out << displayMode << referenceMode << objectType << intensityCutoff << magnitudeCutoff << thicknessMm
        << thicknessTenths << magnitudeLimit << magnitudeLimitUnit << wavelength << inch << keepROIOnLoad
        << keepROIOnNew;
    return bytes;
}

bool InitialSettingsRecord::FromByteArray(const QByteArray &bytes, InitialSettingsRecord *record, int fields)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_3_3);
    InitialSettingsRecord r;
    // Fields in record order; a reader that needs only the leading ones stops early.
    int remaining = fields;
    // Once the count runs out, fields keep their defaults: with 9, wavelength and everything after
    // it stay 0.
    auto take = [&in, &remaining](auto &value) {
        if (remaining-- > 0)
            in >> value;
    };
    take(r.displayMode);
    take(r.referenceMode);
    take(r.objectType);
    take(r.intensityCutoff);
    take(r.magnitudeCutoff);
    take(r.thicknessMm);
    take(r.thicknessTenths);
    take(r.magnitudeLimit);
    take(r.magnitudeLimitUnit);
    take(r.wavelength);
    take(r.inch);
    take(r.keepROIOnLoad);
    take(r.keepROIOnNew);
    // A read past the end leaves the status set, so one check covers all fields; on failure
    // *record stays untouched.
    if (in.status() != QDataStream::Ok)
        return false;
    *record = r;
    return true;
}
