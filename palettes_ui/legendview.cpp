/*
 * Gives the palette viewers their drawing size, export name and JPEG export. The size comes from
 * the picture label after layout, and a failed export goes both to the log and to a box.
 */
#include "palettes_ui/legendview.h"

#include "app/logarchiver.h"
#include "palettes_ui/formparts.h"
#include "results/paletteslegend.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QWidget>

namespace legendview
{

namespace
{

// Free functions have no tr() of their own, so this one supplies the translation context.
QString tr(const char *text)
{
    return QCoreApplication::translate("legendview", text);
}

} // namespace

QSize pictureArea(QWidget *viewer, QLabel *picture)
{
    // A viewer that was never shown has had no resize event: lay it out at its present size now.
    if (!viewer->isVisible() && viewer->layout()) {
        // Polishing applies the style first, because the size hints the layout works with depend
        // on it.
        viewer->ensurePolished();
        viewer->layout()->activate();
        viewer->layout()->setGeometry(viewer->contentsRect());
    }
    return picture->size();
}

QString askExportName(QWidget *viewer)
{
    const QString chosen = paletteforms::askFileName(
        viewer, true, "save file dialog", tr("Choose a filename to save under"), QStringLiteral("./"),
        tr("Vindalo ") + tr("palette image") + QStringLiteral(" ") + QStringLiteral("(*.jpg *.jpeg)"));
    // A cancelled dialog must stay an empty string: completing it would make a file name out of
    // nothing.
    return chosen.isEmpty() ? QString() : paletteslegend::exportPath(chosen);
}

bool exportLegend(QWidget *viewer, const QImage &legend, const QString &filename)
{
    QString error;
    if (paletteslegend::writeJpeg(legend, filename, &error))
        return true;
    logArchiver().Log(ERROR, QStringLiteral("Cannot write %1").arg(filename));
    paletteforms::showFailure(viewer, tr("Saving File Failed"),
                              tr("Cannot write %1").arg(filename) + QStringLiteral("\n\n") + error);
    return false;
}

} // namespace legendview
