#pragma once

// The palette and input/output settings records (types 2 and 3), which travel beside the display-settings record
// (type 1, in results/resulttypes.h) between the settings store, the main window and the Properties dialog. Each
// is a QDataStream at the Qt 3.3 stream version, big-endian, fields one after another; this is their one reader
// and one writer.

#include <QByteArray>
#include <QString>

// The palette record (type 2): the positions of the direction, magnitude and intensity palettes in their lists
// and the name of the user palette.
struct InitialPalettesRecord {
    qint32 directionPalette = 0;
    qint32 magnitudePalette = 0;
    qint32 intensityPalette = 0;
    QString userPalette; // a palette file of "./palettes/" without ".pal"

    QByteArray ToByteArray() const;
    // False, and the record untouched, when the bytes do not hold all four fields.
    static bool FromByteArray(const QByteArray &bytes, InitialPalettesRecord *record);
};

// The input/output record (type 3).
struct InitialIORecord {
    qint32 keepROI = 0;       // 1: a view export as JPEG keeps the region of interest
    qint32 analizatorId = 0;  // the analyser stage's device id as a character code, '0' + n
    qint32 polarizatorId = 0; // the polariser stage's, the same way
    QString pdfReaderPath;
    QString logPath; // folder prefix of the debug log file

    QByteArray ToByteArray() const;
    // False, and the record untouched, when the bytes do not hold all five fields.
    static bool FromByteArray(const QByteArray &bytes, InitialIORecord *record);
};
