#include "fuzzsupport.h"
#include "tests/support/settingsfolder.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzz
{

void fail(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

QString scratchFolder()
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        fail("the scratch folder can be created", __FILE__, __LINE__);
    return folder.path();
}

QString writeScratchFile(const QString &name, const QByteArray &bytes)
{
    const QString path = scratchFolder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("the scratch file can be written", __FILE__, __LINE__);
    return path;
}

void redirectSettings(const QString &folder)
{
    fixtures::SettingsFolder::redirect(folder);
}

} // namespace fuzz

// Run once before the first input, by libFuzzer and by the replay main alike. The readers' trace and debug
// lines would be printed for every input: they are dropped, as they slow the search and hide the report of a
// failed check.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}
