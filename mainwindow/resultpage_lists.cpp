// The measured-data lists: a row for every saved measurement in the area list and the linear list.

#include "mainwindow/resultpage.h"

#include "mainwindow/dialogs.h"
#include "mainwindow/model/measureddatalist.h"
#include "results/result.h"
#include "results/views/floatspinbox.h"
#include "results/views/graphdisplay.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

namespace mdl = measureddatalist;

namespace
{

// The list boxes and the list's cells keep the window's translation context.
QString windowText(const char *text)
{
    return QCoreApplication::translate("vindalo", text);
}

std::optional<mdl::HistogramStatistics> histogramOf(const GraphDisplay *graph)
{
    const GraphModel &m = graph->Model();
    if (!m.HasData())
        return std::nullopt;
    // Without a value class (a stress at a thickness of 0) the limit has no value, and the graph names none.
    const std::optional<double> limit = m.Values().isEmpty() ? std::nullopt : std::optional(m.LimitValue());
    return mdl::HistogramStatistics{m.HistogramMean(), m.MaxIndex(),        m.XStep(),    m.XMin(), limit,
                                    m.AreaOverLimit(), m.HistogramPixels(), m.XDecimals()};
}

std::optional<mdl::LineScanStatistics> lineScanOf(const GraphDisplay *graph)
{
    const GraphModel &m = graph->Model();
    if (!m.HasData())
        return std::nullopt;
    bool hasValues = false;
    for (int k = 0; k < m.Values().size() && !hasValues; ++k)
        hasValues = m.HasValue(k);
    return mdl::LineScanStatistics{m.XMin(), m.XMax(), m.YMin(), m.YMax(), m.LineScanMean(), hasValues, m.YDecimals()};
}

} // namespace

void ResultPage::ExportMeasuredData(const QString &base)
{
    mdl::Row row;
    row.measurement = mdl::measurementName(base);
    row.measured = measureDateTime.date();
    row.objectType = w.objectType->currentText();
    row.thicknessTenths = w.thickness->value();
    row.referenceMode = w.referenceMode->currentText();
    row.unit = w.displayMode->currentText();
    row.areaOfInterest = result->GetArea();
    row.magnitudeHistogram = histogramOf(w.histogramMagnitude);
    row.directionHistogram = histogramOf(w.histogramDirection);
    row.magnitudeLineScan = lineScanOf(w.lineScanMagnitude);
    row.directionLineScan = lineScanOf(w.lineScanDirection);
    row.note = w.note->text();

    const QString point = windowText(".");
    // A list that cannot be appended to does not keep the other from its row.
    for (const mdl::List list : {mdl::List::Area, mdl::List::Linear}) {
        const QString path = mdl::fileName(base, w.listName->text(), list);
        row.analysed = QDateTime::currentDateTime();
        QString error;
        if (!mdl::append(path, list, row, point, &error)) {
            dialogs::showWarning(window()->palette(), windowText("Appending Measurement Data (mdt) File Failed"),
                                 windowText("Appending file failed.\nCheck that the device is not write protected "
                                            "and there is enough space on it.") +
                                     QStringLiteral("\n\n") + path + QLatin1Char('\n') + error);
        }
    }
}

void ResultPage::BrowseList()
{
    // Choosing an existing list is how the operator appends to it, so nothing asks about overwriting.
    QString name = dialogs::askExportName(window(), QStringLiteral("Vindalo list data (*.mdt)"));
    if (name.isEmpty())
        return;
    if (!name.endsWith(QStringLiteral(".mdt")))
        name += QStringLiteral(".mdt");
    w.listName->setText(name);
}
