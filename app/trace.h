#pragma once

// Tracing through the debug channel.
//
// Wrapped traces read "<source file> <line>: <text>". Traced functions write an entry line and, on every way
// out, an exit line; the scope objects below take care of the exit so early returns cannot miss it.
// The text is always passed as data, never as a printf format, so a '%' in a trace arrives unchanged.

#include <QString>

namespace trace
{

// Sends "<file name> <line>: <text>" as one debug message.
void wrapped(const char *file, int line, const QString &text);
// Sends the text as it stands (the unwrapped constructor/destructor lines of the plain classes).
void plain(const QString &text);

// Writes a wrapped entry text now and a wrapped exit text when the scope ends.
class Scope
{
public:
    Scope(const char *file, int line, QString entryText, QString exitText);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    const char *m_file;
    int m_line;
    QString m_exit;
};

// Writes an unwrapped text now and the same text followed by " end" when the scope ends.
class PlainScope
{
public:
    explicit PlainScope(QString text);
    ~PlainScope();
    PlainScope(const PlainScope &) = delete;
    PlainScope &operator=(const PlainScope &) = delete;

private:
    QString m_text;
};

} // namespace trace

#define TRACE_CONCAT_INNER(a, b) a##b
#define TRACE_CONCAT(a, b) TRACE_CONCAT_INNER(a, b)

// One wrapped line.
#define TRACE(text) ::trace::wrapped(__FILE__, __LINE__, (text))
// "FUNC name" on entry, "FUNC name END" on exit.
#define TRACE_FUNC(name)                                                                                               \
    ::trace::Scope TRACE_CONCAT(traceScope_, __LINE__)(__FILE__, __LINE__, QStringLiteral("FUNC %1").arg(name),        \
                                                       QStringLiteral("FUNC %1 END").arg(name))
// "SLOT name" on entry, "SLOT name END" on exit (the main window's slots).
#define TRACE_SLOT(name)                                                                                               \
    ::trace::Scope TRACE_CONCAT(traceScope_, __LINE__)(__FILE__, __LINE__, QStringLiteral("SLOT %1").arg(name),        \
                                                       QStringLiteral("SLOT %1 END").arg(name))
// The measurement engine ends its exit lines in lower case: "FUNC name end" / "SLOT name end".
#define TRACE_FUNC_LC(name)                                                                                            \
    ::trace::Scope TRACE_CONCAT(traceScope_, __LINE__)(__FILE__, __LINE__, QStringLiteral("FUNC %1").arg(name),        \
                                                       QStringLiteral("FUNC %1 end").arg(name))
#define TRACE_SLOT_LC(name)                                                                                            \
    ::trace::Scope TRACE_CONCAT(traceScope_, __LINE__)(__FILE__, __LINE__, QStringLiteral("SLOT %1").arg(name),        \
                                                       QStringLiteral("SLOT %1 end").arg(name))
// "CONSTRUCTOR" first and "CONSTRUCTOR END" last; the same for destructors.
#define TRACE_CONSTRUCTOR()                                                                                            \
    ::trace::Scope TRACE_CONCAT(traceScope_, __LINE__)(__FILE__, __LINE__, QStringLiteral("CONSTRUCTOR"),              \
                                                       QStringLiteral("CONSTRUCTOR END"))
#define TRACE_DESTRUCTOR()                                                                                             \
    ::trace::Scope TRACE_CONCAT(traceScope_, __LINE__)(__FILE__, __LINE__, QStringLiteral("DESTRUCTOR"),               \
                                                       QStringLiteral("DESTRUCTOR END"))
// Unwrapped "CONSTRUCTOR Class" ... "CONSTRUCTOR Class end" of the plain classes.
#define TRACE_CLASS_CONSTRUCTOR(className)                                                                             \
    ::trace::PlainScope TRACE_CONCAT(traceScope_, __LINE__)(QStringLiteral("CONSTRUCTOR ") + QStringLiteral(className))
#define TRACE_CLASS_DESTRUCTOR(className)                                                                              \
    ::trace::PlainScope TRACE_CONCAT(traceScope_, __LINE__)(QStringLiteral("DESTRUCTOR ") + QStringLiteral(className))
