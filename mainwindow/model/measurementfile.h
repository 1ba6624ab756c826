#pragma once

// Measurement files: ".kvx" (images, region and settings), ".pdt" (images) and ".roi" (region and settings).
//
// The whole file is one qCompress block around a QDataStream at the Qt 3.3 stream version, big-endian. This is
// the one reader and the one writer of that layout; the main window only moves values between a
// MeasurementRecord and its widgets. Reading is all or nothing: the record is filled completely or the call
// fails with a reason and the caller's record is left untouched.

#include "results/resulttypes.h"

#include <QDateTime>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>

// Which part of a measurement file is saved or loaded.
enum ResultFileKind { ResultFileAll = 1, ResultFileImages = 2, ResultFileRoi = 3 };

// The region of interest and the display settings (the ".roi" block).
struct MeasurementRegion {
    int pointerX = 0;
    int pointerY = 0;
    QPoint lineStart;
    QPoint lineEnd;
    QRect histogramRect;
    int displayMode = 0;
    int referenceMode = 0;
    int intensityCutoff = 0;
    int magnitudeCutoff = 0;
    int thicknessWhole = 0;  // whole millimetres
    int thicknessTenths = 0; // tenths digit, 0..9
    int thicknessFromImage = 0;
    int limitIndex = 0;
    int objectType = 0;
    int directionPalette = 0;
    int magnitudePalette = 0;
    int intensityPalette = 0;
    QString userPalette;
    int displayWidth = 0;
    int panX = 0;
    int panY = 0;
};

struct MeasurementRecord {
    // Stream order of the six images: direction, direction error, magnitude, magnitude error, intensity,
    // and the intensity again, which a reader takes as the reference intensity. A file read holds all six or,
    // saved before any result, none.
    static constexpr std::array<int, 6> imageTypes{4, 5, 2, 3, 6, 8};

    std::array<QImage, 6> images;
    MeasurementRegion region;
    QDateTime dateTime;
    int fieldOfViewWidth = 35;
    int fieldOfViewHeight = 28;
    int objectiveZoom = 10;
    double polariserAngle = 0.0; // radians
    double wavelength = 600.0;   // nm
};

namespace measurementfile
{

// Highest values of the indexes and cutoffs a file may carry (the ranges of the main form's boxes).
constexpr int maxDisplayMode = MagnitudeUnitCount - 1;
constexpr int maxReferenceMode = ReferenceModeCount - 1;
constexpr int maxDirectionPalette = 8;
constexpr int maxMagnitudePalette = 3;
constexpr int maxIntensityPalette = 3;
// The ranges of the cutoff boxes, which are all the program ever writes: an intensity from 0 to 255, a magnitude
// index from 0 to 180.
constexpr int maxIntensityCutoff = 255;
constexpr int maxMagnitudeCutoff = 180;
constexpr int minObjectiveZoom = 10;
constexpr int maxObjectiveZoom = 60;
// A polariser direction is drawn as a half turn; a file's angle beyond a full turn either way is not one.
constexpr double maxPolariserAngle = 2.0 * 3.14159265358979323846;
// Result images are at most the high-quality camera width; anything far beyond is not a result image. Nor is a
// picture of more pixels than half a square of that side: the largest the program measures is 960 x 768, and no
// larger picture has ever loaded (the PNG decoder refused it).
constexpr int maxImageSide = 8192;
constexpr qint64 maxImagePixels = qint64(maxImageSide) * maxImageSide / 2;

// The far corner of the logical frame a file's region is drawn on: LogicalWidth across and as many units down as
// the shape of the file's pictures gives. A file without pictures (a ".roi") is laid over whatever picture is
// shown: its frame is that of the tallest picture a file may hold, one pixel wide and maxImageSide high.
QPoint logicalFrameCorner(const std::array<QImage, 6> &images);

// ".kvx", ".pdt" or ".roi" for a kind; empty for anything else.
QString suffixForKind(int kind);
bool hasImages(const QString &lowerSuffix);
bool hasRegion(const QString &lowerSuffix);
// The lower-cased suffix of a path (".kvx"), or empty.
QString lowerSuffix(const QString &path);

// The save name: the kind's suffix is appended unless the name already ends in it exactly (case-sensitive).
QString withKindSuffix(const QString &name, int kind);
// The names the "_name" label shows after saving and after loading, whole: the label lays them out to its room.
QString nameLabelForSave(const QString &path);
QString nameLabelForLoad(const QString &path);

// The uncompressed stream of a record as the kind lays it out.
QByteArray writeStream(const MeasurementRecord &record, int kind);
// Writes the compressed block through a temporary file that replaces the target only when complete.
bool save(const QString &path, const MeasurementRecord &record, int kind, QString *error);

// Parses an uncompressed stream whose sections follow the lower-cased suffix. On failure returns false, sets
// the reason and leaves record untouched. The region's coordinates are clamped to the logical frame: one before
// the frame becomes -1 (off the picture; a line with such an end is no line), one beyond its far edge that edge.
// A picture decodes as Qt's reader decodes it into toIndexed8, but for its texts, which are not kept, and for the
// data after its last row, which is neither inflated nor needed.
bool readStream(const QByteArray &stream, const QString &lowerSuffix, MeasurementRecord *record, QString *error);
// Why a file did not load: nothing under its name; something that cannot be opened (a folder, a pipe, a device, no
// permission), which is never waited for; a name whose suffix tells no kind of measurement file; or a file that
// opened and did not read as a measurement file.
enum class LoadFailure { Missing, NotOpened, UnknownKind, Damaged };
// Reads, uncompresses and parses a file; the sections follow its suffix (".kvx", ".pdt" or ".roi" in any case). The
// file is uncompressed no further than the size it declares, and a file declaring more than the pictures its stream
// announces can need is refused before the rest is uncompressed. On failure *error holds the reason and *failure
// (when given) which of the failures above it is.
bool load(const QString &path, MeasurementRecord *record, QString *error, LoadFailure *failure = nullptr);
// The text of the load failure box for a failed load's outcome and reason: only a file that opened and did not read
// "may be corrupted".
QString loadFailureText(const QString &path, LoadFailure failure, const QString &reason);

// An 8-bit result image as the program keeps it: indexed, pixel codes unchanged. A greyscale image (what a
// PNG of the exact grey ramp reads back as) takes the grey colour table, its grey levels becoming the indexes,
// and otherwise is what a fresh image of those lines would be; handed over whole, it changes in place.
QImage toIndexed8(QImage image);

} // namespace measurementfile
