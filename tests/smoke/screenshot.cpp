// Grabs the X screen the program runs on, keeps the picture as a PNG and tells whether the direction and
// magnitude views show what they should: one plain colour of their own while nothing is loaded, many colours of
// their palettes once a measurement is.
//
//   smoke_screenshot OUT.png empty|loaded SECONDS
//
// The screen is grabbed again until the views show the expected state or SECONDS have passed (the program paints
// in its own time); the last picture is kept. Exit code 0 when the state was seen, 1 when not, 2 on bad use.

#include "results/resultpalettes.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QSet>
#include <QThread>

#include <cstdio>

namespace
{

// The landscape window starts at the screen's corner and has a fixed layout, so each view has a known place in
// it. The boxes are the middle of the 214 x 160 views, far enough from their edges that a font a few pixels
// wider or taller elsewhere in the form cannot move a view's border into its box.
struct ViewBox {
    const char *name;
    QRect box;
    QList<int> paletteIds; // every palette the view may use
};

const ViewBox views[] = {
    {"direction", QRect(266, 159, 134, 100), {0, 1, 2, 3, 4, 5, 6}},
    {"magnitude", QRect(626, 158, 134, 100), {100, 101, 102, 103}},
};

// The colours the view's palettes give the direction or magnitude values (entries 0..180). Black and white are
// left out: the overlays, the codes of undetermined pixels and the form's own texts use them too.
QSet<QRgb> valueColours(const QList<int> &ids)
{
    QSet<QRgb> colours;
    for (int id : ids) {
        const auto palette = resultpalettes::builtInPalette(id);
        for (int i = 0; i <= 180; ++i)
            colours.insert(palette->colors.at(i) | 0xff000000u);
    }
    colours.remove(qRgb(0, 0, 0));
    colours.remove(qRgb(255, 255, 255));
    return colours;
}

struct Count {
    int pixels = 0;  // pixels of the box in a palette colour
    int colours = 0; // distinct palette colours among them
    int shades = 0;  // distinct colours of the box, in a palette or not
    int area = 0;
};

Count countValueColours(const QImage &shot, const ViewBox &view)
{
    const QSet<QRgb> palette = valueColours(view.paletteIds);
    QSet<QRgb> seen;
    QSet<QRgb> shades;
    Count count;
    count.area = view.box.width() * view.box.height();
    for (int y = view.box.top(); y <= view.box.bottom(); ++y) {
        for (int x = view.box.left(); x <= view.box.right(); ++x) {
            const QRgb pixel = shot.pixel(x, y) | 0xff000000u;
            shades.insert(pixel);
            if (palette.contains(pixel)) {
                ++count.pixels;
                seen.insert(pixel);
            }
        }
    }
    count.colours = int(seen.size());
    count.shades = int(shades.size());
    return count;
}

// A loaded view is largely in its palette's colours, with many of them (a smooth stress pattern); an empty one
// is one plain colour, crossed by no mark.
bool showsExpected(const Count &count, bool loaded)
{
    if (loaded)
        return count.pixels * 4 >= count.area && count.colours >= 16;
    return count.shades == 1;
}

bool checkViews(const QImage &shot, bool loaded, bool report)
{
    bool all = true;
    for (const ViewBox &view : views) {
        const Count count = countValueColours(shot, view);
        const bool ok = showsExpected(count, loaded);
        all = all && ok;
        if (report)
            std::printf("%s view %s: %d of %d pixels in %d palette colours, %d colours in all (%s)\n", view.name,
                        loaded ? "loaded" : "empty", count.pixels, count.area, count.colours, count.shades,
                        ok ? "as expected" : "NOT as expected");
    }
    return all;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool secondsOk = false;
    const int seconds = args.value(3).toInt(&secondsOk);
    if (args.size() != 4 || (args.at(2) != QLatin1String("empty") && args.at(2) != QLatin1String("loaded")) ||
        !secondsOk) {
        std::fprintf(stderr, "usage: smoke_screenshot OUT.png empty|loaded SECONDS\n");
        return 2;
    }
    const QString out = args.at(1);
    const bool loaded = args.at(2) == QLatin1String("loaded");

    QScreen *screen = QGuiApplication::primaryScreen();
    const QDeadlineTimer deadline(seconds * 1000);
    QImage shot;
    for (;;) {
        shot = screen->grabWindow(0).toImage();
        const bool large = shot.width() >= 1280 && shot.height() >= 992;
        if ((large && checkViews(shot, loaded, false)) || deadline.hasExpired())
            break;
        QThread::msleep(200);
    }
    if (!shot.save(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("screenshot %s (%d x %d)\n", qPrintable(out), shot.width(), shot.height());
    if (shot.width() < 1280 || shot.height() < 992) {
        std::printf("the screen is smaller than the window\n");
        return 1;
    }
    return checkViews(shot, loaded, true) ? 0 : 1;
}
