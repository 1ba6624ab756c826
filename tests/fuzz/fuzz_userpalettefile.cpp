// User palette files through all four of their readers (the editor's, the result model's, the view's and the
// unit alone), and the range record the result model hands to the palette viewer.

#include "fuzzsupport.h"

#include "results/userpalettefile.h"

#include <cmath>

namespace
{

namespace upf = UserPaletteFile;

bool isUnit(int unit)
{
    return unit >= 0 && unit <= upf::MaxUnit;
}

bool inRange(double value, double low, double high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

// The value ranges the readers promise per field; magnitudes have no upper end.
bool fieldInRange(int field, double value, double lowestMagnitude)
{
    switch (field) {
    case upf::DirStart:
    case upf::DirEnd:
        return inRange(value, -180, 180);
    case upf::MagStart:
    case upf::MagEnd:
        return std::isfinite(value) && value >= lowestMagnitude;
    default:
        return inRange(value, 0, 255);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const QString path = fuzz::writeScratchFile(QStringLiteral("input.pal"), input);

    const int unit = upf::ReadUnit(path);
    FUZZ_CHECK(isUnit(unit));

    upf::Table table = upf::NewTable();
    int fullUnit = -1;
    const int rows = upf::ReadFull(path, &table, &fullUnit);
    FUZZ_CHECK(fullUnit == unit);
    FUZZ_CHECK(rows >= 1 && rows <= upf::RowCount);
    for (const upf::Row &row : table) {
        for (int field = 0; field < upf::FieldCount; ++field)
            FUZZ_CHECK(fieldInRange(field, row[field], -1.0));
    }

    upf::Ranges ranges;
    int rangesUnit = -1;
    upf::ReadRanges(path, &ranges, &rangesUnit);
    FUZZ_CHECK(rangesUnit == unit);
    for (const upf::RangeRow &row : ranges) {
        for (int field = 0; field < upf::RangeFieldCount; ++field)
            FUZZ_CHECK(fieldInRange(field, row[field], 0.0));
    }

    const QList<QRgb> colours = upf::ReadColours(path);
    FUZZ_CHECK(colours.size() == upf::RowCount);
    for (QRgb colour : colours)
        FUZZ_CHECK(qAlpha(colour) == 255);

    UserPaletteData record;
    record.unit = -7;
    const bool read = UserPaletteData::FromByteArray(input, &record);
    FUZZ_CHECK(read == (input.size() >= UserPaletteData::Size));
    if (!read)
        FUZZ_CHECK(record.unit == -7);
    return 0;
}
