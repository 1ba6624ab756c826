#include "results/imagefile.h"

#include "app/savefile.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImageWriter>

namespace imagefile
{

namespace
{

QString tr(const char *text)
{
    return QCoreApplication::translate("imagefile", text);
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool writeImage(const QImage &image, const QString &path, const char *format, QString *error)
{
    const QByteArray name = QByteArray(format).toLower();
    if (image.isNull())
        return fail(error, tr("There is no picture to write."));
    // Every format but PNG comes from one of Qt's image plugins, which an installation may lack.
    if (!QImageWriter::supportedImageFormats().contains(name)) {
        const QString upper = QString::fromLatin1(name.toUpper());
        return fail(error,
                    tr("This installation cannot write %1 pictures: Qt's %1 image plugin is missing.").arg(upper));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, name);
    if (!writer.write(image))
        return fail(error, writer.errorString());
    return savefile::write(path, bytes, error);
}

QString jpegName(const QString &chosen)
{
    if (chosen.endsWith(QLatin1String(".jpg")) || chosen.endsWith(QLatin1String(".jpeg")))
        return chosen;
    return chosen + QStringLiteral(".jpg");
}

} // namespace imagefile
