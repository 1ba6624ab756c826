#include "results/paletteslegend.h"

#include "results/imagefile.h"
#include "results/magnitudeunits.h"
#include "results/numberformat.h"
#include "results/result.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace paletteslegend
{

namespace
{

constexpr int Centre = PictureSide / 2;
// The directions the disks resolve: 0 to 180 whole degrees.
constexpr int DirectionCount = 181;

QString tr(const char *text)
{
    return QCoreApplication::translate("paletteslegend", text);
}

QString degrees(int value)
{
    return QStringLiteral("%1%2").arg(value).arg(QChar(0x00B0));
}

// The whole degrees of an angle in radians, with the π of the unit conversions.
int wholeDegrees(double radians)
{
    return int(radians / magnitudeunits::ConversionPi * 180);
}

// The marks are black text at 11 points.
QFont legendFont()
{
    QFont font;
    font.setPointSize(11);
    return font;
}

void setLegendFont(QPainter &painter)
{
    painter.setFont(legendFont());
    painter.setPen(Qt::black);
}

// Space between the widest mark and the bar.
constexpr int MarkGap = 4;

QImage whiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

QList<QRgb> coloursOf(const QImage &palette)
{
    QList<QRgb> colours = palette.colorTable();
    colours.resize(256, qRgb(0, 0, 0));
    return colours;
}

QImage directionPicture(const QList<QRgb> &colours)
{
    QImage image = whiteImage(PictureSide, PictureSide);
    for (int y = 0; y < PictureSide; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < PictureSide; ++x) {
            const int dx = x - Centre;
            const int dy = Centre - y;
            if (dx * dx + dy * dy > Centre * Centre)
                continue;
            int k = wholeDegrees(std::atan2(double(dx), double(dy)));
            if (k < 0)
                k += 180;
            line[x] = colours.value(k);
        }
    }
    return image;
}

QImage magnitudePicture(const QList<QRgb> &colours)
{
    QImage image = whiteImage(PictureSide, PictureSide);
    for (int i = 0; i < PictureSide; ++i) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(PictureSide - 1 - i));
        std::fill(line, line + PictureSide, colours.value(int(i * 0.45)));
    }
    return image;
}

QImage combinedPicture(const QList<QRgb> &colours, const UserPaletteFile::Ranges &ranges, int maxMagnitude)
{
    using Row = UserPaletteFile::RangeRow;
    // A pixel takes the first row whose ranges hold it. A row whose direction and magnitude ranges lie within an
    // earlier row's can never be that first row, and one whose magnitude range is empty (or no number) holds no
    // pixel: neither needs testing. Palettes repeat one row many times (the empty rows of "black" and of most
    // user palettes), which would otherwise be tested at every pixel.
    auto within = [](const Row &row, const Row &outer) {
        return outer[UserPaletteFile::DirStart] <= row[UserPaletteFile::DirStart] &&
               row[UserPaletteFile::DirEnd] <= outer[UserPaletteFile::DirEnd] &&
               outer[UserPaletteFile::MagStart] <= row[UserPaletteFile::MagStart] &&
               row[UserPaletteFile::MagEnd] <= outer[UserPaletteFile::MagEnd];
    };
    std::vector<int> tested;
    for (int j = 0; j < UserPaletteFile::RowCount - 1; ++j) {
        const Row &row = ranges[j];
        if (!(row[UserPaletteFile::MagStart] <= row[UserPaletteFile::MagEnd]))
            continue;
        bool hidden = false;
        for (int earlier = 0; earlier < j && !hidden; ++earlier)
            hidden = within(row, ranges[earlier]);
        if (!hidden)
            tested.push_back(j);
    }
    // The rows whose direction range holds each whole direction, in row order, so a pixel only tests the
    // magnitude ranges of its candidates.
    std::array<std::vector<int>, DirectionCount> candidates;
    for (int k = 0; k < DirectionCount; ++k) {
        for (int j : tested) {
            const Row &row = ranges[j];
            const bool holds = row[UserPaletteFile::DirStart] <= k && k <= row[UserPaletteFile::DirEnd];
            const bool holdsTurned =
                row[UserPaletteFile::DirStart] <= k - 180 && k - 180 <= row[UserPaletteFile::DirEnd];
            if (holds || holdsTurned)
                candidates[k].push_back(j);
        }
    }

    const double m = maxMagnitude;
    const QRgb fallback = colours.value(UserPaletteFile::RowCount - 1);
    QImage image = whiteImage(PictureSide, PictureSide);
    // A pixel's colour depends on its distance from the vertical through the centre, not on its side: each row
    // works out the colours of those distances once.
    const int widest = std::max(Centre, PictureSide - 1 - Centre);
    std::vector<QRgb> byDistance(widest + 1);
    std::vector<bool> onDisk(widest + 1);
    for (int y = 0; y < PictureSide; ++y) {
        const int dy = Centre - y;
        for (int dx = 0; dx <= widest; ++dx) {
            const double r = std::sqrt(double(dx * dx + dy * dy)) / Centre * m;
            onDisk[dx] = !(r > m);
            if (!onDisk[dx])
                continue;
            const int k = wholeDegrees(std::atan2(double(dx), double(dy)));
            QRgb colour = fallback;
            for (int j : candidates[k]) {
                const Row &row = ranges[j];
                if (row[UserPaletteFile::MagStart] <= r && r <= row[UserPaletteFile::MagEnd]) {
                    colour = colours.value(j);
                    break;
                }
            }
            byDistance[dx] = colour;
        }
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < PictureSide; ++x) {
            const int dx = std::abs(x - Centre);
            if (onDisk[dx])
                line[x] = byDistance[dx];
        }
    }
    return image;
}

QList<DiskMark> diskMarks(int referenceMode)
{
    const Qt::Alignment top = Qt::AlignTop, bottom = Qt::AlignBottom, middle = Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft, right = Qt::AlignRight, centre = Qt::AlignHCenter;
    if (IsHorizontalReference(referenceMode))
        return {{top | centre, 0, 90},      {top | right, 45, 45},      {middle | right, 90, 0},
                {bottom | right, 135, 135}, {bottom | centre, 180, 90}, {bottom | left, 45, 45},
                {middle | left, 90, 180},   {top | left, 135, 135}};
    return {{top | centre, 0, 0},        {top | right, 45, 45},   {middle | right, 90, 90}, {bottom | right, 135, 135},
            {bottom | centre, 180, 180}, {bottom | left, 45, 45}, {middle | left, 90, 90},  {top | left, 135, 135}};
}

QImage diskLegend(const QImage &disk, QSize area, const QList<DiskMark> &marks)
{
    const int s = qMin(area.width(), area.height());
    if (s <= 0)
        return QImage();
    // The disk keeps 20 pixels to each side, or more where a mark at an edge's middle is wider or higher.
    const QImage device(1, 1, QImage::Format_RGB32);
    const QFontMetrics metrics(legendFont(), &device);
    int margin = 20;
    for (const DiskMark &mark : marks) {
        if (mark.place & Qt::AlignVCenter)
            margin = qMax(margin, metrics.horizontalAdvance(degrees(mark.degrees)) + MarkGap);
        if (mark.place & Qt::AlignHCenter)
            margin = qMax(margin, metrics.height());
    }
    QImage image = whiteImage(s, s);
    QPainter painter(&image);
    if (s > 2 * margin && !disk.isNull())
        painter.drawImage(margin, margin, disk.scaledToWidth(s - 2 * margin, Qt::SmoothTransformation));
    setLegendFont(painter);
    const QRect place(0, 0, s, s);
    for (const DiskMark &mark : marks)
        painter.drawText(place, int(mark.place), degrees(mark.degrees));
    return image;
}

QImage directionLegend(const QList<QRgb> &colours, QSize area, int referenceMode)
{
    return diskLegend(directionPicture(colours), area, diskMarks(referenceMode));
}

QString markUnit(int unit)
{
    switch (unit) {
    case UnitStressMPa:
        return tr("MPa");
    case UnitNanometre:
        return tr("nm");
    case UnitRotationDegrees:
    case UnitPhaseDegrees:
        return QString(QChar(0x00B0));
    case UnitPhaseRadians:
        return tr("rad");
    case UnitStressPSI:
        return tr("PSI");
    default:
        return QString();
    }
}

QStringList magnitudeMarks(const MagnitudeScale &scale)
{
    // Magnitude indexes at the top, three quarters, half, one quarter and the bottom of the bar.
    const double index[5] = {90, 67.5, 45, 22.5, 0};
    const double lambda = scale.wavelength;
    const double d = scale.thickness;
    const double k = scale.brewsterConstant;
    const double ofReference = lambda / magnitudeunits::ReferenceWavelength;
    // As the read-out has it: below 0.1 mm no magnitude has a value in any unit, and neither has one that the
    // constants make no number (a stress at thickness 0 or of a Brewster constant 0). Such a mark says so, in the
    // words of the title and the graphs, rather than show an infinity.
    const bool tooThin = d < MinimumThickness;

    const QString unit = markUnit(scale.unit);
    QStringList marks;
    for (int i = 0; i < 5; ++i) {
        const double v = index[i];
        const double mpa = v * lambda / (360 * d * k);
        double value = 0.0;
        int decimals = 1;
        switch (scale.unit) {
        case UnitStressMPa:
            value = mpa;
            break;
        case UnitNanometre:
            value = v * lambda / 360;
            break;
        case UnitWavelengths:
            value = v * ofReference / 360;
            decimals = 2;
            break;
        case UnitRotationDegrees:
            value = v * ofReference * 0.5;
            break;
        case UnitPhaseDegrees:
            value = v * ofReference;
            break;
        case UnitPhaseRadians:
            value = ofReference * magnitudeunits::ConversionPi * 0.125 * (4 - i);
            break;
        case UnitNatural:
            value = v * lambda / (d * 360);
            break;
        case UnitStressPSI:
            value = mpa * magnitudeunits::PsiPerMPaNumerator / magnitudeunits::PsiPerMPaDenominator * 1000000;
            decimals = 0;
            break;
        default:
            return QStringList();
        }
        if (tooThin || !std::isfinite(value))
            marks << tr("no value");
        else
            marks << numberformat::fixed(value, decimals) + unit;
    }
    return marks;
}

int scaleMargin(const QStringList &marks)
{
    // Measured on a picture, whose resolution the marks are drawn at, not on the screen.
    const QImage device(1, 1, QImage::Format_RGB32);
    const QFontMetrics metrics(legendFont(), &device);
    int widest = 0;
    for (const QString &mark : marks)
        widest = qMax(widest, metrics.horizontalAdvance(mark));
    return qMax(ScaleMargin, widest + MarkGap);
}

QImage magnitudeLegend(const QList<QRgb> &colours, const MagnitudeScale &scale, QSize area)
{
    const QStringList marks = magnitudeMarks(scale);
    const int margin = scaleMargin(marks);
    const int s = qMin(area.width() - margin, area.height());
    if (marks.isEmpty() || s <= 0)
        return QImage();
    QImage image = whiteImage(s + margin, s);
    QPainter painter(&image);
    painter.drawImage(margin, 0,
                      magnitudePicture(colours).scaled(s, s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    setLegendFont(painter);
    const QRect whole(QPoint(0, 0), QPoint(s - 1, s - 1));
    const int quarter = s / 4;
    const int threeQuarters = 3 * s / 4;
    painter.drawText(whole, Qt::AlignLeft | Qt::AlignTop, marks[0]);
    painter.drawText(QRect(QPoint(0, 0), QPoint(s - 1, quarter - 1)), Qt::AlignLeft | Qt::AlignBottom, marks[1]);
    painter.drawText(whole, Qt::AlignLeft | Qt::AlignVCenter, marks[2]);
    painter.drawText(QRect(QPoint(0, threeQuarters), QPoint(s - 1, threeQuarters + quarter - 1)),
                     Qt::AlignLeft | Qt::AlignTop, marks[3]);
    painter.drawText(whole, Qt::AlignLeft | Qt::AlignBottom, marks[4]);
    return image;
}

int maxMagnitudeFor(const UserPaletteFile::Ranges &ranges)
{
    // The largest end, the largest below it and the largest below that, each above 0.
    double ends[3] = {0.0, 0.0, 0.0};
    for (int n = 0; n < 3; ++n) {
        for (const UserPaletteFile::RangeRow &row : ranges) {
            const double end = row[UserPaletteFile::MagEnd];
            if (std::isfinite(end) && end > ends[n] && (n == 0 || end < ends[n - 1]))
                ends[n] = end;
        }
    }
    // Bounded while still a double: a palette's ends have no upper limit, and no int holds every double.
    const double wanted = 2 * ends[1] - ends[2];
    if (!(wanted >= MinMagnitudeLimit))
        return MinMagnitudeLimit;
    if (wanted > MaxMagnitudeLimit)
        return MaxMagnitudeLimit;
    return int(wanted);
}

QString exportPath(const QString &chosen)
{
    return imagefile::jpegName(chosen);
}

bool writeJpeg(const QImage &legend, const QString &path, QString *error)
{
    if (legend.isNull()) {
        if (error)
            *error = tr("There is no palette picture to write.");
        return false;
    }
    return imagefile::writeImage(legend, path, "jpeg", error);
}

} // namespace paletteslegend
