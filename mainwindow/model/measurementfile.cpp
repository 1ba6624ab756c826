#include "mainwindow/model/measurementfile.h"

#include "app/parallel.h"
#include "app/regularfile.h"
#include "app/savefile.h"
#include "app/settings.h"
#include "results/greytable.h"
#include "results/userpalettefile.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>
#include <zlib.h>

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
    bool interlaced = false;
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
            header->interlaced = fields[12] != 0;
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

// A picture's rows as libpng's progressive reader hands them over, each as soon as its data has been inflated.
struct PictureRows {
    QImage image;
    quint32 width = 0;
    bool interlaced = false;
    // Rows of all passes not yet handed over.
    qint64 left = 0;
};

void PNGCBAPI takeHeader(png_structp png, png_infop info)
{
    // Two and four bits a pixel become a byte each, the code as it stands, as Qt's reader unpacks them.
    if (png_get_bit_depth(png, info) < 8)
        png_set_packing(png);
    png_read_update_info(png, info);
}

void PNGCBAPI takeRow(png_structp png, png_bytep row, png_uint_32 number, int pass)
{
    auto *rows = static_cast<PictureRows *>(png_get_progressive_ptr(png));
    if (!row || rows->left == 0)
        return;
    --rows->left;
    if (!rows->interlaced) {
        std::memcpy(rows->image.scanLine(int(number)), row, rows->width);
        return;
    }
    // A row of an interlace pass holds every few pixels of one picture row.
    uchar *line = rows->image.scanLine(int(PNG_ROW_FROM_PASS_ROW(number, pass)));
    const png_uint_32 columns = PNG_PASS_COLS(rows->width, pass);
    for (png_uint_32 c = 0; c < columns; ++c)
        line[PNG_COL_FROM_PASS_COL(c, pass)] = row[c];
}

void PNGCBAPI stopDecoding(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PNGCBAPI ignoreWarning(png_structp, png_const_charp) {}

// Feeds the picture's bytes to libpng; false when it finds them damaged. Holds nothing that needs destroying, as
// an error leaves by a long jump.
bool feed(png_structp png, png_infop info, QByteArrayView bytes)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_process_data(png, info, reinterpret_cast<png_bytep>(const_cast<char *>(bytes.data())), size_t(bytes.size()));
    return true;
}

// The codes of a picture whose header checkHeaders accepted: the rows its header declares, decoded as their data
// arrives, after which whatever compressed data follows is stepped over uninflated. (Qt's reader inflates all of
// it before it returns, and a few megabytes of it can hold gigabytes.) Null when the data is damaged or ends before
// the last row. Texts, colour profiles and unknown chunks are skipped unread: the program keeps none of them, and
// compressed ones would be inflated in full.
QImage decodeRows(QByteArrayView png, const PngHeader &header)
{
    PictureRows rows;
    rows.width = header.width;
    rows.interlaced = header.interlaced;
    if (!rows.interlaced) {
        rows.left = header.height;
    } else {
        for (int pass = 0; pass < 7; ++pass) {
            if (PNG_PASS_COLS(header.width, pass) != 0)
                rows.left += PNG_PASS_ROWS(header.height, pass);
        }
    }
    rows.image = QImage(int(header.width), int(header.height), QImage::Format_Indexed8);
    if (rows.image.isNull())
        return QImage();
    png_structp decoder = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, stopDecoding, ignoreWarning);
    png_infop info = decoder ? png_create_info_struct(decoder) : nullptr;
    if (!info) {
        png_destroy_read_struct(&decoder, nullptr, nullptr);
        return QImage();
    }
    // As Qt's reader does: streams a few old encoders wrote with a too small window size still decode.
    png_set_option(decoder, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
    static const png_byte skipped[] = "iCCP\0iTXt\0tEXt\0zTXt";
    png_set_keep_unknown_chunks(decoder, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(decoder, PNG_HANDLE_CHUNK_NEVER, skipped, 4);
    png_set_progressive_read_fn(decoder, &rows, takeHeader, takeRow, nullptr);
    const bool whole = feed(decoder, info, png) && rows.left == 0;
    png_destroy_read_struct(&decoder, &info, nullptr);
    return whole ? rows.image : QImage();
}

QByteArray chunk(const char *type, QByteArrayView data)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(data.size()), bytes.data());
    bytes += type;
    bytes += data;
    const auto typed = reinterpret_cast<const Bytef *>(bytes.constData() + 4);
    char crc[4];
    qToBigEndian<quint32>(quint32(crc32(0, typed, uInt(bytes.size() - 4))), crc);
    bytes.append(crc, 4);
    return bytes;
}

// The data chunk of a picture of one pixel: one unfiltered row of one byte, code 0.
const QByteArray &onePixelData()
{
    static const QByteArray bytes = chunk("IDAT", qCompress(QByteArray(2, '\0')).sliced(4));
    return bytes;
}

// The picture's colour table, resolution, offset and colour space as Qt's reader makes them of its chunks and
// toIndexed8 keeps them, read from a copy of the PNG file that holds one pixel and no texts. Null when the copy
// does not decode.
QImage propertiesOf(QByteArrayView png)
{
    QByteArray copy = pngSignature();
    bool pixel = false;
    for (qsizetype at = pngSignature().size(); at + 12 <= png.size();) {
        const qsizetype length = qFromBigEndian<quint32>(png.data() + at);
        const QByteArrayView type = png.sliced(at + 4, 4);
        const QByteArrayView whole = png.sliced(at, 12 + length);
        at += 12 + length;
        if (type == "IHDR") {
            // One pixel, not interlaced; bit depth, colour type and methods as they are.
            QByteArray fields = whole.sliced(4, 17).toByteArray();
            qToBigEndian<quint32>(1, fields.data() + 4);
            qToBigEndian<quint32>(1, fields.data() + 8);
            fields[16] = 0;
            copy += chunk("IHDR", fields.sliced(4));
        } else if (type == "IDAT") {
            if (!pixel)
                copy += onePixelData();
            pixel = true;
        } else if (type != "tEXt" && type != "zTXt" && type != "iTXt") {
            copy += whole;
        }
    }
    return toIndexed8(QImage::fromData(copy, "PNG"));
}

QImage decodePicture(QByteArrayView png, const PngHeader &header)
{
    QImage image = decodeRows(png, header);
    if (image.isNull())
        return image;
    const QImage properties = propertiesOf(png);
    if (properties.format() != QImage::Format_Indexed8)
        return QImage();
    image.setColorTable(properties.colorTable());
    // A palette code beyond the picture's palette reads as 0, as Qt's reader makes it.
    const int colours = int(properties.colorCount());
    if (header.colourType == 3 && colours < 256) {
        const auto beyond = [colours](uchar code) { return code >= colours; };
        for (int y = 0; y < image.height(); ++y)
            std::replace_if(image.scanLine(y), image.scanLine(y) + image.width(), beyond, 0);
    }
    image.setDotsPerMeterX(properties.dotsPerMeterX());
    image.setDotsPerMeterY(properties.dotsPerMeterY());
    image.setOffset(properties.offset());
    image.setColorSpace(properties.colorSpace());
    image.setDevicePixelRatio(properties.devicePixelRatio());
    return image;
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
        images[i] = decodePicture(pngs[i], headers[i]);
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

QString nameLabelForSave(const QString &path)
{
    const QString base = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? base : base.left(dot);
}

QString nameLabelForLoad(const QString &path)
{
    const QString base = path.section(QLatin1Char('/'), -1);
    // A name without a dot has no extension to strip: it is shown whole.
    if (!base.contains(QLatin1Char('.')))
        return base;
    return base.section(QLatin1Char('.'), -2, -2);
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

namespace
{

// What a stream may hold after its pictures: the region, whose user palette is named by a plain file name, the
// date, the optics, the polariser direction and the wavelength.
constexpr qint64 settingsAllowance = 64 * 1024;
// What a picture's PNG file may hold besides its pixel data: the header, palette, transparency and resolution the
// program writes, and room for the small chunks of other writers.
constexpr qint64 otherChunksAllowance = 64 * 1024;

// The most bytes a picture of the declared size can need in its PNG file: twice its rows' bytes, at one byte a pixel
// and a filter byte a row of each interlace pass (more than any encoder needs, also one that stores them
// uncompressed in small blocks), and its other chunks. A size no result image can have counts as the largest one.
qint64 pictureNeed(quint32 width, quint32 height)
{
    const qint64 rows = qMin<qint64>(height, maxImageSide);
    const qint64 pixels = qMin(qint64(qMin<quint32>(width, maxImageSide)) * rows, maxImagePixels);
    return 2 * (pixels + 2 * rows + 8) + otherChunksAllowance;
}

constexpr qint64 unknownNeed = -1;
constexpr qint64 notAMeasurement = -2;

// The most bytes a stream can need, judged from its start: the magic and the version, six image fields whose
// pictures are of the size the first picture's header declares (the pictures of one measurement are of one size,
// a file of others is refused anyway) and the settings. unknownNeed while the start is too short to tell, and
// notAMeasurement once it shows a field the parser refuses.
qint64 streamNeed(QByteArrayView start, bool images)
{
    const qsizetype fixed = magicBytes().size() + 12;
    if (start.size() >= magicBytes().size() && !start.startsWith(magicBytes()))
        return notAMeasurement;
    if (!images)
        return fixed + settingsAllowance;
    qsizetype at = fixed;
    for (int field = 0; field < 6; ++field) {
        if (start.size() < at + 4)
            return unknownNeed;
        const qint32 marker = qFromBigEndian<qint32>(start.data() + at);
        if (marker == 0) {
            at += 4;
            continue;
        }
        const qsizetype png = at + 4;
        if (marker != 1)
            return notAMeasurement;
        if (start.size() < png + 24)
            return unknownNeed;
        if (start.sliced(png, 8) != pngSignature() || start.sliced(png + 8, 8) != QByteArrayView("\0\0\0\x0dIHDR", 8))
            return notAMeasurement;
        const quint32 width = qFromBigEndian<quint32>(start.data() + png + 16);
        const quint32 height = qFromBigEndian<quint32>(start.data() + png + 20);
        return at + (6 - field) * (4 + pictureNeed(width, height)) + settingsAllowance;
    }
    return at + settingsAllowance;
}

enum class Uncompressed { Whole, Damaged, TooLong, NotAMeasurement };

// Uncompresses a qCompress block as qUncompress does, into exactly the size the block declares: a stream of another
// size is damaged, and the inflating stops as soon as it would go beyond. (qUncompress tries again with twice the
// room, however large the stream turns out.) Nor is a block inflated further than its stream can need: its start
// comes first, and one that declares more than the pictures its start announces can need is refused then, as is
// one whose start the parser refuses; *stream is that start.
Uncompressed uncompress(QByteArrayView block, qint64 declared, bool images, QByteArray *stream)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return Uncompressed::Damaged;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(block.data() + 4));
    z.avail_in = uInt(block.size() - 4);
    QByteArray &out = *stream;
    int result = Z_OK;
    // Inflates until the stream holds `size` bytes, ends or shows damage.
    const auto inflateTo = [&](qint64 size) {
        out.resize(qsizetype(size));
        while (result == Z_OK && qint64(z.total_out) < size) {
            z.next_out = reinterpret_cast<Bytef *>(out.data() + z.total_out);
            z.avail_out = uInt(size - qint64(z.total_out));
            result = inflate(&z, Z_NO_FLUSH);
        }
        out.resize(qsizetype(z.total_out));
    };
    // The start: more than the magic, the version and the first picture's header after five fields without one.
    constexpr qint64 startSize = 4096;
    inflateTo(qMin(declared, startSize));
    Uncompressed outcome = Uncompressed::Whole;
    const qint64 need = streamNeed(out, images);
    if (result != Z_OK && result != Z_STREAM_END) {
        outcome = Uncompressed::Damaged;
    } else if (need == notAMeasurement) {
        outcome = Uncompressed::NotAMeasurement;
    } else if (need >= 0 && declared > need) {
        outcome = Uncompressed::TooLong;
    } else {
        // One byte of room more than declared shows a stream that goes on beyond.
        inflateTo(declared + 1);
        if (result != Z_STREAM_END || qint64(z.total_out) != declared)
            outcome = Uncompressed::Damaged;
    }
    inflateEnd(&z);
    return outcome;
}

} // namespace

bool load(const QString &path, MeasurementRecord *record, QString *error, LoadFailure *failure)
{
    const auto failAs = [error, failure](LoadFailure kind, const QString &reason) {
        if (failure)
            *failure = kind;
        return fail(error, reason);
    };
    // What a file holds is known by its suffix alone: a file of another name would be read as none of the three
    // kinds and refused as damaged whatever it holds.
    const QString suffix = lowerSuffix(path);
    if (!hasImages(suffix) && !hasRegion(suffix))
        return failAs(LoadFailure::UnknownKind, tr("The name ends in none of the suffixes .kvx, .pdt and .roi, "
                                                   "which tell what a measurement file holds."));
    // A compressed block is never larger than the stream it holds; a bigger file is not read into memory.
    QByteArray block;
    QString reason;
    switch (regularfile::read(path, maxStreamSize, &block, &reason)) {
    case regularfile::Outcome::Read:
        break;
    case regularfile::Outcome::Missing:
        return failAs(LoadFailure::Missing, reason);
    case regularfile::Outcome::NotRegular:
    case regularfile::Outcome::Unreadable:
        return failAs(LoadFailure::NotOpened, reason);
    case regularfile::Outcome::TooLarge:
        return failAs(LoadFailure::Damaged, tr("The file is too large to be a measurement file."));
    }
    if (failure)
        *failure = LoadFailure::Damaged;
    if (block.size() <= 4)
        return fail(error, tr("The file is empty or too short."));
    const qint64 declared = qFromBigEndian<quint32>(block.constData());
    if (declared == 0 || declared > maxStreamSize || declared > (block.size() - 4) * maxExpansion)
        return fail(error, tr("This is not a measurement file."));
    QByteArray stream;
    switch (uncompress(block, declared, hasImages(suffix), &stream)) {
    case Uncompressed::Whole:
        return readStream(stream, suffix, record, error);
    case Uncompressed::NotAMeasurement: {
        // The parser tells what is wrong with the start.
        MeasurementRecord ignored;
        if (readStream(stream, suffix, &ignored, error))
            return fail(error, tr("The file does not uncompress."));
        return false;
    }
    case Uncompressed::TooLong:
        return fail(error, tr("The file holds more data than its result images and settings can need."));
    case Uncompressed::Damaged:
        break;
    }
    return fail(error, tr("The file does not uncompress."));
}

QString loadFailureText(const QString &path, LoadFailure failure, const QString &reason)
{
    // The load failure box keeps the window's translation context.
    const QString name = QDir::toNativeSeparators(path);
    const QString why = QStringLiteral("\n\n") + reason;
    switch (failure) {
    case LoadFailure::Missing:
        return QCoreApplication::translate("vindalo", "Loading file failed.\nThe file %1 does not exist.").arg(name);
    case LoadFailure::NotOpened:
        return QCoreApplication::translate("vindalo", "Loading file failed.\nThe file %1 cannot be opened.").arg(name) +
               why;
    case LoadFailure::UnknownKind:
        return QCoreApplication::translate("vindalo", "Loading file failed.\nThe kind of the file %1 is not known.")
                   .arg(name) +
               why;
    case LoadFailure::Damaged:
        break;
    }
    return QCoreApplication::translate("vindalo", "Loading file failed.\nThe file may be corrupted.") + why;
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
