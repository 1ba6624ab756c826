/*
 * Builds the modal boxes and file dialogs of the program, along with the logo and button pictures.
 * The message boxes have no parent and so inherit nothing from a window: callers pass the palette
 * in, and the logo is set on each box. Settings problems are read from the shared settings object
 * and end in showWarning, while a file name to save under passes through askYesNo before an
 * existing file is overwritten. Each dialog blocks its caller until it is closed.
 */
#include "mainwindow/dialogs.h"

#include "app/korvexlogo.h"
#include "app/regularfile.h"
#include "app/settings.h"
#include "forms/formhelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

namespace dialogs
{

namespace
{

// Free functions have no class to supply a translation context, so it is fixed here; a text
// without a translation comes back unchanged.
QString tr(const char *text)
{
    return QCoreApplication::translate("vindalo", text);
}

// The one mode value of askFileName that saves; any other number opens an existing file.
const int saveMode = 100;

// A button's picture is a few hundred bytes; a file of a megabyte is none.
constexpr qint64 maxButtonPictureBytes = 1024 * 1024;

} // namespace

QPixmap windowLogo()
{
    return QPixmap(korvexLogoXpm);
}

// A file that cannot be read, exceeds the limit or holds no known picture format leaves the pixmap
// null, and the icon is then null as well.
QIcon buttonPicture(const QString &path)
{
    QByteArray bytes;
    QPixmap picture;
    if (regularfile::read(path, maxButtonPictureBytes, &bytes) == regularfile::Outcome::Read)
        picture.loadFromData(bytes);
    return QIcon(picture);
}

void showWarning(const QPalette &palette, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::NoButton, nullptr);
    box.setPalette(palette);
    box.setWindowIcon(QIcon(windowLogo()));
    QPushButton *ok = box.addButton(tr("Ok"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // With one button as both default and escape, Enter and Escape alike close the box.
    box.setEscapeButton(ok);
    box.exec();
}

void reportFailedSettingsWrite(const QPalette &palette)
{
    const QString reason = settings().WriteError();
    // An empty reason means there is no failed write to report, so this can be called without
    // checking first.
    if (reason.isEmpty())
        return;
    showWarning(palette, tr("Saving Settings Failed"),
                tr("The settings file cannot be written:\n%1\n%2\nChanges to the settings are kept while the program "
                   "runs, and written into the file with the next change that can be saved.")
                    .arg(QDir::toNativeSeparators(settings().FileName()), reason));
}

void addRecentFile(const QPalette &palette, const QString &file)
{
    if (!settings().AddRecentFile(file))
        reportFailedSettingsWrite(palette);
}

void reportSettingsAtStart(const QPalette &palette)
{
    const Settings &s = settings();
    // A read error takes precedence; only when the file was read is a failed write reported
    // instead.
    if (s.ReadError().isEmpty()) {
        reportFailedSettingsWrite(palette);
        return;
    }
    // The values an operator cannot see elsewhere and a measurement depends on: a calibration factor or a wavelength
    // taken for the file's would go unnoticed into the results.
    const QString text =
        tr("%2\nSettings file: %1\n\nThe program runs on its default settings, not on those of the file. A "
           "measurement made now uses:\n"
           "    calibration factors %3, %4 and %5\n"
           "    wavelength %6 nm\n"
           "    analizator id %7, polarizator id %8\n\n"
           "The file is left as it is; a setting changed in Properties goes into it once it can be read again.")
            // One call: a "%" in the file name or the reason is not taken for a place of the numbers.
            .arg(QDir::toNativeSeparators(s.FileName()), s.ReadError(), QString::number(s.GetCal1()),
                 QString::number(s.GetCal2()), QString::number(s.GetCal3()), QString::number(s.GetLambda()),
                 QString(QChar::fromLatin1(s.GetAnalizatorId())), QString(QChar::fromLatin1(s.GetPolarizatorId())));
    showWarning(palette, tr("Settings Not Read"), text);
}

bool askYesNo(const QPalette &palette, const QString &caption, const QString &text, bool questionIcon,
              DefaultAnswer enter)
{
    QMessageBox box(questionIcon ? QMessageBox::Question : QMessageBox::NoIcon, caption, text, QMessageBox::NoButton,
                    nullptr);
    box.setPalette(palette);
    box.setWindowIcon(QIcon(windowLogo()));
    QPushButton *yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(tr("No"), QMessageBox::NoRole);
    box.setDefaultButton(enter == DefaultAnswer::Yes ? yes : no);
    // Escape and closing the box count as "No", so only a click on "Yes" or its key gives true.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

// Returns an empty string when the open dialog is cancelled. While the dialog is up, the caller
// can reach it through current, if given.
QString askFileName(QWidget *parent, const QString &filter, int mode, const QString &suffix, QFileDialog **current)
{
    auto *dialog = new QFileDialog(parent);
    dialog->setNameFilter(filter);
    if (mode == saveMode) {
        dialog->setObjectName(tr("save file dialog ") + tr("Choose a filename to save under"));
    } else {
        dialog->setObjectName(tr("open file dialog ") + tr("Choose a file to open"));
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    dialog->setViewMode(QFileDialog::Detail);
    if (current)
        *current = dialog;

    QString name;
    if (mode == saveMode) {
        const QPalette palette = parent ? parent->palette() : QPalette();
        // The suffix has to bring its own dot: with ".png", "scan" becomes "scan.png" and
        // "scan.png" stays as it is.
        const auto complete = [&suffix](const QString &chosen) {
            return suffix.isEmpty() || chosen.endsWith(suffix) ? chosen : chosen + suffix;
        };
        const auto replace = [&palette](const QString &path) {
            const QString question = tr("A file called %1 already exists.\nDo you want to overwrite it?").arg(path);
            // Enter keeps the file: overwriting a measurement takes a deliberate "Yes".
            return askYesNo(palette, tr("Overwrite File? -- Vindalo"), question, true, DefaultAnswer::No);
        };
        name = forms::askSaveName(*dialog, complete, replace);
    } else if (dialog->exec() == QDialog::Accepted) {
        name = dialog->selectedFiles().value(0);
    }
    // Cleared before the delete, so the caller's pointer is not left on a destroyed dialog.
    if (current)
        *current = nullptr;
    delete dialog;
    return name;
}

QString askExportName(QWidget *parent, const QString &filter, const QString &caption, const QString &objectName)
{
    QFileDialog dialog(parent, caption, QStringLiteral("./"), filter);
    dialog.setObjectName(objectName);
    // Lets the operator type a name that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // An export derives its files from the chosen name, which is often none of them (m.png gives m_int.png ...):
    // a question about the chosen name would ask about the wrong file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Cancelling gives an empty name, which the caller has to take as "no export".
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace dialogs
