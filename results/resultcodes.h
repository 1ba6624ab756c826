#pragma once

// The codes result images carry, shared by the measurement engine that writes them and the result model that
// reads them: the image types, the pixel codes above the value range and the read-out values that stand in for
// them. Header-only, so the engine needs nothing more of the result model than these names.

// The result images a measurement delivers, by the code used in signals, files and read-outs.
enum ResultImageType : int {
    ImageMagnitude = 2,
    ImageMagnitudeError = 3,
    ImageDirection = 4,
    ImageDirectionError = 5,
    ImageIntensity = 6,
    ImageUserClass = 7,
    ImageReferenceIntensity = 8,
};

// Codes in 8-bit result images; 0 to 180 are values.
enum ResultPixelCode : int {
    PixelMaxValue = 180,
    PixelUndetermined = 253,
    PixelTooDark = 254,
    PixelOverexposed = 255,
};

// Read-out values that stand in for a physical value. Every direction, error and intensity is below them; a
// magnitude may not be (see Reading).
enum ResultSpecialValue : int {
    ValueUndetermined = 100000,
    ValueOverexposed = 100001,
    ValueTooDark = 100002,
    ValueTooThin = 100003,
};

constexpr bool IsSpecialValue(double value)
{
    return !(value < ValueUndetermined);
}

// A read-out value and how it came about: a measurement, or a special value that stands in for one. Only `measured`
// tells them apart where the value may be a magnitude: a stress in PSI of thin glass passes the special values'
// numbers and is still a measurement.
struct Reading {
    double value = ValueUndetermined;
    bool measured = false;
};

// The special read-out value of a pixel code above 180.
constexpr int SpecialValueOfCode(int code)
{
    return code == PixelTooDark ? ValueTooDark : code == PixelOverexposed ? ValueOverexposed : ValueUndetermined;
}
