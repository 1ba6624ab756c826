#pragma once

// The stress viewfinder's evaluation of one frame, free of devices, threads and windows: how bright the
// brightest part and the whole of the region of interest are, as the two level bars show them.

#include "instrument/birefringence.h"

#include <QImage>

// The viewfinder's frames are this wide; the region of interest maps onto them at 280 pixels per 960 display
// units.
constexpr int viewfinderWidth = 280;
constexpr double viewfinderScale = 0.2916666666666667;

// The two levels of a frame in percent of full scale (255).
struct StressLevels {
    double maximum = 0.0; // the mean of the fifteen brightest pixels, 0 standing in for missing ones
    double mean = 0.0;    // the mean of all pixels; 0 for a range without pixels
};

// The levels of an 8-bit frame's pixels within the range. A null frame, an empty range or a frame of another
// depth gives 0 on both.
StressLevels stressLevels(const QImage &frame, const PixelRange &range);
