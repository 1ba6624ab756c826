// The settings records the Properties dialog shows and stores: the page keeps the last record of each type, fills
// the dialog from them, and stores what the dialog sends in the settings store, where it takes effect at once or
// at the next start.

#include "mainwindow/resultpage.h"

#include "app/settings.h"
#include "app/trace.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/model/glasstypefile.h"
#include "mainwindow/model/settingsrecords.h"
#include "mainwindow/resultdisplaysettings.h"
#include "results/views/graphdisplay.h"
#include "results/views/resultdisplay.h"

#include <QCoreApplication>

#include <cmath>

namespace
{

// The slot of a record type 1 to 3, or -1.
int recordSlot(int type)
{
    return type >= SettingsRecordDisplay && type <= SettingsRecordInputOutput ? type - SettingsRecordDisplay : -1;
}

// The wavelength in whole nanometres, truncated; one that no int holds shows as 0.
int wholeNanometres(double nm)
{
    return nm >= 0 && nm < 2147483647.0 ? int(std::trunc(nm)) : 0;
}

} // namespace

void ResultPage::KeepSettingsRecord(int type, const QByteArray &data)
{
    const int slot = recordSlot(type);
    if (slot >= 0 && !data.isNull())
        settingsRecords[slot] = data;
}

QByteArray ResultPage::SettingsRecord(int type) const
{
    const int slot = recordSlot(type);
    return slot >= 0 ? settingsRecords[slot] : QByteArray();
}

void ResultPage::OpenSettingsDialog(QWidget *parent)
{
    TRACE_SLOT("slotResultDisplaySettings");
    const QByteArray name = QCoreApplication::translate("vindalo", "Properties").toLocal8Bit();
    auto *dialog = new ResultDisplaySettings(parent, name.constData(), true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    settingsDialog = dialog;
    dialog->setPalette(parent->palette());
    dialog->setIllumination(wholeNanometres(settings().GetLambda()));
    connect(dialog, &ResultDisplaySettings::signalSet, this, &ResultPage::StoreSettings);
    dialog->setUserPalettes(InitUserComboBox());
    QStringList glassNames;
    for (const GlassType &type : glasstypefile::read(glasstypefile::defaultPath()))
        glassNames << type.name;
    dialog->setObjectTypes(glassNames);
    const QByteArray &display = settingsRecords[0];
    const QByteArray &palettes = settingsRecords[1];
    const QByteArray &io = settingsRecords[2];
    if (!display.isNull())
        dialog->setInitialSettings(display);
    if (!palettes.isNull())
        dialog->setInitialPalettes(palettes);
    if (!io.isNull())
        dialog->setInitialIO(io);
    // "Set" stores its three records one after another, written to the settings file as one: they reach it
    // together or not at all, and a file that did not take them is told once. A "Set" that changed nothing writes
    // nothing, and has nothing to tell.
    const QByteArray opened[3] = {display, palettes, io};
    {
        const Settings::Batch oneWrite(settings());
        dialog->exec();
    }
    if (settingsRecords[0] != opened[0] || settingsRecords[1] != opened[1] || settingsRecords[2] != opened[2])
        dialogs::reportFailedSettingsWrite(parent->palette());
}

void ResultPage::StoreSettings(int type, const QByteArray &data)
{
    TRACE_SLOT("slotSettings");
    const bool inch = settings().GetInch();
    // Only what the operator changed in the dialog is stored: the record it was opened with tells. A field left
    // as it was keeps the file's value, which another copy of the program may have changed meanwhile.
    const bool stored = !data.isNull() && settingsrecords::Store(settings(), type, data, SettingsRecord(type));
    if (stored && settings().GetInch() != inch) {
        // The length unit shows at once: the page's graphs take it whole, their data staying; the views draw their
        // grids anew. An enlarged graph keeps the unit it was opened in.
        showLengthUnit();
        for (ResultDisplay *view : allResultViews())
            view->update();
    }
    if (settingsDialog)
        settingsDialog->close();
    if (stored && type == SettingsRecordDisplay)
        ApplyMagnitudeLimit(data);
    if (stored)
        KeepSettingsRecord(type, data);
}

bool ResultPage::SaveInit(int type, const QByteArray &data)
{
    TRACE_FUNC("SaveInit");
    return settingsrecords::Store(settings(), type, data);
}
