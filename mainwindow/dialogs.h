#pragma once

// The main window's own small dialogs: its picture, the failure box, the file-name dialog that asks before
// overwriting and the save dialog of the exports.

#include <QPixmap>
#include <QString>

class QFileDialog;
class QIcon;
class QPalette;
class QWidget;

namespace dialogs
{

// The 232 x 52 picture used as the window icon of the main window and of its boxes and dialogs.
QPixmap windowLogo();

// A button's picture from the file `path` (one of the images beside the program). A missing or unreadable file
// gives no picture, and so does one that is no regular file or is far larger than a button's picture: a pipe put
// in a picture's place would hold the start, a device would never end.
QIcon buttonPicture(const QString &path);

// A modal warning box without parent, with the given palette, the window logo and one default button "Ok".
void showWarning(const QPalette &palette, const QString &caption, const QString &text);

// Tells the operator, in a warning box, why the settings store's latest write did not reach the settings file;
// nothing when it did.
void reportFailedSettingsWrite(const QPalette &palette);

// Adds a measurement file that was opened or saved to the settings' recent-file list, and tells the operator, as
// reportFailedSettingsWrite, when the list could not be written into the settings file.
void addRecentFile(const QPalette &palette, const QString &file);

// Tells the operator, at start, what the settings mean for this session: when the settings file could not be read,
// that the program runs on its defaults and which of them a measurement depends on (calibration factors,
// wavelength, device ids); otherwise why the start's write did not reach the file, as reportFailedSettingsWrite.
void reportSettingsAtStart(const QPalette &palette);

// The answer a modal Yes/No question gives when the operator presses Enter.
enum class DefaultAnswer { Yes, No };

// A modal question without parent: Yes or No (escape), with or without the question symbol. True for Yes.
bool askYesNo(const QPalette &palette, const QString &caption, const QString &text, bool questionIcon,
              DefaultAnswer enter);

// The file-name dialog. Mode 100 asks for a name to save under (any name; an existing file needs the
// operator's consent to be overwritten), any other mode for one existing file to open. A non-empty
// `suffix` completes a save name that does not already end in it (case-sensitive) before the existence
// test, so the question names the file that will be written. Returns the full path, or an empty string when
// the operator cancelled. `current` receives the dialog while it exists (for the window's own use) and is
// cleared before returning.
QString askFileName(QWidget *parent, const QString &filter, int mode, const QString &suffix,
                    QFileDialog **current = nullptr);

// The save dialog of the exports, over `parent`: it starts in the working directory and shows `filter`; symbolic
// links in the chosen name are resolved. It asks no question about an existing file (the export replaces it) and
// returns the chosen path, or an empty string when the operator cancelled.
QString askExportName(QWidget *parent, const QString &filter,
                      const QString &caption = QStringLiteral("Choose a filename to save under"),
                      const QString &objectName = QStringLiteral("save file dialog"));

} // namespace dialogs
