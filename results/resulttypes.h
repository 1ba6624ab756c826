#pragma once

// Shared vocabulary of the result images and their read-out: image types, pixel codes, the special read-out
// values, magnitude units, reference modes, glass types and the display-settings record.

#include "results/resultcodes.h"

#include <QByteArray>
#include <QString>

// The unit every magnitude read-out, limit and palette range is given in; magnitudeunits.h describes each.
enum MagnitudeUnit : int {
    UnitStressMPa = 0,
    UnitNanometre = 1,
    UnitWavelengths = 2,
    UnitRotationDegrees = 3,
    UnitPhaseDegrees = 4,
    UnitPhaseRadians = 5,
    UnitNatural = 6,
    UnitStressPSI = 7,
};
constexpr int MagnitudeUnitCount = 8;

// The units of the magnitude limit in the order the Properties dialog lists them. The settings keep the limit's
// unit as a position in this list, not as a unit.
inline constexpr MagnitudeUnit MagnitudeLimitUnitList[MagnitudeUnitCount] = {
    UnitStressMPa, UnitNanometre,    UnitWavelengths,  UnitRotationDegrees,
    UnitNatural,   UnitPhaseDegrees, UnitPhaseRadians, UnitStressPSI,
};

// The unit at a position of the magnitude-limit list; a position outside the list gives the first unit.
constexpr MagnitudeUnit MagnitudeLimitUnitAt(int position)
{
    return position >= 0 && position < MagnitudeUnitCount ? MagnitudeLimitUnitList[position] : UnitStressMPa;
}

// Which direction is zero and which sign the magnitude carries.
enum ReferenceMode : int {
    RefVerticalPlusHorizontalMinus = 0,
    RefVerticalMinusHorizontalPlus = 1,
    RefVertical = 2,
    RefHorizontal = 3,
};
constexpr int ReferenceModeCount = 4;

// True for the modes that count directions from the horizontal.
constexpr bool IsHorizontalReference(int mode)
{
    return mode == RefVerticalMinusHorizontalPlus || mode == RefHorizontal;
}

// True for the modes that give magnitudes a sign by their direction.
constexpr bool IsSignedReference(int mode)
{
    return mode == RefVerticalPlusHorizontalMinus || mode == RefVerticalMinusHorizontalPlus;
}

// Pointer, measuring line and histogram rectangle are given in logical units: a picture is this many units across
// whatever its pixel width, and as many down as its shape gives at the same scale.
constexpr int LogicalWidth = 960;

// One entry of the glass-type list ("glasstypes.dat").
struct GlassType {
    QString name;
    double extinction = 0.0;       // per mm
    double brewsterConstant = 0.0; // stress-optic constant
};

// The settings records the Properties dialog and the main window exchange.
enum SettingsRecordType : int {
    SettingsRecordDisplay = 1,
    SettingsRecordPalettes = 2,
    SettingsRecordInputOutput = 3,
};

// The display-settings record (type 1): 13 big-endian fields, 60 bytes.
struct InitialSettingsRecord {
    qint32 displayMode = 0;   // MagnitudeUnit
    qint32 referenceMode = 0; // ReferenceMode
    qint32 objectType = 0;    // glass-type index
    qint32 intensityCutoff = 0;
    qint32 magnitudeCutoff = 0;
    qint32 thicknessMm = 0;     // whole millimetres
    qint32 thicknessTenths = 0; // tenths of a millimetre
    double magnitudeLimit = 0.0;
    qint32 magnitudeLimitUnit = 0; // position in MagnitudeLimitUnitList
    double wavelength = 0.0;       // nm
    qint32 inch = 0;
    qint32 keepROIOnLoad = 0;
    qint32 keepROIOnNew = 0;

    static constexpr int Size = 60;
    // The number of leading fields the result model takes from the record.
    static constexpr int ResultFieldCount = 9;

    QByteArray ToByteArray() const;
    // Reads the first `fields` fields (all 13 by default); false when the record is shorter than that.
    static bool FromByteArray(const QByteArray &bytes, InitialSettingsRecord *record, int fields = 13);
};
