#include "mainwindow/model/settingsrecords.h"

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
