#include "app/savefile.h"

#include <QSaveFile>

namespace savefile
{

namespace
{

bool fail(const QSaveFile &file, QString *error)
{
    if (error) {
        const bool known = file.error() != QFileDevice::NoError && !file.errorString().isEmpty();
        *error = known ? file.errorString() : QSaveFile::tr("The file could not be written.");
    }
    return false;
}

} // namespace

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file, error);
    // A short write without an error (the medium filled up part way) is tried again for the rest: the retry
    // either finishes or fails with the system's reason.
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0) {
            fail(file, error);
            // Read the reason first: cancelling replaces it. The temporary file goes with the QSaveFile.
            file.cancelWriting();
            return false;
        }
        written += count;
    }
    if (!file.commit())
        return fail(file, error);
    return true;
}

} // namespace savefile
