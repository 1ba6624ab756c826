#pragma once

// What the three palette viewers share, between each designer form and its viewer: the legend picture in the
// form's label `_palette`, drawn again for each new size of the window, and its export as a JPEG file with the
// failure told to the operator.

#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QPixmap>
#include <QShortcut>
#include <QSize>
#include <QString>

class QResizeEvent;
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

// A viewer on its form: a modal dialog of its own, deleted when it is closed, whatever flags it is given. The
// viewer says how its legend is drawn for a place and calls showLegend() whenever what it draws from changes;
// from then on the legend follows the window's size.
template <class Form> class LegendViewer : public Form
{
public:
    // The legend as the viewer shows it and exports it (null before it has drawn one).
    QImage LegendImage() const { return m_legend; }

    // Asks for a name and writes the legend under it.
    void slotExportPalette() override
    {
        const QString filename = legendview::askExportName(this);
        if (!filename.isEmpty())
            exportLegend(filename);
    }

protected:
    LegendViewer(QWidget *parent, const char *name) : Form(parent, name, Qt::Dialog)
    {
        this->setWindowModality(Qt::ApplicationModal);
        this->setAttribute(Qt::WA_DeleteOnClose);
        // A modal window of its own closes with Escape, as a dialog does, whichever of its widgets has the focus.
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        QObject::connect(escape, &QShortcut::activated, this, &QWidget::close);
    }

    // The legend for a place of the given size; a null image leaves the legend shown as it was.
    virtual QImage drawLegend(QSize area) const = 0;

    void showLegend()
    {
        m_drawing = true;
        const QImage legend = drawLegend(legendview::pictureArea(this, this->_palette));
        if (legend.isNull())
            return;
        m_legend = legend;
        this->_palette->setPixmap(QPixmap::fromImage(m_legend));
    }

    // Writes the legend as shown as a JPEG file; a failure is told to the operator.
    void exportLegend(const QString &filename) { legendview::exportLegend(this, m_legend, filename); }

    void resizeEvent(QResizeEvent *event) override
    {
        Form::resizeEvent(event);
        if (m_drawing)
            showLegend();
    }

private:
    QImage m_legend;
    // Set by the first showLegend(): the viewer has something to draw.
    bool m_drawing = false;
};
