#pragma once

// The instrument's rules on top of the worker events: how the part results of a step combine, and the status
// pictures the workers turn their flag events into.

#include "app/workerevents.h"

#include <QPixmap>

#include <initializer_list>

// Combination of the part results of a step: any 1 gives 1, else any 2 gives 2, else 0 (3, 10 and 11 count
// as 0).
int combineResults(std::initializer_list<int> results);

// The status picture for a step result: 0 and 10 ok, 1 error, 2 and 11 warning, anything else idle.
StatusFlag flagForResult(int result);

// The two sets of status pictures: the panels' (orange-red warning disc) and the measurement engine's (amber
// warning triangle). Made on the GUI thread only; FlagNone gives a null pixmap.
enum class FlagStyle { Panel, Measurement };
QPixmap statusPixmap(StatusFlag flag, FlagStyle style);
