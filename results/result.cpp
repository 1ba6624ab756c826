#include "results/result.h"

#include "app/settings.h"
#include "app/trace.h"
#include "app/workerevents.h"
#include "results/greytable.h"
#include "results/magnitudeunits.h"
#include "results/viewgeometry.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// A pixel of an 8-bit image, or -1 where the image has no such pixel.
int PixelAt(const QImage &image, int x, int y)
{
    return image.valid(x, y) ? image.constScanLine(y)[x] : -1;
}

// The result images are read byte by byte: keep every stored image at 8 bits per pixel. An image of another
// depth is taken by its grey level.
QImage EightBitCopy(const QImage &image)
{
    if (image.isNull() || image.depth() == 8)
        return image.copy();
    QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    grey.reinterpretAsFormat(QImage::Format_Indexed8);
    grey.setColorTable(greyColorTable());
    return grey;
}

} // namespace

Result::Result()
{
    TRACE_CLASS_CONSTRUCTOR("Result");
    wavelength = settings().GetLambda();
    NoteSigns();
}

Result::~Result()
{
    TRACE_CLASS_DESTRUCTOR("Result");
}

// ---------------------------------------------------------------------------------------------------------------
// Images

void Result::SetImage(const QImage &image, int type)
{
    switch (type) {
    case ImageMagnitude:
        magnitudeImage = EightBitCopy(image);
        magnitudeDisplayImage = magnitudeImage;
        break;
    case ImageMagnitudeError:
        magnitudeErrorImage = EightBitCopy(image);
        break;
    case ImageDirection:
        directionImage = EightBitCopy(image);
        directionDisplayImage = directionImage;
        break;
    case ImageDirectionError:
        directionErrorImage = EightBitCopy(image);
        break;
    case ImageIntensity:
        intensityImage = EightBitCopy(image);
        break;
    case ImageReferenceIntensity:
        referenceIntensityImage = EightBitCopy(image);
        break;
    default:
        break;
    }
}

QImage Result::GetImage(int type) const
{
    switch (type) {
    case ImageMagnitude:
        return magnitudeDisplayImage;
    case ImageMagnitudeError:
        return magnitudeErrorImage;
    case ImageDirection:
        return directionDisplayImage;
    case ImageDirectionError:
        return directionErrorImage;
    case ImageUserClass:
        return userClassImage;
    default:
        return intensityImage;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Setters

void Result::SetUnit(int newUnit)
{
    unit = newUnit;
    emit signalDisplayResultImage(0);
}

void Result::SetReferenceMode(int mode)
{
    referenceMode = mode;
    NoteSigns();
    emit signalDisplayResultImage(0);
}

void Result::SetIntensityCutoff(int cutoff)
{
    intensityCutoff = cutoff;
    emit signalDisplayResultImage(0);
}

void Result::SetMagnitudeCutoff(int cutoff)
{
    magnitudeCutoff = cutoff;
    emit signalDisplayResultImage(0);
}

void Result::SetLimitIndex(int index)
{
    limitIndex = index;
    limitFromSettings = false;
}

void Result::SetFileLimitIndex(int index)
{
    // A file names its limit by the index alone. Where the limit of the settings has that index at the file's
    // thickness, glass and wavelength, the file was saved with it: it stays the limit, read out as the value the
    // operator set (not the first value of its index) and following a later change of thickness as before.
    if (LimitIndexOf(magnitudeLimit, magnitudeLimitUnit) == index)
        limitFromSettings = true;
    else
        SetLimitIndex(index);
}

void Result::SetMagnitudeLimit(double limit, int unitPosition)
{
    magnitudeLimit = limit;
    magnitudeLimitUnit = MagnitudeLimitUnitAt(unitPosition);
    // The limit index follows the limit: the first index whose values reach it at the thickness then in use.
    limitFromSettings = true;
}

int Result::GetLimitIndex() const
{
    return limitFromSettings ? LimitIndexOf(magnitudeLimit, magnitudeLimitUnit) : limitIndex;
}

double Result::GetLimitValue() const
{
    if (limitFromSettings) {
        if (magnitudeLimitUnit == unit)
            return magnitudeLimit;
        // The same optical path difference in the read-out unit.
        const double index = magnitudeunits::conversionOf(magnitudeLimitUnit)
                                 .index(std::fabs(magnitudeLimit), wavelength, thickness, brewsterConstant);
        const double value = magnitudeunits::conversionOf(unit).value(index, wavelength, thickness, brewsterConstant);
        if (std::isfinite(value) && thickness >= 0.1)
            return value;
    }
    const Reading value = ConvertMagnitude(GetLimitIndex(), unit, -1, -1);
    return value.measured ? value.value : std::numeric_limits<double>::quiet_NaN();
}

int Result::LimitIndexOf(double value, int fromUnit) const
{
    // The limit is a stress or a birefringence the operator asks about, however large: thin glass reaches stresses
    // in PSI beyond the special values' numbers.
    const double v = std::fabs(value);
    const double index = magnitudeunits::conversionOf(fromUnit).index(v, wavelength, thickness, brewsterConstant);
    // An index that misses a whole one by no more than the rounding of the conversion is that one.
    const double first = std::ceil(index - 1e-9);
    if (!(first > -2147483648.0 && first < 2147483647.0))
        return ValueUndetermined;
    return int(first);
}

void Result::SetMeasureDateTime(const QDateTime &dt)
{
    measureDateTime = dt;
}

void Result::SetFieldOfView(int widthMm, int heightMm)
{
    fieldOfViewWidth = widthMm;
    fieldOfViewHeight = heightMm;
}

void Result::SetThickness(double mm)
{
    nominalThickness = mm;
    if (!thicknessFromImage)
        thickness = mm;
    emit signalDisplayResultImage(0);
}

void Result::SetThicknessFromImage(bool on)
{
    thicknessFromImage = on;
    if (on) {
        thicknessMode = 1;
        thickness = 3.0;
    } else {
        thickness = nominalThickness;
        thicknessMode = 0;
    }
    // The limit of the settings holds again, at the thickness now in use.
    limitFromSettings = true;
    emit signalDisplayResultImage(0);
}

void Result::SetObjectType(int type)
{
    objectType = type;
    brewsterConstant = type == 1 ? 2.4 : type == 2 ? 2.9 : 2.8;
    extinction = 0.05;
    emit signalDisplayResultImage(0);
}

void Result::SetGlassConstants(double newExtinction, double newBrewsterConstant)
{
    extinction = newExtinction;
    brewsterConstant = newBrewsterConstant;
    emit signalDisplayResultImage(0);
}

void Result::SelectGlassTypeIndex(int index, const QList<GlassType> &list)
{
    objectType = index;
    const GlassType type = GlassTypeAt(index, list);
    if (index < 0 || index >= list.size()) {
        extinction = type.extinction;
        brewsterConstant = type.brewsterConstant;
        return;
    }
    SetGlassConstants(type.extinction, type.brewsterConstant);
}

GlassType Result::GlassTypeAt(int index, const QList<GlassType> &list)
{
    if (index < 0 || index >= list.size())
        return {QString(), 0.05, 2.8};
    return list[index];
}

void Result::SetPolDirOffset(double radians)
{
    polDirOffset = radians;
    NoteSigns();
}

void Result::SetWavelength(double nm)
{
    wavelength = nm;
    TRACE(QStringLiteral("Lambda: %1").arg(QString::number(nm, 'g', 6)));
}

void Result::slotMagnitudeLimitChanged(double magnitude_limit)
{
    // The graph hands over a marker position; anything that is no whole index in range is not a limit.
    if (magnitude_limit > -2147483648.0 && magnitude_limit < 2147483647.0)
        SetLimitIndex(int(magnitude_limit));
}

void Result::ApplySettings(int type, const QByteArray &record)
{
    if (type != SettingsRecordDisplay || record.isEmpty())
        return;
    InitialSettingsRecord r;
    // A record cut short is not a record: apply nothing rather than zeros.
    if (!InitialSettingsRecord::FromByteArray(record, &r, InitialSettingsRecord::ResultFieldCount))
        return;
    SetUnit(r.displayMode);
    SetReferenceMode(r.referenceMode);
    SetObjectType(r.objectType);
    SetIntensityCutoff(r.intensityCutoff);
    ApplyCutoffs();
    SetMagnitudeCutoff(r.magnitudeCutoff);
    ApplyCutoffs();
    SetThickness(r.thicknessMm + r.thicknessTenths * 0.1);
    // Applying settings always returns to one thickness for the whole object; the limit index it computes
    // still uses the previous limit, the next step sets it again from the record.
    SetThicknessFromImage(false);
    SetMagnitudeLimit(r.magnitudeLimit, r.magnitudeLimitUnit);
}

void Result::Stop()
{
    stopRequested = true;
}

bool Result::event(QEvent *e)
{
    switch (int(e->type())) {
    case FlagEventType:
        return true;
    case MessageEventType: {
        const auto *message = static_cast<const MessageEvent *>(e);
        emit signalMessage(message->messagetype, message->message);
        return true;
    }
    case ImageEventType: {
        const auto *image = static_cast<const ImageEvent *>(e);
        emit signalImageReady(image->screen, QPixmap::fromImage(image->image));
        return true;
    }
    default:
        return QThread::event(e);
    }
}

void Result::run() {}

// ---------------------------------------------------------------------------------------------------------------
// Unit conversion and read-out

bool Result::UsesPixelThickness(int x, int y) const
{
    return thicknessMode == 1 && x >= 0 && y >= 0 && IsThicknessUnit(unit);
}

double Result::PixelThickness(int x, int y) const
{
    const int intensity = PixelAt(intensityImage, x, y);
    const int reference = PixelAt(referenceIntensityImage, x, y);
    if (intensity < 0 || reference < 0)
        return ValueUndetermined;
    return ThicknessAt(intensity, reference, 1);
}

Reading Result::MagnitudeWithThickness(int n, int toUnit, double d, bool pixelThickness) const
{
    if (d < 0.1)
        return {ValueTooThin, false};
    if (n > PixelMaxValue)
        return {double(SpecialValueOfCode(n)), false};
    // The pixel has no thickness (a thickness is never that large): its value in this unit is what stands in for
    // the thickness.
    if (pixelThickness && IsSpecialValue(d) && IsThicknessUnit(toUnit))
        return {d, false};
    const double value = magnitudeunits::conversionOf(toUnit).value(n, wavelength, d, brewsterConstant);
    if (!std::isfinite(value))
        return {ValueUndetermined, false};
    return {value, true};
}

Reading Result::ConvertMagnitude(int n, int toUnit, int x, int y) const
{
    const bool pixelThickness = UsesPixelThickness(x, y);
    const double d = pixelThickness ? PixelThickness(x, y) : thickness;
    return MagnitudeWithThickness(n, toUnit, d, pixelThickness);
}

int Result::MagnitudeIndex(double value, int fromUnit) const
{
    return int(IndexAtThickness(value, fromUnit).value);
}

Reading Result::IndexAtThickness(double value, int fromUnit) const
{
    const double v = std::fabs(value);
    const double index = magnitudeunits::conversionOf(fromUnit).index(v, wavelength, thickness, brewsterConstant);
    // A zero wavelength or an unreadable value has no index.
    if (!(index > -2147483648.0 && index < 2147483647.0))
        return {ValueUndetermined, false};
    return {std::trunc(index), true};
}

double Result::ConvertDirection(int n, int mode) const
{
    if (n > PixelMaxValue)
        return SpecialValueOfCode(n);
    return DirectionReadOut(n, mode, polDirOffset);
}

void Result::NoteSigns()
{
    for (int code = 0; code <= PixelMaxValue; ++code)
        negativeAtCode[code] = SignedMagnitude(1.0, code, referenceMode) < 0;
}

double Result::SignedMagnitude(double value, double direction, int mode) const
{
    if (!IsSignedReference(mode))
        return value;
    // A code in place of a direction keeps the sign it always had: positive in the vertical-plus mode, negative in
    // the horizontal-plus mode.
    bool negative = mode == RefVerticalMinusHorizontalPlus;
    const double r = direction >= 0 && direction <= PixelMaxValue ? DirectionReadOut(direction, mode, polDirOffset)
                                                                  : double(ValueUndetermined);
    if (!IsSpecialValue(r)) {
        const int d = WholeDegrees(r);
        negative = d >= FirstNegativeDegree(mode) && d < FirstNegativeDegree(mode) + 90;
    }
    return negative ? -value : value;
}

Reading Result::MagnitudeWithSign(int n, double value, int direction, int mode) const
{
    // An unsigned mode needs no direction, whether the direction image has the pixel or not.
    if (n == 0 || !IsSignedReference(mode))
        return {value, true};
    if (direction < 0)
        return {ValueUndetermined, false};
    // A pointer reads a code of the direction image: its sign was noted when the mode or the polariser changed.
    if (mode == referenceMode && direction <= PixelMaxValue)
        return {negativeAtCode[direction] ? -value : value, true};
    return {SignedMagnitude(value, direction, mode), true};
}

double Result::ThicknessAt(int intensity, int reference, int mode) const
{
    if (intensity == 255 || reference == 255)
        return ValueOverexposed;
    double t;
    if (mode == 0)
        t = intensity;
    else if (mode == 1)
        t = -std::log(double(intensity) / reference) / extinction;
    else
        return ValueUndetermined;
    // No light, no reference or no extinction: the absorption tells no thickness.
    return std::isfinite(t) ? t : double(ValueUndetermined);
}

Reading Result::GetValue(int type, int x, int y, int toUnit, int mode, int pixelThicknessMode, bool scale) const
{
    if (type == ImageMagnitude) {
        if (scale) {
            const QPoint pixel = ImagePixel(x, y);
            x = pixel.x();
            y = pixel.y();
        }
        const int n = PixelAt(magnitudeImage, x, y);
        if (n < 0)
            return {ValueUndetermined, false};
        if (n > PixelMaxValue)
            return {double(SpecialValueOfCode(n)), false};
        const Reading value = ConvertMagnitude(n, toUnit, x, y);
        return value.measured ? MagnitudeWithSign(n, value.value, PixelAt(directionImage, x, y), mode) : value;
    }
    return ValueAt(type, x, y, toUnit, mode, pixelThicknessMode, scale);
}

Reading Result::ValueAt(int type, int x, int y, int toUnit, int mode, int pixelThicknessMode, bool scale) const
{
    if (scale) {
        const QPoint pixel = ImagePixel(x, y);
        x = pixel.x();
        y = pixel.y();
    }
    // A magnitude's error is a magnitude, as large as thin glass makes it; the other images' values all lie below the
    // special values.
    if (type == ImageMagnitudeError) {
        const int n = PixelAt(magnitudeErrorImage, x, y);
        return n < 0 ? Reading{ValueUndetermined, false} : ConvertMagnitude(n, toUnit, -1, -1);
    }
    const double value = NonMagnitudeAt(type, x, y, mode, pixelThicknessMode);
    return {value, !IsSpecialValue(value)};
}

double Result::NonMagnitudeAt(int type, int x, int y, int mode, int pixelThicknessMode) const
{
    switch (type) {
    case ImageDirection: {
        const int n = PixelAt(directionImage, x, y);
        return n < 0 ? double(ValueUndetermined) : ConvertDirection(n, mode);
    }
    case ImageDirectionError: {
        const int n = PixelAt(directionErrorImage, x, y);
        if (n < 0)
            return ValueUndetermined;
        return n > PixelMaxValue ? double(SpecialValueOfCode(n)) : n * 0.1;
    }
    case ImageIntensity: {
        const int intensity = PixelAt(intensityImage, x, y);
        if (intensity < 0)
            return ValueUndetermined;
        const int reference = PixelAt(referenceIntensityImage, x, y);
        if (reference < 0 && pixelThicknessMode != 0)
            return ValueUndetermined;
        return ThicknessAt(intensity, std::max(reference, 0), pixelThicknessMode);
    }
    case ImageUserClass: {
        const int k = PixelAt(userClassImage, x, y);
        return k < 0 ? double(ValueUndetermined) : k;
    }
    default:
        return ValueUndetermined;
    }
}

Reading Result::GetShownValue(int type, int x, int y, int toUnit, bool scale) const
{
    const QImage *shown = type == ImageDirection   ? &directionDisplayImage
                          : type == ImageMagnitude ? &magnitudeDisplayImage
                                                   : nullptr;
    if (shown) {
        const QPoint pixel = scale ? ImagePixel(x, y) : QPoint(x, y);
        const int code = PixelAt(*shown, pixel.x(), pixel.y());
        if (code > PixelMaxValue)
            return {double(SpecialValueOfCode(code)), false};
    }
    return GetValue(type, x, y, toUnit, referenceMode, thicknessMode, scale);
}

QPoint Result::ImagePixel(int x, int y) const
{
    const int w = directionImage.width();
    const int h = directionImage.height();
    // The last column or row of a picture wider than the view's units may have no unit of its own: the pointer put
    // on it lands on the unit after it, which reads it rather than a pixel beyond the picture.
    const auto pixel = [w](int v, int length) {
        return resultview::isUnitAfterNarrowLastPixel(v, w, length) ? length - 1 : resultview::imagePixel(v, w);
    };
    return QPoint(pixel(x, w), pixel(y, h));
}

int Result::CorrectedMagnitudeIndex(int n, int x, int y) const
{
    if (thicknessMode != 1 || !IsThicknessUnit(unit))
        return n;
    NoteMagnitudeCorrection();
    const bool pixelThickness = UsesPixelThickness(x, y);
    const Reading index = CorrectedMagnitude(n, pixelThickness ? PixelThickness(x, y) : thickness, pixelThickness);
    return index.value < 2147483647.0 ? int(index.value) : int(ValueUndetermined);
}

void Result::NoteMagnitudeCorrection() const
{
    if (!m_correctionNoted) {
        // The histogram's magnitude bins are being re-indexed from each pixel's own thickness.
        trace::wrapped(__FILE__, 196, QStringLiteral("TORMAG ROSSZ"));
        m_correctionNoted = true;
    }
}

Reading Result::CorrectedMagnitude(int n, double d, bool pixelThickness) const
{
    // A measured value, however large, is brought to its index; a special value stays the code above the indexes
    // it is.
    const Reading v = MagnitudeWithThickness(n, unit, d, pixelThickness);
    return v.measured ? IndexAtThickness(v.value, unit) : v;
}

// ---------------------------------------------------------------------------------------------------------------
// Cutoffs and user-palette classification are in resultclassify.cpp.

QByteArray Result::GetUserPaletteData() const
{
    UserPaletteData data;
    data.ranges = userTable;
    data.unit = userPaletteUnit;
    data.referenceMagnitude = ConvertMagnitude(MagnitudeIndex(100.0, userPaletteUnit), unit, -1, -1).value;
    return data.ToByteArray();
}
