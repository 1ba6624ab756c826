// Line scans and histograms are recomputed on every display refresh while a line or rectangle is set.

#include "bench/widgetbenchmain.h"
#include "results/result.h"
#include "results/views/graphdisplay.h"
#include "tests/support/greyimage.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace
{

// An 8-bit result image of random values 0 to 180 with some pixel codes sprinkled in.
QImage RandomResultImage(int w, int h, unsigned seed)
{
    QImage image = fixtures::greyImage(w, h);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(0, 189);
    for (int y = 0; y < h; ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int v = value(random);
            row[x] = uchar(v <= 180 ? v : 253 + v % 3);
        }
    }
    return image;
}

// A measurement of 960 x 768 pixels, so display and image coordinates coincide.
void FillResult(Result &result)
{
    result.SetImage(RandomResultImage(960, 768, 1), ImageDirection);
    result.SetImage(RandomResultImage(960, 768, 2), ImageMagnitude);
}

void BM_ComputeHistogram_960x768(benchmark::State &state)
{
    Result result;
    FillResult(result);
    for (auto _ : state) {
        QByteArray direction, magnitude;
        result.ComputeHistogram(0, 0, 960, 768, direction, magnitude);
        benchmark::DoNotOptimize(magnitude.data());
    }
}
BENCHMARK(BM_ComputeHistogram_960x768)->Unit(benchmark::kMillisecond);

// The same with a thickness per pixel from the intensity, read out in MPa: each pixel's magnitude is brought from its
// own thickness to the thickness in use, some of them thinner than that.
void BM_ComputeHistogram_960x768_ThicknessPerPixel(benchmark::State &state)
{
    Result result;
    FillResult(result);
    QImage intensity = fixtures::greyImage(960, 768);
    QImage reference = fixtures::greyImage(960, 768);
    std::mt19937 random(3);
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 960; ++x) {
            intensity.scanLine(y)[x] = uchar(120 + random() % 100);
            reference.scanLine(y)[x] = uchar(200 + random() % 55);
        }
    }
    result.SetImage(intensity, ImageIntensity);
    result.SetImage(reference, ImageReferenceIntensity);
    result.SetThicknessFromImage(true);
    for (auto _ : state) {
        QByteArray direction, magnitude;
        result.ComputeHistogram(0, 0, 960, 768, direction, magnitude);
        benchmark::DoNotOptimize(magnitude.data());
    }
}
BENCHMARK(BM_ComputeHistogram_960x768_ThicknessPerPixel)->Unit(benchmark::kMillisecond);

void BM_ComputeLineScan_1000Samples_Width5(benchmark::State &state)
{
    Result result;
    FillResult(result);
    for (auto _ : state) {
        QByteArray direction, magnitude;
        // A 3-4-5 line: exactly 1000 pixels long.
        result.ComputeLineScan(50, 50, 850, 650, direction, magnitude, 5);
        benchmark::DoNotOptimize(magnitude.data());
    }
}
BENCHMARK(BM_ComputeLineScan_1000Samples_Width5)->Unit(benchmark::kMillisecond);

void BM_GraphDisplayPaint_LineScan1000(benchmark::State &state)
{
    Result result;
    FillResult(result);
    QByteArray direction, magnitude;
    result.ComputeLineScan(50, 50, 850, 650, direction, magnitude, 5);
    GraphDisplay graph;
    graph.resize(420, 260);
    graph.SetType(0, 2);
    graph.SetGraphData(magnitude);
    QPixmap target(graph.size());
    for (auto _ : state) {
        graph.render(&target);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GraphDisplayPaint_LineScan1000)->Unit(benchmark::kMillisecond);

// One step of a line drag along the whole diagonal (about 1228 samples) at the usual averaging width of 3: the
// line scan computed, both line-scan graphs handed their records and painted once.
void BM_LineScanUpdate_Diagonal(benchmark::State &state)
{
    Result result;
    FillResult(result);
    GraphDisplay directionGraph;
    GraphDisplay magnitudeGraph;
    directionGraph.SetType(GraphLineScan, ImageDirection);
    magnitudeGraph.SetType(GraphLineScan, ImageMagnitude);
    for (GraphDisplay *graph : {&directionGraph, &magnitudeGraph})
        graph->resize(420, 260);
    QPixmap target(directionGraph.size());
    for (auto _ : state) {
        QByteArray direction, magnitude;
        result.ComputeLineScan(0, 0, 959, 767, direction, magnitude, 3);
        directionGraph.SetGraphData(direction);
        magnitudeGraph.SetGraphData(magnitude);
        directionGraph.render(&target);
        magnitudeGraph.render(&target);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LineScanUpdate_Diagonal)->Unit(benchmark::kMillisecond);

// Painting one line-scan graph of the whole diagonal (about 1228 samples over a plot some 350 pixels wide) at the
// usual averaging width of 3, the record computed once: the part of a drag step the curve's shape decides. On a
// screen scaled `ratio` times the pen is wider than a pixel.
void PaintDiagonalLineScan(benchmark::State &state, int type, qreal ratio = 1)
{
    Result result;
    FillResult(result);
    QByteArray direction, magnitude;
    result.ComputeLineScan(0, 0, 959, 767, direction, magnitude, 3);
    GraphDisplay graph;
    graph.SetType(GraphLineScan, type);
    graph.resize(420, 260);
    graph.SetGraphData(type == ImageDirection ? direction : magnitude);
    QPixmap target(graph.size() * ratio);
    target.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        graph.render(&target);
        benchmark::ClobberMemory();
    }
}

void BM_GraphDisplayPaint_DirectionLineScanDiagonal(benchmark::State &state)
{
    PaintDiagonalLineScan(state, ImageDirection);
}
BENCHMARK(BM_GraphDisplayPaint_DirectionLineScanDiagonal)->Unit(benchmark::kMillisecond);

void BM_GraphDisplayPaint_MagnitudeLineScanDiagonal(benchmark::State &state)
{
    PaintDiagonalLineScan(state, ImageMagnitude);
}
BENCHMARK(BM_GraphDisplayPaint_MagnitudeLineScanDiagonal)->Unit(benchmark::kMillisecond);

void BM_GraphDisplayPaint_DirectionLineScanDiagonal_ScreenScaledTwice(benchmark::State &state)
{
    PaintDiagonalLineScan(state, ImageDirection, 2);
}
BENCHMARK(BM_GraphDisplayPaint_DirectionLineScanDiagonal_ScreenScaledTwice)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The result model reads the wavelength from the settings: keep them out of the user's files.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    return RunWidgetBenchmarks(argc, argv);
}
