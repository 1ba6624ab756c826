#pragma once

// The magnitude units, one entry each: how a magnitude index converts to the unit and back, whether the value
// depends on the object's thickness, and how the pointer read-out, the graphs, the palette files and the
// graph-data exports write it. Everything that needs to know a unit takes it from here.

#include "results/resulttypes.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace magnitudeunits
{

// π of the conversions (the wavelength-based units take it to eight decimals).
constexpr double ConversionPi = 3.14159265;
// MPa to PSI: 0.224808943 / 1550.0030968441938 × 1e6.
constexpr double PsiPerMPaNumerator = 0.224808943;
constexpr double PsiPerMPaDenominator = 1550.0030968441938;
// The wavelength in nm that wavelengths, rotation angle and phase shift refer to.
constexpr double ReferenceWavelength = 560.0;

// A text of the unit vocabulary as written in the source: nullptr for no text; whether it passes through the
// translation. "%1" stands for a sign the user of the text fills in (see the fields below).
struct Text {
    const char *source;
    bool translated;
};

// One magnitude index is 1/360 of the wavelength λ (nm) of optical path difference; d is the thickness in use
// (mm) and K the Brewster constant.
using IndexToValue = double (*)(double n, double lambda, double d, double K);
using ValueToIndex = double (*)(double v, double lambda, double d, double K);

struct Unit {
    MagnitudeUnit unit;
    IndexToValue value;
    ValueToIndex index;
    bool dependsOnThickness;
    // Pointer read-out: unit text ("%1": the degree sign) and decimals.
    Text readout;
    int readoutDecimals;
    // Magnitude line scan: y unit text and title ("%1": the degree sign).
    Text lineScanUnit;
    Text lineScanTitle;
    // Magnitude histogram: x caption and value unit text ("%1": the degree sign), and the title in millimetres and
    // in tenths of an inch ("%1": the superscript two).
    Text histogramCaption;
    Text histogramValueUnit;
    Text histogramTitle;
    Text histogramTitleInch;
    // The decimals of magnitudes on the graphs: the line scan's y axis, the histogram's x axis and texts.
    int graphDecimals;
    // The decimals of the magnitude ranges of a palette file in this unit.
    int paletteDecimals;
    // The decimals of the graph-data exports: a value and its error.
    int exportDecimals;
    int exportErrorDecimals;
};

// The entries in MagnitudeUnit order. After the conversions and the thickness: the read-out, the line scan, the
// histogram, then the decimals of the graphs, the palette files and the exports (value, error).
inline constexpr Unit units[MagnitudeUnitCount] = {
    {UnitStressMPa,
     [](double n, double lambda, double d, double K) { return n * lambda / (360 * d * K); },
     [](double v, double lambda, double d, double K) { return v * 360 * K * d / lambda; },
     true,
     {"MPa", false},
     2,
     {"MPa", false},
     {"Stress linescan (MPa)", true},
     {"MPa", false},
     {"MPa", false},
     {"Stress histogram (mm%1)", true},
     {"Stress histogram ((0.1 inch)%1)", true},
     2,
     2,
     1,
     2},
    {UnitNanometre,
     [](double n, double lambda, double, double) { return n * lambda / 360; },
     [](double v, double lambda, double, double) { return v * 360 / lambda; },
     false,
     {"nm", false},
     0,
     {"nm", false},
     {"Birefringence linescan (nm)", true},
     {"nm", false},
     {"nm", false},
     {"Birefringence histogram (mm%1)", true},
     {"Birefringence histogram ((0.1 inch)%1)", true},
     0,
     0,
     0,
     1},
    {UnitWavelengths,
     [](double n, double lambda, double, double) { return n * lambda / ReferenceWavelength / 360; },
     [](double v, double lambda, double, double) { return v * 360 * ReferenceWavelength / lambda; },
     false,
     {"wavelenght", true},
     3,
     {"l w", false},
     {"Birefringence linescan (wavelenghts)", true},
     {"wavelenght", true},
     {"wl", false},
     {"Birefringence histogram (mm%1)", true},
     {"Birefringence histogram ((0.1 inch)%1)", true},
     3,
     3,
     3,
     4},
    {UnitRotationDegrees,
     [](double n, double lambda, double, double) { return n * lambda / ReferenceWavelength * 0.5; },
     [](double v, double lambda, double, double) { return 2 * v * ReferenceWavelength / lambda; },
     false,
     {nullptr, false},
     0,
     {"%1", false},
     {"Rotation angle linescan (%1 - degree)", true},
     {"rotation%1 - degree", true},
     {"%1", false},
     {"Rotation angle histogram (mm%1)", true},
     {"Rotation angle histogram ((0.1 inch)%1)", true},
     0,
     0,
     0,
     1},
    {UnitPhaseDegrees,
     [](double n, double lambda, double, double) { return n * lambda / ReferenceWavelength; },
     [](double v, double lambda, double, double) { return v * ReferenceWavelength / lambda; },
     false,
     {"%1 - degree", true},
     0,
     {"%1", false},
     {"Optical phase shift linescan (%1 - degree)", true},
     {"%1 - degree", true},
     {"%1", false},
     {"Optical phase shift histogram (mm%1)", true},
     {"Optical phase shift histogram ((0.1 inch)%1)", true},
     0,
     0,
     0,
     1},
    {UnitPhaseRadians,
     [](double n, double lambda, double, double) { return n * ConversionPi * lambda / ReferenceWavelength / 180; },
     [](double v, double lambda, double, double) { return v * 180 * ReferenceWavelength / lambda / ConversionPi; },
     false,
     {"radian", true},
     2,
     {nullptr, false},
     {"Optical phase shift linescan (radian)", true},
     {"radian", true},
     {" ", false},
     {"Optical phase shift histogram (mm%1)", true},
     {"Optical phase shift histogram ((0.1 inch)%1)", true},
     2,
     2,
     2,
     3},
    {UnitNatural,
     [](double n, double lambda, double d, double) { return n * lambda / (360 * d); },
     [](double v, double lambda, double d, double) { return v * 360 * d / lambda; },
     true,
     {"natural unit", true},
     0,
     {nullptr, false},
     {"Birefringence linescan (natural units)", true},
     {"natural unit", true},
     {" ", false},
     {"Birefringence histogram (mm%1)", true},
     {"Birefringence histogram ((0.1 inch)%1)", true},
     1,
     1,
     1,
     2},
    {UnitStressPSI,
     [](double n, double lambda, double d, double K) {
         return n * lambda / (360 * d * K) * PsiPerMPaNumerator / PsiPerMPaDenominator * 1000000;
     },
     [](double v, double lambda, double d, double K) {
         return v / (PsiPerMPaNumerator / PsiPerMPaDenominator * 1000000) * 360 * K * d / lambda;
     },
     true,
     {"PSI", false},
     0,
     {"PSI", false},
     {"Stress linescan (PSI)", true},
     {"PSI", false},
     {"PSI", false},
     {"Stress histogram (mm%1)", true},
     {"Stress histogram ((0.1 inch)%1)", true},
     0,
     0,
     0,
     0},
};

// The names of the units as the unit lists show them, in MagnitudeUnit order.
inline constexpr const char *names[MagnitudeUnitCount] = {
    "Stress (MPa)",           "Birefringent in nm",     "Biefringent as wavelenght",     "Rotation angle in degrees",
    "Phase shift in degrees", "Phase shift in radians", "Birefringent in natural units", "Stress (PSI)",
};
// Those names translated in `context`, the class of the list that shows them.
QStringList unitList(const char *context);

// The entry of a unit; nullptr for a number that names no unit.
constexpr const Unit *find(int unit)
{
    return unit >= 0 && unit < MagnitudeUnitCount ? &units[unit] : nullptr;
}

// The entry whose conversion a unit uses: its own, and for a number that names no unit the phase shift in degrees.
constexpr const Unit &conversionOf(int unit)
{
    const Unit *entry = find(unit);
    return entry ? *entry : units[UnitPhaseDegrees];
}

// A text of the table as shown: translated in `context` when the entry says so, and "%1" filled with `sign`.
// No text gives a null string.
QString text(const Text &text, const char *context, QChar sign);

} // namespace magnitudeunits

// The units whose value of a magnitude index depends on the object's thickness.
constexpr bool IsThicknessUnit(int unit)
{
    const magnitudeunits::Unit *entry = magnitudeunits::find(unit);
    return entry && entry->dependsOnThickness;
}
