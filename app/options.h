#pragma once

// The command line of the program: the level log's options and the option list that "-help" prints.

#include <QByteArray>
#include <QStringList>

struct Options {
    quint8 threshold = 255; // level threshold of the level log; 255 when "-ll" is not given
    bool screen = false;
    bool textLog = false;
    QString textFileName;
    quint32 textMaxSize = 0;
    bool binaryLog = false;
    QString binaryFileName;
    quint32 binaryMaxSize = 0;
    bool help = false;
};

// Reads the options from the whole argument vector, the program path at position 0 included. Every position
// is tested as an option, also one that is the argument of an option before it: "-tl -sl 7" names the text
// log "-sl" and switches the screen log on as well. Parsing stops at "-help".
Options parseOptions(const QStringList &arguments);

// The option list, six lines each ending in a line feed.
QByteArray optionHelp();
