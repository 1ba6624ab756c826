// The names of the export files: the rules that derive each export's files, in their order, from the chosen name,
// and the filters of the export dialog.

#include "mainwindow/model/exportnames.h"

#include <QTest>

using exportnames::ExportFile;

namespace
{

// A file of an export as "<content> <code> <path>", so a list of them reads as the export writes them.
QString describe(const ExportFile &file)
{
    // The content value of a file is used directly as the index, so these words must stand in the
    // numeric order of that enumeration. A new kind of content needs its word here too, because
    // the index is not checked against the array.
    static const char *contents[] = {"image", "shown", "data", "legend", "graph", "window"};
    // The path goes in last because each arg() call replaces the lowest-numbered marker left in
    // the string. A path that itself held something like %3 would otherwise be changed by a later
    // call.
    return QStringLiteral("%1 %2 %3").arg(QLatin1String(contents[file.content])).arg(file.code).arg(file.path);
}

// Keeps the order of the list, so comparing the result checks the sequence in which files are
// written as well as their names.
QStringList describe(const QList<ExportFile> &files)
{
    QStringList lines;
    for (const ExportFile &file : files)
        lines << describe(file);
    return lines;
}

} // namespace

// Qt Test finds the tests through the private slots. For a slot such as filters() it first calls
// filters_data() to fill a table, then runs filters() once per row. The slot names must therefore
// match up to the _data suffix, and the column names and types must match what the test fetches.
class ExportNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void singleViewFile_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("keepRoi");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("file");
        // Without keepRoi the content is "image" and the ending is .png; with it the content is
        // "shown" and the ending is .jpg or .jpeg. The code passes through unchanged in both
        // cases.
        QTest::newRow("png added") << 4 << false << "a"
                                   << "image 4 a.png";
        QTest::newRow("png kept") << 5 << false << "dir/a.png"
                                  << "image 5 dir/a.png";
        // The ending is compared with case, so .PNG does not count as present and a second ending
        // is added: a.PNG becomes a.PNG.png.
        QTest::newRow("upper-case PNG is no png") << 7 << false << "a.PNG"
                                                  << "image 7 a.PNG.png";
        QTest::newRow("jpeg kept") << 6 << true << "a.jpeg"
                                   << "shown 6 a.jpeg";
        QTest::newRow("jpg kept") << 4 << true << "a.jpg"
                                  << "shown 4 a.jpg";
        QTest::newRow("jpg added") << 4 << true << "a"
                                   << "shown 4 a.jpg";
        // An ending of the other format is kept as part of the name, not replaced, so a.png
        // becomes a.png.jpg.
        QTest::newRow("png gets jpg") << 7 << true << "a.png"
                                      << "shown 7 a.png.jpg";
        QTest::newRow("upper-case JPG is no jpg") << 5 << true << "a.JPG"
                                                  << "shown 5 a.JPG.jpg";
    }
    void singleViewFile()
    {
        QFETCH(int, type);
        QFETCH(bool, keepRoi);
        QFETCH(QString, chosen);
        // QTEST compares with the "file" column of the current row by itself, which is why that
        // column is not fetched above.
        QTEST(describe(exportnames::viewFile(type, chosen, keepRoi)), "file");
    }

    void filters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        // The filters are computed here, while the table is being built, and the test itself only
        // compares two finished strings.
        QTest::newRow("direction") << exportnames::viewFilter(4, false) << "Vindalo direction image (*.png)";
        QTest::newRow("magnitude, keep ROI")
            << exportnames::viewFilter(5, true) << "Vindalo magnitude image (*.jpg *.jpeg)";
        QTest::newRow("combined") << exportnames::viewFilter(6, false) << "Vindalo combined palette image (*.png)";
        QTest::newRow("intensity, keep ROI")
            << exportnames::viewFilter(7, true) << "Vindalo intensity image (*.jpg *.jpeg)";
        // Code 3 is none of the four view codes 4 to 7. Such a code still gives a usable filter,
        // with the word "unknown" and the ending chosen by the flag.
        QTest::newRow("another code") << exportnames::viewFilter(3, false) << "Vindalo unknown (*.png)";
        QTest::newRow("export all") << exportnames::exportAllFilter(false)
                                    << "Vindalo data images and graphs (*.png *.ldt *.hdt)";
        QTest::newRow("export all, keep ROI")
            << exportnames::exportAllFilter(true) << "Vindalo data images and graphs (*.jpg *.jpeg *.ldt *.hdt)";
        QTest::newRow("export images") << exportnames::exportImagesFilter() << "Vindalo data images (*.png)";
        QTest::newRow("graph data") << exportnames::graphDataFilter() << "Vindalo graphs (*.ldt *.hdt)";
        QTest::newRow("graph images") << exportnames::graphImagesFilter() << "Vindalo graph images (*.jpg *.jpeg)";
        // Two functions are tested in one step: the word for the graph kind goes into the picture
        // filter, so a change to either shows up here.
        QTest::newRow("magnitude line scan")
            << exportnames::pictureFilter(exportnames::graphKindWord(exportnames::LineScanMagnitude))
            << "Vindalo magnitude linescan image (*.jpg *.jpeg)";
        QTest::newRow("magnitude histogram")
            << exportnames::pictureFilter(exportnames::graphKindWord(exportnames::HistogramMagnitude))
            << "Vindalo magnitude histogram image (*.jpg *.jpeg)";
        QTest::newRow("direction line scan")
            << exportnames::pictureFilter(exportnames::graphKindWord(exportnames::LineScanDirection))
            << "Vindalo direction linescan image (*.jpg *.jpeg)";
        QTest::newRow("direction histogram")
            << exportnames::pictureFilter(exportnames::graphKindWord(exportnames::HistogramDirection))
            << "Vindalo direction histogram image (*.jpg *.jpeg)";
        QTest::newRow("screen") << exportnames::screenFilter() << "Vindalo export screen (*.jpg *.jpeg)";
    }
    void filters()
    {
        QFETCH(QString, filter);
        QTEST(filter, "expected");
    }

    void exportAllFiles_data()
    {
        QTest::addColumn<bool>("keepRoi");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("files");
        // The ending typed by the user carries over to the four images: m.jpeg gives m_int.jpeg,
        // not m_int.jpg. The images come in the order 7, 4, 5, 6, followed by the two data files
        // with codes 0 and 10.
        QTest::newRow("keep ROI, jpeg") << true << "m.jpeg"
                                        << QStringList{"shown 7 m_int.jpeg", "shown 4 m_dir.jpeg", "shown 5 m_mag.jpeg",
                                                       "shown 6 m_cpi.jpeg", "data 0 m.ldt",       "data 10 m.hdt"};
        QTest::newRow("keep ROI, plain name")
            << true << "m" << QStringList{"shown 7 m_int.jpg", "shown 4 m_dir.jpg", "shown 5 m_mag.jpg",
                                          "shown 6 m_cpi.jpg", "data 0 m.ldt",      "data 10 m.hdt"};
        // The .jpeg is still cut from the base, but without keepRoi the images are .png whatever
        // was typed.
        QTest::newRow("png, from a jpeg name")
            << false << "m.jpeg" << QStringList{"image 7 m_int.png", "image 4 m_dir.png", "image 5 m_mag.png",
                                                "image 6 m_cpi.png", "data 0 m.ldt",      "data 10 m.hdt"};
    }
    void exportAllFiles()
    {
        QFETCH(bool, keepRoi);
        QFETCH(QString, chosen);
        QTEST(describe(exportnames::exportAllFiles(chosen, keepRoi)), "files");
    }

    void exportAllBase_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("extension");
        // The file ending goes first, which exposes _dir as the next ending to remove. The
        // extension is jpg unless the name ended in .jpeg, so even a .png name reports jpg.
        QTest::newRow("view and png") << "m_dir.png"
                                      << "m"
                                      << "jpg";
        // Endings are tried once each in a fixed order, with _int before _dir. Here _int goes
        // first, then _dir is at the end and goes too, leaving m.
        QTest::newRow("two views, in the tested order") << "m_dir_int"
                                                        << "m"
                                                        << "jpg";
        // The same two endings reversed: _int is tried while _dir still hides it, then _dir is
        // removed. Nothing goes back to try _int again, so m_int remains.
        QTest::newRow("two views, against the order") << "m_int_dir"
                                                      << "m_int"
                                                      << "jpg";
        QTest::newRow("jpeg") << "m.jpeg"
                              << "m"
                              << "jpeg";
        QTest::newRow("jpg then view") << "m_mag.jpg"
                                       << "m"
                                       << "jpg";
        // Once .jpeg is removed, .jpg is not tried again, so it stays in the base.
        QTest::newRow("jpg before jpeg stays") << "m.jpg.jpeg"
                                               << "m.jpg"
                                               << "jpeg";
        QTest::newRow("data") << "m_cpi.hdt"
                              << "m"
                              << "jpg";
        // Only one .ldt is removed, since an ending is not tried repeatedly.
        QTest::newRow("each ending once") << "m.ldt.ldt"
                                          << "m.ldt"
                                          << "jpg";
        QTest::newRow("upper case stays") << "M_DIR.PNG"
                                          << "M_DIR.PNG"
                                          << "jpg";
        QTest::newRow("folder") << "/data/run_int.png"
                                << "/data/run"
                                << "jpg";
    }
    void exportAllBase()
    {
        QFETCH(QString, chosen);
        // Filled by the call below, so the base must be tested first. If that comparison fails,
        // QTEST returns and the extension is not checked.
        QString extension;
        QTEST(exportnames::exportAllBase(chosen, &extension), "base");
        QTEST(extension, "extension");
    }

    void exportImagesFiles_data()
    {
        QTest::addColumn<bool>("keepRoi");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("files");
        // Unlike the export of images with graphs, this base does not lose a .jpg ending, so m.jpg
        // yields m.jpg_int.jpg.
        QTest::newRow("keep ROI: jpg stays in the base, no legends")
            << true << "m.jpg"
            << QStringList{"shown 7 m.jpg_int.jpg", "shown 4 m.jpg_dir.jpg", "shown 5 m.jpg_mag.jpg",
                           "shown 6 m.jpg_cpi.jpg"};
        // Legends follow after the four images and in their own order, 6, 4, 5. The intensity
        // view, code 7, has none.
        QTest::newRow("images, then legends combined, direction, magnitude")
            << false << "n" << QStringList{"image 7 n_int.png",     "image 4 n_dir.png",      "image 5 n_mag.png",
                                           "image 6 n_cpi.png",     "legend 6 n_cpi_pal.png", "legend 4 n_dir_pal.png",
                                           "legend 5 n_mag_pal.png"};
    }
    void exportImagesFiles()
    {
        QFETCH(bool, keepRoi);
        QFETCH(QString, chosen);
        QTEST(describe(exportnames::exportImagesFiles(chosen, keepRoi)), "files");
    }

    void exportImagesBase_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("base");
        QTest::newRow("view and png") << "m_dir.png"
                                      << "m";
        QTest::newRow("against the order") << "m_int_dir"
                                           << "m_int";
        QTest::newRow("jpg stays") << "m.jpg"
                                   << "m.jpg";
        // The .jpeg is not removed here, so _dir is not at the end of the name and stays as well.
        QTest::newRow("jpeg stays") << "m_dir.jpeg"
                                    << "m_dir.jpeg";
        // The .png test comes first and finds _cpi at the end. Removing _cpi then uncovers .png,
        // which is not tested again.
        QTest::newRow("png tested before the views") << "m.png_cpi"
                                                     << "m.png";
        QTest::newRow("upper case stays") << "m_INT.png"
                                          << "m_INT";
    }
    void exportImagesBase()
    {
        QFETCH(QString, chosen);
        QTEST(exportnames::exportImagesBase(chosen), "base");
    }

    void graphDataFiles_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("plain") << "g" << QStringList{"data 0 g.ldt", "data 10 g.hdt"};
        QTest::newRow("hdt") << "g.hdt" << QStringList{"data 0 g.ldt", "data 10 g.hdt"};
        QTest::newRow("ldt") << "g.ldt" << QStringList{"data 0 g.ldt", "data 10 g.hdt"};
        QTest::newRow("png") << "g.png" << QStringList{"data 0 g.png.ldt", "data 10 g.png.hdt"};
        // Only the last ending is cut: g.ldt.hdt has the base g.ldt, to which both data endings
        // are then added.
        QTest::newRow("once") << "g.ldt.hdt" << QStringList{"data 0 g.ldt.ldt", "data 10 g.ldt.hdt"};
        QTest::newRow("upper case") << "G.LDT" << QStringList{"data 0 G.LDT.ldt", "data 10 G.LDT.hdt"};
    }
    void graphDataFiles()
    {
        QFETCH(QString, chosen);
        QTEST(describe(exportnames::graphDataFiles(chosen)), "files");
    }

    void graphImageFiles_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("base");
        QTest::newRow("plain") << "s"
                               << "s";
        QTest::newRow("jpg") << "s.jpg"
                             << "s";
        QTest::newRow("jpeg") << "s.jpeg"
                              << "s";
        QTest::newRow("upper case") << "S.JPG"
                                    << "S.JPG";
        QTest::newRow("png") << "s.png"
                             << "s.png";
    }
    void graphImageFiles()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, base);
        // The codes 0 to 3 number the graphs, with line scan before histogram and magnitude before
        // direction. The ending is .jpg even when the chosen name was s.jpeg, unlike the images of
        // the full export.
        const QStringList files{
            "graph 0 " + base + "_linescan_magnitude.jpg", "graph 1 " + base + "_histogram_magnitude.jpg",
            "graph 2 " + base + "_linescan_direction.jpg", "graph 3 " + base + "_histogram_direction.jpg"};
        QCOMPARE(describe(exportnames::graphImageFiles(chosen)), files);
    }

    // One graph and the screen take the JPEG name rule.
    void jpegNames_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("file");
        // The words "graph" and "screen" are only row labels. The test runs both checks on each
        // row.
        QTest::newRow("graph h") << "h"
                                 << "h.jpg";
        QTest::newRow("graph h.jpeg") << "h.jpeg"
                                      << "h.jpeg";
        QTest::newRow("screen w") << "w"
                                  << "w.jpg";
        QTest::newRow("screen w.jpeg") << "w.jpeg"
                                       << "w.jpeg";
        QTest::newRow("screen w.jpg") << "w.jpg"
                                      << "w.jpg";
        // Case counts here as well, so W.JPG gets a second ending.
        QTest::newRow("screen W.JPG") << "W.JPG"
                                      << "W.JPG.jpg";
    }
    void jpegNames()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, file);
        QCOMPARE(exportnames::jpegName(chosen), file);
        // The screen export must give the same name as the plain JPEG rule, as one file with
        // content "window" and code 0.
        QCOMPARE(describe(exportnames::screenFile(chosen)), "window 0 " + file);
    }
};

// Runs the tests with a QCoreApplication, so no display or GUI platform plugin is needed.
QTEST_GUILESS_MAIN(ExportNamesTest)

#include "tst_exportnames.moc"
