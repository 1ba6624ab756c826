#include "results/userpalettefile.h"

#include "app/regularfile.h"
#include "app/savefile.h"
#include "app/settings.h"
#include "results/magnitudeunits.h"
#include "results/numberformat.h"

#include <QByteArrayView>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace UserPaletteFile
{

namespace
{

const char *const HeaderLine = "dirstart\tdirend\tmagstart\tmagend\tintstart\tintend\tred\tgreen\tblue\t\n";

// The most lines any reader takes: line 1, the header and the rows.
constexpr qint64 MaxLines = RowCount + 2;

// Reads a palette file line by line with the shared rules: at most 999 characters per line (a longer line is
// split and its rest read as the next line), a read past the end repeats the last line, and a file that
// cannot be read reads as empty lines throughout. No reader looks beyond its first MaxLines lines of at most
// MaxLineLength characters, so no more of the file than that is read; and only a regular file is read at all (a pipe
// would hold the program until something writes into it, a device such as /dev/zero never ends).
class LineReader
{
public:
    explicit LineReader(const QString &path)
        : m_read(regularfile::readStart(path, MaxLines * MaxLineLength, &m_bytes, &m_error) ==
                 regularfile::Outcome::Read)
    {
    }

    bool Read() const { return m_read; }
    const QString &Error() const { return m_error; }

    const QString &Next()
    {
        const QByteArrayView rest = QByteArrayView(m_bytes).sliced(m_at);
        if (!rest.isEmpty()) {
            const qsizetype length = LineLength(rest);
            m_line = QString::fromLatin1(rest.first(length));
            m_at += length;
        }
        return m_line;
    }

private:
    // Filled before m_read, which the read sets.
    QByteArray m_bytes;
    QString m_error;
    bool m_read = false;
    qsizetype m_at = 0;
    QString m_line;
};

// The TAB-separated sections of a line, counted from 0; a missing one is empty. The views refer to the line,
// which must stay unchanged while they are used.
class Fields
{
public:
    explicit Fields(const QString &line) : m_parts(QStringView(line).split(u'\t')) {}

    QStringView operator[](int field) const { return field < m_parts.size() ? m_parts[field] : QStringView(); }

private:
    QList<QStringView> m_parts;
};

// A field read as a decimal number. `negative` tells whether the text is a negative number at all, which ends a
// table whatever the field's range; `value` is valid only when `finite` holds.
struct Number {
    bool finite = false;
    bool negative = false;
    double value = 0.0;
};

Number ParseNumber(QStringView text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    Number number;
    number.negative = ok && value < 0;
    number.finite = ok && std::isfinite(value);
    number.value = value;
    return number;
}

// The stored value of a field by the editor's rules, or 0 when the number is missing or out of the field's range.
double Validated(int field, const Number &number, double lowestMagnitude)
{
    if (!number.finite)
        return 0.0;
    const double v = number.value;
    if (field == DirStart || field == DirEnd)
        return v >= -180 && v <= 180 ? std::trunc(v) : 0.0;
    if (field == MagStart || field == MagEnd)
        return v >= lowestMagnitude ? v : 0.0;
    return v >= 0 && v <= 255 ? std::trunc(v) : 0.0;
}

int UnitOfLine(const QString &line)
{
    bool ok = false;
    const uint unit = Fields(line)[4].toUInt(&ok, 10);
    return ok && unit <= MaxUnit ? int(unit) : FallbackUnit;
}

} // namespace

Table NewTable()
{
    Table table{};
    for (Row &row : table) {
        row.fill(0.0);
        row[DirEnd] = 180;
        row[IntEnd] = 255;
    }
    return table;
}

int MagnitudeDecimals(int unit)
{
    const magnitudeunits::Unit *entry = magnitudeunits::find(unit);
    return entry ? entry->paletteDecimals : 0;
}

int FieldDecimals(int field, int unit)
{
    return field == MagStart || field == MagEnd ? MagnitudeDecimals(unit) : 0;
}

QString Folder()
{
    return QStringLiteral("./palettes/");
}

QString PathOfName(const QString &name)
{
    return Folder() + name + QStringLiteral(".pal");
}

QString NameOfPath(const QString &path)
{
    QString name = path.section(QLatin1Char('/'), -1);
    if (name.endsWith(QLatin1String(".pal")))
        name.chop(4);
    return name;
}

QStringList ListNames(const QString &folder)
{
    // Only a file whose name ends in ".pal" exactly opens again under its listed name.
    QDir dir(folder, QStringLiteral("*.pal"), QDir::Name, QDir::Files | QDir::CaseSensitive);
    QStringList names;
    for (const QString &file : dir.entryList()) {
        // A name that would not open its own file is not offered.
        const QString name = NameOfPath(file);
        if (IsPlainName(name))
            names.append(name);
    }
    return names;
}

bool IsPlainName(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    }
    return true;
}

QString NameOrFallback(const QString &name)
{
    return IsPlainName(name) && QFileInfo(PathOfName(name)).isFile() ? name : QString::fromLatin1(FallbackName);
}

QString SavePath(const QString &chosen)
{
    return chosen.endsWith(QLatin1String(".pal")) ? chosen : chosen + QStringLiteral(".pal");
}

QByteArray Compose(const Table &table, int unit)
{
    QString text = QStringLiteral("vindalo\t%1\t%2\t%3\t%4\t\n")
                       .arg(Settings::GetVersionMajor())
                       .arg(Settings::GetVersionMinor())
                       .arg(Settings::GetVersionBuild())
                       .arg(unit);
    text += QLatin1String(HeaderLine);
    for (const Row &row : table) {
        for (int field = 0; field < FieldCount; ++field)
            text += numberformat::fixed(row[field], FieldDecimals(field, unit)) + QLatin1Char('\t');
        text += QLatin1Char('\n');
    }
    return text.toLatin1();
}

bool Write(const QString &path, const Table &table, int unit, QString *error)
{
    return savefile::write(path, Compose(table, unit), error);
}

qsizetype LineLength(QByteArrayView rest)
{
    const QByteArrayView line = rest.first(qMin<qsizetype>(rest.size(), MaxLineLength));
    const qsizetype end = line.indexOf('\n');
    return end < 0 ? line.size() : end + 1;
}

int ReadUnit(const QString &path)
{
    LineReader reader(path);
    return UnitOfLine(reader.Next());
}

int ReadFull(const QString &path, Table *table, int *unit, QString *error)
{
    LineReader reader(path);
    if (error && !reader.Read()) {
        *error = reader.Error();
        return -1;
    }
    *unit = UnitOfLine(reader.Next());
    reader.Next();
    for (int row = 0; row < RowCount; ++row) {
        const Fields fields(reader.Next());
        for (int field = 0; field < FieldCount; ++field) {
            const Number number = ParseNumber(fields[field]);
            (*table)[row][field] = Validated(field, number, -1.0);
            if (number.negative)
                return row + 1;
        }
    }
    return RowCount;
}

void ReadRanges(const QString &path, Ranges *ranges, int *unit)
{
    for (RangeRow &row : *ranges)
        row.fill(0.0);
    LineReader reader(path);
    *unit = UnitOfLine(reader.Next());
    reader.Next();
    for (int row = 0; row < RowCount; ++row) {
        const Fields fields(reader.Next());
        for (int field = 0; field < RangeFieldCount; ++field) {
            const Number number = ParseNumber(fields[field]);
            if (number.negative)
                return;
            (*ranges)[row][field] = Validated(field, number, 0.0);
        }
    }
}

QList<QRgb> ReadColours(const QString &path)
{
    LineReader reader(path);
    reader.Next();
    reader.Next();
    QList<QRgb> colours;
    colours.reserve(RowCount);
    for (int row = 0; row < RowCount; ++row) {
        const Fields fields(reader.Next());
        int component[3];
        for (int c = 0; c < 3; ++c) {
            bool ok = false;
            const uint value = fields[Red + c].toUInt(&ok, 10);
            component[c] = ok ? int(value & 0xffu) : 0;
        }
        colours.append(qRgb(component[0], component[1], component[2]));
    }
    return colours;
}

} // namespace UserPaletteFile

QByteArray UserPaletteData::ToByteArray() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_3_3);
    for (const UserPaletteFile::RangeRow &row : ranges)
        for (double value : row)
            out << value;
    out << unit << referenceMagnitude;
    return bytes;
}

bool UserPaletteData::FromByteArray(const QByteArray &bytes, UserPaletteData *data)
{
    if (bytes.size() < Size)
        return false;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_3_3);
    UserPaletteData read;
    for (UserPaletteFile::RangeRow &row : read.ranges)
        for (double &value : row)
            in >> value;
    in >> read.unit >> read.referenceMagnitude;
    if (in.status() != QDataStream::Ok)
        return false;
    *data = read;
    return true;
}
