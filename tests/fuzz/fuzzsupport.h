#pragma once

// What the fuzz targets share: a check that turns a broken promise of a reader into a crash (which libFuzzer
// reports with its input, and which fails the replay test), and a scratch folder for the readers that only
// open paths.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            fuzz::fail(#condition, __FILE__, __LINE__);                                                                \
    } while (false)

namespace fuzz
{

[[noreturn]] void fail(const char *condition, const char *file, int line);

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A folder of this process's own, removed when the process ends.
QString scratchFolder();
// Writes the bytes as the file `name` in the scratch folder and returns its path.
QString writeScratchFile(const QString &name, const QByteArray &bytes);
// Points the user-scope INI files into `folder`, so that no target reads or writes the real settings.
void redirectSettings(const QString &folder);

} // namespace fuzz
