// The glass-type list: the glass types of "glasstypes.dat" in file order, their names in the object-type list (and,
// after them, a file's glass type that is not in the list), and adding and deleting types, each change made to the
// file as it is on disk and the list then taken from the file; taken from the file again, too, before a measurement
// is saved or opened, for the number a measurement file keeps is a place in the file as it is then.

#include "mainwindow/resultpage.h"

#include "app/settings.h"
#include "app/trace.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/model/glasstypefile.h"
#include "mainwindow/model/glasstypelist.h"
#include "mainwindow/model/settingsrecords.h"
#include "palettes_ui/glasstypedlg.h"
#include "results/result.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace
{

// The glass-type boxes keep the window's translation context.
QString windowText(const char *text)
{
    return QCoreApplication::translate("vindalo", text);
}

} // namespace

void ResultPage::dismissGlassDialog()
{
    glassDialog->hide();
    disconnect(glassDialog, &GlassTypeDlg::signalAccept, this, &ResultPage::GlassAccept);
    disconnect(glassDialog, &GlassTypeDlg::signalReject, this, &ResultPage::GlassReject);
    glassDialog->close();
}

void ResultPage::SetGlassTypes(const QList<GlassType> &types)
{
    glassTypes = types;
    unlistedGlass.reset();
    w.objectType->clear();
    for (const GlassType &type : types)
        w.objectType->addItem(type.name);
    showGlassTypeTip();
}

void ResultPage::showGlassTypeTip()
{
    const int index = w.objectType->currentIndex();
    if (unlistedGlass && index == glassTypes.size())
        return;
    // A long name is cut off at the list's edge (its popup is as wide as its names): the tip gives it whole.
    const QString name = w.objectType->itemText(index);
    if (name.isEmpty() || listedGlassToolTip.isEmpty())
        w.objectType->setToolTip(name.isEmpty() ? listedGlassToolTip : name);
    else
        w.objectType->setToolTip(windowText("%1: %2").arg(listedGlassToolTip, name));
}

bool ResultPage::chooseListedGlassType(int index)
{
    if (index < 0 || index >= glassTypes.size())
        return false;
    w.objectType->setCurrentIndex(index);
    if (unlistedGlass) {
        // The item that named the glass type not in the list follows the list's.
        w.objectType->removeItem(int(glassTypes.size()));
        unlistedGlass.reset();
        showGlassTypeTip();
    }
    return true;
}

std::optional<int> ResultPage::savedGlassType() const
{
    if (!unlistedGlass)
        return w.objectType->currentIndex();
    // A file names its glass type by a number only: opened again, the number gives the constants of that entry of
    // the list, or, beyond the list, those of a glass type not in the list.
    const auto givesBack = [this](int index) {
        const GlassType type = Result::GlassTypeAt(index, glassTypes);
        return type.extinction == result->GetExtinction() && type.brewsterConstant == result->GetBrewsterConstant();
    };
    if (givesBack(unlistedGlass->index))
        return unlistedGlass->index;
    if (givesBack(-1))
        return -1;
    return std::nullopt;
}

void ResultPage::showUnlistedGlassType(const UnlistedGlass &glass)
{
    unlistedGlass = glass;
    const QString brewster = QString::number(result->GetBrewsterConstant(), 'g', 6);
    const QString extinction = QString::number(result->GetExtinction(), 'g', 6);
    const QString number = QString::number(glass.index + 1);
    QString explained;
    switch (glass.origin) {
    case UnlistedGlass::File:
        explained = glass.index >= 0 ? windowText("The file's glass type, number %1 of the list it was saved with, is "
                                                  "not in this list.")
                                           .arg(number)
                                     : windowText("The file names no glass type.");
        break;
    case UnlistedGlass::Settings:
        explained = glass.index >= 0
                        ? windowText("The glass type of the settings, number %1, is not in this list.").arg(number)
                        : windowText("The settings name no glass type.");
        break;
    case UnlistedGlass::Deleted:
        explained = windowText("The glass type in use, %1, is no longer in the list.").arg(glass.name);
        break;
    }
    explained += QLatin1Char(' ') +
                 windowText("In use are the Brewster constant %1 and the extinction %2").arg(brewster, extinction);
    const std::optional<int> saved = savedGlassType();
    if (!saved)
        explained += windowText("; a measurement file names its glass type by its place in the list and cannot keep "
                                "these constants: choose a glass type of the list to save the measurement.");
    else if (*saved >= 0)
        explained += windowText("; saving keeps number %1 until a glass type of the list is chosen.")
                         .arg(QString::number(*saved + 1));
    else if (glass.index >= 0)
        explained += windowText("; saving names no glass type, which opens with these constants, until a glass type "
                                "of the list is chosen.");
    else
        explained += QLatin1Char('.');

    const int item = int(glassTypes.size());
    if (w.objectType->count() == item)
        w.objectType->addItem(QString());
    // The box is narrow: it shows the Brewster constant, which the stress is worked out with; its tip tells all.
    // A text set again as it was would still lay the box out anew: each file opened would pay for it.
    const QString text = windowText("Not in list: K %1").arg(brewster);
    if (w.objectType->itemText(item) != text)
        w.objectType->setItemText(item, text);
    if (w.objectType->toolTip() != explained) {
        w.objectType->setItemData(item, explained, Qt::ToolTipRole);
        w.objectType->setToolTip(explained);
    }
    w.objectType->setCurrentIndex(item);
}

bool ResultPage::SaveKeepsGlassType()
{
    followGlassTypeFile();
    if (savedGlassType())
        return true;
    dialogs::showWarning(
        window()->palette(), windowText("Saving File Failed"),
        windowText("The measurement was not saved: its glass type, of Brewster constant %1 and extinction %2, is no "
                   "longer in the glass-type list, and a measurement file names its glass type by its place in the "
                   "list. Choose a glass type of the list, or add this one again, and save again.")
            .arg(QString::number(result->GetBrewsterConstant(), 'g', 6),
                 QString::number(result->GetExtinction(), 'g', 6)));
    return false;
}

QWidget *ResultPage::window() const
{
    return w.objectType->window();
}

void ResultPage::NewGlassType()
{
    TRACE_SLOT("slotNewGlassType");
    GlassTypeDlg dialog(nullptr, windowText("New Glass Type").toLocal8Bit().constData(), true);
    dialog.setPalette(window()->palette());
    dialog.resetValues();
    if (dialog.exec() != QDialog::Accepted)
        return;
    takeGlassTypeChange(glasstypelist::add(glasstypefile::defaultPath(),
                                           {dialog.getName(), dialog.getExtinction(), dialog.getBrewsterConstant()}));
}

void ResultPage::DeleteGlassType()
{
    TRACE_SLOT("slotDeleteGlassType");
    // The item of a file's glass type that is not in the list is no entry to delete.
    const int chosen = w.objectType->currentIndex();
    if (chosen < 0 || chosen >= glassTypes.size())
        return;
    const QList<GlassType> before = glassTypes;
    const glasstypelist::Change change = glasstypelist::remove(glasstypefile::defaultPath(), glassTypes, chosen);
    takeGlassTypeChange(change);
    if (change.outcome == glasstypelist::Outcome::Written)
        keepStartingGlassType(before, change.types);
}

void ResultPage::keepStartingGlassType(const QList<GlassType> &before, const QList<GlassType> &after)
{
    // The settings name the glass type the program starts with by its place in the list: where a deletion moved
    // it, the settings and the Properties dialog follow it, so that the next start takes the same constants.
    const auto moved = [&before, &after](int index) {
        const int place = glasstypelist::placeIn(after, before, index);
        return place >= 0 && place != index ? std::optional<int>(place) : std::nullopt;
    };
    InitialSettingsRecord display;
    if (InitialSettingsRecord::FromByteArray(SettingsRecord(SettingsRecordDisplay), &display)) {
        if (const std::optional<int> place = moved(display.objectType)) {
            display.objectType = *place;
            KeepSettingsRecord(SettingsRecordDisplay, display.ToByteArray());
        }
    }
    if (const std::optional<int> place = moved(settings().GetObjectType())) {
        settings().SetObjectType(*place);
        dialogs::reportFailedSettingsWrite(window()->palette());
    }
}

void ResultPage::GlassAccept()
{
    TRACE_SLOT("slotGlassAccept");
    if (!glassDialog)
        return;
    const GlassType type{glassDialog->getName(), glassDialog->getExtinction(), glassDialog->getBrewsterConstant()};
    const glasstypelist::Change change = glasstypelist::add(glasstypefile::defaultPath(), type);
    dismissGlassDialog();
    takeGlassTypeChange(change);
}

void ResultPage::GlassReject()
{
    TRACE_SLOT("slotGlassReject");
    if (glassDialog)
        dismissGlassDialog();
}

void ResultPage::takeGlassTypeList(const QList<GlassType> &types)
{
    // A change of the list never changes the stress of the measurement shown: the glass type in use stays in use,
    // named where the list now has it, or as not in the list with its constants until the operator picks a glass
    // type.
    const std::optional<UnlistedGlass> unlisted = unlistedGlass;
    const QList<GlassType> before = glassTypes;
    const int chosen = w.objectType->currentIndex();
    SetGlassTypes(types);
    if (unlisted) {
        showUnlistedGlassType(*unlisted);
        return;
    }
    const int place = glasstypelist::placeIn(glassTypes, before, chosen);
    if (chooseListedGlassType(place))
        result->SelectGlassTypeIndex(place, glassTypes);
    else if (chosen >= 0 && chosen < before.size())
        showUnlistedGlassType({UnlistedGlass::Deleted, chosen, before[chosen].name});
    else
        ObjectType(); // no glass type was named: the first of the list, as at the start
}

void ResultPage::followGlassTypeFile()
{
    // Another copy of the program, or a hand edit, may have changed the file since this copy read it, and a glass
    // type's number means its place in the file as it is now. A file that cannot be read now, or is not there (moved
    // away for a moment: a copy that deletes every glass type leaves an empty file), leaves the list as it was. The
    // file is small and read only before a measurement is saved or opened.
    const QString path = glasstypefile::defaultPath();
    QByteArray bytes;
    if (!QFileInfo::exists(path) || !glasstypefile::readBytes(path, &bytes))
        return;
    const QList<GlassType> types = glasstypefile::types(glasstypefile::parse(bytes));
    const auto same = [](const GlassType &a, const GlassType &b) {
        return a.name == b.name && a.extinction == b.extinction && a.brewsterConstant == b.brewsterConstant;
    };
    if (!std::equal(types.begin(), types.end(), glassTypes.begin(), glassTypes.end(), same))
        takeGlassTypeList(types);
}

void ResultPage::takeGlassTypeChange(const glasstypelist::Change &change)
{
    const QPalette palette = window()->palette();
    switch (change.outcome) {
    case glasstypelist::Outcome::Written:
    case glasstypelist::Outcome::NotListed:
        // The list the file holds now, with what other copies of the program changed meanwhile.
        takeGlassTypeList(change.types);
        return;
    case glasstypelist::Outcome::NameExists:
        dialogs::showWarning(palette, windowText("Glass Type Name Exists"),
                             windowText("Glass type name already exists. Could not create new glass type."));
        return;
    case glasstypelist::Outcome::NotHeld:
        dialogs::showWarning(palette, windowText("New Glass Type"),
                             windowText("The glass-type list cannot keep this glass type: its name must not be "
                                        "empty and may hold no tab, no line break and no letter beyond Latin-1, the "
                                        "extinction must lie within 0.00001 to 1000 and the Brewster constant within "
                                        "0.001 to 1000. Could not create new glass type."));
        return;
    case glasstypelist::Outcome::WriteFailed:
        dialogs::showWarning(palette, windowText("Saving File Failed"),
                             windowText("The glass-type list could not be written to %1; it is kept as it was.")
                                     .arg(QDir::toNativeSeparators(glasstypefile::defaultPath())) +
                                 QStringLiteral("\n\n") + change.error);
        return;
    }
}
