// The result view at the magnified view's size (610 wide) with a high-quality 960 x 768 result: setting the
// image, one zoom step to the largest zoom, one pan step there and one pointer move, each with its repaint.

#include "bench/widgetbenchmain.h"
#include "results/views/resultdisplay.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace
{

constexpr int viewWidth = 610;
// One wheel notch below the largest zoom: 5794 / 0.95 gives 6098, the last width under ten widget widths.
constexpr int belowLargest = 5794;

QImage resultImage()
{
    QImage image(960, 768, QImage::Format_Indexed8);
    image.setColorCount(256);
    for (int y = 0; y < image.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            line[x] = uchar((x / 4 + y / 3) % 181);
    }
    return image;
}

// A magnified view answering its own zoom requests the way the main window does.
struct MagnifiedView {
    MagnifiedView()
    {
        view.resize(viewWidth, 456);
        view.SetDisplayWidth(viewWidth);
        view.SetPalette(1);
        view.SetImage(image);
        QObject::connect(&view, &ResultDisplay::signalResize, &view, [this](int width, double zoom, int x, int y) {
            view.SetDisplayWidth(width);
            view.Rescale(zoom, x, y);
        });
        view.show();
        QApplication::processEvents();
    }
    // The largest display width below ten widget widths, panned to the middle.
    void zoomToLargest()
    {
        view.SetDisplayWidth(belowLargest);
        view.Zoom(1.0 / 0.95, viewWidth / 2, 244);
        view.SetPanX(view.DisplayWidth() / 2.0);
        view.SetPanY(view.DisplayWidth() * 0.4);
    }
    QImage image = resultImage();
    ResultDisplay view;
};

void BM_SetImage_960x768_Into610(benchmark::State &state)
{
    MagnifiedView m;
    for (auto _ : state) {
        m.view.SetImage(m.image);
        m.view.repaint();
    }
}
BENCHMARK(BM_SetImage_960x768_Into610)->Unit(benchmark::kMillisecond);

void BM_ZoomStepToLargestZoom_610(benchmark::State &state)
{
    MagnifiedView m;
    m.zoomToLargest();
    for (auto _ : state) {
        // Each step moves the pan on by the zoom centre's shift until it rests at the far edge; the render costs
        // the same wherever the shown part lies.
        m.view.SetDisplayWidth(belowLargest);
        m.view.Zoom(1.0 / 0.95, 305, 244);
        m.view.repaint();
    }
    state.counters["displayWidth"] = m.view.DisplayWidth();
}
BENCHMARK(BM_ZoomStepToLargestZoom_610)->Unit(benchmark::kMillisecond);

void BM_PanStepAtLargestZoom_610(benchmark::State &state)
{
    MagnifiedView m;
    m.zoomToLargest();
    double step = 7;
    for (auto _ : state) {
        m.view.Pan(step, step);
        m.view.repaint();
        step = -step;
    }
}
BENCHMARK(BM_PanStepAtLargestZoom_610)->Unit(benchmark::kMillisecond);

void BM_PointerMoveAtLargestZoom_610(benchmark::State &state)
{
    MagnifiedView m;
    m.zoomToLargest();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(300, 200), QPointF(300, 200), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&m.view, &press);
    int x = 300;
    for (auto _ : state) {
        x = x == 300 ? 301 : 300;
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 200), QPointF(x, 200), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&m.view, &move);
        // Paint what the move marked dirty, as the event loop does.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PointerMoveAtLargestZoom_610)->Unit(benchmark::kMillisecond);

// For comparison: rescaling the whole source to the largest zoom and cropping, per pan or zoom step.
void BM_WholeRescaleAndCrop_6098(benchmark::State &state)
{
    const QImage image = resultImage();
    for (auto _ : state) {
        const QImage shown = image.scaled(6098, 4878, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                 .copy(QRect(3049, 2439, viewWidth, 488));
        benchmark::DoNotOptimize(shown.constBits());
    }
}
BENCHMARK(BM_WholeRescaleAndCrop_6098)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The view reads and writes settings: they go to a scratch folder, never the operator's own.
    QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.path()));
    return RunWidgetBenchmarks(argc, argv);
}
