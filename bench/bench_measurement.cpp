// Speed of the per-pixel computation of a measurement at the high-quality size, serial and over the thread
// pool. The counter "time_per_pixel" reads in seconds per pixel (e.g. 7.5n = 7.5 ns); the counters "sum_..."
// are the sums of the bytes of each result image, against which bench/birefringence_numpy.py checks its own
// computation of the same scenes. Also the viewfinder's work on each frame apart from the devices.
// The computation takes the widest instruction set the processor runs; VINDALO_PIXEL_PATH=plain, avx2 or avx512
// in the environment makes it take that one instead, to compare them.

#include "instrument/birefringence.h"
#include "instrument/grabimage.h"
#include "instrument/sinusfit.h"
#include "instrument/viewfinder.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cmath>

namespace
{

constexpr int width = 960;
constexpr int height = 768;
const double angles[6] = {0.0, 30.0, 60.0, 90.0, 120.0, 150.0};

// A smooth birefringent scene: direction and magnitude vary over the image, plus a little noise.
struct Scene {
    SixImages measurement;
    SixImages base;
    QImage reference;

    Scene()
    {
        quint32 seed = 1;
        auto noise = [&] { return int((seed = seed * 1664525u + 1013904223u) >> 30) - 1; };
        for (int i = 0; i < 6; ++i) {
            measurement[i] = newGreyImage(width, height);
            base[i] = newGreyImage(width, height);
            for (int y = 0; y < height; ++y) {
                uchar *m = measurement[i].scanLine(y);
                uchar *b = base[i].scanLine(y);
                for (int x = 0; x < width; ++x) {
                    const double axis = M_PI * x / width;
                    const double k = 0.6 * y / height;
                    const double v = 100.0 * (1.0 + k * std::cos(2.0 * (angles[i] * M_PI / 180.0 - axis)));
                    m[x] = uchar(std::lround(v) + noise());
                    b[x] = uchar(100 + noise());
                }
            }
        }
        reference = referenceIntensity(base, false);
    }
};

const Scene &scene()
{
    static const Scene s;
    return s;
}

// Pure noise: every value drawn at random, so that amplitudes above the offset, whole-number results and
// every direction line occur far more often than in a real picture; the slow end of the range.
struct NoisyScene {
    SixImages measurement;
    QImage reference;

    NoisyScene()
    {
        quint32 seed = 7;
        auto next = [&] { return uchar((seed = seed * 1664525u + 1013904223u) >> 24); };
        for (QImage &image : measurement) {
            image = newGreyImage(width, height);
            for (int y = 0; y < height; ++y) {
                uchar *line = image.scanLine(y);
                for (int x = 0; x < width; ++x)
                    line[x] = next();
            }
        }
        reference = newGreyImage(width, height);
        for (int y = 0; y < height; ++y) {
            uchar *line = reference.scanLine(y);
            for (int x = 0; x < width; ++x)
                line[x] = uchar(1 + next() % 220);
        }
    }
};

const NoisyScene &noisyScene()
{
    static const NoisyScene s;
    return s;
}

void setPixelCounter(benchmark::State &state)
{
    state.counters["time_per_pixel"] = benchmark::Counter(
        double(width) * height, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

double byteSum(const QImage &image)
{
    double sum = 0.0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            sum += line[x];
    }
    return sum;
}

PixelPath pixelPath()
{
    const QByteArray name = qgetenv("VINDALO_PIXEL_PATH");
    if (name == "plain")
        return PixelPath::Plain;
    if (name == "avx2")
        return PixelPath::Avx2;
    if (name == "avx512")
        return PixelPath::Avx512;
    return widestPixelPath();
}

void calculate(benchmark::State &state, const SixImages &measurement, const QImage &reference, bool parallel)
{
    const PixelPath path = pixelPath();
    if (!pixelPathRuns(path)) {
        state.SkipWithError("this processor does not run the chosen pixel path");
        return;
    }
    const Sinusfit fit(angles, 6);
    BirefringenceImages out;
    for (auto _ : state) {
        out = computeBirefringence(measurement, reference, {0, 0, width, height}, 1.38, fit, parallel, path);
        benchmark::DoNotOptimize(out.direction.constBits());
    }
    setPixelCounter(state);
    state.counters["sum_direction"] = byteSum(out.direction);
    state.counters["sum_direction_error"] = byteSum(out.directionError);
    state.counters["sum_magnitude"] = byteSum(out.magnitude);
    state.counters["sum_magnitude_error"] = byteSum(out.magnitudeError);
    state.counters["sum_intensity"] = byteSum(out.intensity);
}

void calculate(benchmark::State &state, bool parallel)
{
    calculate(state, scene().measurement, scene().reference, parallel);
}

void reference(benchmark::State &state, bool parallel)
{
    const Scene &s = scene();
    for (auto _ : state) {
        QImage r = referenceIntensity(s.base, parallel);
        benchmark::DoNotOptimize(r.constBits());
    }
    setPixelCounter(state);
}

// One viewfinder frame as the camera delivers it (280 x 224, random pixels) with the whole frame as the region,
// so every pixel is evaluated: the picture for the measurement view and the two levels of the bars.
void BM_ViewfinderFrame_280(benchmark::State &state)
{
    QImage frame = newGreyImage(viewfinderWidth, 224);
    quint32 seed = 3;
    for (int y = 0; y < frame.height(); ++y) {
        uchar *line = frame.scanLine(y);
        for (int x = 0; x < frame.width(); ++x)
            line[x] = uchar((seed = seed * 1664525u + 1013904223u) >> 24);
    }
    for (auto _ : state) {
        const QImage shown = scaledFrameToWidth(frame, viewfinderWidth);
        const PixelRange range = mapRegion(0, 0, -1, -1, shown.width(), shown.height(), viewfinderScale);
        const StressLevels levels = stressLevels(shown, range);
        benchmark::DoNotOptimize(shown.constBits());
        benchmark::DoNotOptimize(levels);
    }
}

void BM_CalculateBirefringence_960x768_Serial(benchmark::State &state)
{
    calculate(state, false);
}
void BM_CalculateBirefringence_960x768_Parallel(benchmark::State &state)
{
    calculate(state, true);
}
void BM_CalculateBirefringence_960x768_Noise_Serial(benchmark::State &state)
{
    calculate(state, noisyScene().measurement, noisyScene().reference, false);
}
void BM_BaseIntensityImage_960x768_Serial(benchmark::State &state)
{
    reference(state, false);
}
void BM_BaseIntensityImage_960x768_Parallel(benchmark::State &state)
{
    reference(state, true);
}

} // namespace

BENCHMARK(BM_CalculateBirefringence_960x768_Serial)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CalculateBirefringence_960x768_Parallel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CalculateBirefringence_960x768_Noise_Serial)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BaseIntensityImage_960x768_Serial)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BaseIntensityImage_960x768_Parallel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewfinderFrame_280)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
