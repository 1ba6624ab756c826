#pragma once

// How a test looks at the texts a graph paints: one text described for a failure message, and what is wrong with
// where the texts lie.

#include "results/numberformat.h"
#include "results/views/graphdisplay.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cstdlib>

namespace fixtures
{

// The plot lies this many pixels inside the graph widget on every side.
constexpr int graphMargin = 35;

// A number that rounds to zero printed with a sign: "-0", "-0.00".
inline const QRegularExpression negativeZero(QStringLiteral("(^|[^0-9.])-0(\\.0*)?(?![0-9.])"));

inline QString describedText(const GraphDisplay::Text &text)
{
    return QStringLiteral("\"%1\" at %2,%3 %4x%5")
        .arg(text.text)
        .arg(text.rect.x())
        .arg(text.rect.y())
        .arg(text.rect.width())
        .arg(text.rect.height());
}

// The ticks of the graph's x axis as it draws them: their columns on the widget and the labels they stand for.
inline QVector<QPair<int, QString>> xTicks(const GraphDisplay &graph)
{
    const GraphModel &m = graph.Model();
    const int plotW = graph.width() - 2 * graphMargin;
    QVector<QPair<int, QString>> ticks;
    if (m.Kind() == GraphLineScan) {
        for (int i = 0; i <= m.XTickCount(); ++i)
            ticks.append(
                {graphMargin + int(double(i) * plotW / m.XTickCount()), numberformat::fixed(m.LineScanXLabel(i), 2)});
        return ticks;
    }
    const int n = m.Values().size();
    for (int i = 0; i < n; i += m.HistogramXTickStep())
        ticks.append({graphMargin + int(double(i) * plotW / n + 0.5 * plotW / n),
                      numberformat::fixed(m.ValueClass(i), m.XDecimals())});
    return ticks;
}

// What is wrong with the graph's texts as laid out now, or an empty text: each lies whole inside the widget and
// none over another, the x labels (numbers right of the y axis) below the plot, each centred under a tick that
// stands for its number, and the y labels beside them clear of them by two digits, so that no two read as one
// number.
inline QString textLayoutFault(const GraphDisplay &graph)
{
    const QVector<GraphDisplay::Text> texts = graph.TextLayout();
    for (int i = 0; i < texts.size(); ++i) {
        if (!graph.rect().contains(texts[i].rect))
            return describedText(texts[i]) + QStringLiteral(" leaves the widget");
        for (int j = 0; j < i; ++j) {
            if (texts[i].rect.intersects(texts[j].rect))
                return describedText(texts[i]) + QStringLiteral(" overlaps ") + describedText(texts[j]);
        }
    }
    static const QRegularExpression label(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    const int plotBottom = graph.height() - graphMargin;
    for (const GraphDisplay::Text &x : texts) {
        // Numbers above the plot are the read-out's.
        if (!x.text.contains(label) || x.rect.right() < graphMargin || x.rect.bottom() < graphMargin)
            continue;
        if (x.rect.top() <= plotBottom)
            return describedText(x) + QStringLiteral(" lies on the plot");
        // Centred to the pixel: a label as wide as an odd number of pixels has its middle between two.
        const auto ticks = xTicks(graph);
        const bool underItsTick = std::any_of(ticks.cbegin(), ticks.cend(), [&x](const QPair<int, QString> &tick) {
            return tick.second == x.text && std::abs(2 * tick.first - (2 * x.rect.left() + x.rect.width())) <= 2;
        });
        if (!underItsTick)
            return describedText(x) + QStringLiteral(" stands under no tick of its number");
        const int twoDigits = QFontMetrics(x.font, &graph).horizontalAdvance(QStringLiteral("00"));
        for (const GraphDisplay::Text &y : texts) {
            const bool beside = y.rect.right() < graphMargin && y.rect.bottom() >= x.rect.top();
            if (y.text.contains(label) && beside && x.rect.left() - y.rect.right() <= twoDigits)
                return describedText(y) + QStringLiteral(" reads on into ") + describedText(x);
        }
    }
    return QString();
}

// What is wrong with how the graph names its unit, or an empty text: a line scan names the unit of its values,
// a histogram that of its areas, in its title (the title shown whole) or else in its read-out; and no text has a
// blank that stands for a unit without a text (two blanks in a row, or one at an end).
inline QString unitFault(const GraphDisplay &graph)
{
    const GraphModel &m = graph.Model();
    const QVector<GraphDisplay::Text> texts = graph.TextLayout();
    for (const GraphDisplay::Text &t : texts) {
        for (const QString &line : t.text.split(QLatin1Char('\n'))) {
            if (line.contains(QStringLiteral("  ")) || line.startsWith(QLatin1Char(' ')) ||
                line.endsWith(QLatin1Char(' ')))
                return describedText(t) + QStringLiteral(" has a stray blank");
        }
    }
    if (m.Values().isEmpty())
        return QString();
    QString title, readout;
    for (const GraphDisplay::Text &t : texts) {
        if (t.rect.bottom() < graphMargin)
            (t.rect.left() == 2 ? title : readout) = t.text;
    }
    if (title == m.Title())
        return QString();
    const QString unit = m.Kind() == GraphLineScan ? m.YUnitText().trimmed() : QString(QChar(0x00B2));
    if (!unit.isEmpty() && readout.contains(unit))
        return QString();
    return QStringLiteral("\"%1\" and \"%2\" name no unit of \"%3\"").arg(title, readout, m.Title());
}

} // namespace fixtures
