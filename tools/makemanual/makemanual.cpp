// Typesets the user manual: reads its Markdown source and writes it as an A4 PDF with Qt's own PDF writer.
//
//   makemanual SOURCE.md OUTPUT.pdf
//
// Runs at build time without a display (QT_QPA_PLATFORM=offscreen); the fonts are the system's.

#include "app/savefile.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextStream>

namespace
{

int fail(const QString &text)
{
    QTextStream(stderr) << "makemanual: " << text << '\n';
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return fail(QStringLiteral("usage: makemanual SOURCE.md OUTPUT.pdf"));

    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1: %2").arg(args[1], source.errorString()));
    const QString markdown = QString::fromUtf8(source.readAll());

    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // print() keeps a margin of 2 cm of its own within the page, with the page number in the bottom one.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        writer.setTitle(QStringLiteral("Vindalo User Manual"));
        writer.setCreator(QStringLiteral("Vindalo"));

        QTextDocument document;
        document.setDefaultFont(QFont(QStringLiteral("Sans Serif"), 10));
        document.setMarkdown(markdown);
        document.print(&writer);
    }
    pdf.close();
    if (pdf.data().isEmpty())
        return fail(QStringLiteral("no page was written"));

    QString error;
    if (!savefile::write(args[2], pdf.data(), &error))
        return fail(QStringLiteral("%1: %2").arg(args[2], error));
    return 0;
}
