#pragma once

// What the three palette viewers share: the place their legend picture gets, and the export of the legend as a
// JPEG file with the failure told to the operator.

#include <QImage>
#include <QSize>
#include <QString>

class QLabel;
class QWidget;

namespace legendview
{

// The size of the picture label, with the viewer's layout in force even while the viewer is not shown (the
// main window draws and exports legends of viewers it never shows).
QSize pictureArea(QWidget *viewer, QLabel *picture);

// Asks for the name to export under ("./", JPEG pictures) and completes it with ".jpg" where needed. An empty
// string when the operator cancelled.
QString askExportName(QWidget *viewer);

// Writes the legend as a JPEG file. A failure is noted in the level log and shown to the operator in a box over
// the viewer; false then.
bool exportLegend(QWidget *viewer, const QImage &legend, const QString &filename);

} // namespace legendview
