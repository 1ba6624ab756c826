#pragma once

// The built-in colour tables of the result views, kept free of widgets so they can be checked entry by entry.
//
// A table has 256 opaque colours: entries 0..180 colour the direction or magnitude index of a pixel, 253..255 the
// undetermined, too dark and overexposed codes; intensity tables use the whole range. Each table also brings the
// two overlay colours of the view: the outline (pointer-cross outline, grid) and the mark (pointer centre,
// measuring line, histogram rectangle).

#include <QRgb>
#include <QVector>

#include <optional>

namespace resultpalettes
{

struct BuiltInPalette {
    QVector<QRgb> colors; // always 256 entries
    QRgb outlineColor;
    QRgb markColor;
};

// The table of a built-in palette id (direction 0..6, 10, 11; magnitude 100..103; intensity 200..203), or no
// value for any other id.
std::optional<BuiltInPalette> builtInPalette(int id);

// Entry 0..180 of a direction table seen through a polariser direction of polDirAngle radians: the colour number
// that entry i shows is (i - trunc(angle in degrees)) modulo 180, taken in 0..179.
int rotatedDirectionIndex(int i, double polDirAngle);

} // namespace resultpalettes
