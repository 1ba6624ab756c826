// The glass-type list: the glass types of "glasstypes.dat" in file order, their names in the object-type list (and,
// after them, a file's glass type that is not in the list), and adding and deleting types, each change made to the
// file as it is on disk and the list then taken from the file.

#include "mainwindow/resultpage.h"

#include "app/trace.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/model/glasstypefile.h"
#include "mainwindow/model/glasstypelist.h"
#include "palettes_ui/glasstypedlg.h"
#include "results/result.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>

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
    if (unlistedGlass)
        w.objectType->setToolTip(listedGlassToolTip);
    unlistedGlass.reset();
    w.objectType->clear();
    for (const GlassType &type : types)
        w.objectType->addItem(type.name);
}

bool ResultPage::chooseListedGlassType(int index)
{
    if (index < 0 || index >= glassTypes.size())
        return false;
    w.objectType->setCurrentIndex(index);
    if (unlistedGlass) {
        // The item that named the file's glass type follows the list's.
        w.objectType->removeItem(int(glassTypes.size()));
        w.objectType->setToolTip(listedGlassToolTip);
        unlistedGlass.reset();
    }
    return true;
}

void ResultPage::showUnlistedGlassType(int index)
{
    const QString brewster = QString::number(result->GetBrewsterConstant(), 'g', 6);
    const QString extinction = QString::number(result->GetExtinction(), 'g', 6);
    const QString explained =
        index >= 0 ? windowText("The file's glass type, number %1 of the list it was saved with, is not in this list. "
                                "In use are the Brewster constant %2 and the extinction %3; saving keeps number %1 "
                                "until a glass type of the list is chosen.")
                         .arg(QString::number(index + 1), brewster, extinction)
                   : windowText("The file names no glass type. In use are the Brewster constant %1 and the extinction "
                                "%2.")
                         .arg(brewster, extinction);
    const int item = int(glassTypes.size());
    if (!unlistedGlass) {
        w.objectType->addItem(QString());
        listedGlassToolTip = w.objectType->toolTip();
    }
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
    unlistedGlass = index;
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
    takeGlassTypeChange(glasstypelist::remove(glasstypefile::defaultPath(), glassTypes, chosen));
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

void ResultPage::takeGlassTypeChange(const glasstypelist::Change &change)
{
    const QPalette palette = window()->palette();
    switch (change.outcome) {
    case glasstypelist::Outcome::Written:
    case glasstypelist::Outcome::NotListed:
        // The list the file holds now, with what other copies of the program changed meanwhile.
        SetGlassTypes(change.types);
        ObjectType();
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
