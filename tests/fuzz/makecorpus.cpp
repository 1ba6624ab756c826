// Writes the seed corpora of the fuzz targets: a few small legal files of each kind, edge cases, and the
// reproducers of faults found in the readers ("repro-" names say what each one reproduces). The bytes are laid
// out here with the test fixtures, independently of the program's writers, so a writer fault cannot hide in the
// seeds. Usage: fuzz_makecorpus CORPUS_FOLDER (tests/fuzz/corpus); existing files of the same names are replaced.

#include "tests/support/bigendian.h"
#include "tests/support/filefixtures.h"
#include "tests/support/measurementstream.h"
#include "tests/support/pngfixtures.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <limits>

using fixtures::BigEndian;
using fixtures::MeasurementStream;

namespace
{

QString corpus;

void write(const char *target, const char *name, const QByteArray &bytes)
{
    const QString folder = corpus + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "%s: cannot be written\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

// ---- measurement files -------------------------------------------------------------------------------------

// The region of the corpus files: its own coordinates, user palette and display width.
fixtures::RegionFields corpusRegion()
{
    fixtures::RegionFields r;
    r.coordinates = {100, 80, 10, 20, 300, 200, 50, 40, 250, 180};
    r.userPalette = QStringLiteral("step4_7_10");
    r.displayWidth = 480;
    return r;
}

QList<quint8> pattern(int width, int height, int shift)
{
    static const quint8 codes[] = {0, 45, 90, 135, 180, 253, 254, 255};
    QList<quint8> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.append(codes[(i + shift) % 8]);
    return pixels;
}

// Six pictures of one size, each with its own pattern; the places in `missing` hold none.
QList<QByteArray> images(int width, int height, const QList<int> &missing = {})
{
    return fixtures::alternatingPictures(
        width, height, [=](int i) { return pattern(width, height, i); }, missing);
}

QByteArray kvx(int width, int height, const fixtures::RegionFields &r = corpusRegion(), const QList<int> &missing = {})
{
    return MeasurementStream().pictures(images(width, height, missing)).region(r).tail().f64(0.5).f64(632.8).bytes;
}

// A ".kvx" whose six pictures are all `png`.
QByteArray kvxOf(const QByteArray &png)
{
    return MeasurementStream()
        .pictures(QList<QByteArray>(6, png))
        .region(corpusRegion())
        .tail()
        .f64(0.5)
        .f64(632.8)
        .bytes;
}

QByteArray pdt(int width, int height)
{
    return MeasurementStream().pictures(images(width, height)).tail().f64(1.25).f64(589.0).bytes;
}

QByteArray roi(const fixtures::RegionFields &r = corpusRegion(), bool withAngle = true)
{
    MeasurementStream out;
    out.region(r).tail();
    if (withAngle)
        out.f64(-0.75);
    return out.bytes;
}

void measurementFiles()
{
    const char *t = "measurementfile";
    // Files as they lie on disk: the qCompress block.
    write(t, "legal-8x6.kvx", fixtures::qCompressLayout(kvx(8, 6)));
    write(t, "legal-8x6.pdt", fixtures::qCompressLayout(pdt(8, 6)));
    write(t, "legal.roi", fixtures::qCompressLayout(roi()));
    // The same layouts uncompressed, which the target hands to the stream parser directly.
    write(t, "stream-kvx-8x6", kvx(8, 6));
    write(t, "stream-kvx-1x1", kvx(1, 1));
    write(t, "stream-pdt-8x6", pdt(8, 6));
    write(t, "stream-roi", roi());
    write(t, "stream-roi-old-without-angle", roi(corpusRegion(), false));
    write(t, "stream-kvx-no-images", kvx(8, 6, corpusRegion(), {0, 1, 2, 3, 4, 5}));
    write(t, "edge-some-images-null.kvx", fixtures::qCompressLayout(kvx(8, 6, corpusRegion(), {1, 4})));
    write(t, "edge-empty", QByteArray());
    write(t, "edge-stream-header-only", MeasurementStream().bytes);

    // A picture one pixel wide and 8192 high in every image: each side within the reader's limit, but a view
    // fitted to its width asks for a picture of millions of rows.
    write(t, "repro-1x8192-images.kvx", fixtures::qCompressLayout(kvx(1, 8192)));
    // Six pictures whose headers declare 8192 x 4095 colour pixels, 134 MB each once decoded, in 1.7 KB: all six
    // were decoded side by side before the first was found not to be an 8-bit picture.
    write(t, "repro-colour-pictures-8192x4095.kvx",
          fixtures::qCompressLayout(kvxOf(fixtures::zeroPng(8192, 4095, 8, 2))));
    // Pointer, line ends and rectangle far outside any picture: they overflowed the views' coordinate mapping.
    fixtures::RegionFields huge = corpusRegion();
    const int big = 2000000000;
    huge.coordinates = {big, -big, -big, big, big, -big, -big, -big, big, big};
    write(t, "repro-huge-coordinates.kvx", fixtures::qCompressLayout(kvx(8, 6, huge)));
    write(t, "repro-huge-coordinates.roi", fixtures::qCompressLayout(roi(huge)));
    // Pictures of zeros whose data goes on after their rows: each one's reading inflated all of it. Six 64 x 48
    // pictures with 256 MB each in a file of a few kilobytes (the file is refused before that is inflated), and
    // six 256 x 192 pictures with 128 MB each whose streams never end, within what such pictures may hold (the
    // pictures decode without it).
    fixtures::PngLayout small;
    small.width = 64;
    small.height = 48;
    const QByteArray farBeyond = fixtures::pngAround(small, fixtures::zerosBeyondTheRows(65 * 48, 256 << 20));
    write(t, "repro-data-far-beyond-the-rows.kvx", fixtures::qCompressLayout(kvxOf(farBeyond)));
    fixtures::PngLayout larger;
    larger.width = 256;
    larger.height = 192;
    write(t, "repro-data-beyond-the-rows-unended.kvx",
          fixtures::qCompressLayout(
              kvxOf(fixtures::pngAround(larger, fixtures::zerosBeyondTheRows(257 * 192, 128 << 20, false)))));
    // Cutoffs beyond their boxes' ranges: the boxes showed their ends, the results used the file's values, and the
    // next save wrote the boxes'.
    const struct {
        const char *name;
        qint32 intensity;
        qint32 magnitude;
    } cutoffs[] = {{"repro-intensity-cutoff-minus-5.kvx", -5, 12},
                   {"repro-intensity-cutoff-300.kvx", 300, 12},
                   {"repro-magnitude-cutoff-500.roi", 10, 500}};
    for (const auto &c : cutoffs) {
        fixtures::RegionFields r = corpusRegion();
        r.intensityCutoff = c.intensity;
        r.magnitudeCutoff = c.magnitude;
        const bool images = QByteArray(c.name).endsWith(".kvx");
        write(t, c.name, fixtures::qCompressLayout(images ? kvx(8, 6, r) : roi(r)));
    }
}

// ---- palette files -----------------------------------------------------------------------------------------

const QByteArray paletteHeader = "dirstart\tdirend\tmagstart\tmagend\tintstart\tintend\tred\tgreen\tblue\t\n";

QByteArray paletteRow(int k)
{
    const int d = k % 180;
    return QByteArray::number(d) + '\t' + QByteArray::number(d + 1) + '\t' + QByteArray::number(k) + ".50\t" +
           QByteArray::number(k + 1) + ".50\t0\t255\t" + QByteArray::number(k) + '\t' + QByteArray::number(255 - k) +
           '\t' + QByteArray::number((k * 7) % 256) + "\t\n";
}

QByteArray paletteFile(const QByteArray &unit, int rows)
{
    QByteArray text = "vindalo\t1\t5\t13\t" + unit + "\t\n" + paletteHeader;
    for (int k = 0; k < rows; ++k)
        text += paletteRow(k);
    return text;
}

void paletteFiles()
{
    const char *t = "userpalettefile";
    write(t, "legal-256-rows.pal", paletteFile("0", 256));
    // Missing rows repeat the last one read.
    write(t, "legal-3-rows-unit-6.pal", paletteFile("6", 3));
    write(t, "edge-negative-ends-table.pal",
          paletteFile("2", 2) + "10\t20\t-1\t5\t0\t255\t1\t2\t3\t\n" + paletteRow(3));
    write(t, "edge-not-finite-fields.pal",
          paletteFile("4", 1) + "nan\tinf\t1e400\t-inf\t300\t-0\t4294967295\t65536\tx\t\n");
    write(t, "edge-unit-out-of-range.pal", paletteFile("99", 2));
    write(t, "edge-line-longer-than-999.pal",
          "vindalo\t1\t5\t13\t1\t\n" + paletteHeader + QByteArray(1500, '7') + "\t1\t2\t\n" + paletteRow(1));
    write(t, "edge-empty.pal", QByteArray());
    // The range record handed to the palette viewer: 256 x 6 doubles, the unit and the reference magnitude.
    BigEndian record;
    for (int k = 0; k < 256; ++k)
        record.f64(k % 180).f64(k % 180 + 1).f64(k).f64(k + 1).f64(0).f64(255);
    record.i32(1).f64(100.0);
    write(t, "legal-range-record", record.bytes);
}

// ---- glasstypes.dat ----------------------------------------------------------------------------------------

void glassTypeFiles()
{
    const char *t = "glasstypefile";
    const QByteArray good = "Lead_free_glass\t0.05\t2.4\nSoda-lime_glass\t0.05\t2.9\nBorosilicat\t0.05\t2.8\n";
    write(t, "legal.dat", good);
    write(t, "legal-crlf.dat", QByteArray(good).replace("\n", "\r\n"));
    write(t, "legal-no-final-line-feed.dat", "A_b\t0.05\t2.8\nC\t1e-05\t12.5");
    write(t, "edge-damaged-line.dat", "A\t0.05\t2.8\nB\tx\t3\nC\t1\t1\n");
    write(t, "edge-empty.dat", QByteArray());
    // Constants that are no finite positive number: taken into the read-out as they were, and 1e400 (beyond
    // any double) ended the list there, losing every type after it.
    const QByteArray before = "Float_glass\t0.05\t2.8\n";
    const QByteArray after = "Quartz\t0.02\t3.1\n";
    write(t, "repro-constant-nan.dat", before + "Bad_glass\tnan\t2.8\n" + after);
    write(t, "repro-constant-inf.dat", before + "Bad_glass\t0.05\tinf\n" + after);
    write(t, "repro-constant-zero.dat", before + "Bad_glass\t0\t2.8\n" + after);
    write(t, "repro-constant-negative.dat", before + "Bad_glass\t0.05\t-2.8\n" + after);
    write(t, "repro-constant-1e400.dat", before + "Bad_glass\t1e400\t2.8\n" + after);
    // A constant no glass has, taken in: every stress a number of 300 digits.
    write(t, "repro-constant-1e-300.dat", before + "Bad_glass\t0.05\t1e-300\n" + after);
    // A name typed in UTF-8 read as Latin-1 ("Glas-\xc3\xa4" for "Glas-\xe4"); beside it one the program wrote.
    write(t, "repro-name-utf8.dat", before + "Glas-\xc3\xa4\t0.05\t2.8\nGlas-\xe4_2\t0.05\t2.8\n" + after);
    // A line the reader skips (a decimal comma) dropped from the file by the next glass type added or deleted.
    write(t, "repro-unread-line-kept.dat", before + "Kron\t0,05\t2,8\r\n\n" + after.chopped(1));
    // A damaged line quoted raw in the start's box and the log: terminal escapes, a zero byte, a mark that turns
    // the text's direction and a field of hundreds of characters.
    write(t, "repro-control-bytes-in-a-skipped-line.dat",
          before +
              QByteArray("K\x1b]0;x\x07\t0.0\x00"
                         "5\t\xe2\x80\xae\x1b[2J",
                         21) +
              QByteArray(400, '7') + "\n" + after);
}

// ---- settings ----------------------------------------------------------------------------------------------

struct Ini {
    QByteArray analizator = "1";
    QByteArray polarizator = "0";
    QByteArray displayMode = "0";
    QByteArray referenceMode = "0";
    QByteArray lambda = "625";
    QByteArray userPalette = "black";
};

// The INI file as the store leaves it after a start: every key in its group under "vindalo".
QByteArray iniFile(const Ini &ini)
{
    return "[vindalo]\n"
           "calibration\\cal1=1.38\n"
           "calibration\\cal2=0\n"
           "calibration\\cal3=0\n"
           "ids\\analizator=" +
           ini.analizator + "\nids\\polarizator=" + ini.polarizator +
           "\n"
           "io\\keepROI=false\n"
           "lightsource\\lambda=" +
           ini.lambda +
           "\n"
           "log\\path=\n"
           "palette\\directionPalette=0\n"
           "palette\\intensityPalette=0\n"
           "palette\\magnitudePalette=0\n"
           "palette\\userPalette=" +
           ini.userPalette +
           "\n"
           "pdfreader\\path=/usr/bin/true\n"
           "recentFiles\\path0=/tmp/a.kvx\n"
           "resultdisplay\\displayMode=" +
           ini.displayMode +
           "\n"
           "resultdisplay\\intensityCutoff=10\n"
           "resultdisplay\\keepROIMeasurement=true\n"
           "resultdisplay\\keepROINewMeasurement=true\n"
           "resultdisplay\\magnitudeCutoff=10\n"
           "resultdisplay\\magnitudeLimit=20\n"
           "resultdisplay\\magnitudeLimitUnit=0\n"
           "resultdisplay\\objectType=0\n"
           "resultdisplay\\referenceMode=" +
           ini.referenceMode +
           "\n"
           "resultdisplay\\thickness=3.5\n"
           "resultdisplay\\thicknessFromImage=false\n"
           "units\\inch=false\n";
}

void settingsFiles()
{
    const char *t = "settings";
    write(t, "legal-defaults.ini", iniFile(Ini()));
    Ini chosen;
    chosen.analizator = "3";
    chosen.polarizator = "7";
    chosen.displayMode = "7";
    chosen.referenceMode = "3";
    chosen.lambda = "589.3";
    chosen.userPalette = "\"step4_7_10, copy\"";
    write(t, "legal-chosen.ini", iniFile(chosen));
    write(t, "edge-empty.ini", QByteArray());
    write(t, "edge-values-no-numbers.ini",
          "[vindalo]\nids\\analizator=abc\nresultdisplay\\thickness=maybe\nresultdisplay\\keepROIMeasurement=maybe\n"
          "palette\\userPalette=a, b, c\nlightsource\\lambda=1e400\n");

    // Device ids become single characters: the largest int overflowed, and the others turned into other ids.
    for (const char *id : {"2147483647", "99", "255", "256"}) {
        Ini ids;
        ids.analizator = id;
        ids.polarizator = id;
        write(t, qPrintable(QStringLiteral("repro-id-%1.ini").arg(QLatin1String(id))), iniFile(ids));
    }
    // A wavelength that is no positive number: every later save wrote files the program refuses to load.
    const struct {
        const char *name;
        const char *value;
    } wavelengths[] = {{"repro-wavelength-zero.ini", "0"},
                       {"repro-wavelength-negative.ini", "-5"},
                       {"repro-wavelength-nan.ini", "nan"}};
    for (const auto &w : wavelengths) {
        Ini ini;
        ini.lambda = w.value;
        write(t, w.name, iniFile(ini));
    }
    // Modes beyond their lists: the model took them while the combo boxes showed the first entry.
    Ini display;
    display.displayMode = "8";
    write(t, "repro-display-mode-out-of-units.ini", iniFile(display));
    Ini reference;
    reference.referenceMode = "4";
    write(t, "repro-reference-mode-out-of-range.ini", iniFile(reference));
    Ini negative;
    negative.displayMode = "-1";
    negative.referenceMode = "-1";
    write(t, "repro-modes-negative.ini", iniFile(negative));
    // A section added by hand below the top group hid the keys of "[vindalo]" after it: the start wrote their
    // defaults over the operator's wavelength, ids and thickness.
    Ini operatorFile;
    operatorFile.analizator = "4";
    operatorFile.polarizator = "7";
    operatorFile.lambda = "546.1";
    write(t, "repro-hand-added-section.ini", iniFile(operatorFile) + "\n[vindalo/calibration]\ncal1=2.7\n");
    // A quote left open takes the rest of the file into the value, as in Qt. Written back raw (with an escaped lone
    // half of a surrogate pair) it took in the keys written after it, which came back at every start and grew the
    // file.
    const QByteArray openQuote = "[vindalo]\nids\\analizator=4\nlog\\path=\"/data/logs\n"
                                 "resultdisplay\\thickness=9.5\nunits\\inch=true\n";
    write(t, "edge-open-quote.ini", openQuote);
    // A key with a vertical tab before "=": Qt trims it away, the store's reader kept it and wrote the default.
    write(t, "repro-key-vertical-tab.ini", "[vindalo]\nunits\\inch\v=true\n");
    // A value that only starts like a typed one: a rectangle of three numbers is text to Qt, and the start wrote
    // the default log path over it. A list holding a rectangle is written back as it was.
    write(t, "repro-rect-three-numbers.ini", "[vindalo]\nlog\\path=@Rect(1 2 3)\n");
    write(t, "edge-typed-item-in-list.ini", "[other]\nl=@Rect(1 2 3 4), b\n");
    write(t, "repro-open-quote-lone-surrogate.ini",
          "[vindalo]\nids\\analizator=4\nlog\\path=\"\\xd800\nresultdisplay\\thickness=9.5\nunits\\inch=true\n");
    // Another writer's section "general" (spelled with an escape, as a bare "[general]" holds the keys outside any
    // section): written back as "[%General]", its keys came back under "General".
    write(t, "repro-section-general.ini", iniFile(Ini()) + "\n[%67eneral]\nz=1\n");
    // 500 recent files: all were listed, and adding one rewrote only the first ten.
    QByteArray recent = "[vindalo/recentFiles]\n";
    for (int i = 0; i < 500; ++i)
        recent += "path" + QByteArray::number(i) + "=/data/f" + QByteArray::number(i) + ".kvx\n";
    write(t, "repro-recent-files-500.ini", iniFile(Ini()) + '\n' + recent);
}

// ---- binary and text logs ----------------------------------------------------------------------------------

const quint32 day = 2461000;

QByteArray logRecord(qint8 level, quint32 julianDay, quint32 msecs, const QString &text)
{
    BigEndian out;
    out.bytes.append(char(level));
    out.u32(julianDay).u32(msecs).str(text);
    return out.bytes;
}

void logFiles()
{
    const char *t = "logarchiver";
    const QByteArray r1 = logRecord(3, day, 1000, QStringLiteral("first"));
    const QByteArray r2 = logRecord(2, day, 2000, QStringLiteral("second"));
    const QByteArray r3 = logRecord(1, day, 3000, QString());
    const QByteArray old = logRecord(101, day - 1, 3723004, QStringLiteral("oldest \u00e9"));
    write(t, "legal-times-rise.log", r1 + r2 + r3);
    write(t, "legal-wrapped.log", r2 + r3 + old + r1);
    write(t, "text-lines.log", "12:00:00 INFO first\n12:00:01 ERROR second\n");
    write(t, "edge-empty.log", QByteArray());
    BigEndian huge;
    huge.bytes.append('\0');
    huge.u32(day).u32(1).u32(0x7FFFFFF0);
    write(t, "edge-huge-text-length.log", huge.bytes + QByteArray(64, 'z'));
    BigEndian odd;
    odd.bytes.append('\0');
    odd.u32(day).u32(4000).u32(3);
    write(t, "edge-odd-text-length.log", r1 + odd.bytes + "abc");
    write(t, "edge-truncated-fixed-part.log", r1 + r2 + QByteArray(7, '\0'));
}

// ---- graph records -----------------------------------------------------------------------------------------

struct Graph {
    qint32 unit = 4;
    double xMin = 0, xMax = 35, yMin = 0, yMax = 180, xStep = 1, areaPerPixel = 1, total = 100;
    qint32 undetermined = 0;
    qint32 limitIndex = 0;
    QList<double> values;
};

QByteArray graphRecord(const Graph &g, qint32 count = -1)
{
    BigEndian out;
    out.i32(g.unit).f64(g.xMin).f64(g.xMax).f64(g.yMin).f64(g.yMax).f64(g.xStep).f64(g.areaPerPixel).f64(g.total);
    out.i32(g.undetermined).i32(g.limitIndex).i32(count < 0 ? qint32(g.values.size()) : count);
    for (double v : g.values)
        out.f64(v);
    return out.bytes;
}

Graph histogram(int bins)
{
    Graph g;
    g.xMin = 0;
    g.xMax = bins - 1;
    g.yMin = 0;
    g.yMax = 100;
    g.areaPerPixel = 0.0034;
    g.total = 12.5;
    g.undetermined = 40;
    g.limitIndex = bins / 2;
    for (int i = 0; i < bins; ++i)
        g.values.append((i * 37) % 101);
    return g;
}

void graphFiles()
{
    const char *t = "graphdata";
    Graph line;
    for (int i = 0; i < 100; ++i)
        line.values.append((i * 7) % 180);
    line.values[10] = 1000; // a special read-out value above the range: no valid sample there
    write(t, "legal-line-scan.graph", graphRecord(line));
    write(t, "legal-direction-histogram.graph", graphRecord(histogram(181)));
    Graph magnitude = histogram(90);
    magnitude.unit = 0;
    magnitude.xMin = 2;
    magnitude.xStep = 0.5;
    write(t, "legal-magnitude-histogram.graph", graphRecord(magnitude));
    write(t, "edge-no-values.graph", graphRecord(Graph()));
    write(t, "edge-count-beyond-bytes.graph", graphRecord(line, 101));
    write(t, "edge-truncated-fixed-part.graph", graphRecord(Graph()).left(71));
    Graph flat = histogram(4);
    flat.values = {0, 0, 0, 0};
    write(t, "edge-all-counts-zero.graph", graphRecord(flat));

    // Counts beyond any picture, and no number at all: they overflowed the statistics and the bar heights.
    const struct {
        const char *name;
        double value;
    } extremes[] = {{"repro-count-1e300.graph", 1e300},
                    {"repro-count-nan.graph", std::numeric_limits<double>::quiet_NaN()},
                    {"repro-count-minus-1e300.graph", -1e300}};
    for (const auto &e : extremes) {
        Graph g = histogram(8);
        g.values[3] = e.value;
        write(t, e.name, graphRecord(g));
    }

    // Finite numbers whose products are not: a huge area per pixel times large samples put a line scan's range at
    // plus and minus infinity, and its own record then no longer read back.
    Graph huge;
    huge.unit = 0;
    huge.areaPerPixel = 1e300;
    huge.yMin = -1e10;
    huge.yMax = 1e10;
    huge.values = {-1e10, 0, 1e10};
    write(t, "repro-line-scan-area-per-pixel-1e300.graph", graphRecord(huge));
}

// ---- lock files ----------------------------------------------------------------------------------------------

void lockFiles()
{
    const char *t = "lockfile";
    write(t, "legal-qt-holder.lock",
          "4242\nvindalo\nanother-computer\n0123456789abcdef0123456789abcdef\n"
          "4060810a-bb89-41d9-9796-89123a09eebb\n");
    write(t, "legal-three-lines.lock", "4242\nvindalo\nanother-computer\n");
    write(t, "edge-empty.lock", QByteArray());
    write(t, "edge-crlf.lock", "4242\r\nvindalo\r\nanother-computer\r\n");
    write(t, "edge-no-number.lock", "0x10\nvindalo\nanother-computer\n");
    write(t, "edge-ended-copy.lock", "2147483647\nvindalo\n\n");
    // A lock of any size was read whole at every try: 300 MB made a three-second wait last fifteen.
    write(t, "repro-long-lock-without-line-ends.lock", QByteArray(64 * 1024, 'x'));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    corpus = QString::fromLocal8Bit(argv[1]);
    measurementFiles();
    paletteFiles();
    glassTypeFiles();
    settingsFiles();
    logFiles();
    graphFiles();
    lockFiles();
    return 0;
}
