/*
 * Turns settings records into bytes and back, and writes such bytes into the settings value by
 * value. Store picks the record type, storeRecord parses the new record and the one that was
 * shown, and a table per type pairs record fields with the setter that takes them. A value equal
 * to the shown one is not written, so a change made to it in the settings meanwhile survives.
 */
#include "mainwindow/model/settingsrecords.h"

#include "app/settings.h"
#include "results/resulttypes.h"

#include <QDataStream>
#include <QIODevice>

#include <functional>

namespace
{

// Writers and readers both pass through here before their first field, because the version decides
// how values are encoded; bytes written at one version may not read back at another.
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
    // The bytes carry no names or tags, so the order of the fields is the format. FromByteArray
    // must read the same fields in the same order and types.
    versioned(out) << directionPalette << magnitudePalette << intensityPalette << userPalette;
    return bytes;
}

bool InitialPalettesRecord::FromByteArray(const QByteArray &bytes, InitialPalettesRecord *record)
{
    QDataStream in(bytes);
    // Reading goes into a local record, so a failed read leaves the caller's untouched.
    InitialPalettesRecord r;
    versioned(in) >> r.directionPalette >> r.magnitudePalette >> r.intensityPalette >> r.userPalette;
    // The stream keeps its first error, so one check after the last field covers them all. Bytes
    // that end early fail; extra bytes after the last field go unnoticed.
    if (in.status() != QDataStream::Ok)
        return false;
    *record = r;
    return true;
}

QByteArray InitialIORecord::ToByteArray() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // This order too is the format and is matched by the reader below.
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

// The ids travel as character codes, so '0' to '9' means 48 to 57 and a plain 5 is refused. The
// check comes before the narrowing to char, where 304 would otherwise turn into '0'.
bool isDigitCode(qint32 code)
{
    return code >= '0' && code <= '9';
}

// One entry of a record's table: the fields that make one stored value, named once, and the setter that stores
// them. The value is stored when any of its fields differs from the shown record's, or when there is none; the
// setter is handed those same fields.
template <typename Record> class StoredValue
{
public:
    // The fields must be listed in the order of the setter's parameters, since they are passed on
    // in that order. One differing field is enough to store the whole value.
    template <typename Setter, typename... Field>
    StoredValue(Setter setter, Field Record::*...fields)
        : differs(
              [fields...](const Record &now, const Record &shown) { return ((now.*fields != shown.*fields) || ...); }),
          store([setter, fields...](Settings &store, const Record &r) { setter(store, r.*fields...); })
    {
    }

    // The two function objects hide the field types and their number, which lets entries of
    // different shape share one array.
    std::function<bool(const Record &, const Record &)> differs;
    std::function<void(Settings &, const Record &)> store;
};

// Stores the record's values in the order of its table.
template <typename Record, size_t N>
void storeValues(Settings &store, const StoredValue<Record> (&table)[N], const Record &r, const Record *shown)
{
    for (const StoredValue<Record> &value : table) {
        // Without a shown record the comparison is skipped and every value is stored.
        if (!shown || value.differs(r, *shown))
            value.store(store, r);
    }
}

void storeDisplay(Settings &store, const InitialSettingsRecord &r, const InitialSettingsRecord *shown)
{
    using R = InitialSettingsRecord;
    // Built once and shared by later calls, which works because the setters capture nothing and
    // get the settings as an argument. The flags are read differently: a 2 turns inch on but
    // leaves both keep-region flags off.
    static const StoredValue<R> table[] = {
        {[](Settings &s, qint32 v) { s.SetDisplayMode(v); }, &R::displayMode},
        {[](Settings &s, qint32 v) { s.SetReferenceMode(v); }, &R::referenceMode},
        {[](Settings &s, qint32 v) { s.SetObjectType(v); }, &R::objectType},
        {[](Settings &s, qint32 v) { s.SetIntensityCutoff(v); }, &R::intensityCutoff},
        {[](Settings &s, qint32 v) { s.SetMagnitudeCutoff(v); }, &R::magnitudeCutoff},
        // In two steps: the whole millimetres, then with the tenths.
        {[](Settings &s, qint32 whole, qint32 tenths) {
             // Changing only the tenths, from 3.7 to 3.8, still runs both steps: 3 first, then
             // 3.8.
             s.SetThickness(whole);
             s.SetThickness(ThicknessMm(whole, tenths));
         },
         &R::thicknessMm, &R::thicknessTenths},
        {[](Settings &s, double v) { s.SetMagnitudeLimit(v); }, &R::magnitudeLimit},
        {[](Settings &s, qint32 v) { s.SetMagnitudeLimitUnit(v); }, &R::magnitudeLimitUnit},
        {[](Settings &s, double v) { s.SetLambda(v); }, &R::wavelength},
        {[](Settings &s, qint32 v) { s.SetInch(v != 0); }, &R::inch},
        {[](Settings &s, qint32 v) { s.SetKeepROIMeasurement(v == 1); }, &R::keepROIOnLoad},
        {[](Settings &s, qint32 v) { s.SetKeepROINewMeasurement(v == 1); }, &R::keepROIOnNew},
    };
    storeValues(store, table, r, shown);
}

void storePalettes(Settings &store, const InitialPalettesRecord &r, const InitialPalettesRecord *shown)
{
    using R = InitialPalettesRecord;
    static const StoredValue<R> table[] = {
        {[](Settings &s, qint32 v) { s.SetDirectionPalette(v); }, &R::directionPalette},
        {[](Settings &s, qint32 v) { s.SetMagnitudePalette(v); }, &R::magnitudePalette},
        {[](Settings &s, qint32 v) { s.SetIntensityPalette(v); }, &R::intensityPalette},
        {[](Settings &s, const QString &v) { s.SetUserPalette(v); }, &R::userPalette},
    };
    storeValues(store, table, r, shown);
}

void storeInputOutput(Settings &store, const InitialIORecord &r, const InitialIORecord *shown)
{
    using R = InitialIORecord;
    static const StoredValue<R> table[] = {
        {[](Settings &s, qint32 v) { s.SetKeepROI(v == 1); }, &R::keepROI},
        {[](Settings &s, qint32 code) {
             // A code that is no digit is passed over: the stored id stays, the other values are
             // still written and Store still returns true.
             if (isDigitCode(code))
                 s.SetAnalizatorId(char(code));
         },
         &R::analizatorId},
        {[](Settings &s, qint32 code) {
             if (isDigitCode(code))
                 s.SetPolarizatorId(char(code));
         },
         &R::polarizatorId},
        {[](Settings &s, const QString &v) { s.SetPdfReaderPath(v); }, &R::pdfReaderPath},
        {[](Settings &s, const QString &v) { s.SetLogPath(v); }, &R::logPath},
    };
    storeValues(store, table, r, shown);
}

// Reads the record and the shown one of its type and stores the first; false when the record does not read.
template <typename Record, typename Storer>
bool storeRecord(Settings &store, const QByteArray &record, const QByteArray &shown, Storer storer)
{
    Record r;
    // Parsing comes before any setter, so a record that does not read changes nothing.
    if (!Record::FromByteArray(record, &r))
        return false;
    Record before;
    // A shown record that is null or does not read counts as none, so everything is stored.
    const bool compared = !shown.isNull() && Record::FromByteArray(shown, &before);
    storer(store, r, compared ? &before : nullptr);
    return true;
}

} // namespace

double ThicknessMm(int whole, int tenths)
{
    // Dividing by 10.0 keeps the fraction, which an integer division would drop: 3 and 7 give 3.7.
    return whole + tenths / 10.0;
}

// Splits by truncation, not rounding: 3.79 gives 3 and, from 37 % 10, 7.
void ThicknessFields(double mm, qint32 *whole, qint32 *tenths)
{
    *whole = qint32(mm);
    *tenths = qint32(mm * 10) % 10;
}

bool Store(Settings &store, int type, const QByteArray &record, const QByteArray &shown)
{
    // The type alone decides how both byte arrays are read, so they must be of the same record
    // type. An unknown type stores nothing.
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
