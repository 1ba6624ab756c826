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

// The entry of a direction table that colours direction code i (0..180) in the direction view: the entry of the
// whole degree the pixel reads out in the reference mode at the polariser direction of polDirAngle radians,
// counted from the vertical as the tables are (the horizontal modes' degree d is entry 90 - d), taken in 0..179.
// The colours thus turn with the polariser direction, and a legend names each entry by the read-out it stands for.
int directionEntry(int i, int referenceMode, double polDirAngle);

} // namespace resultpalettes
