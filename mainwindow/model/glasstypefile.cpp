#include "mainwindow/model/glasstypefile.h"

#include "app/savefile.h"

#include <QFile>

#include <cmath>

namespace glasstypefile
{

QString defaultPath()
{
    return QStringLiteral("glasstypes.dat");
}

namespace
{

// A material constant: extinction and Brewster constant are both finite and positive. Anything else ("nan",
// "inf", 0, a negative number, "1e400" beyond a double) would reach the stress and thickness conversions.
bool readConstant(const QByteArray &token, double &value)
{
    bool ok = false;
    value = token.toDouble(&ok);
    return ok && std::isfinite(value) && value > 0;
}

} // namespace

QList<GlassType> read(const QString &path, QList<SkippedLine> *skipped)
{
    QList<GlassType> types;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return types;
    for (int number = 1; !file.atEnd(); ++number) {
        const QByteArray line = file.readLine();
        const QList<QByteArray> tokens = line.simplified().split(' ');
        if (tokens.size() == 1 && tokens.first().isEmpty())
            continue;
        GlassType type;
        if (tokens.size() == 3 && readConstant(tokens[1], type.extinction) &&
            readConstant(tokens[2], type.brewsterConstant)) {
            type.name = QString::fromLatin1(tokens[0]).replace(QLatin1Char('_'), QLatin1Char(' '));
            types.append(type);
        } else if (skipped) {
            skipped->append({number, QString::fromLatin1(line).trimmed()});
        }
    }
    return types;
}

bool canHold(const GlassType &type)
{
    if (type.name.isEmpty())
        return false;
    // The writer turns blanks into underscores; the reader splits a line at the other ASCII white space.
    static const QString splitting = QStringLiteral("\t\n\v\f\r");
    for (const QChar c : type.name) {
        if (c.unicode() > 0xFF || splitting.contains(c))
            return false;
    }
    return std::isfinite(type.extinction) && type.extinction > 0 && std::isfinite(type.brewsterConstant) &&
           type.brewsterConstant > 0;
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

bool write(const QString &path, const QList<GlassType> &types, QString *error)
{
    return savefile::write(path, compose(types), error);
}

} // namespace glasstypefile
