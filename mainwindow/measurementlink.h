#pragma once

// The main window's few dealings with the measurement engine, kept in a translation unit of their own: the
// engine's header declares its own result-code enumerations under the same names as the result model's, so
// the two headers cannot meet in one source file.

class Measurement;
class QObject;
class QPushButton;
class QSlider;

namespace measurementlink
{

Measurement *create();
void destroy(Measurement *measurement);
// Connects the engine's result signals to the window's slots and the viewfinder controls to the engine.
void connectWindow(Measurement *measurement, QObject *window, QSlider *shutter, QPushButton *resetViewfinder);
// The engine as a plain object (for signal connections by name).
QObject *asObject(Measurement *measurement);
// Ends the viewfinder loop and releases the devices (waits at most 3 s for the loop).
void finish(Measurement *measurement);

} // namespace measurementlink
