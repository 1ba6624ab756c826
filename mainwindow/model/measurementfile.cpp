#include "mainwindow/model/measurementfile.h"

#include "app/parallel.h"
#include "app/savefile.h"
#include "app/settings.h"
#include "results/greytable.h"
#include "results/userpalettefile.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace measurementfile
{

namespace
{

// The magic as the stream writes a zero-terminated string: the length with the zero, then the characters.
const QByteArray &magicBytes()
{
    static const QByteArray bytes = QByteArray::fromRawData("\x00\x00\x00\x08vindalo\x00", 12);
    return bytes;
}

const QByteArray &pngSignature()
{
    static const QByteArray bytes = QByteArray::fromRawData("\x89PNG\r\n\x1a\n", 8);
    return bytes;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("MeasurementFile", text);
}

// A zlib stream cannot expand by more than about 1032:1; a larger declared size is not a real block.
constexpr qint64 maxExpansion = 1100;
constexpr qint64 maxStreamSize = 512LL * 1024 * 1024;

void writeDateTime(QDataStream &s, const QDateTime &dateTime)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    s << quint32(date.isValid() ? date.toJulianDay() : 0) << quint32(time.isValid() ? time.msecsSinceStartOfDay() : 0);
}

QDateTime readDateTime(QDataStream &s)
{
    quint32 julianDay = 0;
    quint32 msecs = 0;
    s >> julianDay >> msecs;
    const QDate date = julianDay ? QDate::fromJulianDay(julianDay) : QDate();
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(msecs));
    if (!date.isValid() && msecs == 0)
        return QDateTime();
    return QDateTime(date, time);
}

void writeRegion(QDataStream &s, const MeasurementRegion &r)
{
    s << qint32(r.pointerX) << qint32(r.pointerY) << r.lineStart << r.lineEnd << r.histogramRect;
    s << qint32(r.displayMode) << qint32(r.referenceMode) << qint32(r.intensityCutoff) << qint32(r.magnitudeCutoff);
    s << qint32(r.thicknessWhole) << qint32(r.thicknessTenths) << qint32(r.thicknessFromImage);
    s << qint32(r.limitIndex) << qint32(r.objectType);
    s << qint32(r.directionPalette) << qint32(r.magnitudePalette) << qint32(r.intensityPalette);
    s << r.userPalette;
    s << qint32(r.displayWidth) << qint32(r.panX) << qint32(r.panY);
}

void readInts(QDataStream &s, std::initializer_list<int *> targets)
{
    for (int *target : targets) {
        qint32 value = 0;
        s >> value;
        *target = value;
    }
}

void readRegion(QDataStream &s, MeasurementRegion &r)
{
    readInts(s, {&r.pointerX, &r.pointerY});
    s >> r.lineStart >> r.lineEnd >> r.histogramRect;
    readInts(s, {&r.displayMode, &r.referenceMode, &r.intensityCutoff, &r.magnitudeCutoff, &r.thicknessWhole,
                 &r.thicknessTenths, &r.thicknessFromImage, &r.limitIndex, &r.objectType, &r.directionPalette,
                 &r.magnitudePalette, &r.intensityPalette});
    s >> r.userPalette;
    readInts(s, {&r.displayWidth, &r.panX, &r.panY});
}

int clampToFrame(int v, int farEdge)
{
    return v < 0 ? -1 : std::min(v, farEdge);
}

QPoint clampToFrame(QPoint p, QPoint corner)
{
    return {clampToFrame(p.x(), corner.x()), clampToFrame(p.y(), corner.y())};
}

void clampToFrame(MeasurementRegion &r, QPoint corner)
{
    const QPoint pointer = clampToFrame(QPoint(r.pointerX, r.pointerY), corner);
    r.pointerX = pointer.x();
    r.pointerY = pointer.y();
    r.lineStart = clampToFrame(r.lineStart, corner);
    r.lineEnd = clampToFrame(r.lineEnd, corner);
    r.histogramRect =
        QRect(clampToFrame(r.histogramRect.topLeft(), corner), clampToFrame(r.histogramRect.bottomRight(), corner));
}

QString checkRegion(const MeasurementRegion &r)
{
    auto outside = [](int value, int high) { return value < 0 || value > high; };
    if (outside(r.displayMode, maxDisplayMode) || outside(r.referenceMode, maxReferenceMode))
        return tr("The display or reference mode is out of range.");
    if (outside(r.directionPalette, maxDirectionPalette) || outside(r.magnitudePalette, maxMagnitudePalette) ||
        outside(r.intensityPalette, maxIntensityPalette))
        return tr("A palette index is out of range.");
    // A box would show a cutoff beyond its range as its end while the results used the file's value, and the
    // next save would write the box's.
    if (outside(r.intensityCutoff, maxIntensityCutoff) || outside(r.magnitudeCutoff, maxMagnitudeCutoff))
        return tr("The intensity or magnitude cutoff is out of range.");
    if (outside(r.thicknessWhole, 99) || outside(r.thicknessTenths, 9))
        return tr("The thickness is out of range.");
    if (!r.userPalette.isEmpty() && !UserPaletteFile::IsPlainName(r.userPalette))
        return tr("The user palette name is not a plain file name.");
    if (r.displayWidth < 0)
        return tr("The display width is negative.");
    return QString();
}

// What the header (IHDR) of a picture's PNG file declares: its size, and the bit depth and colour type that say
// what a pixel decodes to.
struct PngHeader {
    quint32 width = 0;
    quint32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
};

// Finds the end of the PNG file that starts at pos: walks its chunks up to IEND, and notes what its header declares.
// Returns -1 when the bytes are not one complete PNG.
qsizetype pngEnd(const QByteArray &data, qsizetype pos, PngHeader *header)
{
    if (data.size() - pos < pngSignature().size() || data.mid(pos, pngSignature().size()) != pngSignature())
        return -1;
    qsizetype at = pos + pngSignature().size();
    bool first = true;
    while (data.size() - at >= 12) {
        const quint32 length = qFromBigEndian<quint32>(data.constData() + at);
        const QByteArray type = data.mid(at + 4, 4);
        if (length > quint32(data.size() - at - 12))
            return -1;
        if (first) {
            if (type != "IHDR" || length != 13)
                return -1;
            const char *fields = data.constData() + at + 8;
            header->width = qFromBigEndian<quint32>(fields);
            header->height = qFromBigEndian<quint32>(fields + 4);
            header->bitDepth = uchar(fields[8]);
            header->colourType = uchar(fields[9]);
            first = false;
        }
        at += 12 + qsizetype(length);
        if (type == "IEND")
            return at;
    }
    return -1;
}

// Reads one image field: the marker and, unless it is 0, exactly one complete PNG file, which it steps over. *png
// becomes that file's bytes within the stream, or empty for a field without a picture, and *header what the file's
// header declares.
bool readImageField(QDataStream &s, const QByteArray &stream, QByteArrayView *png, PngHeader *header)
{
    qint32 marker = 0;
    s >> marker;
    if (s.status() != QDataStream::Ok)
        return false;
    *png = QByteArrayView();
    if (marker == 0)
        return true;
    if (marker != 1)
        return false;
    const qsizetype start = s.device()->pos();
    const qsizetype end = pngEnd(stream, start, header);
    if (end < 0)
        return false;
    *png = QByteArrayView(stream).sliced(start, end - start);
    s.device()->seek(end);
    return true;
}

// The result images in the order of the file's fields (MeasurementRecord::imageTypes), as a reason names them.
QString imageName(size_t field)
{
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("MeasurementFile", "direction"), QT_TRANSLATE_NOOP("MeasurementFile", "direction error"),
        QT_TRANSLATE_NOOP("MeasurementFile", "magnitude"), QT_TRANSLATE_NOOP("MeasurementFile", "magnitude error"),
        QT_TRANSLATE_NOOP("MeasurementFile", "intensity"), QT_TRANSLATE_NOOP("MeasurementFile", "reference intensity")};
    return tr(names[field]);
}

// Why the pictures a file's headers declare cannot be result images, or an empty text. Checked before any picture
// is decoded, so that a header announcing a picture far larger in memory than its few compressed bytes costs
// nothing: each picture must decode to one byte a pixel (grey or palette, 2, 4 or 8 bits, which hold the 8-bit
// codes as they are) within the result-image size, and all of them must be there, of one size, or none.
QString checkHeaders(const std::array<QByteArrayView, 6> &pngs, const std::array<PngHeader, 6> &headers)
{
    // A measurement brings all its result images, a file saved before any result none of them; with only some,
    // the missing ones would show the earlier measurement beside this one.
    const auto present = std::count_if(pngs.begin(), pngs.end(), [](QByteArrayView png) { return !png.isEmpty(); });
    if (present == 0)
        return QString();
    if (present != qsizetype(pngs.size()))
        return tr("The file holds only some of the result images.");
    for (size_t i = 0; i < headers.size(); ++i) {
        const PngHeader &h = headers[i];
        const bool greyOrPalette = h.colourType == 0 || h.colourType == 3;
        const bool byteCodes = h.bitDepth == 2 || h.bitDepth == 4 || h.bitDepth == 8;
        if (!greyOrPalette || !byteCodes)
            return tr("The %1 image is not an 8-bit grey or palette picture: its header declares PNG colour type %2 "
                      "with bit depth %3.")
                .arg(imageName(i))
                .arg(h.colourType)
                .arg(h.bitDepth);
        if (h.width == 0 || h.height == 0)
            return tr("The %1 image has no pixels.").arg(imageName(i));
        if (h.width > quint32(maxImageSide) || h.height > quint32(maxImageSide) ||
            qint64(h.width) * h.height > maxImagePixels)
            return tr("The %1 image is %2 x %3 pixels, more than a result image can be (at most %4 pixels a side, "
                      "and no more pixels than %4 x %5).")
                .arg(imageName(i))
                .arg(h.width)
                .arg(h.height)
                .arg(maxImageSide)
                .arg(maxImagePixels / maxImageSide);
        if (h.width != headers[0].width || h.height != headers[0].height)
            return tr("The result images differ in size.");
    }
    return QString();
}

// Decodes the fields' PNG files side by side (parallel::forEach), as the decoding is most of a load's time. False
// when a picture does not decode to an 8-bit image of the size its header declares.
bool decodeImages(const std::array<QByteArrayView, 6> &pngs, const std::array<PngHeader, 6> &headers,
                  std::array<QImage, 6> &images)
{
    std::vector<size_t> fields;
    for (size_t i = 0; i < pngs.size(); ++i) {
        if (!pngs[i].isEmpty())
            fields.push_back(i);
    }
    parallel::forEach(fields.size(), [&](size_t k) {
        const size_t i = fields[k];
        images[i] = toIndexed8(QImage::fromData(pngs[i], "PNG"));
    });
    return std::all_of(fields.begin(), fields.end(), [&](size_t i) {
        return images[i].size() == QSize(int(headers[i].width), int(headers[i].height));
    });
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

QPoint logicalFrameCorner(const std::array<QImage, 6> &images)
{
    QSize picture(1, maxImageSide);
    for (const QImage &image : images) {
        if (!image.isNull()) {
            picture = image.size();
            break;
        }
    }
    // The bottom edge of the last row, rounded up.
    const qint64 height = (qint64(LogicalWidth) * picture.height() + picture.width() - 1) / picture.width();
    return {LogicalWidth, int(height)};
}

QString suffixForKind(int kind)
{
    switch (kind) {
    case ResultFileAll:
        return QStringLiteral(".kvx");
    case ResultFileImages:
        return QStringLiteral(".pdt");
    case ResultFileRoi:
        return QStringLiteral(".roi");
    default:
        return QString();
    }
}

bool hasImages(const QString &lowerSuffix)
{
    return lowerSuffix == QLatin1String(".kvx") || lowerSuffix == QLatin1String(".pdt");
}

bool hasRegion(const QString &lowerSuffix)
{
    return lowerSuffix == QLatin1String(".kvx") || lowerSuffix == QLatin1String(".roi");
}

QString lowerSuffix(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toLower();
}

QString withKindSuffix(const QString &name, int kind)
{
    const QString suffix = suffixForKind(kind);
    return name.right(4) == suffix ? name : name + suffix;
}

namespace
{
QString withLineBreak(const QString &text)
{
    return text.size() > 15 ? text.left(15) + QLatin1Char('\n') + text.mid(15) : text;
}
} // namespace

QString nameLabelForSave(const QString &path)
{
    const QString base = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    return withLineBreak(dot < 0 ? base : base.left(dot));
}

QString nameLabelForLoad(const QString &path)
{
    const QString base = path.section(QLatin1Char('/'), -1);
    // A name without a dot has no extension to strip: it is shown whole.
    if (!base.contains(QLatin1Char('.')))
        return withLineBreak(base);
    return withLineBreak(base.section(QLatin1Char('.'), -2, -2));
}

QByteArray writeStream(const MeasurementRecord &record, int kind)
{
    QByteArray stream;
    QBuffer buffer(&stream);
    buffer.open(QIODevice::WriteOnly);
    QDataStream s(&buffer);
    s.setVersion(QDataStream::Qt_3_3);
    s.writeRawData(magicBytes().constData(), int(magicBytes().size()));
    s << qint32(Settings::GetVersionMajor()) << qint32(Settings::GetVersionMinor())
      << qint32(Settings::GetVersionBuild());
    const bool images = kind == ResultFileAll || kind == ResultFileImages;
    if (images) {
        for (const QImage &image : record.images)
            s << image;
    }
    if (kind == ResultFileAll || kind == ResultFileRoi)
        writeRegion(s, record.region);
    writeDateTime(s, record.dateTime);
    s << qint32(record.fieldOfViewWidth) << qint32(record.fieldOfViewHeight) << qint32(record.objectiveZoom);
    s << record.polariserAngle;
    if (images)
        s << record.wavelength;
    return stream;
}

bool save(const QString &path, const MeasurementRecord &record, int kind, QString *error)
{
    return savefile::write(path, qCompress(writeStream(record, kind)), error);
}

bool readStream(const QByteArray &stream, const QString &suffix, MeasurementRecord *record, QString *error)
{
    if (!stream.startsWith(magicBytes()))
        return fail(error, tr("This is not a measurement file."));
    QBuffer buffer;
    buffer.setData(stream);
    buffer.open(QIODevice::ReadOnly);
    QDataStream s(&buffer);
    s.setVersion(QDataStream::Qt_3_3);
    s.skipRawData(int(magicBytes().size()));
    qint32 version[3];
    s >> version[0] >> version[1] >> version[2];
    const QString truncated = tr("The file is truncated or corrupted.");
    if (s.status() != QDataStream::Ok)
        return fail(error, truncated);

    MeasurementRecord staged;
    if (hasImages(suffix)) {
        const QString damaged = tr("A result image is damaged or not an 8-bit image.");
        std::array<QByteArrayView, 6> pngs;
        std::array<PngHeader, 6> headers;
        for (size_t i = 0; i < pngs.size(); ++i) {
            if (!readImageField(s, stream, &pngs[i], &headers[i]))
                return fail(error, damaged);
        }
        const QString headerProblem = checkHeaders(pngs, headers);
        if (!headerProblem.isEmpty())
            return fail(error, headerProblem);
        if (!decodeImages(pngs, headers, staged.images))
            return fail(error, damaged);
    }
    if (hasRegion(suffix)) {
        readRegion(s, staged.region);
        if (s.status() != QDataStream::Ok)
            return fail(error, truncated);
        const QString regionProblem = checkRegion(staged.region);
        if (!regionProblem.isEmpty())
            return fail(error, regionProblem);
        clampToFrame(staged.region, logicalFrameCorner(staged.images));
    }
    staged.dateTime = readDateTime(s);
    readInts(s, {&staged.fieldOfViewWidth, &staged.fieldOfViewHeight, &staged.objectiveZoom});
    if (s.status() != QDataStream::Ok)
        return fail(error, truncated);
    staged.objectiveZoom = qBound(minObjectiveZoom, staged.objectiveZoom, maxObjectiveZoom);
    // Older files may end after the objective zoom or after the polariser direction.
    staged.polariserAngle = 0.0;
    if (!s.atEnd())
        s >> staged.polariserAngle;
    staged.wavelength = 600.0;
    if (hasImages(suffix) && !s.atEnd())
        s >> staged.wavelength;
    if (s.status() != QDataStream::Ok)
        return fail(error, truncated);
    // The angle becomes whole degrees and palette positions, the wavelength divides every value read out.
    if (!std::isfinite(staged.polariserAngle) || std::fabs(staged.polariserAngle) > maxPolariserAngle)
        return fail(error, tr("The polariser direction is out of range."));
    if (!std::isfinite(staged.wavelength) || staged.wavelength <= 0.0)
        return fail(error, tr("The wavelength is out of range."));
    *record = staged;
    return true;
}

bool load(const QString &path, MeasurementRecord *record, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, file.errorString());
    // A compressed block is never larger than the stream it holds; a bigger file is not read into memory.
    if (file.size() > maxStreamSize)
        return fail(error, tr("The file is too large to be a measurement file."));
    const QByteArray block = file.readAll();
    file.close();
    if (block.size() <= 4)
        return fail(error, tr("The file is empty or too short."));
    const qint64 declared = qFromBigEndian<quint32>(block.constData());
    if (declared == 0 || declared > maxStreamSize || declared > (block.size() - 4) * maxExpansion)
        return fail(error, tr("This is not a measurement file."));
    const QByteArray stream = qUncompress(block);
    if (stream.isEmpty() || stream.size() != declared)
        return fail(error, tr("The file does not uncompress."));
    return readStream(stream, lowerSuffix(path), record, error);
}

QImage toIndexed8(QImage image)
{
    if (image.format() == QImage::Format_Indexed8)
        return image;
    if (image.format() != QImage::Format_Grayscale8)
        return QImage();
    // A picture's own texts would go into every file it is written to; only a fresh image has none.
    if (!image.textKeys().isEmpty()) {
        QImage indexed(image.size(), QImage::Format_Indexed8);
        indexed.setColorTable(greyColorTable());
        const qsizetype lineBytes = image.width();
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(indexed.scanLine(y), image.constScanLine(y), size_t(lineBytes));
        return indexed;
    }
    // The grey levels are the indexes and both formats lay out their lines alike: the image becomes indexed where it
    // lies, and takes a fresh image's resolution, offset and colour space so that it writes out as one.
    if (!image.reinterpretAsFormat(QImage::Format_Indexed8))
        return QImage();
    const QImage fresh(1, 1, QImage::Format_Indexed8);
    image.setColorTable(greyColorTable());
    image.setDotsPerMeterX(fresh.dotsPerMeterX());
    image.setDotsPerMeterY(fresh.dotsPerMeterY());
    image.setOffset(fresh.offset());
    image.setColorSpace(fresh.colorSpace());
    image.setDevicePixelRatio(fresh.devicePixelRatio());
    return image;
}

} // namespace measurementfile
