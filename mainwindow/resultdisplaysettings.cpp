/*
 * Fills the dialog's widgets from three settings records and reads them back into records. Of each
 * record it keeps two copies: the values as they arrived and the values the fields showed right
 * after filling. "Set" starts from the first copy and overwrites the fields whose display no
 * longer matches the second. The same shown...() methods produce the snapshots and the values
 * compared at "Set", so an untouched field compares equal. The object types and user palettes have
 * to be listed before their records are set, because filling selects among the items present and
 * then takes the snapshot.
 */
#include "mainwindow/resultdisplaysettings.h"

#include "forms/formhelpers.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/model/measurementfile.h"
#include "results/magnitudeunits.h"
#include "results/views/floatspinbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using forms::addSpacer;
using forms::makeWidget;
using forms::refill;

namespace
{

// Thickness in tenths of a millimetre: 0 to 99.9 mm, as in the main window.
constexpr int ThicknessMaximum = 999;
// Magnitude limit in thousandths: 0 to 1000.
constexpr int LimitDivisor = 1000;
constexpr int LimitMaximum = 1000000;
constexpr int IlluminationMaximum = 2000;
constexpr int IdMaximum = 99;

// A device id travels as its character code, '0' + id.
constexpr int IdCode = '0';

// The whole number of a spin box nearest to a value, within the box's range; not a number gives the minimum.
int nearestWithin(double value, const QSpinBox *box)
{
    // Written as a negated comparison because a NaN fails every ordered comparison: it lands here
    // together with the values below the minimum.
    if (!(value >= box->minimum()))
        return box->minimum();
    // The upper bound is tested before rounding, so an infinite or huge value never reaches
    // std::lround, whose result would not fit. With a maximum of 1000000, 2345.6 gives 2346 and
    // 5e12 gives 1000000.
    return value >= box->maximum() ? box->maximum() : int(std::lround(value));
}

// Drops the fraction first, so 589.7 gives 589 and not 590. A NaN stays a NaN through std::trunc
// and ends at the minimum.
int truncatedWithin(double value, const QSpinBox *box)
{
    return nearestWithin(std::trunc(value), box);
}

// Takes 64 bits so that callers can multiply or add 32-bit record fields without overflow before
// the clamp. The clamped result lies within the box's own int range, so the cast loses nothing.
int within(qint64 value, const QSpinBox *box)
{
    return int(std::clamp<qint64>(value, box->minimum(), box->maximum()));
}

// Makes item `index` current where the list has it; elsewhere the current item stays.
void selectItem(QComboBox *combo, int index)
{
    // The lower bound matters too: setCurrentIndex(-1) would clear the selection. A rejected
    // position is not lost, since the arrived record still holds it for "Set".
    if (index >= 0 && index < combo->count())
        combo->setCurrentIndex(index);
}

// A row of a group: the label, a stretching gap and the field (and what follows it on the row).
QHBoxLayout *addRow(QVBoxLayout *group, QWidget *label, std::initializer_list<QWidget *> fields)
{
    auto *row = forms::makeRow("", 6);
    row->addWidget(label);
    addSpacer(row, 20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    for (QWidget *field : fields)
        row->addWidget(field);
    // The row layout becomes a child of the group's layout, which then owns it. The widgets need
    // to have the group box as parent already, as the callers arrange when they create them.
    group->addLayout(row);
    return row;
}

// A titled group whose rows stand one under the other.
QGroupBox *addGroup(QWidget *dialog, QVBoxLayout *layout, const char *name, QVBoxLayout **rows)
{
    // Hands back two things: the box as the return value, to be the parent of the row widgets, and
    // its layout through `rows`, to be passed to addRow().
    auto *group = makeWidget<QGroupBox>(dialog, name);
    *rows = new QVBoxLayout(group);
    (*rows)->setContentsMargins(11, 11, 11, 11);
    (*rows)->setSpacing(6);
    layout->addWidget(group);
    return group;
}

// Compares with what the field showed after filling, not with what arrived, because the two can
// differ. A limit of 2.3456 shows as 2.346; left alone, shown equals filled and `sent` keeps
// 2.3456. An edit that is undone before "Set" counts as no change for the same reason.
template <class T> void takeChanged(T &sent, const T &filled, const T &shown)
{
    if (shown != filled)
        sent = shown;
}

} // namespace

// The order of the steps matters. The build methods create the widgets, languageChange() gives
// them texts and list items and so needs all of them, the size is computed once the texts are
// known, and init() comes last because it records what the filled fields show.
ResultDisplaySettings::ResultDisplaySettings(QWidget *parent, const char *name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(QString::fromLatin1(name ? name : "ResultDisplaySettings"));
    setModal(modal);
    setSizeGripEnabled(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    QVBoxLayout *rows = nullptr;
    _initial_values = addGroup(this, layout, "_initial_values", &rows);
    buildInitialValues(rows);
    _initial_values_2 = addGroup(this, layout, "_initial_values_2", &rows);
    buildInitialPalettes(rows);
    groupBox3 = addGroup(this, layout, "groupBox3", &rows);
    buildInitialIO(rows);
    groupBox4 = addGroup(this, layout, "groupBox4", &rows);
    buildHardwareIds(rows);
    groupBox5 = addGroup(this, layout, "groupBox5", &rows);
    buildPaths(rows);
    addSpacer(layout, 20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding);

    auto *buttons = forms::makeRow("buttons", 6);
    _cancel = makeWidget<QPushButton>(this, "_cancel");
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would
    // then press one of them. Each of the dialog's four buttons turns this off, so Enter after
    // typing a number does not close the dialog.
    _cancel->setAutoDefault(false);
    buttons->addWidget(_cancel);
    addSpacer(buttons, 40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    _set = makeWidget<QPushButton>(this, "_set");
    _set->setAutoDefault(false);
    buttons->addWidget(_set);
    layout->addLayout(buttons);

    languageChange();
    resize(QSize(649, 761).expandedTo(minimumSizeHint()));

    connect(_cancel, &QPushButton::clicked, this, &ResultDisplaySettings::slotCancel);
    connect(_set, &QPushButton::clicked, this, &ResultDisplaySettings::slotSet);
    connect(pdfReaderBrowseButton, &QPushButton::clicked, this, &ResultDisplaySettings::pdfReaderBrowseButton_clicked);
    connect(logFileBrowseButton, &QPushButton::clicked, this, &ResultDisplaySettings::logFileBrowseButton_clicked);
    init();
}

// The widgets are the dialog's children.
ResultDisplaySettings::~ResultDisplaySettings() = default;

// Creates the rows without texts or list items; languageChange() supplies those. The creation
// order is also the default tab order, so moving a row here moves it for the keyboard as well.
void ResultDisplaySettings::buildInitialValues(QVBoxLayout *rows)
{
    QWidget *box = _initial_values;
    textLabel1_3 = makeWidget<QLabel>(box, "textLabel1_3");
    _display_mode_init = makeWidget<QComboBox>(box, "_display_mode_init");
    addRow(rows, textLabel1_3, {_display_mode_init});
    textLabel1_3_2 = makeWidget<QLabel>(box, "textLabel1_3_2");
    _reference_mode_init = makeWidget<QComboBox>(box, "_reference_mode_init");
    addRow(rows, textLabel1_3_2, {_reference_mode_init});
    textLabel1_4_2_2 = makeWidget<QLabel>(box, "textLabel1_4_2_2");
    _object_type_init = makeWidget<QComboBox>(box, "_object_type_init");
    addRow(rows, textLabel1_4_2_2, {_object_type_init});
    textLabel1 = makeWidget<QLabel>(box, "textLabel1");
    _intensity_cutoff_init = makeWidget<QSpinBox>(box, "_intensity_cutoff_init");
    // The ranges of the main window's cutoff boxes, which take the values set here at the next start.
    _intensity_cutoff_init->setRange(0, measurementfile::maxIntensityCutoff);
    // The 10 here and in the magnitude cutoff below are starting values. init() takes them into
    // the snapshots, so they are what "Set" sends if no display record ever arrives and the
    // operator leaves the fields alone.
    _intensity_cutoff_init->setValue(10);
    addRow(rows, textLabel1, {_intensity_cutoff_init});
    textLabel1_6 = makeWidget<QLabel>(box, "textLabel1_6");
    _magnitude_cutoff_init = makeWidget<QSpinBox>(box, "_magnitude_cutoff_init");
    _magnitude_cutoff_init->setRange(0, measurementfile::maxMagnitudeCutoff);
    _magnitude_cutoff_init->setValue(10);
    addRow(rows, textLabel1_6, {_magnitude_cutoff_init});
    textLabel1_5 = makeWidget<QLabel>(box, "textLabel1_5");
    thickness_spinbox = new FloatSpinBox(box, "thickness_spinbox");
    // The box's integer value counts tenths of a millimetre: 23 stands for 2.3 mm.
    // setInitialSettings() and shownSettings() both rely on that factor of ten.
    thickness_spinbox->setRange(0, ThicknessMaximum);
    addRow(rows, textLabel1_5, {thickness_spinbox});
    textLabel1_4 = makeWidget<QLabel>(box, "textLabel1_4");
    // The range and divisor of this box are set later, in init().
    magnitudeLimitFloatSpinBox = new FloatSpinBox(box, "magnitudeLimitFloatSpinBox");
    _magnitude_limit_unit = makeWidget<QComboBox>(box, "_magnitude_limit_unit");
    addRow(rows, textLabel1_4, {magnitudeLimitFloatSpinBox, _magnitude_limit_unit});
    textLabel3 = makeWidget<QLabel>(box, "textLabel3");
    unitCombobox = makeWidget<QComboBox>(box, "unitCombobox");
    addRow(rows, textLabel3, {unitCombobox});
    textLabel1_9 = makeWidget<QLabel>(box, "textLabel1_9");
    _keep_roi_measurement = makeWidget<QCheckBox>(box, "_keep_roi_measurement");
    addRow(rows, textLabel1_9, {_keep_roi_measurement});
    textLabel11_9 = makeWidget<QLabel>(box, "textLabel11_9");
    _keep_roi_new_measurement = makeWidget<QCheckBox>(box, "_keep_roi_new_measurement");
    addRow(rows, textLabel11_9, {_keep_roi_new_measurement});
}

void ResultDisplaySettings::buildInitialPalettes(QVBoxLayout *rows)
{
    QWidget *box = _initial_values_2;
    textLabel1_2 = makeWidget<QLabel>(box, "textLabel1_2");
    _direction_palette_init = makeWidget<QComboBox>(box, "_direction_palette_init");
    addRow(rows, textLabel1_2, {_direction_palette_init});
    textLabel1_2_2 = makeWidget<QLabel>(box, "textLabel1_2_2");
    _magnitude_palette_init = makeWidget<QComboBox>(box, "_magnitude_palette_init");
    addRow(rows, textLabel1_2_2, {_magnitude_palette_init});
    textLabel1_2_3 = makeWidget<QLabel>(box, "textLabel1_2_3");
    _intensity_palette_init = makeWidget<QComboBox>(box, "_intensity_palette_init");
    addRow(rows, textLabel1_2_3, {_intensity_palette_init});
    textLabel1_2_4 = makeWidget<QLabel>(box, "textLabel1_2_4");
    _user_palette_init = makeWidget<QComboBox>(box, "_user_palette_init");
    addRow(rows, textLabel1_2_4, {_user_palette_init});
}

void ResultDisplaySettings::buildInitialIO(QVBoxLayout *rows)
{
    textLabel2_3 = makeWidget<QLabel>(groupBox3, "textLabel2_3");
    _keep_roi_init = makeWidget<QCheckBox>(groupBox3, "_keep_roi_init");
    addRow(rows, textLabel2_3, {_keep_roi_init});
}

void ResultDisplaySettings::buildHardwareIds(QVBoxLayout *rows)
{
    textLabel1_7 = makeWidget<QLabel>(groupBox4, "textLabel1_7");
    analizatorIdSpinbox = makeWidget<QSpinBox>(groupBox4, "analizatorIdSpinbox");
    addRow(rows, textLabel1_7, {analizatorIdSpinbox});
    textLabel2 = makeWidget<QLabel>(groupBox4, "textLabel2");
    polarizatorIdSpinbox = makeWidget<QSpinBox>(groupBox4, "polarizatorIdSpinbox");
    addRow(rows, textLabel2, {polarizatorIdSpinbox});
    // The id fields only display: being disabled, they take no input from the operator, so they
    // change only through setInitialIO(). An id outside the range is shown clamped while its
    // arrived code is kept for "Set".
    for (QSpinBox *id : {analizatorIdSpinbox, polarizatorIdSpinbox}) {
        id->setRange(0, IdMaximum);
        id->setEnabled(false);
    }
    textLabel1_5_2 = makeWidget<QLabel>(groupBox4, "textLabel1_5_2");
    _illumination = makeWidget<QSpinBox>(groupBox4, "_illumination");
    _illumination->setRange(0, IlluminationMaximum);
    // Also closed to the operator; its value comes from the display record or from
    // setIllumination().
    _illumination->setEnabled(false);
    addRow(rows, textLabel1_5_2, {_illumination});
}

void ResultDisplaySettings::buildPaths(QVBoxLayout *rows)
{
    textLabel1_8 = makeWidget<QLabel>(groupBox5, "textLabel1_8");
    pdfReaderPathEdit = makeWidget<QLineEdit>(groupBox5, "pdfReaderPathEdit");
    pdfReaderBrowseButton = makeWidget<QPushButton>(groupBox5, "pdfReaderBrowseButton");
    pdfReaderBrowseButton->setAutoDefault(false);
    addRow(rows, textLabel1_8, {pdfReaderPathEdit, pdfReaderBrowseButton});
    textLabel2_2 = makeWidget<QLabel>(groupBox5, "textLabel2_2");
    logFilePathEdit = makeWidget<QLineEdit>(groupBox5, "logFilePathEdit");
    // The log path and its button are disabled, so the operator sees the path from the record but
    // cannot edit it here.
    logFilePathEdit->setEnabled(false);
    logFileBrowseButton = makeWidget<QPushButton>(groupBox5, "logFileBrowseButton");
    logFileBrowseButton->setAutoDefault(false);
    logFileBrowseButton->setEnabled(false);
    addRow(rows, textLabel2_2, {logFilePathEdit, logFileBrowseButton});
    // The paths take the room the row has.
    for (QLineEdit *path : {pdfReaderPathEdit, logFilePathEdit})
        forms::setSizeTypes(path, QSizePolicy::Expanding, QSizePolicy::Fixed, 1);
}

void ResultDisplaySettings::init()
{
    setWindowIcon(QIcon(dialogs::windowLogo()));
    // With the divisor of 1000 the box counts thousandths, so the integer range up to 1000000
    // means a limit of up to 1000.
    magnitudeLimitFloatSpinBox->setDivisor(LimitDivisor);
    magnitudeLimitFloatSpinBox->setRange(0, LimitMaximum);
    // Without records the dialog sends what it shows.
    arrivedSettings = filledSettings = shownSettings();
    // Arrived and filled start out equal, so whatever record is never set still goes out complete,
    // built from the fields' initial contents plus any edits.
    arrivedPalettes = filledPalettes = shownPalettes();
    arrivedIO = filledIO = shownIO();
}

// Call this before setInitialSettings(). Called afterwards it would put the selection back to item
// 0, and if the record had selected item 2, "Set" would take that 0 for a change by the operator.
// An empty list leaves the position at -1 and the arrived type is sent back.
void ResultDisplaySettings::setObjectTypes(const QStringList &names)
{
    _object_type_init->clear();
    _object_type_init->addItems(names);
}

// Belongs before setInitialPalettes() for the same reason: the new first name would differ from
// the snapshot and be sent as a change.
void ResultDisplaySettings::setUserPalettes(const QStringList &names)
{
    _user_palette_init->clear();
    _user_palette_init->addItems(names);
}

// Does not renew the snapshot. Called after setInitialSettings(), a different wavelength therefore
// counts as changed and is sent; called before it, the value is overwritten by the record's. If
// the field already shows the same whole number, the arrived fraction survives.
void ResultDisplaySettings::setIllumination(int nm)
{
    _illumination->setValue(nm);
}

void ResultDisplaySettings::setInitialSettings(const QByteArray &record)
{
    InitialSettingsRecord r;
    // Leaving here keeps the fields and both snapshots as they were, so they still belong
    // together.
    if (!InitialSettingsRecord::FromByteArray(record, &r))
        return;
    selectItem(_display_mode_init, r.displayMode);
    selectItem(_reference_mode_init, r.referenceMode);
    selectItem(_object_type_init, r.objectType);
    _intensity_cutoff_init->setValue(r.intensityCutoff);
    _magnitude_cutoff_init->setValue(r.magnitudeCutoff);
    // Filled in two clamped steps. 2 mm and 3 tenths give 20, then 23. 120 mm and 5 tenths give
    // 1200, clamped to 999, and adding 5 leaves it at 999, shown as 99.9 mm.
    thickness_spinbox->setValue(within(qint64(r.thicknessMm) * 10, thickness_spinbox));
    thickness_spinbox->setValue(within(qint64(thickness_spinbox->value()) + r.thicknessTenths, thickness_spinbox));
    // Rounded, not truncated, so a product that falls just below a whole number through
    // floating-point error does not lose a thousandth.
    magnitudeLimitFloatSpinBox->setValue(nearestWithin(r.magnitudeLimit * LimitDivisor, magnitudeLimitFloatSpinBox));
    selectItem(_magnitude_limit_unit, r.magnitudeLimitUnit);
    _illumination->setValue(truncatedWithin(r.wavelength, _illumination));
    unitCombobox->setCurrentIndex(r.inch != 0 ? 1 : 0);
    // Only 1 checks the box. Another value, such as 2, shows as unchecked and still goes back as 2
    // unless the operator toggles the box.
    _keep_roi_measurement->setChecked(r.keepROIOnLoad == 1);
    _keep_roi_new_measurement->setChecked(r.keepROIOnNew == 1);
    arrivedSettings = r;
    // Must follow the last field assignment: a field filled after the snapshot would look like an
    // edit at "Set".
    filledSettings = shownSettings();
}

void ResultDisplaySettings::setInitialPalettes(const QByteArray &record)
{
    InitialPalettesRecord r;
    if (!InitialPalettesRecord::FromByteArray(record, &r))
        return;
    selectItem(_direction_palette_init, r.directionPalette);
    selectItem(_magnitude_palette_init, r.magnitudePalette);
    selectItem(_intensity_palette_init, r.intensityPalette);
    // A name no item has takes the current item's place, so that it shows and goes back as it came.
    const int found = _user_palette_init->findText(r.userPalette, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // With an empty list neither branch runs. The field then shows no name, the snapshot holds
    // that same state, and the arrived name is kept for "Set".
    if (found >= 0)
        _user_palette_init->setCurrentIndex(found);
    else if (_user_palette_init->currentIndex() >= 0)
        _user_palette_init->setItemText(_user_palette_init->currentIndex(), r.userPalette);
    arrivedPalettes = r;
    filledPalettes = shownPalettes();
}

void ResultDisplaySettings::setInitialIO(const QByteArray &record)
{
    InitialIORecord r;
    if (!InitialIORecord::FromByteArray(record, &r))
        return;
    _keep_roi_init->setChecked(r.keepROI == 1);
    // Code '3' is 51, and 51 - 48 shows 3. Codes below '0' show as 0 and codes above 147 as 99;
    // the subtraction is done in 64 bits so that a very small code cannot overflow.
    analizatorIdSpinbox->setValue(within(qint64(r.analizatorId) - IdCode, analizatorIdSpinbox));
    polarizatorIdSpinbox->setValue(within(qint64(r.polarizatorId) - IdCode, polarizatorIdSpinbox));
    pdfReaderPathEdit->setText(r.pdfReaderPath);
    logFilePathEdit->setText(r.logPath);
    arrivedIO = r;
    filledIO = shownIO();
}

InitialSettingsRecord ResultDisplaySettings::shownSettings() const
{
    InitialSettingsRecord r;
    r.displayMode = _display_mode_init->currentIndex();
    r.referenceMode = _reference_mode_init->currentIndex();
    r.objectType = _object_type_init->currentIndex();
    r.intensityCutoff = _intensity_cutoff_init->value();
    r.magnitudeCutoff = _magnitude_cutoff_init->value();
    // Splits the tenths again: 23 gives 2 and 3. The box's minimum of 0 keeps both parts from
    // being negative.
    r.thicknessMm = thickness_spinbox->value() / 10;
    r.thicknessTenths = thickness_spinbox->value() % 10;
    // Equal box values give exactly equal quotients, so comparing these doubles with != in
    // takeChanged() is reliable.
    r.magnitudeLimit = magnitudeLimitFloatSpinBox->value() / double(LimitDivisor);
    r.magnitudeLimitUnit = _magnitude_limit_unit->currentIndex();
    r.wavelength = _illumination->value();
    r.inch = unitCombobox->currentIndex() != 0 ? 1 : 0;
    r.keepROIOnLoad = _keep_roi_measurement->isChecked() ? 1 : 0;
    r.keepROIOnNew = _keep_roi_new_measurement->isChecked() ? 1 : 0;
    return r;
}

InitialPalettesRecord ResultDisplaySettings::shownPalettes() const
{
    InitialPalettesRecord r;
    r.directionPalette = _direction_palette_init->currentIndex();
    r.magnitudePalette = _magnitude_palette_init->currentIndex();
    r.intensityPalette = _intensity_palette_init->currentIndex();
    // Taken as text because the record stores this palette by name, while the other three are
    // stored by position.
    r.userPalette = _user_palette_init->currentText();
    return r;
}

InitialIORecord ResultDisplaySettings::shownIO() const
{
    InitialIORecord r;
    r.keepROI = _keep_roi_init->isChecked() ? 1 : 0;
    r.analizatorId = analizatorIdSpinbox->value() + IdCode;
    r.polarizatorId = polarizatorIdSpinbox->value() + IdCode;
    r.pdfReaderPath = pdfReaderPathEdit->text();
    r.logPath = logFilePathEdit->text();
    return r;
}

// Sends all three records even when nothing was edited; a receiver has to compare with the earlier
// record to tell what changed.
void ResultDisplaySettings::slotSet()
{
    const InitialSettingsRecord shown = shownSettings();
    InitialSettingsRecord settings = arrivedSettings;
    takeChanged(settings.displayMode, filledSettings.displayMode, shown.displayMode);
    takeChanged(settings.referenceMode, filledSettings.referenceMode, shown.referenceMode);
    takeChanged(settings.objectType, filledSettings.objectType, shown.objectType);
    takeChanged(settings.intensityCutoff, filledSettings.intensityCutoff, shown.intensityCutoff);
    takeChanged(settings.magnitudeCutoff, filledSettings.magnitudeCutoff, shown.magnitudeCutoff);
    // The thickness is one field shown in whole millimetres and tenths.
    if (shown.thicknessMm != filledSettings.thicknessMm || shown.thicknessTenths != filledSettings.thicknessTenths) {
        // Both parts are taken together, since one edit can leave one of them looking unchanged.
        // If 120 mm and 5 tenths arrived, the field showed 99.9; after an edit to 99.8 only the
        // tenths differ, and taking them singly would send 120 and 8 instead of 99 and 8.
        settings.thicknessMm = shown.thicknessMm;
        settings.thicknessTenths = shown.thicknessTenths;
    }
    takeChanged(settings.magnitudeLimit, filledSettings.magnitudeLimit, shown.magnitudeLimit);
    takeChanged(settings.magnitudeLimitUnit, filledSettings.magnitudeLimitUnit, shown.magnitudeLimitUnit);
    takeChanged(settings.wavelength, filledSettings.wavelength, shown.wavelength);
    takeChanged(settings.inch, filledSettings.inch, shown.inch);
    takeChanged(settings.keepROIOnLoad, filledSettings.keepROIOnLoad, shown.keepROIOnLoad);
    takeChanged(settings.keepROIOnNew, filledSettings.keepROIOnNew, shown.keepROIOnNew);
    emit signalSet(SettingsRecordDisplay, settings.ToByteArray());

    const InitialPalettesRecord shownP = shownPalettes();
    InitialPalettesRecord palettes = arrivedPalettes;
    takeChanged(palettes.directionPalette, filledPalettes.directionPalette, shownP.directionPalette);
    takeChanged(palettes.magnitudePalette, filledPalettes.magnitudePalette, shownP.magnitudePalette);
    takeChanged(palettes.intensityPalette, filledPalettes.intensityPalette, shownP.intensityPalette);
    takeChanged(palettes.userPalette, filledPalettes.userPalette, shownP.userPalette);
    emit signalSet(SettingsRecordPalettes, palettes.ToByteArray());

    const InitialIORecord shownIo = shownIO();
    InitialIORecord io = arrivedIO;
    takeChanged(io.keepROI, filledIO.keepROI, shownIo.keepROI);
    takeChanged(io.analizatorId, filledIO.analizatorId, shownIo.analizatorId);
    takeChanged(io.polarizatorId, filledIO.polarizatorId, shownIo.polarizatorId);
    takeChanged(io.pdfReaderPath, filledIO.pdfReaderPath, shownIo.pdfReaderPath);
    takeChanged(io.logPath, filledIO.logPath, shownIo.logPath);
    emit signalSet(SettingsRecordInputOutput, io.ToByteArray());

    // The snapshots are not renewed here, so reusing the dialog calls for setting the records
    // again first.
    close();
}

// Emits nothing, so no record leaves the dialog.
void ResultDisplaySettings::slotCancel()
{
    close();
}

// Runs a modal file dialog and changes the path only when a file was accepted. The new text
// differs from the snapshot, so it goes out with "Set" and not before.
void ResultDisplaySettings::pdfReaderBrowseButton_clicked()
{
    QFileDialog dialog(this, QString(), QStringLiteral("/"));
    dialog.setObjectName(QStringLiteral("PDF Reader"));
    dialog.setPalette(palette());
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        pdfReaderPathEdit->setText(dialog.selectedFiles().first());
}

void ResultDisplaySettings::logFileBrowseButton_clicked()
{
    QFileDialog dialog(this, QString(), QStringLiteral("/"));
    dialog.setObjectName(QStringLiteral("Log File"));
    dialog.setPalette(palette());
    // Unlike the PDF reader's dialog this one picks a folder, matching the record, which holds a
    // folder prefix for the log and not a file name.
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        logFilePathEdit->setText(dialog.selectedFiles().first());
}

void ResultDisplaySettings::languageChange()
{
    setWindowTitle(tr("Properties"));
    _initial_values->setTitle(tr("Initial settings"));
    textLabel1_3->setText(tr("Display mode:"));
    // Passes this class's name, the same context tr() uses in this class. The list serves twice:
    // whole for the display mode, and by unit for the limit's units below.
    const QStringList units = magnitudeunits::unitList(staticMetaObject.className());
    refill(_display_mode_init, units);
    textLabel1_3_2->setText(tr("Reference direction:"));
    // The position of an item is what the record carries, here and in the other lists read by
    // currentIndex(). Reordering or inserting items would change the meaning of settings already
    // stored.
    refill(_reference_mode_init, {tr("Vertical plus - horizontal minus"), tr("Vertical minus - horizontal plus"),
                                  tr("Respect to vertical"), tr("Respect to horizontal")});
    textLabel1_4_2_2->setText(tr("Type of the measured object:"));
    // Stand-by names, replaced as soon as setObjectTypes() is called.
    refill(_object_type_init, {tr("Lead free glass"), tr("Soda-lime glass"), tr("Borosilicat")});
    textLabel1->setText(tr("Intensity cutoff (arbitrary between 0 and 255):"));
    textLabel1_6->setText(tr("Magnitude cutoff (degree between 0 and 180):"));
    textLabel1_5->setText(tr("Tickness of the measured object (mm):"));
    textLabel1_4->setText(tr("Magnitude limit:"));
    // The limit's units in the order the settings keep their positions.
    QStringList limitUnits;
    // `units` is indexed by the unit, but the combo position is the place in
    // MagnitudeLimitUnitList. The record's limit unit is therefore that place and not the
    // enumerator's value.
    for (const MagnitudeUnit unit : MagnitudeLimitUnitList)
        limitUnits << units[unit];
    refill(_magnitude_limit_unit, limitUnits);
    textLabel3->setText(tr("Unit:"));
    // mm has to stay at position 0 and inch at 1, because the record's inch flag is set from and
    // read back as this position.
    unitCombobox->clear();
    unitCombobox->addItems({tr("mm"), tr("inch")});
    textLabel1_9->setText(tr("Keep ROI on loading images"));
    _keep_roi_measurement->setText(QString());
    textLabel11_9->setText(tr("Keep ROI on new measurement"));
    _keep_roi_new_measurement->setText(QString());

    _initial_values_2->setTitle(tr("Initial palettes"));
    textLabel1_2->setText(tr("Direction:"));
    refill(_direction_palette_init, {tr("dir green - red"), tr("dir red - green"), tr("dir green - red vertical"),
                                     tr("dir red - green horizontal"), tr("dir orange blue"), tr("dir normal"),
                                     tr("dir overexposure"), tr("dir gray"), tr("dir gray overexposure")});
    textLabel1_2_2->setText(tr("Magnitude:"));
    refill(_magnitude_palette_init,
           {tr("magnitude normal"), tr("magnitude overexposure"), tr("magnitude bright 1"), tr("magnitude bright 2")});
    textLabel1_2_3->setText(tr("Intensity:"));
    refill(_intensity_palette_init,
           {tr("intensity normal"), tr("intensity overexposure"), tr("intensity bright 1"), tr("intensity bright 2")});
    textLabel1_2_4->setText(tr("User:"));
    // Shown until setUserPalettes() replaces them.
    refill(_user_palette_init, {tr("magnitude over 10"), tr("magnitude over 20")});

    groupBox3->setTitle(tr("Initial I/O"));
    textLabel2_3->setText(tr("Keep ROI when export data as jpeg"));
    _keep_roi_init->setText(QString());

    groupBox4->setTitle(tr("Hardware Ids"));
    textLabel1_7->setText(tr("Analizator id:"));
    textLabel2->setText(tr("Polarizator id:"));
    textLabel1_5_2->setText(tr("Wavelength of the illumination (nm):"));

    groupBox5->setTitle(tr("Paths"));
    textLabel1_8->setText(tr("PDF reader:"));
    pdfReaderBrowseButton->setText(tr("Browse..."));
    textLabel2_2->setText(tr("Log file:"));
    logFileBrowseButton->setText(tr("Browse..."));

    _cancel->setText(tr("Cancel"));
    _set->setText(tr("Set"));
}
