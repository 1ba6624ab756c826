/*
 * Derives file names and dialog filters from the operator's choice without touching the disk. A
 * single export completes the chosen name; a set first strips known endings down to a base, then
 * adds a suffix and extension for each file. Choosing "scan_mag.png" from an earlier PNG set
 * therefore leads back to "scan" and names the same set again. The Keep ROI flag selects content
 * and extension together, so the filter and the file list of one export must be given the same
 * value.
 */
#include "mainwindow/model/exportnames.h"

#include "results/graphdata.h"

#include <QCoreApplication>

namespace exportnames
{

namespace
{

// The parentheses belong to the constant, because a Qt file filter takes its patterns from between
// them.
const QString jpegPattern = QStringLiteral("(*.jpg *.jpeg)");

// The file suffix of a view in the names of "Export All" and "Export Images".
QString viewSuffix(int type)
{
    // These endings are also listed in exportAllBase() and exportImagesBase(); a new suffix has to
    // be added there too, or a chosen name carrying it would keep it in the base.
    switch (type) {
    case ExportDirection:
        return QStringLiteral("_dir");
    case ExportMagnitude:
        return QStringLiteral("_mag");
    case ExportCombined:
        return QStringLiteral("_cpi");
    case ExportIntensity:
        return QStringLiteral("_int");
    default:
        return QString();
    }
}

// The views of the multi-file exports, in the order they are written.
const ExportImageType viewOrder[] = {ExportIntensity, ExportDirection, ExportMagnitude, ExportCombined};

// Removes `ending` from the end of `name` when it is there; true when it was.
bool chop(QString &name, const QString &ending)
{
    if (!name.endsWith(ending))
        return false;
    name.chop(ending.size());
    return true;
}

// Each ending is tried once, in list order, on what the earlier ones left. Extensions must come
// before view suffixes: "a_mag.png" loses ".png" and then "_mag", whereas the opposite order would
// stop at "a_mag". With the lists used here "a_mag_int" is reduced to "a", but "a_int_mag" only to
// "a_int", since "_int" was tried before "_mag" was gone.
QString reduced(const QString &chosen, std::initializer_list<const char *> endings)
{
    QString name = chosen;
    for (const char *ending : endings)
        chop(name, QLatin1String(ending));
    return name;
}

// Base "a" with extension "png" gives "a_int.png", "a_dir.png", "a_mag.png" and "a_cpi.png". The
// extension is passed without its dot.
QList<ExportFile> viewFiles(const QString &base, ExportFile::Content content, const QString &extension)
{
    QList<ExportFile> files;
    for (ExportImageType type : viewOrder)
        files.append({content, type, base + viewSuffix(type) + QLatin1Char('.') + extension});
    return files;
}

} // namespace

QString kindWord(int type)
{
    switch (type) {
    case ExportDirection:
        return QStringLiteral("direction image");
    case ExportMagnitude:
        return QStringLiteral("magnitude image");
    case ExportCombined:
        return QStringLiteral("combined palette image");
    case ExportIntensity:
        return QStringLiteral("intensity image");
    default:
        return QStringLiteral("unknown");
    }
}

QString pngName(const QString &chosen)
{
    return chosen.endsWith(QLatin1String(".png")) ? chosen : chosen + QStringLiteral(".png");
}

QString viewFilter(int type, bool keepRoi)
{
    return QStringLiteral("Vindalo ") + kindWord(type) + QLatin1Char(' ') +
           (keepRoi ? jpegPattern : QStringLiteral("(*.png)"));
}

ExportFile viewFile(int type, const QString &chosen, bool keepRoi)
{
    // Content and name rule change together, so JPEG content never gets a name completed with
    // ".png".
    if (keepRoi)
        return {ExportFile::ShownView, type, jpegName(chosen)};
    return {ExportFile::ResultImage, type, pngName(chosen)};
}

QString exportAllFilter(bool keepRoi)
{
    return QStringLiteral("Vindalo data images and graphs ") +
           (keepRoi ? QStringLiteral("(*.jpg *.jpeg *.ldt *.hdt)") : QStringLiteral("(*.png *.ldt *.hdt)"));
}

QString exportAllBase(const QString &chosen, QString *jpegExtension)
{
    QString name = chosen;
    chop(name, QStringLiteral(".jpg"));
    // The result is kept because the ending is gone from the name afterwards. Since ".jpg" was
    // tried first, "a.jpeg.jpg" loses both endings and still counts as "jpeg".
    const bool jpeg = chop(name, QStringLiteral(".jpeg"));
    if (jpegExtension)
        *jpegExtension = jpeg ? QStringLiteral("jpeg") : QStringLiteral("jpg");
    return reduced(name, {".png", ".ldt", ".hdt", "_int", "_mag", "_cpi", "_dir"});
}

QList<ExportFile> exportAllFiles(const QString &chosen, bool keepRoi)
{
    QString extension;
    const QString base = exportAllBase(chosen, &extension);
    // The operator's JPEG spelling counts only with Keep ROI: "a_dir.jpeg" then gives "a_int.jpeg"
    // and so on, and without it "a_int.png". The graph data becomes "a.ldt" and "a.hdt" either
    // way.
    QList<ExportFile> files = keepRoi ? viewFiles(base, ExportFile::ShownView, extension)
                                      : viewFiles(base, ExportFile::ResultImage, QStringLiteral("png"));
    files.append(graphDataFiles(base));
    return files;
}

QString exportImagesFilter()
{
    return QStringLiteral("Vindalo data images (*.png)");
}

QString exportImagesBase(const QString &chosen)
{
    return reduced(chosen, {".png", "_int", "_mag", "_cpi", "_dir"});
}

QList<ExportFile> exportImagesFiles(const QString &chosen, bool keepRoi)
{
    const QString base = exportImagesBase(chosen);
    if (keepRoi)
        return viewFiles(base, ExportFile::ShownView, QStringLiteral("jpg"));
    QList<ExportFile> files = viewFiles(base, ExportFile::ResultImage, QStringLiteral("png"));
    // The legend names repeat the texts of viewSuffix() with "_pal" added, so "a_cpi_pal.png" sits
    // beside "a_cpi.png"; a changed suffix must be changed here as well.
    files.append({ExportFile::Legend, ExportCombined, base + QStringLiteral("_cpi_pal.png")});
    files.append({ExportFile::Legend, ExportDirection, base + QStringLiteral("_dir_pal.png")});
    files.append({ExportFile::Legend, ExportMagnitude, base + QStringLiteral("_mag_pal.png")});
    return files;
}

QString graphDataFilter()
{
    // The extensions stay outside the translated text, but its closing "(*" is inside, so a
    // translation must keep it for the filter to read "(*.ldt *.hdt)".
    return QCoreApplication::translate("vindalo", "Vindalo graphs (*") + QStringLiteral(".ldt") + QStringLiteral(" *") +
           QStringLiteral(".hdt") + QStringLiteral(")");
}

QList<ExportFile> graphDataFiles(const QString &chosen)
{
    QString base = chosen;
    // At most one ending goes: "a.hdt.ldt" leaves "a.hdt" as the base.
    if (!chop(base, QStringLiteral(".ldt")))
        chop(base, QStringLiteral(".hdt"));
    return {{ExportFile::GraphData, GraphLineScan, base + QStringLiteral(".ldt")},
            {ExportFile::GraphData, GraphHistogram, base + QStringLiteral(".hdt")}};
}

QString graphKindWord(GraphPicture graph)
{
    switch (graph) {
    case LineScanMagnitude:
        return QStringLiteral("magnitude linescan image");
    case HistogramMagnitude:
        return QStringLiteral("magnitude histogram image");
    case LineScanDirection:
        return QStringLiteral("direction linescan image");
    case HistogramDirection:
        return QStringLiteral("direction histogram image");
    }
    // Reached only by a value outside the four enumerators; without a default case a compiler can
    // warn when a new graph is not handled.
    return QString();
}

QString pictureFilter(const QString &kindWord)
{
    return QStringLiteral("Vindalo ") + kindWord + QLatin1Char(' ') + jpegPattern;
}

QString graphImagesFilter()
{
    return pictureFilter(QStringLiteral("graph images"));
}

QList<ExportFile> graphImageFiles(const QString &chosen)
{
    QString base = chosen;
    // Either spelling is removed, but the set is written with ".jpg": "a.jpeg" gives
    // "a_linescan_magnitude.jpg".
    if (!chop(base, QStringLiteral(".jpg")))
        chop(base, QStringLiteral(".jpeg"));
    return {{ExportFile::Graph, LineScanMagnitude, base + QStringLiteral("_linescan_magnitude.jpg")},
            {ExportFile::Graph, HistogramMagnitude, base + QStringLiteral("_histogram_magnitude.jpg")},
            {ExportFile::Graph, LineScanDirection, base + QStringLiteral("_linescan_direction.jpg")},
            {ExportFile::Graph, HistogramDirection, base + QStringLiteral("_histogram_direction.jpg")}};
}

QString screenFilter()
{
    return QStringLiteral("Vindalo export screen (*.jpg *.jpeg)");
}

ExportFile screenFile(const QString &chosen)
{
    // The code stays 0 because comparing two ExportFile records includes it, even for a window
    // picture.
    return {ExportFile::Window, 0, jpegName(chosen)};
}

} // namespace exportnames
