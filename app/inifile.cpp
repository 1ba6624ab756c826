#include "app/inifile.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace inifile
{

namespace
{

constexpr char hexDigits[] = "0123456789ABCDEF";

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isSpecial(char c)
{
    return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int octValue(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// The next logical line from pos: where it starts, how long it is and where its first unquoted "=" is (-1 for
// none). Leading white space and whole comment lines are skipped; a line goes on after a backslash at its end and
// inside quotes; an unquoted ";" ends it. False at the end of the data.
bool readLine(QByteArrayView data, qsizetype &pos, qsizetype &lineStart, qsizetype &lineLen, qsizetype &equalsPos)
{
    const qsizetype size = data.size();
    bool inQuotes = false;
    equalsPos = -1;
    lineStart = pos;
    while (lineStart < size && isSpace(data[lineStart]))
        ++lineStart;

    qsizetype i = lineStart;
    while (i < size) {
        char ch = data[i];
        while (!isSpecial(ch)) {
            if (++i == size)
                goto end;
            ch = data[i];
        }
        ++i;
        if (ch == '=') {
            if (!inQuotes && equalsPos == -1)
                equalsPos = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == lineStart + 1) {
                ++lineStart;
            } else if (!inQuotes) {
                --i;
                goto end;
            }
        } else if (ch == '\\') {
            if (i < size) {
                const char next = data[i++];
                if (i < size) {
                    const char after = data[i];
                    if ((next == '\n' && after == '\r') || (next == '\r' && after == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else { // ';'
            if (i == lineStart + 1) {
                while (i < size && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < size && isSpace(data[i]))
                    ++i;
                lineStart = i;
            } else if (!inQuotes) {
                --i;
                goto end;
            }
        }
    }
end:
    pos = i;
    lineLen = i - lineStart;
    return lineLen > 0;
}

// A key or section name as the file spells it: "\" separates the parts, "%XX" and "%UXXXX" are characters.
QString unescapedKey(QByteArrayView bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QString key;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar ch = text[i];
        if (ch == QLatin1Char('\\')) {
            key += QLatin1Char('/');
            ++i;
            continue;
        }
        if (ch != QLatin1Char('%') || i == text.size() - 1) {
            key += ch;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        qsizetype digits = 2;
        if (text[first] == QLatin1Char('U')) {
            ++first;
            digits = 4;
        }
        bool ok = false;
        const ushort code = first + digits <= text.size() ? QStringView(text).mid(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            key += QLatin1Char('%');
            ++i;
            continue;
        }
        key += QChar(code);
        i = first + digits;
    }
    return key;
}

QByteArray escapedKey(const QString &key)
{
    QByteArray bytes;
    for (const QChar qch : key) {
        uint ch = qch.unicode();
        if (ch == '/') {
            bytes += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                   ch == '-' || ch == '.') {
            bytes += char(ch);
        } else if (ch <= 0xFF) {
            bytes += '%';
            bytes += hexDigits[ch / 16];
            bytes += hexDigits[ch % 16];
        } else {
            char code[4];
            for (int j = 3; j >= 0; --j, ch >>= 4)
                code[j] = hexDigits[ch % 16];
            bytes += "%U";
            bytes.append(code, 4);
        }
    }
    return bytes;
}

void chopTrailingSpaces(QString &text, qsizetype limit)
{
    while (text.size() > limit && (text.back() == QLatin1Char(' ') || text.back() == QLatin1Char('\t')))
        text.chop(1);
}

// A value as the file spells it after "=": one string, or (true) a list where unquoted commas separate it.
bool unescapedValue(QByteArrayView raw, QString &text, QStringList &list)
{
    static const char escapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                                      {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    qsizetype i = 0;
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    qsizetype chopLimit = 0;

    const auto skipSpaces = [&] {
        while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
        chopLimit = text.size();
    };
    // A numeric escape goes on while digits of its base follow; false when it ran to the end of the value.
    const auto numericEscape = [&](char32_t code, int (*digit)(char), int shift) {
        for (int d; i < raw.size() && (d = digit(raw[i])) != -1; ++i)
            code = (code << shift) + char32_t(d);
        text += QChar(ushort(code));
        return i < raw.size();
    };
    // A value that ends in a backslash or an escape keeps the spaces before it.
    bool chopAtEnd = true;

    skipSpaces();
    while (i < raw.size() && chopAtEnd) {
        const char ch = raw[i];
        if (ch == '\\') {
            if (++i >= raw.size()) {
                chopAtEnd = false;
                break;
            }
            const char code = raw[i++];
            const auto *simple = std::find_if(std::begin(escapes), std::end(escapes),
                                              [code](const char(&escape)[2]) { return escape[0] == code; });
            if (simple != std::end(escapes))
                text += QLatin1Char((*simple)[1]);
            else if (code == 'x')
                chopAtEnd = i < raw.size() && (hexValue(raw[i]) == -1 || numericEscape(0, hexValue, 4));
            else if (octValue(code) != -1)
                chopAtEnd = numericEscape(char32_t(octValue(code)), octValue, 3);
            else if ((code == '\n' || code == '\r') && i < raw.size() && (raw[i] == '\n' || raw[i] == '\r') &&
                     raw[i] != code)
                ++i;
            chopLimit = text.size();
        } else if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipSpaces();
        } else if (ch == ',' && !inQuotes) {
            if (!quoted)
                chopTrailingSpaces(text, chopLimit);
            if (!isList) {
                isList = true;
                list.clear();
            }
            list.append(text);
            text.clear();
            quoted = false;
            ++i;
            skipSpaces();
        } else {
            qsizetype j = i + 1;
            while (j < raw.size() && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',')
                ++j;
            text += fromUtf8(raw.sliced(i, j - i));
            i = j;
        }
    }
    if (!quoted && chopAtEnd)
        chopTrailingSpaces(text, chopLimit);
    if (isList)
        list.append(text);
    return isList;
}

QVariant stringToVariant(const QString &text)
{
    if (text.startsWith(QLatin1Char('@'))) {
        if (text.endsWith(QLatin1Char(')'))) {
            if (text.startsWith(QLatin1String("@ByteArray(")))
                return QVariant(text.mid(11).chopped(1).toLatin1());
            if (text.startsWith(QLatin1String("@String(")))
                return QVariant(text.mid(8).chopped(1));
            for (const char *typed : {"@Variant(", "@DateTime("}) {
                if (text.startsWith(QLatin1String(typed)))
                    return QVariant();
            }
            // A rectangle, size or point is one only with its number of arguments, each ended by a space or ")";
            // with any other number Qt reads the text as it stands.
            const auto arguments = [&text](qsizetype open) {
                const QStringView tail = QStringView(text).sliced(open + 1);
                return tail.count(QLatin1Char(' ')) + tail.count(QLatin1Char(')'));
            };
            if ((text.startsWith(QLatin1String("@Rect(")) && arguments(5) == 4) ||
                (text.startsWith(QLatin1String("@Size(")) && arguments(5) == 2) ||
                (text.startsWith(QLatin1String("@Point(")) && arguments(6) == 2))
                return QVariant();
            if (text == QLatin1String("@Invalid()"))
                return QVariant();
        }
        if (text.startsWith(QLatin1String("@@")))
            return QVariant(text.mid(1));
    }
    return QVariant(text);
}

QVariant listToVariant(QStringList list)
{
    for (QString &item : list) {
        if (!item.startsWith(QLatin1Char('@')))
            continue;
        if (item.size() < 2 || item[1] != QLatin1Char('@')) {
            QVariantList values;
            for (const QString &each : list)
                values.append(stringToVariant(each));
            return values;
        }
        item.remove(0, 1);
    }
    return list;
}

QByteArray escapedValue(const QString &text)
{
    QByteArray bytes;
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar qch = text[i];
        const uint ch = qch.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        if (escapeNextIfDigit && hexValue(char(ch)) != -1 && ch < 0x80) {
            bytes += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case '\0':
            bytes += "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a':
            bytes += "\\a";
            break;
        case '\b':
            bytes += "\\b";
            break;
        case '\f':
            bytes += "\\f";
            break;
        case '\n':
            bytes += "\\n";
            break;
        case '\r':
            bytes += "\\r";
            break;
        case '\t':
            bytes += "\\t";
            break;
        case '\v':
            bytes += "\\v";
            break;
        case '"':
        case '\\':
            bytes += '\\';
            bytes += char(ch);
            break;
        default:
            if (ch <= 0x1F) {
                bytes += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else if (qch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                bytes += toUtf8(QStringView(text).sliced(i, 2));
                ++i;
            } else if (qch.isSurrogate()) {
                // A lone half of a surrogate pair has no UTF-8 spelling; the escape reads back as the same half.
                bytes += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else {
                bytes += toUtf8(QStringView(&qch, 1));
            }
        }
    }
    if (needsQuotes || bytes.startsWith(' ') || bytes.endsWith(' '))
        bytes = '"' + bytes + '"';
    return bytes;
}

// A value as Qt writes it: its text, "@" doubled at the start, and a text holding a NUL character marked.
QByteArray written(const QVariant &value)
{
    QString text = value.toString();
    if (text.contains(QChar::Null))
        text = QStringLiteral("@String(") + text + QLatin1Char(')');
    else if (text.startsWith(QLatin1Char('@')))
        text.prepend(QLatin1Char('@'));
    return escapedValue(text);
}

// A value as Qt's settings class reads it from what the file spells after "=".
QVariant decoded(QByteArrayView raw)
{
    QString text;
    QStringList list;
    return unescapedValue(raw, text, list) ? listToVariant(list) : stringToVariant(text);
}

// The text a value spells (the items of a list, or the one string), before Qt decodes typed values.
QStringList spelledText(QByteArrayView raw)
{
    QString text;
    QStringList list;
    return unescapedValue(raw, text, list) ? list : QStringList{text};
}

// Whether a value spelled `raw`, written on a line of its own, reads back as one value ending with its line:
// a quote left open or a backslash at the end of the file's last line would take the lines after it in.
bool standsAlone(const QByteArray &raw)
{
    qsizetype pos = 0;
    qsizetype lineStart = 0;
    qsizetype lineLen = 0;
    qsizetype equalsPos = 0;
    const QByteArray line = "k=" + raw + '\n';
    return readLine(line, pos, lineStart, lineLen, equalsPos) && lineStart == 0 && equalsPos == 1 &&
           lineLen == line.size() - 1;
}

// A value read from the file as it is written back: a text or a list of texts spelled anew as Qt spells them. Any
// other value (a typed one Qt would decode first) stays as the file spelled it, with a quote left open closed or a
// backslash at the file's end dropped, so that it reads back as before without taking in the lines after it.
QByteArray rewritten(const QByteArray &raw)
{
    const QVariant value = decoded(raw);
    QByteArray bytes;
    if (value.userType() == QMetaType::QString) {
        bytes = written(value);
    } else if (value.userType() == QMetaType::QStringList || value.userType() == QMetaType::QVariantList) {
        const QVariantList items = value.toList();
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i].userType() != QMetaType::QString) {
                bytes.clear();
                break;
            }
            bytes += (i == 0 ? "" : ", ") + written(items[i]);
        }
    }
    if (!bytes.isEmpty() && decoded(bytes) == value && standsAlone(bytes))
        return bytes;
    const QStringList text = spelledText(raw);
    for (const QByteArray &kept :
         {raw, raw + '"', raw.chopped(raw.endsWith('\\') ? 1 : 0), raw.chopped(raw.endsWith('\\') ? 1 : 0) + '"'}) {
        if (standsAlone(kept) && spelledText(kept) == text)
            return kept;
    }
    return bytes.isEmpty() ? written(text.join(QLatin1String(", "))) : bytes;
}

} // namespace

Document::Document(const QByteArray &bytes)
{
    QByteArrayView data(bytes);
    if (data.startsWith("\xef\xbb\xbf"))
        data = data.sliced(3);
    // The keys of each section as the file names it ("" for the keys outside any section, otherwise the section's
    // name and "/"); a section named twice is one section.
    QMap<QString, QMap<QString, QByteArray>> sections;
    QString section;
    qsizetype pos = 0;
    qsizetype lineStart = 0;
    qsizetype lineLen = 0;
    qsizetype equalsPos = 0;
    while (readLine(data, pos, lineStart, lineLen, equalsPos)) {
        const QByteArrayView line = data.sliced(lineStart, lineLen);
        if (line.startsWith('[')) {
            qsizetype end = line.indexOf(']');
            if (end < 0)
                end = lineLen;
            const QByteArrayView name = line.sliced(1, end - 1).trimmed();
            if (name.compare("general", Qt::CaseInsensitive) == 0) {
                section.clear();
            } else {
                section = name.compare("%general", Qt::CaseInsensitive) == 0 ? QString::fromLatin1(name.sliced(1))
                                                                             : unescapedKey(name);
                section += QLatin1Char('/');
            }
            continue;
        }
        if (equalsPos == -1)
            continue;
        // Qt trims every kind of white space around a key, the vertical tab and form feed included.
        sections[section].insert(unescapedKey(data.sliced(lineStart, equalsPos - lineStart).trimmed()),
                                 data.sliced(equalsPos + 1, lineStart + lineLen - equalsPos - 1).toByteArray());
    }
    // Qt reads the sections in name order into one table of keys: where two sections spell the same key (as
    // "[vindalo]" with "ids\\analizator" and "[vindalo/ids]" with "analizator" do), the later one's value counts.
    for (auto named = sections.cbegin(); named != sections.cend(); ++named) {
        for (auto entry = named->cbegin(); entry != named->cend(); ++entry)
            keys.insert(named.key() + entry.key(), entry.value());
    }
}

QVariant Document::value(const QString &key) const
{
    const auto entry = keys.constFind(key);
    return entry == keys.cend() ? QVariant() : decoded(*entry);
}

QStringList Document::childKeys(const QString &group) const
{
    const QString prefix = group + QLatin1Char('/');
    QStringList children;
    for (auto entry = keys.lowerBound(prefix); entry != keys.cend() && entry.key().startsWith(prefix); ++entry) {
        if (entry.key().indexOf(QLatin1Char('/'), prefix.size()) < 0)
            children.append(entry.key().mid(prefix.size()));
    }
    return children;
}

void Document::setValue(const QString &key, const QVariant &value)
{
    keys.insert(key, written(value));
}

QByteArray Document::bytes() const
{
    // Grouped as Qt groups the keys: by the part before the first "/". A key that starts with "/" stays whole in
    // "[General]", and a "/" at the end of a key is written as itself rather than as "\\" (which would take the "="
    // in), so that every key reads back as the same key.
    QMap<QString, QMap<QString, QByteArray>> grouped;
    for (auto entry = keys.cbegin(); entry != keys.cend(); ++entry) {
        const qsizetype slash = entry.key().indexOf(QLatin1Char('/'));
        if (slash <= 0)
            grouped[QString()].insert(entry.key(), entry.value());
        else
            grouped[entry.key().left(slash)].insert(entry.key().mid(slash + 1), entry.value());
    }

    QByteArray file;
    for (auto section = grouped.cbegin(); section != grouped.cend(); ++section) {
        if (!file.isEmpty())
            file += '\n';
        QByteArray name = escapedKey(section.key());
        // A section spelled "general" in any case would hold the keys outside any section. Qt's writer marks it
        // "[%General]", which reads back as "General" whatever its case was; any other case is written with its
        // first letter escaped ("[%67eneral]" for "general"), which reads back as it was.
        if (name.compare("general", Qt::CaseInsensitive) == 0 && name != "General")
            name = '%' + QByteArray(1, hexDigits[uchar(name[0]) / 16]) + hexDigits[uchar(name[0]) % 16] + name.mid(1);
        if (name.isEmpty())
            file += "[General]\n";
        else if (name == "General")
            file += "[%General]\n";
        else
            file += '[' + name + "]\n";
        for (auto entry = section->cbegin(); entry != section->cend(); ++entry) {
            const QString &key = entry.key();
            file += key.endsWith(QLatin1Char('/')) ? escapedKey(key.chopped(1)) + '/' : escapedKey(key);
            file += '=' + rewritten(entry.value()) + '\n';
        }
    }
    return file;
}

} // namespace inifile
