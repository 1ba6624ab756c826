// The exports of the result views, the graphs and the window, and the clipboard.
//
// Each export asks for one name, derives its files from it (model/exportnames.h), encodes its pictures side by
// side and writes the files one after the other, each whole or not at all, so a file that cannot be written leaves
// an earlier file of its name as it was and does not stop the next one. The files that failed are logged and then
// listed, with their reasons, in one box once all were attempted.

#include "mainwindow/resultpage.h"

#include "app/logarchiver.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/model/exportnames.h"
#include "results/imagefile.h"
#include "results/result.h"
#include "results/views/graphdisplay.h"
#include "results/views/resultdisplay.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <vector>

using exportnames::ExportFile;

namespace
{

QString windowText(const char *text)
{
    return QCoreApplication::translate("vindalo", text);
}

// A widget's picture as it shows on screen, with everything painted over it.
QImage shownPicture(QWidget *widget)
{
    return widget->grab().toImage();
}

// The graphs in the order of exportnames::GraphPicture.
QList<GraphDisplay *> graphPictures(const ResultPage::Widgets &w)
{
    return {w.lineScanMagnitude, w.histogramMagnitude, w.lineScanDirection, w.histogramDirection};
}

} // namespace

ResultDisplay *ResultPage::exportView(int type) const
{
    switch (type) {
    case ExportDirection:
        return w.direction;
    case ExportMagnitude:
        return w.magnitude;
    case ExportCombined:
        return w.user;
    case ExportIntensity:
        return w.intensity;
    default:
        return nullptr;
    }
}

imagefile::Picture ResultPage::exportPicture(const ExportFile &file) const
{
    imagefile::Picture missing;
    switch (file.content) {
    case ExportFile::ResultImage:
    case ExportFile::ShownView: {
        ResultDisplay *view = exportView(file.code);
        if (!view) {
            missing.error = windowText("No result view has the export code %1.").arg(file.code);
            return missing;
        }
        if (file.content == ExportFile::ShownView)
            return {shownPicture(view), "jpeg"};
        // The result image at its own size, with the view's palette as its colour table.
        return {view->SourceImage(), "png"};
    }
    case ExportFile::Graph: {
        GraphDisplay *graph = graphPictures(w).value(file.code);
        if (!graph) {
            missing.error = windowText("No graph has the export code %1.").arg(file.code);
            return missing;
        }
        return {shownPicture(graph), "jpeg"};
    }
    case ExportFile::Window:
        return {shownPicture(window()), "jpeg"};
    case ExportFile::GraphData:
    case ExportFile::Legend:
        break;
    }
    return missing;
}

bool ResultPage::writeExportFile(const ExportFile &file, const imagefile::Picture &picture, QString *error) const
{
    switch (file.content) {
    case ExportFile::GraphData:
        return result->WriteExportFile(file.code, file.path, error);
    case ExportFile::Legend:
        return WriteLegend(file.code, file.path, error);
    default:
        return imagefile::writeEncoded(picture, file.path, error);
    }
}

bool ResultPage::writeExportFiles(const QList<ExportFile> &files)
{
    // The pictures are taken from the widgets here, then encoded all at once: the encoding, the PNG encoder's
    // deflate above all, is most of an export's time. The files are then written in their order.
    std::vector<imagefile::Picture> pictures;
    pictures.reserve(files.size());
    for (const ExportFile &file : files)
        pictures.push_back(exportPicture(file));
    imagefile::encode(pictures);
    QStringList failures;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const ExportFile &file = files[i];
        QString error;
        if (writeExportFile(file, pictures[size_t(i)], &error))
            continue;
        logArchiver().Log(ERROR, QStringLiteral("Cannot write %1").arg(file.path));
        if (error.isEmpty())
            error = windowText("The file could not be written.");
        failures << QDir::toNativeSeparators(file.path) + QStringLiteral(":\n    ") + error;
    }
    if (failures.isEmpty())
        return true;
    dialogs::showWarning(window()->palette(), windowText("Export Failed"),
                         windowText("These files could not be written; a file that was there under the same name "
                                    "is kept as it was:") +
                             QStringLiteral("\n\n") + failures.join(QLatin1Char('\n')));
    return false;
}

void ResultPage::ExportView(int type)
{
    const bool keepRoi = w.keepRoi->isChecked();
    const QString chosen = dialogs::askExportName(window(), exportnames::viewFilter(type, keepRoi));
    if (chosen.isEmpty())
        return;
    writeExportFiles({exportnames::viewFile(type, chosen, keepRoi)});
}

bool ResultPage::ExportData(int type, const QString &file)
{
    return writeExportFiles({{ExportFile::ResultImage, type, file}});
}

bool ResultPage::ExportJpegData(int type, const QString &file)
{
    return writeExportFiles({{ExportFile::ShownView, type, file}});
}

void ResultPage::ExportAll()
{
    const bool keepRoi = w.keepRoi->isChecked();
    const QString chosen = dialogs::askExportName(window(), exportnames::exportAllFilter(keepRoi));
    if (chosen.isEmpty())
        return;
    writeExportFiles(exportnames::exportAllFiles(chosen, keepRoi));
}

void ResultPage::ExportImages()
{
    const QString chosen = dialogs::askExportName(window(), exportnames::exportImagesFilter());
    if (chosen.isEmpty())
        return;
    writeExportFiles(exportnames::exportImagesFiles(chosen, w.keepRoi->isChecked()));
}

void ResultPage::ExportGraphData()
{
    // This dialog's texts follow the translation; those of the other exports stay as they are.
    const QString chosen =
        dialogs::askExportName(window(), exportnames::graphDataFilter(), windowText("Choose a filename to save under"),
                               windowText("save file dialog"));
    if (chosen.isEmpty())
        return;
    writeExportFiles(exportnames::graphDataFiles(chosen));
}

void ResultPage::AskGraphPicture(GraphDisplay *graph, const QString &kindWord)
{
    const QString chosen = dialogs::askExportName(window(), exportnames::pictureFilter(kindWord));
    if (chosen.isEmpty())
        return;
    ExportGraphPicture(graph, exportnames::jpegName(chosen));
}

bool ResultPage::ExportGraphPicture(GraphDisplay *graph, const QString &file)
{
    return writeExportFiles({{ExportFile::Graph, int(graphPictures(w).indexOf(graph)), file}});
}

void ResultPage::ExportGraphImages()
{
    const QString chosen = dialogs::askExportName(window(), exportnames::graphImagesFilter());
    if (chosen.isEmpty())
        return;
    writeExportFiles(exportnames::graphImageFiles(chosen));
}

void ResultPage::ExportScreen()
{
    const QString chosen = dialogs::askExportName(window(), exportnames::screenFilter());
    if (chosen.isEmpty())
        return;
    // The window renders itself and its children only: no dialog or box over it shows in the picture.
    writeExportFiles({exportnames::screenFile(chosen)});
}

void ResultPage::CopyToClipboard(QWidget *viewOrGraph)
{
    QGuiApplication::clipboard()->setPixmap(viewOrGraph->grab(), QClipboard::Clipboard);
}
