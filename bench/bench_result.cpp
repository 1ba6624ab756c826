// The result model's per-refresh passes on a high-quality measurement (960 x 768) and the pointer read-out; the
// combined palette's legend disk, drawn at the start and whenever a load brings another user palette.

#include "results/paletteslegend.h"
#include "results/result.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace
{

constexpr int Width = 960;
constexpr int Height = 768;

// A measurement with a realistic mix: mostly valid pixels, some dark, overexposed or below the magnitude cutoff.
void StoreMeasurement(Result &result)
{
    std::mt19937 random(1);
    QImage images[4];
    for (QImage &image : images) {
        image = QImage(Width, Height, QImage::Format_Indexed8);
        image.setColorCount(256);
    }
    for (int y = 0; y < Height; ++y) {
        uchar *magnitude = images[0].scanLine(y);
        uchar *direction = images[1].scanLine(y);
        uchar *intensity = images[2].scanLine(y);
        uchar *reference = images[3].scanLine(y);
        for (int x = 0; x < Width; ++x) {
            magnitude[x] = uchar(random() % 181);
            direction[x] = uchar(random() % 181);
            intensity[x] = uchar(random() % 256);
            reference[x] = uchar(200 + random() % 56);
        }
    }
    result.SetImage(images[0], ImageMagnitude);
    result.SetImage(images[1], ImageDirection);
    result.SetImage(images[2], ImageIntensity);
    result.SetImage(images[3], ImageReferenceIntensity);
}

// A palette of 256 narrow classes, so that most pixels are tested against many rows before one holds them.
void WritePalette(const QString &name, int unit)
{
    UserPaletteFile::Table table = UserPaletteFile::NewTable();
    for (int k = 0; k < UserPaletteFile::RowCount; ++k) {
        UserPaletteFile::Row &row = table[k];
        row[UserPaletteFile::DirStart] = (k * 7) % 170;
        row[UserPaletteFile::DirEnd] = row[UserPaletteFile::DirStart] + 10;
        row[UserPaletteFile::MagStart] = (k % 32) * 5.0;
        row[UserPaletteFile::MagEnd] = (k % 32) * 5.0 + 6.0;
        row[UserPaletteFile::IntStart] = (k * 13) % 200;
        row[UserPaletteFile::IntEnd] = row[UserPaletteFile::IntStart] + 55;
    }
    QDir().mkpath(UserPaletteFile::Folder());
    UserPaletteFile::Write(UserPaletteFile::PathOfName(name), table, unit);
}

void BM_ApplyCutoffs_960x768(benchmark::State &state)
{
    Result result;
    StoreMeasurement(result);
    for (auto _ : state) {
        result.ApplyCutoffs();
        benchmark::DoNotOptimize(result.GetImage(ImageDirection).constBits());
    }
}
BENCHMARK(BM_ApplyCutoffs_960x768)->Unit(benchmark::kMillisecond);

void BM_ApplyUserPalette_960x768_256Rows(benchmark::State &state)
{
    Result result;
    StoreMeasurement(result);
    WritePalette(QStringLiteral("bench"), UnitNanometre);
    result.SetPolDirOffset(30 * Result::Pi / 180);
    for (auto _ : state) {
        result.ApplyUserPalette(QStringLiteral("bench"));
        benchmark::DoNotOptimize(result.GetImage(ImageUserClass).constBits());
    }
}
BENCHMARK(BM_ApplyUserPalette_960x768_256Rows)->Unit(benchmark::kMillisecond);

void BM_ApplyUserPalette_960x768_256Rows_ThicknessPerPixel(benchmark::State &state)
{
    Result result;
    StoreMeasurement(result);
    // The slowest case: a palette in MPa, whose ranges each pixel's own thickness moves.
    result.SetThicknessFromImage(true);
    WritePalette(QStringLiteral("bench"), UnitStressMPa);
    result.SetPolDirOffset(30 * Result::Pi / 180);
    for (auto _ : state) {
        result.ApplyUserPalette(QStringLiteral("bench"));
        benchmark::DoNotOptimize(result.GetImage(ImageUserClass).constBits());
    }
}
BENCHMARK(BM_ApplyUserPalette_960x768_256Rows_ThicknessPerPixel)->Unit(benchmark::kMillisecond);

void BM_GetValue_Point(benchmark::State &state)
{
    Result result;
    StoreMeasurement(result);
    int x = 0;
    for (auto _ : state) {
        x = (x + 37) % 960;
        benchmark::DoNotOptimize(result.GetValue(ImageMagnitude, x, 400));
    }
}
BENCHMARK(BM_GetValue_Point);

// The combined disk of a user palette's range table, as the Result page draws it: "black" (one empty row
// throughout, the start's palette), "step4_7_10" (four bands, then empty rows) and a band a row.
void CombinedLegend(benchmark::State &state, const UserPaletteFile::Ranges &ranges)
{
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i)
        colours << qRgb(i, 255 - i, 0);
    const int maxMagnitude = paletteslegend::maxMagnitudeFor(ranges);
    for (auto _ : state)
        benchmark::DoNotOptimize(paletteslegend::combinedPicture(colours, ranges, maxMagnitude));
}

UserPaletteFile::Ranges FilledRanges(const UserPaletteFile::RangeRow &row)
{
    UserPaletteFile::Ranges ranges;
    ranges.fill(row);
    return ranges;
}

void BM_CombinedLegend_Black(benchmark::State &state)
{
    CombinedLegend(state, FilledRanges({0, 180, 0, 0, 0, 255}));
}
BENCHMARK(BM_CombinedLegend_Black)->Unit(benchmark::kMillisecond);

void BM_CombinedLegend_Steps(benchmark::State &state)
{
    UserPaletteFile::Ranges ranges = FilledRanges({0, 180, 0, 0, 0, 255});
    ranges[0] = {0, 180, 0, 4, 0, 255};
    ranges[1] = {0, 180, 4, 7, 0, 255};
    ranges[2] = {0, 180, 7, 10, 0, 255};
    ranges[3] = {0, 180, 10, 99999, 0, 255};
    CombinedLegend(state, ranges);
}
BENCHMARK(BM_CombinedLegend_Steps)->Unit(benchmark::kMillisecond);

void BM_CombinedLegend_BandARow(benchmark::State &state)
{
    UserPaletteFile::Ranges ranges;
    for (int i = 0; i < UserPaletteFile::RowCount; ++i)
        ranges[i] = {0, 180, 2.0 * i, 2.0 * i + 2, 0, 255};
    CombinedLegend(state, ranges);
}
BENCHMARK(BM_CombinedLegend_BandARow)->Unit(benchmark::kMillisecond);

} // namespace

// The result model traces its construction; keep the benchmark's report readable.
void DropMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

int main(int argc, char **argv)
{
    qInstallMessageHandler(DropMessages);
    // Keep the real settings and working folder untouched: the palette and the INI file live in a scratch folder.
    QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.path()));
    QDir::setCurrent(scratch.path());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
