#pragma once

// The viewfinder's level bar: a vertical bar for a percentage, blue from the bottom up to the level, the
// widget's background above it, and a red mark holding the highest level shown since the last reset. The
// measurement tab shows two, for the brightest part and the mean of the region of interest.

#include <QWidget>

class QPainter;

class SmartFinder : public QWidget
{
    Q_OBJECT

public:
    explicit SmartFinder(QWidget *parent = nullptr, const char *name = nullptr);
    ~SmartFinder() override;

    // Shows the level, drawn within 0 to 100 percent; the peak mark rises to it when it is higher.
    void SetLevel(double percent);
    // The peak mark and the level go to 0.
    void ResetLevel();

    double Level() const { return m_value; }
    double Peak() const { return m_peak; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void DrawLevel(QPainter &painter, double level);
    void DrawPeak(QPainter &painter);

    double m_peak = 0.0;
    double m_value = 0.0;
};
