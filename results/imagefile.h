#pragma once

// Writing a picture file: the picture is encoded in memory first and the bytes then go to disk whole or not at all
// (savefile::write), so a failed write leaves any earlier file of that name as it was. Every picture the program
// exports (result images, views, graphs, the window, the palette legends) is written here.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

namespace imagefile
{

// A picture on its way to a file: the picture and its format ("png", "jpeg", as QImageWriter names them), then the
// bytes it encodes to, or why it cannot be written.
struct Picture {
    Picture() = default;
    Picture(const QImage &image, const QByteArray &format) : image(image), format(format) {}

    QImage image;
    QByteArray format;
    QByteArray bytes;
    QString error;
    bool encoded = false;
};

// Writes `image` to `path` in `format` at the writer's default quality. False, with the reason in *error, when
// there is no picture, when this installation has no writer for the format, when the encoder fails or when the
// file cannot be written.
bool writeImage(const QImage &image, const QString &path, const char *format, QString *error = nullptr);

// Encodes each picture that has a format as writeImage would, several at once (parallel::forEach): an export's
// time is mostly the encoder's deflate, which runs on one core per picture. A picture without a format is left as
// it is.
void encode(std::vector<Picture> &pictures);
// Writes an encoded picture to `path`; false with the reason of the encoding or of the write.
bool writeEncoded(const Picture &picture, const QString &path, QString *error = nullptr);

// The file a chosen JPEG name writes: ".jpg" is appended unless the name ends in ".jpg" or ".jpeg" (compared
// case-sensitively, so "a.JPG" becomes "a.JPG.jpg").
QString jpegName(const QString &chosen);

} // namespace imagefile
