// Measurement files as the main window opens them: each input is read as all three kinds, whose sections differ,
// and a file the reader takes is then loaded through the window's loader ("Load All"), which puts it into the
// result views, the magnified view, the read-out, the line scan and the histogram; the window is then drawn. An
// input that starts like an uncompressed stream is compressed into a file first, so mutations reach the sections
// instead of dying in the zlib checksum; any other input is the file itself and takes the size checks and the
// decompression too. The input is also loaded under a name that ends in no measurement suffix.

#include "fuzzapplication.h"
#include "fuzzsupport.h"

#include "mainwindow/model/measurementfile.h"
#include "mainwindow/vindalo.h"
#include "results/resulttypes.h"

#include <QDir>
#include <QImage>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdlib>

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
constexpr qint64 coordinateLimit = qint64(LogicalWidth) * mf::maxImageSide;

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
    // The cutoff boxes can show the cutoffs, so the results and the next save take the same ones.
    FUZZ_CHECK(r.intensityCutoff >= 0 && r.intensityCutoff <= mf::maxIntensityCutoff);
    FUZZ_CHECK(r.magnitudeCutoff >= 0 && r.magnitudeCutoff <= mf::maxMagnitudeCutoff);
    FUZZ_CHECK(record.objectiveZoom >= mf::minObjectiveZoom && record.objectiveZoom <= mf::maxObjectiveZoom);
    FUZZ_CHECK(std::isfinite(record.polariserAngle) && std::fabs(record.polariserAngle) <= mf::maxPolariserAngle);
    FUZZ_CHECK(std::isfinite(record.wavelength) && record.wavelength > 0.0);
    QSize size;
    for (const QImage &image : record.images) {
        if (image.isNull())
            continue;
        FUZZ_CHECK(image.format() == QImage::Format_Indexed8);
        FUZZ_CHECK(image.width() <= mf::maxImageSide && image.height() <= mf::maxImageSide);
        FUZZ_CHECK(qint64(image.width()) * image.height() <= mf::maxImagePixels);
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

// The main window as the program starts it, drawn off screen, in the scratch folder (its run-time folder) with no crash
// log to offer; built once, as the program keeps its one window for every file it opens.
vindalo &window()
{
    static vindalo *const started = [] {
        fuzz::ensureApplication();
        QDir::setCurrent(fuzz::scratchFolder());
        vindalo::SetCrashLogPath(fuzz::scratchFolder() + QStringLiteral("/lastcrash.log"));
        auto *w = new vindalo(nullptr, "Vindalo");
        w->resize(1400, 1000);
        return w;
    }();
    return *started;
}

// Loads a file the reader took as the operator does, lets the window handle what that set off and draws it.
void showInWindow(const QString &path, const MeasurementRecord &read, const Kind &kind)
{
    vindalo &w = window();
    w.Load(path, ResultFileAll);
    QCoreApplication::processEvents();
    QImage picture(w.size(), QImage::Format_ARGB32_Premultiplied);
    w.render(&picture);
    const ResultPageState &state = w.Page().State();
    FUZZ_CHECK(inFrame(state.Pointer()));
    FUZZ_CHECK(inFrame(state.LineStart()) && inFrame(state.LineEnd()));
    FUZZ_CHECK(inFrame(state.Rect().topLeft()) && inFrame(state.Rect().bottomRight()));
    // What the operator saves from the window must load again, and keeps the pictures as the file gave them
    // (the cutoffs applied on the way in stay out of them); the sixth is the intensity again.
    const MeasurementRecord current = w.Page().CurrentRecord();
    if (mf::hasImages(QLatin1String(kind.suffix))) {
        for (size_t i = 0; i < current.images.size(); ++i)
            FUZZ_CHECK(current.images[i] == read.images[std::min<size_t>(i, 4)]);
    }
    MeasurementRecord reloaded;
    QString error;
    FUZZ_CHECK(mf::readStream(mf::writeStream(current, ResultFileAll), QStringLiteral(".kvx"), &reloaded, &error));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QByteArray streamStart = QByteArray::fromRawData("\x00\x00\x00\x08vindalo\x00", 12);
    const QByteArray input = fuzz::bytes(data, size);
    const QByteArray file = input.startsWith(streamStart) ? qCompress(input) : input;
    for (const Kind &kind : kinds) {
        const QString path = fuzz::writeScratchFile(QStringLiteral("input") + QLatin1String(kind.suffix), file);
        MeasurementRecord record = untouchedRecord();
        QString error;
        mf::LoadFailure failure = mf::LoadFailure::Missing;
        const bool loaded = mf::load(path, &record, &error, &failure);
        checkOutcome(loaded, record, error, kind);
        // A file that opened and did not read is the one failure its content can cause.
        FUZZ_CHECK(loaded || failure == mf::LoadFailure::Damaged);
        if (loaded)
            showInWindow(path, record, kind);
    }
    // Under a name without a measurement suffix, which tells no kind, every file is refused as such and never read
    // as a damaged file of one of the kinds.
    const QString unnamed = fuzz::writeScratchFile(QStringLiteral("input"), file);
    MeasurementRecord record = untouchedRecord();
    QString error;
    mf::LoadFailure failure = mf::LoadFailure::Damaged;
    FUZZ_CHECK(!mf::load(unnamed, &record, &error, &failure));
    FUZZ_CHECK(failure == mf::LoadFailure::UnknownKind && !error.isEmpty() && isUntouched(record));
    return 0;
}
