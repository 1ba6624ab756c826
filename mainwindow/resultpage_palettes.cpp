// Palette choice on the Result page: the built-in palettes of the direction, magnitude and intensity views, the
// user palette of the class view, and the pop-ups that offer them.

#include "mainwindow/resultpage.h"

#include "app/trace.h"
#include "palettes_ui/userpalette.h"
#include "results/result.h"
#include "results/userpalettefile.h"
#include "results/views/resultdisplay.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>

namespace
{

// The palette ids of the built-in palettes of the direction, magnitude and intensity views, by menu id, and the
// result type each view shows.
struct BuiltInPalettes {
    QList<int> ids;
    int imageType;
};

const BuiltInPalettes &builtInPalettes(int which)
{
    static const BuiltInPalettes table[] = {
        {{5, 6, 3, 4, 2, 0, 1, 10, 11}, ImageDirection},
        {{100, 101, 102, 103}, ImageMagnitude},
        {{200, 201, 202, 203}, ImageIntensity},
    };
    return table[which];
}

// The text of a pop-up's item with that id (ids are the items' data); empty when there is none.
QString menuItemText(const QMenu *menu, int id)
{
    for (const QAction *action : menu->actions()) {
        if (action->data().toInt() == id)
            return action->text();
    }
    return QString();
}

// A palette button's tooltip names its palette; the text keeps the window's translation context.
QString paletteTip(const QString &name)
{
    return QCoreApplication::translate("vindalo", "Palette: ") + name;
}

} // namespace

void ResultPage::SetPaletteMenus(const PaletteMenus &popups)
{
    menus = popups;
    w.directionPaletteButton->setToolTip(paletteTip(menuItemText(menus.direction, 5)));
    w.magnitudePaletteButton->setToolTip(paletteTip(menuItemText(menus.magnitude, 0)));
    w.intensityPaletteButton->setToolTip(paletteTip(menuItemText(menus.intensity, 0)));
    w.userPaletteButton->setToolTip(paletteTip(menuItemText(menus.user, 0)));
}

QStringList ResultPage::InitUserComboBox()
{
    TRACE_FUNC("InitUserComboBox");
    const QStringList names = UserPaletteFile::ListNames();
    menus.user->clear();
    for (int id = 0; id < names.size(); ++id)
        menus.user->addAction(names[id])->setData(id);
    return names;
}

void ResultPage::setBuiltInPalette(int nb, int which)
{
    ResultDisplay *view = resultViews()[which];
    QComboBox *combo = QList<QComboBox *>{w.directionPalettes, w.magnitudePalettes, w.intensityPalettes}[which];
    QPushButton *button =
        QList<QPushButton *>{w.directionPaletteButton, w.magnitudePaletteButton, w.intensityPaletteButton}[which];
    QMenu *menu = QList<QMenu *>{menus.direction, menus.magnitude, menus.intensity}[which];
    const BuiltInPalettes &palettes = builtInPalettes(which);
    if (nb >= 0 && nb < palettes.ids.size()) {
        combo->setCurrentIndex(nb);
        view->SetPalette(palettes.ids[nb]);
    }
    const QImage image = result->GetImage(palettes.imageType);
    showImage(view, image);
    if (state.MagnifiedType() == palettes.imageType) {
        w.magnified->SetPalette(view->PaletteId());
        showImage(w.magnified, image);
    }
    button->setToolTip(paletteTip(menuItemText(menu, nb)));
    if (view == w.direction)
        showDirectionLegend();
}

void ResultPage::Result1Changed(int nb)
{
    TRACE_SLOT("slotResult1Changed");
    setBuiltInPalette(nb, 0);
}

void ResultPage::Result2Changed(int nb)
{
    TRACE_SLOT("slotResult2Changed");
    setBuiltInPalette(nb, 1);
}

void ResultPage::Result3Changed(int nb)
{
    TRACE_SLOT("slotResult3Changed");
    setBuiltInPalette(nb, 2);
}

void ResultPage::Result4Changed(const QString &filename)
{
    TRACE_SLOT("slotResult4Changed");
    const QString name = UserPaletteFile::NameOrFallback(filename);
    QComboBox *combo = w.userPalettes;
    const int index = combo->findText(name);
    if (index >= 0)
        combo->setCurrentIndex(index);
    else if (combo->currentIndex() >= 0)
        combo->setItemText(combo->currentIndex(), name);
    else {
        combo->addItem(name);
        combo->setCurrentIndex(0);
    }
    applyUserClassification();
    w.user->LoadUserPalette(name);
    showImage(w.user, result->GetImage(ImageUserClass));
    if (state.MagnifiedType() == ImageUserClass) {
        w.magnified->LoadUserPalette(name);
        showImage(w.magnified, result->GetImage(ImageUserClass));
    }
    w.userPaletteButton->setToolTip(paletteTip(name));
    if (deferring())
        deferred.combinedLegend = true;
    else
        showCombinedLegend();
}

void ResultPage::Result4ChangedId(int id)
{
    TRACE_SLOT("slotResult4ChangedId");
    Result4Changed(menuItemText(menus.user, id));
}

void ResultPage::DefineUserPalettes(QWidget *window)
{
    TRACE_SLOT("slotPalettes");
    auto *editor = new UserPalette(window, "Vindalo", true);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setPalette(window->palette());
    editor->exec();
    // Palettes saved in the editor are offered in the user pop-up at once; the hidden choice list keeps its items.
    InitUserComboBox();
    // The palette in use may have been saved anew: its colours and its ranges are read again together, or the
    // combined view would keep the old colours for the new classes while the magnified view took the new ones.
    const QString inUse = w.userPalettes->currentText();
    if (UserPaletteFile::NameOrFallback(inUse) == inUse)
        Result4Changed(inUse);
}

void ResultPage::PopUpPalettes(int view)
{
    QMenu *menu = QList<QMenu *>{menus.direction, menus.magnitude, menus.intensity, menus.user}[view];
    const QPushButton *button = QList<QPushButton *>{w.directionPaletteButton, w.magnitudePaletteButton,
                                                     w.intensityPaletteButton, w.userPaletteButton}[view];
    menu->popup(button->mapToGlobal(QPoint(0, 0)));
}
