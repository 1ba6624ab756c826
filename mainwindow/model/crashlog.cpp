#include "mainwindow/model/crashlog.h"

#include "app/savefile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace crashlog
{

QString identity(const QString &log)
{
    const QFileInfo info(log);
    return QStringLiteral("%1 %2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
}

bool offerable(const QString &log, const QString &kept)
{
    const QFileInfo info(log);
    return !info.isSymLink() && info.isFile() && (kept.isEmpty() || identity(log) != kept);
}

bool copy(const QString &log, const QString &target, QString *error)
{
    if (!offerable(log)) {
        *error = QCoreApplication::translate("vindalo", "The crash log is no longer a file of its own.");
        return false;
    }
    // Saving the crash log over itself would leave no copy once it is deleted.
    if (QFileInfo(target).canonicalFilePath() == QFileInfo(log).canonicalFilePath()) {
        *error = QCoreApplication::translate("vindalo", "The crash log cannot be saved over itself.");
        return false;
    }
    // Copied byte for byte; nothing in it is read or trusted.
    QFile source(log);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = source.errorString();
        return false;
    }
    return savefile::write(target, source, error);
}

bool remove(const QString &log, QString *error)
{
    QFile file(log);
    if (!offerable(log) || file.remove())
        return true;
    *error = file.errorString();
    return false;
}

} // namespace crashlog
