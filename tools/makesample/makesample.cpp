// Makes the sample measurement data/samples/stressed-disc.kvx: a glass disc under diametral compression, measured
// by the program's own measurement engine against the simulated polarimeter bench of the tests.
//
//   makesample OUTPUT.kvx
//
// The object (tests/support/stresseddisc.h): a glass disc 6 mm thick of radius R = 320 sensor pixels, centred on
// the 960 x 768 sensor at (480, 384) and squeezed between two point loads at the ends of its vertical diameter;
// its retardance follows the principal stress difference of the closed-form solution, 30 degrees of phase at the
// centre, with the fast axis along the major principal stress; the glass passes 85 % of the light, its
// surroundings all of it with no retardance. The known answer, at points in the logical units of the window's
// pointer (here the result pixels, measured at the high-quality width of 960 x 768, which keeps the file near
// 210 kB): the retardance is 30 (1 - u) / (1 + u)^2 degrees along the horizontal diameter (u = (x / R)^2), largest at
// the centre and zero at the diameter's ends, the disc's isotropic points, and 30 / (1 - v) along the vertical one
// (v = (y / R)^2), growing towards the loads, where the magnitude folds back in fringes beyond a quarter wave.
// The bench's optics are ideal and the default calibration factor cal1 = 1.38 scales the fitted phase, so the
// magnitude index is int(1.38 d) for d degrees: 41 at the centre (480, 384), i.e. 71 nm at the 625 nm light, 19 at
// (320, 384) and (640, 384), 55 at (480, 224) and (480, 544), 0 outside the disc. On both diameters the principal
// stresses lie horizontally and vertically: the direction index there is 90, outside the disc 135 (no
// retardance, no direction). Opened in the window, whose file settings count directions from the vertical and
// give horizontal stresses the minus sign, the centre reads "Magnitude - -71 nm" and "Direction - 90 °". The
// engine runs with a settings store of defaults in a scratch folder.

#include "app/settings.h"
#include "instrument/measurement.h"
#include "mainwindow/model/measurementfile.h"
#include "simulatedinstrument.h"
#include "stresseddisc.h"

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QTemporaryDir>
#include <QTextStream>

namespace
{

namespace disc = fixtures::stresseddisc;

constexpr int measurementWidth = 960; // the high-quality measurement

int fail(const QString &text)
{
    QTextStream(stderr) << "makesample: " << text << '\n';
    return 1;
}

// Warnings and errors only: the engine's traces are for the program's debug log.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        QTextStream(stderr) << text << '\n';
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(quietMessages);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2)
        return fail(QStringLiteral("usage: makesample OUTPUT.kvx"));

    QTemporaryDir scratch;
    if (!scratch.isValid())
        return fail(QStringLiteral("no scratch folder: %1").arg(scratch.errorString()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.path()));
    settings() = Settings();

    // The bench as built: circular light on the object, so the set-up needs only the base images.
    SimulatedInstrument bench;
    bench.Install();

    Measurement engine;
    QHash<int, QImage> results;
    QDateTime measured;
    QStringList messages;
    QObject::connect(&engine, &Measurement::signalSetResultImage,
                     [&results](const QImage &image, int type) { results[type] = image; });
    QObject::connect(&engine, &Measurement::signalSetMeasureDateTime,
                     [&measured](const QDateTime &dt) { measured = dt; });
    QObject::connect(&engine, &Measurement::signalMessage, [&messages](int, const QString &text) { messages << text; });

    if (engine.Initialization() != 0)
        return fail(QStringLiteral("the engine did not set up the simulated bench"));
    if (!engine.NewBaseImages())
        return fail(QStringLiteral("no base images were recorded"));

    // The disc goes into the light path.
    disc::place(bench);
    engine.StartMeasurement(measurementWidth);
    QCoreApplication::processEvents();
    if (messages != QStringList({QStringLiteral("measurement finished")}))
        return fail(QStringLiteral("the measurement did not finish: %1").arg(messages.join(QLatin1Char('|'))));

    MeasurementRecord record;
    for (size_t i = 0; i < record.images.size(); ++i) {
        // As the window saves a measurement: the sixth image is the intensity again.
        const int type = MeasurementRecord::imageTypes[i];
        record.images[i] = results.value(type == ImageReferenceIntensity ? ImageIntensity : type);
        if (record.images[i].width() != measurementWidth)
            return fail(QStringLiteral("result image %1 is missing").arg(type));
    }
    MeasurementRegion &region = record.region;
    region.pointerX = int(disc::centreX);
    region.pointerY = int(disc::centreY);
    // The horizontal diameter, and a square around the centre well inside the disc.
    region.lineStart = QPoint(int(disc::centreX - disc::radius), int(disc::centreY));
    region.lineEnd = QPoint(int(disc::centreX + disc::radius), int(disc::centreY));
    region.histogramRect = QRect(QPoint(330, 234), QPoint(630, 534));
    region.displayMode = UnitNanometre;
    region.referenceMode = RefVerticalPlusHorizontalMinus;
    region.thicknessWhole = 6; // the disc is 6 mm thick
    region.thicknessTenths = 0;
    region.userPalette = QStringLiteral("step4_7_10");
    record.dateTime = measured;
    record.wavelength = settings().GetLambda();

    QString error;
    if (!measurementfile::save(args[1], record, ResultFileAll, &error))
        return fail(QStringLiteral("%1: %2").arg(args[1], error));
    return 0;
}
