// Saving and loading measurement files: the dialogs, the file and its failures; the Result page gives its state as a
// MeasurementRecord and takes one back.

#include "mainwindow/vindalo.h"

#include "app/settings.h"
#include "app/trace.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/model/measurementfile.h"

#include <algorithm>

namespace mf = measurementfile;

void vindalo::Save(int kind)
{
    TRACE_FUNC("Save");
    const QString suffix = mf::suffixForKind(kind);
    const QString name = GetFileName(QStringLiteral("Vindalo (*") + suffix + QLatin1Char(')'), 100, suffix);
    if (!name.isEmpty())
        SaveFile(name, kind);
}

bool vindalo::SaveFile(const QString &chosen, int kind)
{
    TRACE_FUNC("SaveFile");
    const QString name = mf::withKindSuffix(chosen, kind);
    // A file names its glass type by its place in the list: one that would open with other constants is not saved.
    if (mf::hasRegion(mf::lowerSuffix(name)) && !page->SaveKeepsGlassType())
        return false;
    QString error;
    if (!mf::save(name, page->CurrentRecord(), kind, &error)) {
        dialogs::showWarning(palette(), tr("Saving File Failed"),
                             tr("Saving file failed.\nCheck that the device is not write protected and there is "
                                "enough space on it.") +
                                 QStringLiteral("\n\n") + error);
        return false;
    }
    // Only a file that now exists gives the result its name.
    if (kind == ResultFileAll || kind == ResultFileImages)
        page->ShowFileName(mf::nameLabelForSave(name));
    dialogs::addRecentFile(palette(), name);
    InitRecentFilesMenu();
    ExportMeasuredData(name.left(name.size() - 4));
    return true;
}

void vindalo::Load(int kind)
{
    TRACE_FUNC("Load");
    static const char *const filters[] = {"(*.kvx *.pdt *.roi)", "(*.pdt *.kvx)", "(*.roi *.kvx)"};
    const QString filter = QStringLiteral("Vindalo") + QLatin1String(filters[std::clamp(kind, 1, 3) - 1]);
    const QString name = GetFileName(filter, 101);
    const bool loaded = LoadFile(name, unsigned(kind));
    if (loaded) {
        dialogs::addRecentFile(palette(), name);
        InitRecentFilesMenu();
    }
    // A file that failed to load changes nothing; a cancelled choice still starts a new selection.
    if (kind == ResultFileImages && !settings().GetKeepROIMeasurement() && (loaded || name.isEmpty()))
        page->ClearSelection();
}

void vindalo::Load(const QString &file, unsigned kind)
{
    LoadFile(file, kind);
}

bool vindalo::LoadFile(const QString &file, unsigned kind)
{
    TRACE_FUNC("Load file");
    bool loaded = false;
    if (!file.isEmpty()) {
        MeasurementRecord record;
        QString error;
        mf::LoadFailure failure = mf::LoadFailure::Damaged;
        if (!mf::load(file, &record, &error, &failure)) {
            dialogs::showWarning(palette(), tr("Loading File Failed"), mf::loadFailureText(file, failure, error));
            return false;
        }
        page->ApplyRecord(record, file, kind);
        loaded = true;
    }
    page->ShowLoaded();
    update();
    return loaded;
}
