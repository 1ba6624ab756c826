#pragma once

// The names of the files the exports write: which view an export code selects, the filters of the export dialog,
// and how every export derives its files, in their order, from the one name the operator chose. All comparisons
// of name endings are case-sensitive ("a.PNG" is not a PNG name).

#include "results/imagefile.h"

#include <QList>
#include <QString>

// The result view an export writes; its own numbering, not the result image types.
enum ExportImageType : int {
    ExportDirection = 4,
    ExportMagnitude = 5,
    ExportCombined = 6,
    ExportIntensity = 7,
};

namespace exportnames
{

// The four graphs of the Result page, in the order the graph set is written.
enum GraphPicture : int {
    LineScanMagnitude = 0,
    HistogramMagnitude = 1,
    LineScanDirection = 2,
    HistogramDirection = 3,
};

// One file of an export: what goes into it, from which view or graph, under which name.
struct ExportFile {
    enum Content {
        ResultImage, // the view's result image as an indexed PNG; code is an ExportImageType
        ShownView,   // the view as it shows on screen, as a JPEG; code is an ExportImageType
        GraphData,   // the model's graph report; code is a GraphKind (line scan ".ldt", histogram ".hdt")
        Legend,      // the legend of the view's palette as a PNG; code is an ExportImageType
        Graph,       // the graph as it shows on screen, as a JPEG; code is a GraphPicture
        Window,      // the whole window as it shows on screen, as a JPEG; code unused
    };
    Content content = ResultImage;
    int code = 0;
    QString path;

    bool operator==(const ExportFile &other) const
    {
        return content == other.content && code == other.code && path == other.path;
    }
};

// "direction image", "magnitude image", "combined palette image", "intensity image"; "unknown" for another code.
QString kindWord(int type);

// The JPEG name rule: ".jpg" is appended unless the name ends in ".jpg" or ".jpeg".
using imagefile::jpegName;
// The PNG name rule: ".png" is appended unless the name ends in ".png".
QString pngName(const QString &chosen);

// --- A single view ("Export Image" beside it): its result image as PNG, or with Keep ROI what it shows as JPEG.
QString viewFilter(int type, bool keepRoi);
ExportFile viewFile(int type, const QString &chosen, bool keepRoi);

// --- "Export All": the four views (intensity, direction, magnitude, combined), then the line scan and the
// histogram data.
QString exportAllFilter(bool keepRoi);
// Removes, each at most once and in this order, a trailing ".jpg", ".jpeg", ".png", ".ldt", ".hdt", "_int",
// "_mag", "_cpi", "_dir". *jpegExtension (when given) becomes "jpeg" when ".jpeg" was removed, else "jpg".
QString exportAllBase(const QString &chosen, QString *jpegExtension = nullptr);
QList<ExportFile> exportAllFiles(const QString &chosen, bool keepRoi);

// --- "Export Images": the four views, then (without Keep ROI) the combined, direction and magnitude legends.
QString exportImagesFilter();
// Removes, each at most once and in this order, a trailing ".png", "_int", "_mag", "_cpi", "_dir".
QString exportImagesBase(const QString &chosen);
QList<ExportFile> exportImagesFiles(const QString &chosen, bool keepRoi);

// --- "Export Graph Data": the line scan (".ldt") and the area histogram (".hdt"). The filter's head is
// translated in the window's context.
QString graphDataFilter();
QList<ExportFile> graphDataFiles(const QString &chosen);

// --- Graph pictures: one graph ("Export" beside it, named by the JPEG name rule) or the set of four ("Export
// Graph Images").
// "magnitude linescan image", "magnitude histogram image", "direction linescan image", "direction histogram image".
QString graphKindWord(GraphPicture graph);
// "Vindalo <kind word> (*.jpg *.jpeg)".
QString pictureFilter(const QString &kindWord);
QString graphImagesFilter();
// Removes a trailing ".jpg" or ".jpeg" and names the four graphs after what is left.
QList<ExportFile> graphImageFiles(const QString &chosen);

// --- "Export Screen": the whole window as a JPEG, named by the JPEG name rule.
QString screenFilter();
ExportFile screenFile(const QString &chosen);

} // namespace exportnames
