/*
 * Encodes pictures into bytes kept in their Picture, then hands those bytes to savefile::write.
 * encodeOne returns no status: it leaves either the encoded flag set or a reason in error, and
 * writeEncoded reads these later. So a batch can be encoded in parallel first and written
 * afterwards, while writeImage runs both steps for one picture.
 */
#include "results/imagefile.h"

#include "app/parallel.h"
#include "app/savefile.h"

#include <QBuffer>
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

void encodeOne(Picture &picture)
{
    const QByteArray name = picture.format.toLower();
    if (picture.image.isNull()) {
        picture.error = tr("There is no picture to write.");
        return;
    }
    // Every format but PNG comes from one of Qt's image plugins, which an installation may lack.
    if (!QImageWriter::supportedImageFormats().contains(name)) {
        // One arg() call fills both %1 places, so "jpeg" puts "JPEG" in the text twice.
        const QString upper = QString::fromLatin1(name.toUpper());
        picture.error = tr("This installation cannot write %1 pictures: Qt's %1 image plugin is missing.").arg(upper);
        return;
    }
    QBuffer buffer(&picture.bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, name);
    picture.encoded = writer.write(picture.image);
    if (!picture.encoded)
        picture.error = writer.errorString();
}

} // namespace

bool writeImage(const QImage &image, const QString &path, const char *format, QString *error)
{
    Picture picture(image, format);
    encodeOne(picture);
    return writeEncoded(picture, path, error);
}

void encode(std::vector<Picture> &pictures)
{
    // The pointers hold only while the pictures vector is not resized; each index reaches a
    // different Picture, so no two calls write to the same one.
    std::vector<Picture *> toEncode;
    for (Picture &picture : pictures) {
        if (!picture.format.isEmpty())
            toEncode.push_back(&picture);
    }
    parallel::forEach(toEncode.size(), [&toEncode](size_t i) { encodeOne(*toEncode[i]); });
}

bool writeEncoded(const Picture &picture, const QString &path, QString *error)
{
    // A picture that encode() skipped for want of a format fails here too, its reason empty by
    // default.
    if (!picture.encoded)
        return fail(error, picture.error);
    return savefile::write(path, picture.bytes, error);
}

QString jpegName(const QString &chosen)
{
    if (chosen.endsWith(QLatin1String(".jpg")) || chosen.endsWith(QLatin1String(".jpeg")))
        return chosen;
    return chosen + QStringLiteral(".jpg");
}

} // namespace imagefile
