#include "mainwindow/model/glasstypefile.h"

#include "app/regularfile.h"
#include "app/savefile.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace glasstypefile
{

QString defaultPath()
{
    return QStringLiteral("glasstypes.dat");
}

namespace
{

QString tr(const char *text)
{
    return QCoreApplication::translate("glasstypefile", text);
}

bool plainAscii(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

// The text of bytes of the file. The program writes Latin-1; a name typed into the file with an editor that
// writes UTF-8 reads as typed. Bytes beyond ASCII that are no valid UTF-8 are Latin-1, and a Latin-1 name forms
// valid UTF-8 only where a capital with a circumflex or a tilde stands before a sign such as "°" or "©".
QString decode(const QByteArray &bytes)
{
    if (!plainAscii(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(bytes);
        if (!utf8.hasError())
            return text;
    }
    return QString::fromLatin1(bytes);
}

// Text of the file as a message or the log shows it: at most `length` characters (an ellipsis marks the cut), and
// every control or invisible character (a byte of a damaged file, a mark that turns the text's direction) written
// out as its code, \x1b, \u202e or \U000e0001, so that nothing of the file changes how the message reads. A tab, which
// separates the fields of a line, stays.
QString readable(QByteArrayView bytes, qsizetype length)
{
    // Only the start is shown, so no more is decoded than it can take: a character takes four bytes at most.
    const QByteArrayView start = bytes.first(qMin(bytes.size(), 4 * (length + 1)));
    const bool plain =
        std::all_of(start.begin(), start.end(), [](char c) { return (c >= 0x20 && c < 0x7f) || c == '\t'; });
    if (plain && start.size() <= length)
        return QString::fromLatin1(start);
    QString text;
    if (plain) {
        text = QString::fromLatin1(start);
    } else {
        // As decode() reads a line, but for a character the cut may leave incomplete at the end.
        const bool cut = start.size() < bytes.size();
        QStringDecoder utf8(QStringDecoder::Utf8,
                            cut ? QStringDecoder::Flag::Default : QStringDecoder::Flag::Stateless);
        text = utf8(start);
        if (utf8.hasError())
            text = QString::fromLatin1(start);
    }
    // Control characters and those that show nothing or change how the text around them reads.
    const auto hidden = [](char32_t c) {
        if (c < 0x100)
            return (c < 0x20 && c != U'\t') || (c >= 0x7f && c < 0xa0) || c == 0xad;
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return true;
        default:
            return false;
        }
    };
    static const char hex[] = "0123456789abcdef";
    // Room for `length` characters, the escape of one more (ten characters at most) and the ellipsis.
    QString out(length + 11, Qt::Uninitialized);
    QChar *to = out.data();
    qsizetype shown = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (shown >= length) {
            to[shown++] = QChar(0x2026);
            break;
        }
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        if (!hidden(c)) {
            if (QChar::requiresSurrogates(c)) {
                to[shown++] = QChar(QChar::highSurrogate(c));
                to[shown++] = QChar(QChar::lowSurrogate(c));
            } else {
                to[shown++] = QChar(char16_t(c));
            }
            continue;
        }
        const int digits = c <= 0xFF ? 2 : c <= 0xFFFF ? 4 : 8;
        to[shown++] = QLatin1Char('\\');
        to[shown++] = QLatin1Char(digits == 2 ? 'x' : digits == 4 ? 'u' : 'U');
        for (int d = digits - 1; d >= 0; --d)
            to[shown++] = QLatin1Char(hex[(c >> (4 * d)) & 0xF]);
    }
    out.truncate(shown);
    return out;
}

// The most characters of a field a skipped line's reason quotes, and of a line the log names.
constexpr qsizetype quotedField = 24;
constexpr qsizetype quotedLine = 120;

// A number shown in a message as the file would hold it, without an exponent.
QString shown(double value)
{
    return QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
}

// Reads one constant of a line; an empty text when it is a number within [min, max], else why not.
QString readConstant(const QByteArray &token, const QString &what, double min, double max, double &value)
{
    const auto outOfBounds = [&] {
        return tr("the %1 %2 is not within %3 to %4").arg(what, readable(token, quotedField), shown(min), shown(max));
    };
    bool ok = false;
    value = token.toDouble(&ok);
    if (!ok) {
        // A number beyond a double (1e400, 1e-400) is out of bounds, not a word; Qt reads it as no number.
        double beyond = 0;
        const char *end = token.constData() + token.size();
        const std::from_chars_result read = std::from_chars(token.constData(), end, beyond);
        if (read.ptr == end && read.ec == std::errc::result_out_of_range)
            return outOfBounds();
    }
    if (!ok || std::isnan(value)) {
        bool comma = false;
        if (token.contains(','))
            QByteArray(token).replace(',', '.').toDouble(&comma);
        if (comma)
            return tr("the %1 %2 has a decimal comma, where the file needs a decimal point")
                .arg(what, readable(token, quotedField));
        return tr("the %1 %2 is not a number").arg(what, readable(token, quotedField));
    }
    // Also infinity, zero and negative values: both constants divide or scale the magnitude read-out.
    if (!(value >= min && value <= max))
        return outOfBounds();
    return QString();
}

Line parseLine(const QByteArray &bytes)
{
    Line line{bytes, std::nullopt, QString()};
    const QList<QByteArray> tokens = bytes.simplified().split(' ');
    if (tokens.size() == 1 && tokens.first().isEmpty())
        return line;
    if (tokens.size() != 3) {
        line.flaw = tr("not a name, a tab and two numbers");
        return line;
    }
    GlassType type;
    line.flaw = readConstant(tokens[1], tr("extinction"), minExtinction, maxExtinction, type.extinction);
    if (line.flaw.isEmpty())
        line.flaw = readConstant(tokens[2], tr("Brewster constant"), minBrewsterConstant, maxBrewsterConstant,
                                 type.brewsterConstant);
    if (!line.flaw.isEmpty())
        return line;
    type.name = decode(tokens[0]).replace(QLatin1Char('_'), QLatin1Char(' '));
    line.type = type;
    return line;
}

} // namespace

QList<Line> parse(const QByteArray &bytes)
{
    QList<Line> lines;
    qsizetype from = 0;
    // The mark an editor may put in front of UTF-8 text stays in the file, in front of the first line.
    const QByteArray mark("\xEF\xBB\xBF");
    const bool marked = bytes.startsWith(mark);
    while (from < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', from);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        const QByteArray text = bytes.mid(from, next - from);
        Line line = parseLine(from == 0 && marked ? text.mid(mark.size()) : text);
        line.bytes = text;
        lines.append(line);
        from = next;
    }
    return lines;
}

QList<GlassType> types(const QList<Line> &lines)
{
    QList<GlassType> list;
    for (const Line &line : lines) {
        if (line.type)
            list.append(*line.type);
    }
    return list;
}

bool readBytes(const QString &path, QByteArray *bytes, QString *error)
{
    QString reason;
    switch (regularfile::read(path, maxFileSize, bytes, &reason)) {
    case regularfile::Outcome::Read:
    case regularfile::Outcome::Missing:
        return true;
    case regularfile::Outcome::NotRegular:
    case regularfile::Outcome::Unreadable:
    case regularfile::Outcome::TooLarge:
        break;
    }
    if (error)
        *error = reason;
    return false;
}

QList<GlassType> read(const QString &path, QList<SkippedLine> *skipped, QString *error)
{
    QByteArray bytes;
    if (!readBytes(path, &bytes, error))
        return {};
    const QList<Line> lines = parse(bytes);
    if (skipped) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!lines[i].flaw.isEmpty())
                skipped->append({int(i + 1), readable(lines[i].bytes.trimmed(), quotedLine), lines[i].flaw});
        }
    }
    return types(lines);
}

QString skippedReport(const QList<SkippedLine> &skipped)
{
    constexpr int listedLines = 20;
    QStringList lines;
    for (const SkippedLine &line : skipped.mid(0, listedLines))
        lines << tr("line %1: %2").arg(line.number).arg(line.reason);
    if (skipped.size() > listedLines)
        lines << QStringLiteral("...");
    return lines.join(QLatin1Char('\n'));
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
    return type.extinction >= minExtinction && type.extinction <= maxExtinction &&
           type.brewsterConstant >= minBrewsterConstant && type.brewsterConstant <= maxBrewsterConstant;
}

QByteArray line(const GlassType &type)
{
    const QString name = QString(type.name).replace(QLatin1Char(' '), QLatin1Char('_'));
    QByteArray bytes = name.toLatin1();
    // A Latin-1 name that would read as other letters in UTF-8 is written in UTF-8, so that it reads back as it
    // was entered.
    if (decode(bytes) != name)
        bytes = name.toUtf8();
    return bytes + '\t' + QByteArray::number(type.extinction, 'g', 6) + '\t' +
           QByteArray::number(type.brewsterConstant, 'g', 6) + '\n';
}

QByteArray compose(const QList<GlassType> &types)
{
    QByteArray text;
    for (const GlassType &type : types)
        text += line(type);
    return text;
}

bool write(const QString &path, const QList<GlassType> &types, QString *error)
{
    return savefile::write(path, compose(types), error);
}

} // namespace glasstypefile
