#pragma once

// What a test of the main window starts from: a working folder of its own (the program's run-time folder, with
// three user palettes and the glass-type file), a settings store of defaults in it, the crash-log path inside it,
// and measurement files of a known result to load.

#include "app/settings.h"
#include "mainwindow/model/measurementfile.h"
#include "mainwindow/vindalo.h"
#include "tests/support/files.h"
#include "tests/support/greyimage.h"
#include "tests/support/settingsfolder.h"
#include "tests/support/unexpectedmodals.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace fixtures
{

// A user palette file: row 0 colours small magnitudes red, row 1 larger ones green, the rest never match.
inline QByteArray userPaletteFile()
{
    QByteArray text =
        "vindalo\t1\t5\t13\t0\t\ndirstart\tdirend\tmagstart\tmagend\tintstart\tintend\tred\tgreen\tblue\t\n";
    text += "0\t180\t0\t10\t0\t255\t255\t0\t0\t\n";
    text += "0\t180\t10\t1000\t0\t255\t0\t255\t0\t\n";
    for (int i = 2; i < 256; ++i)
        text += "0\t0\t0\t0\t0\t0\t0\t0\t0\t\n";
    return text;
}

// A smooth result picture with a few coded pixels (253 no direction, 254 too dark, 255 overexposed), as a
// measurement of a stressed disc gives.
inline QImage discImage(int width, int height, int seed)
{
    QImage image = greyImage(width, height);
    for (int y = 0; y < height; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const double r = std::hypot(x - width / 2.0, y - height / 2.0);
            int v = int(90 + 80 * std::sin(r / (20.0 + seed) + seed));
            if ((x * 31 + y * 17 + seed) % 997 == 0)
                v = 253 + seed % 3;
            line[x] = uchar(v);
        }
    }
    return image;
}

// The record of a measured disc of that size: its six images, a line across it, a rectangle within it, the
// thickness 3.5 mm, the unit phase degrees and the user palette "black"; measured on 2026-03-04 at 05:06:07.
inline MeasurementRecord discRecord(int width, int height)
{
    MeasurementRecord record;
    for (int i = 0; i < 6; ++i)
        record.images[i] = discImage(width, height, i < 5 ? i : 4);
    record.region.lineStart = QPoint(100, 100);
    record.region.lineEnd = QPoint(800, 600);
    record.region.histogramRect = QRect(QPoint(200, 200), QPoint(700, 500));
    record.region.displayMode = 0;
    record.region.thicknessWhole = 3;
    record.region.thicknessTenths = 5;
    record.region.intensityCutoff = 10;
    record.region.magnitudeCutoff = 10;
    record.region.userPalette = QStringLiteral("black");
    record.region.displayWidth = 480;
    record.dateTime = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    return record;
}

class WindowWorkspace
{
public:
    // Makes the folder the working directory and puts the palettes into it.
    WindowWorkspace()
    {
        QDir::setCurrent(dir.path());
        QDir().mkdir(QStringLiteral("palettes"));
        for (const char *name : {"palettes/black.pal", "palettes/step4_7_10.pal", "palettes/test.pal"})
            write(QString::fromLatin1(name), userPaletteFile());
        vindalo::SetCrashLogPath(dir.filePath(QStringLiteral("lastcrash.log")));
    }

    bool isValid() const { return dir.isValid(); }
    QString path() const { return dir.path(); }
    QString filePath(const QString &name) const { return dir.filePath(name); }

    // A settings store of defaults (no recent file), the two glass types and no crash log.
    void reset()
    {
        SettingsFolder::redirect(dir.filePath(QStringLiteral("config")));
        QFile::remove(settings().FileName());
        settings() = Settings();
        write(QStringLiteral("glasstypes.dat"), "A_b\t0.05\t2.8\nC\t0.1\t3\n");
        QFile::remove(vindalo::CrashLogPath());
    }

    // Writes the disc measurement as a ".kvx" file under `name` in the folder and returns its path.
    QString writeDisc(const QString &name, int width = 960, int height = 768) const
    {
        const QString path = dir.filePath(name);
        measurementfile::save(path, discRecord(width, height), ResultFileAll, nullptr);
        return path;
    }

    static void write(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }

private:
    QTemporaryDir dir;
};

// A workspace for tests that save and export: the disc measurement written once as "disc.kvx", and a folder for
// what the test writes, emptied for every case.
class ExportWorkspace : public WindowWorkspace
{
public:
    ExportWorkspace() : disc(writeDisc(QStringLiteral("disc.kvx"))), out(filePath(QStringLiteral("out"))) {}

    // What reset() does, and the output folder emptied; false when the folder could not be made.
    bool resetWithEmptyOut()
    {
        reset();
        QDir(out).removeRecursively();
        return QDir().mkpath(out);
    }
    QString outPath(const QString &name) const { return out + QLatin1Char('/') + name; }

    // The measurement of a stressed disc, 960 x 768 pixels, measured on 2026-03-04 at 05:06:07.
    const QString disc;
    const QString out;
};

// Every file and folder below `path`, relative to it, in order.
inline QStringList tree(const QString &path)
{
    QStringList entries;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(path).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

// A main window of its own, 1400 x 1000, shown.
inline vindalo *showWindow()
{
    auto *window = new vindalo(nullptr, "Vindalo");
    window->resize(1400, 1000);
    window->show();
    return window;
}

// A main window as the window tests drive it: shown, and watched while it lives, so that a dialog or box that no
// step of the test answers fails the test at once.
inline vindalo *openWindow()
{
    vindalo *window = showWindow();
    new UnexpectedModals(window);
    return window;
}

} // namespace fixtures
