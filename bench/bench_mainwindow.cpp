// The main window's interactive paths at the high-quality result size: loading a 960 x 768 ".kvx" file until the
// window shows it, one pointer move with its read-out, and the files of "Export All". Also the load of a file of
// 1 x 8192 strips, whose pictures fitted to the views' widths would be millions of pixels high.

#include "app/settings.h"
#include "mainwindow/model/measurementfile.h"
#include "mainwindow/vindalo.h"
#include "results/result.h"
#include "results/views/resultdisplay.h"
#include "tests/support/greyimage.h"
#include "tests/support/modaldriver.h"
#include "tests/support/windowworkspace.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

constexpr int imageWidth = 960;
constexpr int imageHeight = 768;

QByteArray paletteFile()
{
    QByteArray text =
        "vindalo\t1\t5\t13\t0\t\ndirstart\tdirend\tmagstart\tmagend\tintstart\tintend\tred\tgreen\tblue\t\n";
    for (int i = 0; i < 256; ++i) {
        const int low = i * 2;
        text += QByteArray::number(0) + "\t180\t" + QByteArray::number(low) + '\t' + QByteArray::number(low + 2) +
                "\t0\t255\t" + QByteArray::number(i) + '\t' + QByteArray::number(255 - i) + "\t0\t\n";
    }
    return text;
}

class Fixture
{
public:
    Fixture()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath("config"));
        QDir::setCurrent(dir.path());
        QDir().mkdir("palettes");
        for (const char *name : {"palettes/black.pal", "palettes/step4_7_10.pal"}) {
            QFile file(name);
            file.open(QIODevice::WriteOnly);
            file.write(paletteFile());
        }
        MeasurementRecord record = fixtures::discRecord(imageWidth, imageHeight);
        file = dir.filePath("disc.kvx");
        measurementfile::save(file, record, ResultFileAll, nullptr);
        record.images.fill(fixtures::greyImage(1, 8192, 90));
        stripFile = dir.filePath("strip.kvx");
        measurementfile::save(stripFile, record, ResultFileAll, nullptr);
        window.reset(fixtures::showWindow());
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    QString file;
    QString stripFile;
    std::unique_ptr<vindalo> window;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void loadUntilShown(benchmark::State &state, const QString &path)
{
    vindalo &window = *fixture().window;
    for (auto _ : state) {
        window.Load(path, 1);
        window.repaint();
        QApplication::processEvents();
    }
}

void BM_LoadKvxUntilShown_960x768(benchmark::State &state)
{
    loadUntilShown(state, fixture().file);
}
BENCHMARK(BM_LoadKvxUntilShown_960x768)->Unit(benchmark::kMillisecond);

void BM_LoadKvxUntilShown_1x8192(benchmark::State &state)
{
    loadUntilShown(state, fixture().stripFile);
}
BENCHMARK(BM_LoadKvxUntilShown_1x8192)->Unit(benchmark::kMillisecond);

// Pointer moves over the direction view along a fixed path, each handled with its read-out and repaint when
// `painted`, else all handled after the last.
void movePointer(benchmark::State &state, bool painted)
{
    ResultDisplay *view = fixture().window->_result_direction;
    int step = 0;
    for (auto _ : state) {
        const int x = 100 + step % 700;
        const int y = 100 + (step * 7) % 500;
        ++step;
        emit view->signalPointer(x, y);
        if (painted)
            QApplication::processEvents();
    }
    QApplication::processEvents();
}

void BM_PointerMoveWithReadOut_960x768(benchmark::State &state)
{
    Fixture &f = fixture();
    f.window->Load(f.file, 1);
    movePointer(state, true);
}
BENCHMARK(BM_PointerMoveWithReadOut_960x768)->Unit(benchmark::kMicrosecond);

void BM_PointerReadOutWithoutPainting_960x768(benchmark::State &state)
{
    movePointer(state, false);
}
BENCHMARK(BM_PointerReadOutWithoutPainting_960x768)->Unit(benchmark::kMicrosecond);

// The six files of "Export All" of the loaded measurement (the four result images as PNG, the line scan and the
// histogram data), through the button's slot, its file dialog answered as an operator would. The time runs from the
// dialog's end to the slot's: the dialog itself, waiting for its answer, is not timed. A failed export, which the
// window tells in a box, ends the benchmark with the box's text.
void BM_ExportAll_960x768(benchmark::State &state)
{
    Fixture &f = fixture();
    f.window->Load(f.file, 1);
    QApplication::processEvents();
    QTemporaryDir out;
    const QString chosen = out.filePath("m");
    for (auto _ : state) {
        QElapsedTimer sinceTheDialog;
        QString box;
        ModalDriver driver;
        driver
            .act([&](QWidget *w) {
                auto *dialog = qobject_cast<QFileDialog *>(w);
                if (!dialog)
                    return false;
                QObject::connect(dialog, &QObject::destroyed, [&] { sinceTheDialog.start(); });
                dialog->selectFile(chosen);
                QMetaObject::invokeMethod(dialog, "accept");
                return true;
            })
            .act([&](QWidget *w) {
                auto *shown = qobject_cast<QMessageBox *>(w);
                if (!shown)
                    return false;
                box = shown->windowTitle() + QStringLiteral(": ") + shown->text();
                shown->reject();
                return true;
            });
        f.window->slotExportAll();
        state.SetIterationTime(sinceTheDialog.isValid() ? sinceTheDialog.nsecsElapsed() / 1e9 : 0);
        if (!box.isEmpty()) {
            state.SkipWithError(qPrintable(box));
            break;
        }
        if (!sinceTheDialog.isValid() || QDir(out.path()).entryList(QDir::Files).size() != 6) {
            state.SkipWithError("Export All asked for no file or wrote other than six files");
            break;
        }
    }
}
BENCHMARK(BM_ExportAll_960x768)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    fixture().window.reset();
    benchmark::Shutdown();
    return 0;
}
