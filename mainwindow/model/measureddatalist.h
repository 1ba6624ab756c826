#pragma once

// The measured-data lists ".mdt": every save of a measurement appends one row to the area list (the statistics of
// the histogram rectangle) and one to the linear list (those of the line scan). A list is UTF-16 little-endian
// text: the byte-order mark and the header line start a new file, and every save appends one row. Lists written
// before began every row with a mark of its own; a row appended to such a list follows without one. Cells are
// separated by tabs and lines end with a line feed: 14 cells each followed by a tab, then the note. The one writer
// of that format; the program never reads a list back.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace measureddatalist
{

enum class List { Area, Linear };

// The statistics of an area histogram (magnitude or direction) as the graph derived them.
struct HistogramStatistics {
    double mean = 0;
    // The highest bar and the value class of bin 0 and the bin width: the value at the peak is
    // peakIndex * xStep + xMin.
    int peakIndex = 0;
    double xStep = 0;
    double xMin = 0;
    // The magnitude limit in the graph's unit; none where no magnitude index has a value in that unit (a stress
    // at a thickness of 0), and then no area is over it either.
    std::optional<double> limitValue = 0.0;
    double areaOverLimit = 0; // mm²
    // The pixels of the rectangle that have a value: over none there is no mean and no peak.
    double pixels = 0;
    // The decimals the graph shows its values with (mean, peak and limit).
    int decimals = 0;
};

// The statistics of a line scan (magnitude or direction) as the graph derived them.
struct LineScanStatistics {
    double xMin = 0;
    double xMax = 0;
    double yMin = 0;
    double yMax = 0;
    double average = 0;
    // Whether any sample has a value: without one there is no minimum, maximum or average.
    bool hasValues = false;
    // The decimals the graph shows its values with.
    int decimals = 0;
};

// What a row holds. A graph that has no data yet has no statistics, and its cells are left empty.
struct Row {
    // The last path component of the saved measurement, see measurementName().
    QString measurement;
    // Empty cell when not valid.
    QDate measured;
    QDateTime analysed;
    QString objectType;
    int thicknessTenths = 0; // tenths of a millimetre
    QString referenceMode;
    QString unit;
    // The area of the histogram rectangle in mm².
    double areaOfInterest = 0;
    std::optional<HistogramStatistics> magnitudeHistogram;
    std::optional<HistogramStatistics> directionHistogram;
    std::optional<LineScanStatistics> magnitudeLineScan;
    std::optional<LineScanStatistics> directionLineScan;
    QString note;
};

// The list file of a save. `base` is the saved measurement's path less its kind suffix; `listName` the operator's
// list name, empty for the default "korvexdata.mdt" in the measurement's folder (the working directory for a
// base without a folder). "area" or "linear" goes in front of the name's last four characters.
QString fileName(const QString &base, const QString &listName, List list);
// The measurement's name for the row: the last path component of `base`, less a trailing ".mdt".
QString measurementName(const QString &base);

// The 15 header texts, in the main window's translation.
QStringList header(List list);
// The 15 cells of a row. Every number is written as the screen shows it: with the decimals of its spin box or
// graph, and a value that rounds to zero without a sign. `point` replaces the decimal point of the cells that show
// the local point (the translation of "."); the stress limit of the area list and the statistics of the linear
// list keep the point. A statistic the graphs have not set, one over no pixel or sample with a value, a number
// that is not finite, a stress limit without a value and the share over it, and the share over the stress limit
// of an empty area are empty cells. A tab or line break in a text (the note, the name) becomes a blank, so that
// every row keeps its 15 cells.
QStringList cells(const Row &row, List list, const QString &point);

// The bytes of what one save appends: the header line unless `header` is empty, and the row line; the byte-order
// mark in front when `startsFile`.
QByteArray block(const QStringList &header, const QStringList &cells, bool startsFile);

// Appends the row to the list file: with the mark and the header when no file of that name exists yet, with the
// mark alone when the file is empty. The file is rewritten whole with its earlier bytes and the row, so a failed
// append leaves the list as it was. Only a regular file (or a link to one) of at most 256 MiB is appended to: a pipe,
// a device, a folder or a larger file is refused at once. Copies of the program appending to one list take turns
// under the lock file "<path>.lock": the list is read as it is once the lock is held. A lock that another copy
// holds for more than three seconds, or that cannot be made, fails the append. So does a list that is not empty and
// is no UTF-16 list with the mark at its start (written by another program, or cut within a character): its earlier
// bytes stay as they were. A list cut within a row gets the new row on a line of its own. False with the reason in
// *error (when given).
bool append(const QString &path, List list, const Row &row, const QString &point, QString *error = nullptr);

} // namespace measureddatalist
