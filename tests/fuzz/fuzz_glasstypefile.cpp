// The glass-type list "glasstypes.dat". Whatever the file holds, every type read must have a finite, positive
// extinction and Brewster constant: both divide and scale the magnitude read-out. And when every line is a
// name and two numbers, exactly the lines whose numbers are finite and positive are kept, in file order: a bad
// line must not take the lines after it along.

#include "fuzzsupport.h"

#include "mainwindow/model/glasstypefile.h"

#include <QList>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <optional>

namespace
{

// A number as any reader of the file takes it: decimals with an exponent, and the words for the non-finite
// values. A value too large for a double reads as infinite. Values nearer zero than any normal double are left
// out: whether their text reads as a number or as damage is a matter of the parser.
std::optional<double> plainNumber(const QByteArray &text)
{
    if (text == "nan" || text == "inf" || text == "-inf")
        return std::strtod(text.constData(), nullptr);
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]{1,9}(\\.[0-9]{1,9})?(e[-+]?[0-9]{1,3})?$"));
    if (!decimal.match(QLatin1String(text)).hasMatch())
        return std::nullopt;
    const double value = std::strtod(text.constData(), nullptr);
    static const QRegularExpression nonZeroDigit(QStringLiteral("^-?[0.]*[1-9]"));
    const bool zero = !nonZeroDigit.match(QLatin1String(text)).hasMatch();
    if (!zero && std::fabs(value) < 1e-300)
        return std::nullopt;
    return value;
}

// The types a file of well-formed lines must read as; nothing when a line is not a name and two numbers.
std::optional<QList<GlassType>> expectedTypes(const QByteArray &input)
{
    QList<QByteArray> lines = input.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_]{1,32}$"));
    QList<GlassType> types;
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 3 || !name.match(QLatin1String(fields[0])).hasMatch())
            return std::nullopt;
        const std::optional<double> extinction = plainNumber(fields[1]);
        const std::optional<double> brewster = plainNumber(fields[2]);
        if (!extinction || !brewster)
            return std::nullopt;
        if (std::isfinite(*extinction) && *extinction > 0 && std::isfinite(*brewster) && *brewster > 0)
            types.append(
                {QString::fromLatin1(fields[0]).replace(QLatin1Char('_'), QLatin1Char(' ')), *extinction, *brewster});
    }
    return types;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const QList<GlassType> types = glasstypefile::read(fuzz::writeScratchFile(QStringLiteral("glasstypes.dat"), input));
    for (const GlassType &type : types) {
        FUZZ_CHECK(std::isfinite(type.extinction) && type.extinction > 0);
        FUZZ_CHECK(std::isfinite(type.brewsterConstant) && type.brewsterConstant > 0);
    }
    if (const std::optional<QList<GlassType>> expected = expectedTypes(input)) {
        FUZZ_CHECK(types.size() == expected->size());
        for (qsizetype i = 0; i < types.size(); ++i) {
            FUZZ_CHECK(types[i].name == expected->at(i).name);
            FUZZ_CHECK(types[i].extinction == expected->at(i).extinction);
            FUZZ_CHECK(types[i].brewsterConstant == expected->at(i).brewsterConstant);
        }
    }
    return 0;
}
