#pragma once

// What the tests of the two main forms share: a form that records the calls its controls make, and the small
// fixtures that show a page, enable a control or find a widget of the form for the length of a check.

#include "forms/mainformwidgets.h"

#include "instrument/panels/calibrationwdgt.h"
#include "instrument/panels/deviceswdgt.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

namespace formtest
{

inline QString shown(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

inline QString shown(int value)
{
    return QString::number(value);
}

inline QString shown(const QString &value)
{
    return value;
}

// Records every slot call and every call of the virtual functions. Each recorded slot also runs the form's own
// body, so a forwarding slot shows up followed by the call it forwards to ("slotSaveAll()", "Save(1)").
template <class Form> class RecordingForm : public Form
{
public:
    using Form::languageChange;
    QStringList calls;

    void Save(int kind) override { calls << QStringLiteral("Save(%1)").arg(kind); }
    void Load(int kind) override { calls << QStringLiteral("Load(%1)").arg(kind); }
    void ExportData(int type) override { calls << QStringLiteral("ExportData(%1)").arg(type); }
    void ExportGraphs(int n) override { calls << QStringLiteral("ExportGraphs(%1)").arg(n); }
    void PullingPressingSelect(int type) override { calls << QStringLiteral("PullingPressingSelect(%1)").arg(type); }

#define RECORD0(slot)                                                                                                  \
    void slot() override                                                                                               \
    {                                                                                                                  \
        calls << QStringLiteral(#slot "()");                                                                           \
        Form::slot();                                                                                                  \
    }
#define RECORD1(slot, type)                                                                                            \
    void slot(type value) override                                                                                     \
    {                                                                                                                  \
        calls << QStringLiteral(#slot "(%1)").arg(shown(value));                                                       \
        Form::slot(value);                                                                                             \
    }

    RECORD0(slotStart)
    RECORD0(slotStartCalibration)
    RECORD0(slotStartMeasurement)
    RECORD1(slotResult1Changed, int)
    RECORD1(slotResult2Changed, int)
    RECORD1(slotResult3Changed, int)
    RECORD1(slotResult4Changed, const QString &)
    RECORD0(slotStartMeasurementHQ)
    RECORD0(slotStartMeasurementFast)
    RECORD0(slotSaveAll)
    RECORD0(slotLoadAll)
    RECORD0(slotSaveData)
    RECORD0(slotSaveRoi)
    RECORD0(slotLoadData)
    RECORD0(slotLoadRoi)
    RECORD0(slotExportAll)
    RECORD0(slotExportData)
    RECORD0(slotExportGraphs)
    RECORD0(slotExportInt)
    RECORD0(slotExportDir)
    RECORD0(slotExportMag)
    RECORD0(slotExportCPI)
    RECORD0(slotExportScreen)
    RECORD1(slotDisplayMode, int)
    RECORD1(slotReferenceMode, int)
    RECORD1(slotIntensityCutoff, int)
    RECORD1(slotMagnitudeCutoff, int)
    RECORD1(slotTickness, int)
    RECORD0(slotTicknessFromImage)
    RECORD1(slotObjectType, int)
    RECORD0(slotLiveImage)
    RECORD0(slotNewBaseImages)
    RECORD1(slotPulling, bool)
    RECORD1(slotPressing, bool)
    RECORD0(button_zoom_original_clicked)
    RECORD0(button_zoom_in_clicked)
    RECORD0(button_zoom_out_clicked)
    RECORD0(button_grid_clicked)
    RECORD0(palette1Button_clicked)
    RECORD0(palette2Button_clicked)
    RECORD0(palette4Button_clicked)
    RECORD0(pushButton31palette3Button_clicked)
    RECORD0(palette3Button_clicked)
    RECORD0(slotExportLinescanMagnitude)
    RECORD0(export_histogram_magnitude_clicked)
    RECORD0(slotExportHistogramMagnitude)
    RECORD0(slotExportLinescanDirection)
    RECORD0(slotExportHistogramDirection)
    RECORD0(slotExportGraphImages)
    RECORD0(slotExportCombinedPalette)
    RECORD0(slotExportDirPalette)
    RECORD0(slotExportMagPalette)
    RECORD0(slotBrowseList)
    RECORD1(slotLineWidth, int)
    RECORD1(slotPanToggled, bool)
    RECORD0(slotNewGlassType)
    RECORD0(slotDeleteGlassType)
    RECORD0(signalObjectiveZoomChanged)
    RECORD0(slotClipboardDirPaletteClicked)
    RECORD0(slotClipboardDir)
    RECORD0(slotClipboardCPI)
    RECORD0(slotClipboardMag)
    RECORD0(slotClipboardInt)
    RECORD0(slotClipboardLinescanMagnitude)
    RECORD0(slotClipboardLinescanDirection)
    RECORD0(slotClipboardHistogramMagnitude)
    RECORD0(slotClipboardHistogramDirection)
#undef RECORD0
#undef RECORD1
};

// The slot names among the recorded calls, without their arguments: "slotSaveAll()" stays, "Save(1)" goes.
inline QStringList slotsReached(const QStringList &calls)
{
    static const QRegularExpression virtualFunction(
        QStringLiteral("^(Save|Load|ExportData|ExportGraphs|PullingPressingSelect)\\("));
    QStringList reached;
    for (const QString &call : calls) {
        if (!virtualFunction.match(call).hasMatch())
            reached << call.left(call.indexOf(QLatin1Char('(')));
    }
    return reached;
}

// Shows a page for the length of a test and brings the Result page back, where the other tests expect it.
class ShownPage
{
public:
    ShownPage(QTabWidget *tab, QWidget *page) : m_tab(tab) { m_tab->setCurrentWidget(page); }
    ~ShownPage() { m_tab->setCurrentIndex(2); }
    ShownPage(const ShownPage &) = delete;
    ShownPage &operator=(const ShownPage &) = delete;

private:
    QTabWidget *m_tab;
};

// Enables a control the form starts disabled (the main window enables it when the instrument is ready) and puts
// its state back afterwards.
class Enabled
{
public:
    explicit Enabled(QWidget *widget) : m_widget(widget), m_was(widget->isEnabled()) { m_widget->setEnabled(true); }
    ~Enabled() { m_widget->setEnabled(m_was); }
    Enabled(const Enabled &) = delete;
    Enabled &operator=(const Enabled &) = delete;

private:
    QWidget *m_widget;
    bool m_was;
};

// Whether a widget lies inside the device-check or the calibration panel, which build and connect their own.
inline bool insidePanel(const QWidget *w)
{
    for (const QWidget *up = w->parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<const DevicesWdgt *>(up) || qobject_cast<const CalibrationWdgt *>(up))
            return true;
    }
    return false;
}

// The form's own widget of that name: the device-check and calibration panels give some of their inner labels the
// same names as labels of the form.
inline QWidget *formWidget(const QWidget *form, const QByteArray &name)
{
    QWidget *found = nullptr;
    for (QWidget *candidate : form->findChildren<QWidget *>(QString::fromLatin1(name))) {
        if (insidePanel(candidate))
            continue;
        if (found)
            return nullptr; // the form names each of its widgets once
        found = candidate;
    }
    return found;
}

// The tab page a widget lies on.
inline QWidget *pageOf(const forms::MainFormWidgets &form, const QWidget *w)
{
    for (QWidget *page : {form._tab_init, form._tab_measure, form._tab_result}) {
        if (page == w || page->isAncestorOf(w))
            return page;
    }
    return nullptr;
}

} // namespace formtest
