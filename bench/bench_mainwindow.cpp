// The main window's interactive paths at the high-quality result size: loading a 960 x 768 ".kvx" file until the
// window shows it, one pointer move with its read-out, and the files of "Export All". Also the load of a file of
// 1 x 8192 strips, whose pictures fitted to the views' widths would be millions of pixels high, and the start and
// the first load of a program just started, each timed in a process of its own.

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
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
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
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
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

// The argument that makes this executable the fresh program of the two benchmarks below.
const char freshProgramArgument[] = "--fresh-program";

// The fresh program: in `folder` (its palettes, its settings), builds the main window and shows it maximized, as the
// program starts, then loads `file` until the window shows it. Prints the two times in nanoseconds.
int runFreshProgram(const QString &folder, const QString &file)
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + QStringLiteral("/config")));
    QDir::setCurrent(folder);
    QElapsedTimer timer;
    timer.start();
    vindalo window(nullptr, "Vindalo");
    window.showMaximized();
    QApplication::processEvents();
    const qint64 start = timer.nsecsElapsed();
    timer.restart();
    window.Load(file, 1);
    window.repaint();
    QApplication::processEvents();
    const qint64 firstLoad = timer.nsecsElapsed();
    std::printf("%lld %lld\n", static_cast<long long>(start), static_cast<long long>(firstLoad));
    return 0;
}

// Runs the fresh program once on the sample measurement, in a folder with the program's own palettes and settings
// of defaults: the start (which 0) or the first load (which 1) in seconds, or a negative number when it failed.
double freshProgramTime(int which)
{
    const QString data = QStringLiteral(VINDALO_DATA_DIR);
    static QTemporaryDir folder;
    static const bool laid = [&] {
        QDir(folder.path()).mkdir("palettes");
        for (const QString &name : QDir(data + "/palettes").entryList({"*.pal"}, QDir::Files))
            QFile::copy(data + "/palettes/" + name, folder.filePath("palettes/" + name));
        return QFile::copy(data + "/glasstypes.dat", folder.filePath("glasstypes.dat"));
    }();
    if (!laid)
        return -1;
    QDir(folder.filePath("config")).removeRecursively();
    QProcess program;
    program.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(freshProgramArgument), folder.path(),
                                                            data + QStringLiteral("/samples/stressed-disc.kvx")});
    if (!program.waitForFinished(60000) || program.exitCode() != 0)
        return -1;
    const QList<QByteArray> times = program.readAllStandardOutput().trimmed().split(' ');
    return times.size() == 2 ? times[which].toLongLong() / 1e9 : -1;
}

void freshProgram(benchmark::State &state, int which)
{
    for (auto _ : state) {
        const double seconds = freshProgramTime(which);
        if (seconds < 0) {
            state.SkipWithError("the fresh program failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// From the main window's construction until it is shown.
void BM_StartInAFreshProgram(benchmark::State &state)
{
    freshProgram(state, 0);
}
BENCHMARK(BM_StartInAFreshProgram)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The first load of the program, the sample measurement of 960 x 768 with a user palette of its own, until the
// window shows it.
void BM_FirstLoadInAFreshProgram_960x768(benchmark::State &state)
{
    freshProgram(state, 1);
}
BENCHMARK(BM_FirstLoadInAFreshProgram_960x768)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], freshProgramArgument) == 0)
        return runFreshProgram(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    fixture().window.reset();
    benchmark::Shutdown();
    return 0;
}
