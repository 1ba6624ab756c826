#pragma once

// The settings store's file in a folder of the test's own, so that no test reads or changes the operator's
// settings, nor another test's.

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

namespace fixtures
{

class SettingsFolder
{
public:
    // Redirects the store into a new empty folder, removed with this object.
    SettingsFolder() { redirect(m_folder.path()); }

    // Redirects the store into `folder`; the store's file is "Korvex/Vindalo.ini" below it. Qt's settings class
    // looks there from now on, and so does every store built from now on (which follows the configuration folder
    // of the environment); a store built before keeps its file (the process's store moves with
    // `settings() = Settings()`).
    static void redirect(const QString &folder)
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(QFileInfo(folder).absoluteFilePath()));
    }

    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

} // namespace fixtures
