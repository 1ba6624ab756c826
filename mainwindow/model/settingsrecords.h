#pragma once

// The palette and input/output settings records (types 2 and 3), which travel beside the display-settings record
// (type 1, in results/resulttypes.h) between the settings store, the main window and the Properties dialog. Each
// is a QDataStream at the Qt 3.3 stream version, big-endian, fields one after another; this is their one reader
// and one writer. Storing a record of any of the three types in the settings store is here as well.

#include <QByteArray>
#include <QString>

class Settings;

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

namespace settingsrecords
{

// The thickness the store keeps for whole millimetres and tenths, and the two fields a stored thickness gives back:
// whole + tenths / 10, and the whole millimetres and the tenths digit of ten times the thickness, each truncated.
// Every thickness from 0.0 to 99.9 mm comes back as the fields it was made from (2.3 mm as 2 and 3).
double ThicknessMm(int whole, int tenths);
void ThicknessFields(double mm, qint32 *whole, qint32 *tenths);

// Stores the values of a settings record (a SettingsRecordType and its bytes) through the store's setters, each
// key written at once; the thickness in two steps, whole millimetres first and then with the tenths added. A
// device id is stored only as the one digit the store keeps, so a code that is no digit leaves the stored id as
// it was. With `shown`, the record of that type the Properties dialog was opened with, only the values the
// operator changed there are stored: every other key keeps what the file holds, also what another copy of the
// program wrote into it meanwhile, and a store that runs on defaults writes none of them. Without it (or when it
// does not read) every value is stored. False, with nothing stored, for another type or a record cut short.
bool Store(Settings &store, int type, const QByteArray &record, const QByteArray &shown = QByteArray());

} // namespace settingsrecords
