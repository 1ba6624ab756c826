/*
 * Converts between the glass-type list and its text: write() passes the result of compose() to
 * savefile::write, and read() takes the same three fields back off a text stream. The stream
 * splits at white space, so the underscore replacements in compose() and read() must stay in step.
 */
#include "mainwindow/glasstypefile.h"

#include "app/savefile.h"

#include <QFile>
#include <QTextStream>

namespace glasstypefile
{

QString defaultPath()
{
    return QStringLiteral("glasstypes.dat");
}

QList<GlassType> read(const QString &path)
{
    QList<GlassType> types;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return types;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Latin1);
    for (;;) {
        in.skipWhiteSpace();
        if (in.atEnd())
            break;
        GlassType type;
        in >> type.name >> type.extinction >> type.brewsterConstant;
        // A record cut short or holding a non-number is dropped here before the append, while the
        // records already read are still returned.
        if (in.status() != QTextStream::Ok)
            break;
        type.name.replace(QLatin1Char('_'), QLatin1Char(' '));
        types.append(type);
    }
    return types;
}

QByteArray compose(const QList<GlassType> &types)
{
    QByteArray text;
    for (const GlassType &type : types) {
        QString name = type.name;
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        text += name.toLatin1() + '\t' + QByteArray::number(type.extinction, 'g', 6) + '\t' +
                QByteArray::number(type.brewsterConstant, 'g', 6) + '\n';
    }
    return text;
}

bool write(const QString &path, const QList<GlassType> &types)
{
    return savefile::write(path, compose(types));
}

} // namespace glasstypefile
