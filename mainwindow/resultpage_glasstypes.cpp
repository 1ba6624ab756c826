// The glass-type list: the glass types of "glasstypes.dat" in file order, their names in the object-type list, and
// adding and deleting types, each change written into the file and the list read back from it.

#include "mainwindow/resultpage.h"

#include "app/trace.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/model/glasstypefile.h"
#include "mainwindow/model/glasstypelist.h"
#include "palettes_ui/glasstypedlg.h"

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
    w.objectType->clear();
    for (const GlassType &type : types)
        w.objectType->addItem(type.name);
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
    takeGlassTypeChange(glasstypelist::add(glasstypefile::defaultPath(), glassTypes,
                                           {dialog.getName(), dialog.getExtinction(), dialog.getBrewsterConstant()}));
}

void ResultPage::DeleteGlassType()
{
    TRACE_SLOT("slotDeleteGlassType");
    takeGlassTypeChange(glasstypelist::remove(glasstypefile::defaultPath(), glassTypes, w.objectType->currentText()));
}

void ResultPage::GlassAccept()
{
    TRACE_SLOT("slotGlassAccept");
    if (!glassDialog)
        return;
    const GlassType type{glassDialog->getName(), glassDialog->getExtinction(), glassDialog->getBrewsterConstant()};
    const glasstypelist::Change change = glasstypelist::add(glasstypefile::defaultPath(), glassTypes, type);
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
                                        "empty and may hold no tab, no line break and no letter beyond Latin-1, and "
                                        "both constants must be greater than 0. Could not create new glass type."));
        return;
    case glasstypelist::Outcome::WriteFailed:
        dialogs::showWarning(palette, windowText("Saving File Failed"),
                             windowText("The glass-type list could not be written to %1; it is kept as it was.")
                                     .arg(QDir::toNativeSeparators(glasstypefile::defaultPath())) +
                                 QStringLiteral("\n\n") + change.error);
        return;
    }
}
