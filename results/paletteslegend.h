#pragma once

// The palette legends, drawn without widgets: the direction disk, the magnitude bar with its value scale and the
// combined disk of a user palette (angle for direction, radius for magnitude). The palette viewers show them, the
// main window scales the bare pictures for its small legends beside the result views, and the legend exports
// write them as JPEG pictures, so every legend of the program comes from these functions.
//
// A palette is the 256-colour table of a result view. The bare pictures are 200 x 200; a labelled legend fills
// the place it is drawn for: a disk s x s with s the smaller side, the bar (s + m) x s with m its scale margin and
// s the smaller of the width less m and the height. A place too small for a legend gives a null image. Drawing
// text needs a QGuiApplication (fonts).

#include "results/userpalettefile.h"

#include <QImage>
#include <QList>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>

namespace paletteslegend
{

// Side of the bare pictures.
constexpr int PictureSide = 200;
// Width of the value-scale margin left of the magnitude bar, unless a mark needs more.
constexpr int ScaleMargin = 50;
// The largest magnitude a combined disk can be drawn up to, and the smallest.
constexpr int MaxMagnitudeLimit = 1000;
constexpr int MinMagnitudeLimit = 1;

// The 256 colours of a palette image; entries the image lacks are opaque black.
QList<QRgb> coloursOf(const QImage &palette);

// The direction disk: white outside radius 100; inside, the colour of the direction from straight up, clockwise
// (up 0, right 90, down 180), opposite points sharing their colour.
QImage directionPicture(const QList<QRgb> &colours);
// The magnitude bar: entries 0 (bottom) to 89 (top) across the whole width.
QImage magnitudePicture(const QList<QRgb> &colours);
// The combined disk up to maxMagnitude at the rim: the colour of the first of rows 0 to 254 whose direction
// range holds the pixel's direction k (0 up, 90 at both sides, 180 down) or k - 180 and whose magnitude range
// holds the pixel's magnitude; row 255's colour where none does; white beyond the rim.
QImage combinedPicture(const QList<QRgb> &colours, const UserPaletteFile::Ranges &ranges, int maxMagnitude);

// A degree mark around a disk: where in the legend it stands, the direction of the disk it names (0 up, 90 at
// both sides, 180 down: the palette entry the direction disk shows there) and the angle it names.
struct DiskMark {
    Qt::Alignment place;
    int direction;
    int degrees;
};
// The marks of the direction disk in a reference mode: each names the angle the read-out gives a pixel that the
// direction view shows in the colour of the entry under the mark (resultpalettes::directionEntry), whatever the
// polariser direction: 0, 45, 90, 135 and 180 degrees from the top clockwise in the vertical modes, 0 at the
// right and 90 at the top counter-clockwise in the horizontal ones. The combined disk, whose directions are
// read-out angles themselves, has the marks of the vertical modes.
QList<DiskMark> diskMarks(int referenceMode);
// A disk picture with its marks in the place `area`; the disk leaves the marks room on every side.
QImage diskLegend(const QImage &disk, QSize area, const QList<DiskMark> &marks);
QImage directionLegend(const QList<QRgb> &colours, QSize area, int referenceMode);

// What the marks of the magnitude scale are computed from.
struct MagnitudeScale {
    int unit = 0;                  // MagnitudeUnit
    double wavelength = 0.0;       // nm
    double thickness = 0.0;        // mm
    double brewsterConstant = 0.0; // stress-optic constant
};
// The text a mark's number is followed by in a unit; none for the units whose marks are bare numbers (wavelengths,
// natural units) and for a number that names no unit.
QString markUnit(int unit);
// The thinnest object whose magnitudes have a value in any unit, in mm.
constexpr double MinimumThickness = 0.1;
// The five marks of the scale, top to bottom (magnitude indexes 90, 67.5, 45, 22.5 and 0), each a number with
// its unit, or "no value" where the read-out has none for that magnitude (a thickness below MinimumThickness, or
// constants that give no number); no marks for a unit that is not a MagnitudeUnit.
QStringList magnitudeMarks(const MagnitudeScale &scale);
// The width left of the bar that holds the marks: ScaleMargin, or the widest mark and a small gap where that is
// more, so that no mark runs onto the colours.
int scaleMargin(const QStringList &marks);
// The magnitude bar with its marks in the place `area`; a null image for a unit without marks.
QImage magnitudeLegend(const QList<QRgb> &colours, const MagnitudeScale &scale, QSize area);

// The magnitude at the rim that shows every band of a user palette: one band beyond the second-largest magnitude
// end (the largest end is the catch-all band), within MinMagnitudeLimit and MaxMagnitudeLimit.
int maxMagnitudeFor(const UserPaletteFile::Ranges &ranges);

// The file a chosen export name writes: ".jpg" is appended unless the name ends in ".jpg" or ".jpeg".
QString exportPath(const QString &chosen);
// Writes a legend as a JPEG file whole or not at all. False, with the reason in *error, when there is no
// picture, when this installation has no JPEG writer, or when the file cannot be written.
bool writeJpeg(const QImage &legend, const QString &path, QString *error = nullptr);

} // namespace paletteslegend
