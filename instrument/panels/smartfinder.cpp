#include "instrument/panels/smartfinder.h"

#include "app/logarchiver.h"
#include "app/trace.h"

#include <QPainter>

#include <cmath>

namespace
{

const QColor peakColour(0xEE, 0x00, 0x00);
constexpr int peakLength = 20;

// The row of a level on a bar of the height: trunc((1 - level / 100) x height). Rows a few beyond the edges
// show nothing of the bar or the mark, so the row is bounded there and any level gives a whole number.
int levelRow(double level, int height)
{
    const double row = std::trunc((1.0 - level / 100.0) * height);
    const double top = -4.0;
    const double bottom = height + 4.0;
    return int(row > top ? (row < bottom ? row : bottom) : top);
}

} // namespace

SmartFinder::SmartFinder(QWidget *parent, const char *name) : QWidget(parent)
{
    TRACE_CLASS_CONSTRUCTOR("SmartFinder");
    setObjectName(QString::fromLatin1(name));
    // The bar paints its whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

SmartFinder::~SmartFinder()
{
    TRACE_CLASS_DESTRUCTOR("SmartFinder");
}

void SmartFinder::SetLevel(double percent)
{
    logArchiver().Log(DEBUG_3, QStringLiteral("Smartfinder Display %1 percen").arg(percent));
    if (percent > m_peak)
        m_peak = percent;
    m_value = percent;
    update();
}

void SmartFinder::ResetLevel()
{
    logArchiver().Log(DEBUG_3, QStringLiteral("Smartfinder Display %1 percent").arg(m_value));
    m_peak = 0.0;
    SetLevel(0.0);
}

void SmartFinder::paintEvent(QPaintEvent *)
{
    logArchiver().Log(DEBUG_3, QStringLiteral("Smartfinder Display %1 percen").arg(m_value));
    QPainter painter(this);
    DrawLevel(painter, m_value);
    DrawPeak(painter);
}

void SmartFinder::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    update(); // the level and the mark move with the height
}

void SmartFinder::DrawLevel(QPainter &painter, double level)
{
    const double shown = level >= 100.0 ? 100.0 : level > 0.0 ? level : 0.0;
    const int y = levelRow(shown, height());
    painter.fillRect(0, 0, width(), y, palette().color(backgroundRole()));
    painter.fillRect(0, y, width(), height(), Qt::blue);
}

void SmartFinder::DrawPeak(QPainter &painter)
{
    // A wedge at each side edge: 20 pixels on the peak line, 2 shorter on each of the three rows above and
    // below. A peak above 100 percent lies beyond the top and does not show.
    const int w = width();
    const int y = levelRow(m_peak, height());
    painter.setPen(QPen(peakColour, 1));
    for (int i = 1; i <= 3; ++i) {
        for (const int row : {y + i, y - i}) {
            painter.drawLine(0, row, peakLength - 2 * i, row);
            painter.drawLine(w - peakLength + 2 * i, row, w, row);
        }
    }
    painter.drawLine(0, y, peakLength, y);
    painter.drawLine(w - peakLength, y, w, y);
}
