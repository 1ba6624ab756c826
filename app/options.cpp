/*
 * Turns the argument list into an Options value in one pass from left to right, and supplies the
 * help text. Two local helpers convert the numbers and put a fallback in place of text that does
 * not parse, so parsing never reports an error. A repeated option overwrites what the earlier one
 * set, and unknown words are passed over.
 */
#include "app/options.h"

namespace
{

// "-ll 1" to "-ll 4" select DEBUG_1 to DEBUG_4; anything else, a word included, selects DEBUG_1.
quint8 levelThreshold(const QString &text)
{
    bool ok = false;
    const int level = text.toInt(&ok);
    // Thus 1 gives 100 and 4 gives 103, while 0, 5 and "abc" give 100.
    return ok && level >= 1 && level <= 4 ? quint8(99 + level) : quint8(100);
}

// A size that is not an unsigned decimal number counts as 0.
quint32 maxSize(const QString &text)
{
    bool ok = false;
    const uint size = text.toUInt(&ok);
    // Negative and overflowing numbers fail too: "-5" and "4294967296" both give 0.
    return ok ? size : 0;
}

} // namespace

Options parseOptions(const QStringList &arguments)
{
    Options options;
    const int count = int(arguments.size());
    for (int i = 0; i < count; ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("-ll") && i < count - 1) {
            options.threshold = levelThreshold(arguments.at(i + 1));
        } else if (argument == QLatin1String("-sl")) {
            options.screen = true;
        } else if (argument == QLatin1String("-tl") && i < count - 2) {
            // The bound keeps i + 2 inside the list: in "prog -tl a.log" i is 1 and count - 2 is
            // 1, so the option is ignored.
            options.textLog = true;
            options.textFileName = arguments.at(i + 1);
            options.textMaxSize = maxSize(arguments.at(i + 2));
        } else if (argument == QLatin1String("-bl") && i < count - 2) {
            options.binaryLog = true;
            options.binaryFileName = arguments.at(i + 1);
            options.binaryMaxSize = maxSize(arguments.at(i + 2));
        } else if (argument == QLatin1String("-help")) {
            options.help = true;
            return options;
        }
    }
    return options;
}

QByteArray optionHelp()
{
    return QByteArrayLiteral("-f  filename          : absolute path to location file\n"
                             "-ll [1,2,3,4]         : logging level\n"
                             "-sl                   : on screen log messages\n"
                             "-tl filename max_size : text file archiving of log messages\n"
                             "-bl filename max_size : binary file archiving of log messages\n"
                             "-help                 : this message\n");
}
