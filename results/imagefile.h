#pragma once

// Writing a picture file: the picture is encoded in memory first and the bytes then go to disk whole or not at all
// (savefile::write), so a failed write leaves any earlier file of that name as it was. Every picture the program
// exports (result images, views, graphs, the window, the palette legends) is written here.

#include <QImage>
#include <QString>

namespace imagefile
{

// Writes `image` to `path` in `format` ("png", "jpeg", as QImageWriter names them) at the writer's default
// quality. False, with the reason in *error, when there is no picture, when this installation has no writer for
// the format, when the encoder fails or when the file cannot be written.
bool writeImage(const QImage &image, const QString &path, const char *format, QString *error = nullptr);

// The file a chosen JPEG name writes: ".jpg" is appended unless the name ends in ".jpg" or ".jpeg" (compared
// case-sensitively, so "a.JPG" becomes "a.JPG.jpg").
QString jpegName(const QString &chosen);

} // namespace imagefile
