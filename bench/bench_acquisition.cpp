// The standard measurement as the operator starts it, against the simulated instrument with no device delays:
// the six analyser steps with their grabs, the per-pixel computation, the hand-over of the results to the
// result model and the refresh and repaint of the views, until the window has handled the end of the run.

#include "bench/widgetbenchmain.h"
#include "instrument/measurement.h"
#include "instrument/sleeper.h"
#include "mainwindow/vindalo.h"
#include "simulatedinstrument.h"
#include "tests/support/windowworkspace.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

// The settling waits of the viewfinder switch are no part of the measurement.
class NoWaits : public Sleeper
{
public:
    void Sleep(int) override {}
};

class Fixture
{
public:
    Fixture()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
        QDir::setCurrent(dir.path());
        QDir().mkdir("palettes");
        QFile palette("palettes/black.pal");
        palette.open(QIODevice::WriteOnly);
        QByteArray text =
            "vindalo\t1\t5\t13\t0\t\ndirstart\tdirend\tmagstart\tmagend\tintstart\tintend\tred\tgreen\tblue\t\n";
        for (int i = 0; i < 256; ++i)
            text += "0\t180\t" + QByteArray::number(i) + '\t' + QByteArray::number(i + 1) + "\t0\t255\t" +
                    QByteArray::number(i) + "\t0\t0\t\n";
        palette.write(text);
        palette.close();

        setSleeper(&noWaits);
        bench.Install();
        window.reset(fixtures::showWindow());
        // The Measure page's buttons tell the end of a run; the Result page is shown, so its views repaint.
        window->_tab->setTabEnabled(1, true);
        window->_tab->setCurrentWidget(window->_tab_result);
        // Set up and base images without an object, then a stressed disc in the light path.
        window->slotInitMeasurement();
        window->MeasurementWorker()->NewBaseImages();
        bench.object = [](int x, int y) {
            const double r = std::hypot(x - 480.0, y - 384.0);
            return Retarder{std::min(60.0, r / 8.0), std::fmod(std::atan2(y - 384.0, x - 480.0) * 57.3 + 360.0, 180.0)};
        };
        bench.SceneChanged();
        // The operator's box after the run waits for a click, which is no part of the cycle.
        QObject::disconnect(window->MeasurementWorker(), &Measurement::signalMessage, window.get(), nullptr);
        QApplication::processEvents();
    }
    ~Fixture() { setSleeper(nullptr); }

    QTemporaryDir dir;
    NoWaits noWaits;
    SimulatedInstrument bench;
    std::unique_ptr<vindalo> window;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_MeasurementCycle_Standard(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        f.window->slotStartMeasurement();
        // The end of the run and the repaints, as the event loop would deliver them next.
        QApplication::processEvents();
        if (!f.window->_start_measure->isEnabled())
            state.SkipWithError("the run did not end");
    }
}
BENCHMARK(BM_MeasurementCycle_Standard)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { fixture().window.reset(); });
}
