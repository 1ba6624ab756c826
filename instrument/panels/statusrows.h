#pragma once

// The device-check and calibration panels show the same thing: four rows, each an idle status picture beside its
// caption, in a grid on the child "layout45" at (11, 11), 228 x 132.

#include <initializer_list>

class QLabel;
class QWidget;

struct StatusRow {
    QLabel *&status;
    const char *statusName;
    QLabel *&caption;
    const char *captionName;
};

// Creates the rows' labels in order, one grid row each.
void buildStatusRows(QWidget *panel, std::initializer_list<StatusRow> rows);
