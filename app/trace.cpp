/*
 * Formats trace texts and funnels them all through plain() to Qt's debug output, scope objects
 * sending one line at each end of their life.
 */
#include "app/trace.h"

#include <QDebug>
#include <QFileInfo>

namespace trace
{

void wrapped(const char *file, int line, const QString &text)
{
    // The text is filled in last, so a "%1" inside it stays literal.
    plain(QStringLiteral("%1 %2: %3").arg(QFileInfo(QString::fromLocal8Bit(file)).fileName()).arg(line).arg(text));
}

void plain(const QString &text)
{
    // Without noquote(), QDebug would quote and escape the string.
    QMessageLogger().debug().noquote() << text;
}

Scope::Scope(const char *file, int line, QString entryText, QString exitText)
    : m_file(file), m_line(line), m_exit(std::move(exitText))
{
    wrapped(m_file, m_line, entryText);
}

Scope::~Scope()
{
    // Reports the line that created the scope, not the return taken.
    wrapped(m_file, m_line, m_exit);
}

PlainScope::PlainScope(QString text) : m_text(std::move(text))
{
    plain(m_text);
}

PlainScope::~PlainScope()
{
    plain(m_text + QStringLiteral(" end"));
}

} // namespace trace
