#include "mainwindow/model/measureddatalist.h"

#include "app/filelock.h"
#include "app/regularfile.h"
#include "app/savefile.h"
#include "results/numberformat.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringEncoder>

#include <chrono>
#include <cmath>

namespace measureddatalist
{

namespace
{

const QString suffix = QStringLiteral(".mdt");

// The most a list may hold to be appended to: a row takes a few hundred bytes, so this is hundreds of thousands of
// saves. What is larger is no list of the program's (or would take the save many seconds to rewrite).
constexpr qint64 maxListSize = 256 * 1024 * 1024;

// How long an append waits for another copy of the program that is appending to the same list. An append takes a
// moment even to a long list: a lock held this long belongs to a copy that hangs or is stopped, and the row is not
// written and the failure told.
constexpr std::chrono::milliseconds lockWait{3000};

const FileLock::FailureTexts lockFailureTexts = {
    "measureddatalist", QT_TRANSLATE_NOOP("measureddatalist", "The list could not be locked: %1"),
    QT_TRANSLATE_NOOP("measureddatalist", "Another program (%1, process %2 on %3) is adding a row to the list and did "
                                          "not finish within %4 seconds."),
    QT_TRANSLATE_NOOP("measureddatalist", "The list stayed locked for %1 seconds by the lock file %2, which names no "
                                          "program.")};

// Why a list that is there is no list the program writes; a row appended to it would not read as the rows before
// (UTF-16 after UTF-8, or every unit shifted by a byte).
const char *const foreignListText =
    QT_TRANSLATE_NOOP("measureddatalist", "The list is not a list this program writes (UTF-16 text starting with its "
                                          "byte-order mark), so no row is added to it.");

QString withSuffix(const QString &base)
{
    return base.endsWith(suffix) ? base : base + suffix;
}

// The header texts, typos included: they are the column names the lists have always carried.
const char *const commonColumns[] = {
    QT_TRANSLATE_NOOP("vindalo", "Filename"),
    QT_TRANSLATE_NOOP("vindalo", "Date of measurement"),
    QT_TRANSLATE_NOOP("vindalo", "Date and time of analysis"),
    QT_TRANSLATE_NOOP("vindalo", "Oject type"),
    QT_TRANSLATE_NOOP("vindalo", "Object tickness"),
    QT_TRANSLATE_NOOP("vindalo", "Reference mode"),
    QT_TRANSLATE_NOOP("vindalo", "Stress unit"),
};
const char *const areaColumns[] = {
    QT_TRANSLATE_NOOP("vindalo", "Area of interest [mm2]"),     QT_TRANSLATE_NOOP("vindalo", "Magnitude average"),
    QT_TRANSLATE_NOOP("vindalo", "Max magnitude position"),     QT_TRANSLATE_NOOP("vindalo", "Stress limit"),
    QT_TRANSLATE_NOOP("vindalo", "Area over stress limit [%]"), QT_TRANSLATE_NOOP("vindalo", "Direction average"),
    QT_TRANSLATE_NOOP("vindalo", "Max direction position"),
};
const char *const linearColumns[] = {
    QT_TRANSLATE_NOOP("vindalo", "Linescan length [mm]"), QT_TRANSLATE_NOOP("vindalo", "Magnitude min"),
    QT_TRANSLATE_NOOP("vindalo", "Magnitude max"),        QT_TRANSLATE_NOOP("vindalo", "Magnitude avg"),
    QT_TRANSLATE_NOOP("vindalo", "Direction min"),        QT_TRANSLATE_NOOP("vindalo", "Direction max"),
    QT_TRANSLATE_NOOP("vindalo", "Direction avg"),
};

QString windowText(const char *text)
{
    return QCoreApplication::translate("vindalo", text);
}

// A number as the screen shows it, with `decimals` decimals; empty when there is none or it is not finite.
// `point` replaces the decimal point, or is empty to keep it.
QString shown(std::optional<double> value, int decimals, const QString &point = QString())
{
    if (!value || !std::isfinite(*value))
        return QString();
    QString text = numberformat::fixed(*value, decimals);
    if (!point.isEmpty())
        text.replace(QLatin1Char('.'), point);
    return text;
}

// The decimals of a thickness in tenths of a millimetre, as its spin box shows it, and of a length in mm, as the
// line scan's axis shows it.
constexpr int thicknessDecimals = 1;
constexpr int lengthDecimals = 2;
// The area of the rectangle and the share over the limit as the histogram's area texts show areas.
constexpr int areaDecimals = 2;

// A statistic of the graph's values: none without statistics, and none over no pixel or sample with a value.
template <typename Statistics, typename Value>
std::optional<double> take(const std::optional<Statistics> &statistics, bool overValues, Value value)
{
    if (!statistics || !overValues)
        return std::nullopt;
    return value(*statistics);
}

QStringList areaCells(const Row &row, const QString &point)
{
    const auto &magnitude = row.magnitudeHistogram;
    const auto &direction = row.directionHistogram;
    const bool magnitudeValues = magnitude && magnitude->pixels > 0;
    const bool directionValues = direction && direction->pixels > 0;
    const int magnitudeDecimals = magnitude ? magnitude->decimals : 0;
    const int directionDecimals = direction ? direction->decimals : 0;
    const auto mean = [](const HistogramStatistics &h) { return h.mean; };
    const auto peak = [](const HistogramStatistics &h) { return h.peakIndex * h.xStep + h.xMin; };
    const std::optional<double> limit = magnitude ? magnitude->limitValue : std::nullopt;
    std::optional<double> overLimitShare;
    // The share of an area that is not there yet is no number, nor the share over a limit that has no value.
    if (limit && row.areaOfInterest != 0 && std::isfinite(row.areaOfInterest))
        overLimitShare = magnitude->areaOverLimit / row.areaOfInterest * 100;
    return {
        shown(row.areaOfInterest, areaDecimals, point),
        shown(take(magnitude, magnitudeValues, mean), magnitudeDecimals, point),
        shown(take(magnitude, magnitudeValues, peak), magnitudeDecimals, point),
        shown(limit, magnitudeDecimals),
        shown(overLimitShare, areaDecimals, point),
        shown(take(direction, directionValues, mean), directionDecimals),
        shown(take(direction, directionValues, peak), directionDecimals),
    };
}

QStringList linearCells(const Row &row)
{
    const auto &magnitude = row.magnitudeLineScan;
    const auto &direction = row.directionLineScan;
    const bool magnitudeValues = magnitude && magnitude->hasValues;
    const bool directionValues = direction && direction->hasValues;
    const int magnitudeDecimals = magnitude ? magnitude->decimals : 0;
    const int directionDecimals = direction ? direction->decimals : 0;
    const auto yMin = [](const LineScanStatistics &l) { return l.yMin; };
    const auto yMax = [](const LineScanStatistics &l) { return l.yMax; };
    const auto average = [](const LineScanStatistics &l) { return l.average; };
    return {
        shown(take(magnitude, true, [](const LineScanStatistics &l) { return l.xMax - l.xMin; }), lengthDecimals),
        shown(take(magnitude, magnitudeValues, yMin), magnitudeDecimals),
        shown(take(magnitude, magnitudeValues, yMax), magnitudeDecimals),
        shown(take(magnitude, magnitudeValues, average), magnitudeDecimals),
        shown(take(direction, directionValues, yMin), directionDecimals),
        shown(take(direction, directionValues, yMax), directionDecimals),
        shown(take(direction, directionValues, average), directionDecimals),
    };
}

// What is typed stays in its cell (a note, or a measurement's name): a tab would start another cell and a line
// break another row, so each becomes a blank, a CR LF pair one blank.
QString oneCell(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar &c : text) {
        switch (c.unicode()) {
        case u'\t':
        case u'\n':
        case u'\v':
        case u'\f':
        case u'\r':
        case u'\u0085':
        case u'\u2028':
        case u'\u2029':
            c = QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
    return text;
}

QString line(const QStringList &cells)
{
    QString text;
    for (const QString &cell : cells)
        text += cell + QLatin1Char('\t');
    // The last cell (the note) has no tab after it.
    text.chop(1);
    return text + QLatin1Char('\n');
}

} // namespace

QString fileName(const QString &base, const QString &listName, List list)
{
    QString name = listName;
    if (name.isEmpty()) {
        const QString measurement = withSuffix(base);
        name = measurement.left(measurement.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral("korvexdata.mdt");
    }
    name.insert(qMax(0, name.size() - 4), list == List::Area ? QStringLiteral("area") : QStringLiteral("linear"));
    return name;
}

QString measurementName(const QString &base)
{
    QString name = withSuffix(base);
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    name.chop(suffix.size());
    return name;
}

QStringList header(List list)
{
    QStringList texts;
    for (const char *text : commonColumns)
        texts << windowText(text);
    for (const char *text : list == List::Area ? areaColumns : linearColumns)
        texts << windowText(text);
    texts << windowText("Note");
    return texts;
}

QStringList cells(const Row &row, List list, const QString &point)
{
    QStringList texts{
        row.measurement,
        row.measured.isValid() ? row.measured.toString(QStringLiteral("yyyy.MM.dd")) : QString(),
        row.analysed.isValid() ? row.analysed.toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")) : QString(),
        row.objectType,
        shown(row.thicknessTenths * 0.1, thicknessDecimals, point),
        row.referenceMode,
        row.unit,
    };
    texts << (list == List::Area ? areaCells(row, point) : linearCells(row));
    texts << row.note;
    for (QString &text : texts)
        text = oneCell(text);
    return texts;
}

QByteArray block(const QStringList &header, const QStringList &cells, bool startsFile)
{
    QString text;
    if (!header.isEmpty())
        text += line(header);
    text += line(cells);
    QStringEncoder encode(QStringConverter::Utf16LE);
    // One mark at the start of the file: a mark before later rows would be an invisible character in their first
    // cell.
    return (startsFile ? QByteArray("\xFF\xFE", 2) : QByteArray()) + QByteArray(encode(text));
}

bool append(const QString &path, List list, const Row &row, const QString &point, QString *error)
{
    // The list is replaced whole: two copies of the program appending at once would each write the list as they read
    // it plus their own row, and one row would be lost. So the list is read and replaced under a lock beside it.
    const FileLock lock(path + QStringLiteral(".lock"), lockWait);
    if (!lock.Held()) {
        if (error)
            *error = lock.Failure(lockFailureTexts);
        return false;
    }
    // Only a regular file is read and rewritten: a pipe would hold the save until something writes into it, and a
    // device has no end or is no list to replace.
    QByteArray bytes;
    QString reason;
    const regularfile::Outcome read = regularfile::read(path, maxListSize, &bytes, &reason);
    if (read != regularfile::Outcome::Read && read != regularfile::Outcome::Missing) {
        if (error)
            *error = reason;
        return false;
    }
    // An existing list, even an empty one, has its header already (or never gets one).
    const bool exists = read == regularfile::Outcome::Read;
    const QByteArray mark("\xFF\xFE", 2);
    if (!bytes.isEmpty() && (bytes.size() % 2 != 0 || !bytes.startsWith(mark))) {
        if (error)
            *error = QCoreApplication::translate("measureddatalist", foreignListText);
        return false;
    }
    // A list cut within its last row gets the new row on a line of its own, not joined onto the cut one.
    if (bytes.size() > mark.size() && !bytes.endsWith(QByteArray("\n\0", 2)))
        bytes += QByteArray("\n\0", 2);
    bytes += block(exists ? QStringList() : header(list), cells(row, list, point), bytes.isEmpty());
    return savefile::write(path, bytes, error);
}

} // namespace measureddatalist
