// Measurement files as the main window opens them. An input that starts like an uncompressed stream goes
// straight to the stream parser, so mutations reach the sections instead of dying in the zlib checksum; any
// other input is a file on disk and takes the whole load, size checks and decompression first. Each input is
// read as all three kinds, whose sections differ.

#include "fuzzsupport.h"

#include "mainwindow/measurementfile.h"
#include "results/views/resultdisplay.h"

#include <QtGlobal>

#include <cmath>

namespace
{

namespace mf = measurementfile;

struct Kind {
    const char *suffix;
    int kind;
};
constexpr Kind kinds[] = {{".kvx", ResultFileAll}, {".pdt", ResultFileImages}, {".roi", ResultFileRoi}};

// The views keep region coordinates in logical units, 960 across the zoomed picture and as many per pixel
// downward; no picture a file may hold is taller than maxImageSide pixels on one pixel of width. A loaded
// coordinate beyond that lies outside every picture and only overflows the views' mappings.
constexpr qint64 coordinateLimit = qint64(resultview::logicalWidth) * mf::maxImageSide;

bool inFrame(int coordinate)
{
    return qAbs(qint64(coordinate)) <= coordinateLimit;
}

bool inFrame(QPoint p)
{
    return inFrame(p.x()) && inFrame(p.y());
}

// A record no file can produce, to see that a failed read leaves the caller's record alone.
MeasurementRecord untouchedRecord()
{
    MeasurementRecord record;
    record.region.pointerX = -7;
    record.region.userPalette = QStringLiteral("untouched");
    record.fieldOfViewWidth = -7;
    record.wavelength = -7.0;
    return record;
}

bool isUntouched(const MeasurementRecord &record)
{
    const MeasurementRecord expected = untouchedRecord();
    bool imagesNull = true;
    for (const QImage &image : record.images)
        imagesNull = imagesNull && image.isNull();
    return imagesNull && record.region.pointerX == expected.region.pointerX &&
           record.region.userPalette == expected.region.userPalette &&
           record.fieldOfViewWidth == expected.fieldOfViewWidth && record.wavelength == expected.wavelength;
}

void checkLoaded(const MeasurementRecord &record, const Kind &kind)
{
    const MeasurementRegion &r = record.region;
    FUZZ_CHECK(inFrame(r.pointerX) && inFrame(r.pointerY));
    FUZZ_CHECK(inFrame(r.lineStart) && inFrame(r.lineEnd));
    FUZZ_CHECK(inFrame(r.histogramRect.topLeft()) && inFrame(r.histogramRect.bottomRight()));
    FUZZ_CHECK(r.displayMode >= 0 && r.displayMode <= mf::maxDisplayMode);
    FUZZ_CHECK(r.referenceMode >= 0 && r.referenceMode <= mf::maxReferenceMode);
    FUZZ_CHECK(record.objectiveZoom >= mf::minObjectiveZoom && record.objectiveZoom <= mf::maxObjectiveZoom);
    FUZZ_CHECK(std::isfinite(record.polariserAngle) && std::fabs(record.polariserAngle) <= mf::maxPolariserAngle);
    FUZZ_CHECK(std::isfinite(record.wavelength) && record.wavelength > 0.0);
    QSize size;
    for (const QImage &image : record.images) {
        if (image.isNull())
            continue;
        FUZZ_CHECK(image.format() == QImage::Format_Indexed8);
        FUZZ_CHECK(image.width() <= mf::maxImageSide && image.height() <= mf::maxImageSide);
        FUZZ_CHECK(!size.isValid() || image.size() == size);
        size = image.size();
    }
    // What the operator saves from a loaded measurement must load again.
    const QByteArray saved = mf::writeStream(record, kind.kind);
    MeasurementRecord reloaded;
    QString error;
    FUZZ_CHECK(mf::readStream(saved, QLatin1String(kind.suffix), &reloaded, &error));
}

void checkOutcome(bool loaded, const MeasurementRecord &record, const QString &error, const Kind &kind)
{
    if (loaded) {
        checkLoaded(record, kind);
    } else {
        FUZZ_CHECK(!error.isEmpty());
        FUZZ_CHECK(isUntouched(record));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QByteArray streamStart = QByteArray::fromRawData("\x00\x00\x00\x08vindalo\x00", 12);
    const QByteArray input = fuzz::bytes(data, size);
    const bool stream = input.startsWith(streamStart);
    for (const Kind &kind : kinds) {
        MeasurementRecord record = untouchedRecord();
        QString error;
        bool loaded = false;
        if (stream) {
            loaded = mf::readStream(input, QLatin1String(kind.suffix), &record, &error);
        } else {
            const QString path = fuzz::writeScratchFile(QStringLiteral("input") + QLatin1String(kind.suffix), input);
            loaded = mf::load(path, &record, &error);
        }
        checkOutcome(loaded, record, error, kind);
    }
    return 0;
}
