// The glass-type list "glasstypes.dat". Whatever the file holds, every type read must have an extinction and a
// Brewster constant within the bounds no real glass comes near: both divide and scale the magnitude read-out. When
// every line is a name and two numbers, exactly the lines whose numbers lie within the bounds are kept, in file
// order, a name reading as UTF-8 where its bytes are UTF-8: a bad line must not take the lines after it along. And
// a glass type added to the file and deleted again leaves every other line as it was, byte for byte. A line that is
// skipped is told readably.

#include "fuzzsupport.h"

#include "mainwindow/model/glasstypefile.h"
#include "mainwindow/model/glasstypelist.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <optional>

namespace
{

// A number as any reader of the file takes it: decimals with an exponent, and the words for the non-finite
// values. A value too large for a double reads as infinite.
std::optional<double> plainNumber(const QByteArray &text)
{
    if (text == "nan" || text == "inf" || text == "-inf")
        return std::strtod(text.constData(), nullptr);
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]{1,9}(\\.[0-9]{1,9})?(e[-+]?[0-9]{1,3})?$"));
    if (!decimal.match(QLatin1String(text)).hasMatch())
        return std::nullopt;
    return std::strtod(text.constData(), nullptr);
}

bool within(double value, double min, double max)
{
    return value >= min && value <= max;
}

// A name field: 1 to 32 bytes without ASCII white space. Its text is UTF-8 where the bytes are UTF-8, else Latin-1.
std::optional<QString> plainName(const QByteArray &field)
{
    if (field.isEmpty() || field.size() > 32)
        return std::nullopt;
    for (const char c : field) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\0')
            return std::nullopt;
    }
    const QString utf8 = QString::fromUtf8(field);
    QString name = utf8.toUtf8() == field ? utf8 : QString::fromLatin1(field);
    return name.replace(QLatin1Char('_'), QLatin1Char(' '));
}

// The types a file of well-formed lines must read as; nothing when a line is not a name and two numbers.
std::optional<QList<GlassType>> expectedTypes(QByteArray input)
{
    // The mark an editor puts in front of UTF-8 text is no part of the first name.
    if (input.startsWith("\xEF\xBB\xBF"))
        input.remove(0, 3);
    QList<QByteArray> lines = input.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    QList<GlassType> types;
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 3)
            return std::nullopt;
        const std::optional<QString> name = plainName(fields[0]);
        const std::optional<double> extinction = plainNumber(fields[1]);
        const std::optional<double> brewster = plainNumber(fields[2]);
        if (!name || !extinction || !brewster)
            return std::nullopt;
        if (within(*extinction, glasstypefile::minExtinction, glasstypefile::maxExtinction) &&
            within(*brewster, glasstypefile::minBrewsterConstant, glasstypefile::maxBrewsterConstant))
            types.append({*name, *extinction, *brewster});
    }
    return types;
}

// Whether a text holds no control or invisible character but `allowed`.
bool readable(const QString &text, uint allowed)
{
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            if (c != allowed)
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const QString path = fuzz::writeScratchFile(QStringLiteral("glasstypes.dat"), input);
    QList<glasstypefile::SkippedLine> skipped;
    const QList<GlassType> types = glasstypefile::read(path, &skipped);
    // A skipped line is told readably, whatever its bytes: bounded, and without a character that changes how the
    // box or the log reads (a tab, the file's own separator, may stand in the line).
    for (const glasstypefile::SkippedLine &line : std::as_const(skipped)) {
        FUZZ_CHECK(readable(line.text, 0x09) && line.text.size() <= 130);
        FUZZ_CHECK(readable(line.reason, 0) && line.reason.size() <= 200);
    }
    for (const GlassType &type : types) {
        FUZZ_CHECK(within(type.extinction, glasstypefile::minExtinction, glasstypefile::maxExtinction));
        FUZZ_CHECK(
            within(type.brewsterConstant, glasstypefile::minBrewsterConstant, glasstypefile::maxBrewsterConstant));
    }
    if (const std::optional<QList<GlassType>> expected = expectedTypes(input)) {
        FUZZ_CHECK(types.size() == expected->size());
        for (qsizetype i = 0; i < types.size(); ++i) {
            FUZZ_CHECK(types[i].name == expected->at(i).name);
            FUZZ_CHECK(types[i].extinction == expected->at(i).extinction);
            FUZZ_CHECK(types[i].brewsterConstant == expected->at(i).brewsterConstant);
        }
    }

    // A type added goes after every line as it was; deleted again, it leaves them so.
    const GlassType added{QStringLiteral("Fuzz glass"), 0.05, 2.8};
    const glasstypelist::Change add = glasstypelist::add(path, added);
    const QByteArray kept = input.isEmpty() || input.endsWith('\n') ? input : input + '\n';
    if (add.outcome == glasstypelist::Outcome::NameExists) {
        FUZZ_CHECK(contents(path) == input);
        return 0;
    }
    FUZZ_CHECK(add.outcome == glasstypelist::Outcome::Written);
    FUZZ_CHECK(contents(path) == kept + "Fuzz_glass\t0.05\t2.8\n");
    FUZZ_CHECK(add.types.size() == types.size() + 1);
    const glasstypelist::Change remove = glasstypelist::remove(path, add.types, int(types.size()));
    FUZZ_CHECK(remove.outcome == glasstypelist::Outcome::Written);
    FUZZ_CHECK(contents(path) == kept);
    return 0;
}
