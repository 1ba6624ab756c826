// The second half of the Result page driven through the real window, headless: the palette legends beside the
// direction and user views, the Properties dialog storing the settings (nothing changed when only "Set" is
// pressed, each changed field stored), and glass types added, refused and deleted with the file's text checked.

#include "app/settings.h"
#include "mainwindow/resultdisplaysettings.h"
#include "mainwindow/vindalo.h"
#include "results/result.h"
#include "results/views/floatspinbox.h"
#include "results/views/graphdisplay.h"
#include "results/views/resultdisplay.h"
#include "tests/support/inikeys.h"
#include "tests/support/modaldriver.h"
#include "tests/support/operate.h"
#include "tests/support/properties.h"
#include "tests/support/settingsfolder.h"
#include "tests/support/smalldevice.h"
#include "tests/support/windowworkspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cmath>
#include <functional>

using fixtures::iniKeys;
using fixtures::readFile;
using fixtures::writeFile;

namespace
{

const QByteArray twoGlassTypes = "A_b\t0.05\t2.8\nC\t0.1\t3\n";

QStringList items(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

constexpr double Pi = 3.14159265358979323846;

// What a field holds: a spin box's value, a combo box's current item, a line edit's text, or "on" and "off".
QString fieldText(QWidget *field)
{
    if (auto *spin = qobject_cast<QSpinBox *>(field))
        return QString::number(spin->value());
    if (auto *combo = qobject_cast<QComboBox *>(field))
        return combo->currentText();
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return edit->text();
    if (auto *check = qobject_cast<QCheckBox *>(field))
        return check->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    return QString();
}

// The direction of a point of a disk legend of side `side`: 0 straight up, clockwise, 0 to 179 whole degrees.
int directionAt(int x, int y, int side)
{
    const double c = (side - 1) / 2.0;
    double degrees = std::atan2(x - c, c - y) * 180 / Pi;
    if (degrees < 0)
        degrees += 180;
    return int(degrees) % 180;
}

using Keys = QMap<QString, QString>;

// Everything a graph shows, as texts: its texts, ranges, tick counts, pointer and statistics, and its record.
QStringList shownBy(GraphDisplay *graph)
{
    const GraphModel &m = graph->Model();
    QStringList shown{m.Title(), m.XCaption(), m.YUnitText(), m.ValueUnitText()};
    for (double v : {m.XMin(), m.XMax(), m.YMin(), m.YMax(), m.PlotYMin(), m.PlotYMax(), m.LineScanMean(),
                     m.HistogramMean(), m.HistogramDeviation(), m.AreaOverLimit()})
        shown << QString::number(v, 'g', 17);
    for (int v : {m.XTickCount(), m.YTickCount(), m.XDecimals(), m.YDecimals(), m.PointerX(), m.LimitPointerX()})
        shown << QString::number(v);
    shown << QString::fromLatin1(graph->GetGraphData().toHex());
    return shown;
}

// The sample measurement of a stressed disc, with its line and rectangle.
QString sampleMeasurement()
{
    return qEnvironmentVariable("VINDALO_SOURCE_DIR") + QStringLiteral("/data/samples/stressed-disc.kvx");
}

// Every value a settings store holds, by its key, as text: what a start with the file as it is would run on.
Keys valuesOf(const Settings &s)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    return Keys{{"displayMode", QString::number(s.GetDisplayMode())},
                {"referenceMode", QString::number(s.GetReferenceMode())},
                {"objectType", QString::number(s.GetObjectType())},
                {"intensityCutoff", QString::number(s.GetIntensityCutoff())},
                {"magnitudeCutoff", QString::number(s.GetMagnitudeCutoff())},
                {"thickness", QString::number(s.GetThickness())},
                {"thicknessFromImage", flag(s.GetThicknessFromImage())},
                {"magnitudeLimit", QString::number(s.GetMagnitudeLimit())},
                {"magnitudeLimitUnit", QString::number(s.GetMagnitudeLimitUnit())},
                {"directionPalette", QString::number(s.GetDirectionPalette())},
                {"magnitudePalette", QString::number(s.GetMagnitudePalette())},
                {"intensityPalette", QString::number(s.GetIntensityPalette())},
                {"userPalette", s.GetUserPalette()},
                {"keepROI", flag(s.GetKeepROI())},
                {"keepROIMeasurement", flag(s.GetKeepROIMeasurement())},
                {"keepROINewMeasurement", flag(s.GetKeepROINewMeasurement())},
                {"analizator", QString(QChar::fromLatin1(s.GetAnalizatorId()))},
                {"polarizator", QString(QChar::fromLatin1(s.GetPolarizatorId()))},
                {"inch", flag(s.GetInch())},
                {"lambda", QString::number(s.GetLambda())},
                {"logPath", s.GetLogPath()},
                {"pdfReaderPath", s.GetPdfReaderPath()},
                {"cal1", QString::number(s.GetCal1())},
                {"cal2", QString::number(s.GetCal2())},
                {"cal3", QString::number(s.GetCal3())},
                {"keptCrashLog", s.GetKeptCrashLog()},
                {"recentFiles", s.GetRecentFiles().join(QLatin1Char('|'))}};
}

// The operator's settings in the store's file: wavelength 546.1 nm, device ids 4 and 7, thickness 9.5 mm and a
// log folder; the rest defaults.
void writeOperatorsSettings()
{
    QFile::remove(settings().FileName());
    Settings operators;
    const Settings::Batch oneWrite(operators);
    operators.SetLambda(546.1);
    operators.SetAnalizatorId('4');
    operators.SetPolarizatorId('7');
    operators.SetThickness(9.5);
    operators.SetLogPath(QStringLiteral("logs/"));
}

} // namespace

class VindaloSettingsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir work;
    vindalo *window = nullptr;

    void makeWindow()
    {
        delete window;
        window = new vindalo(nullptr, "Vindalo");
        window->resize(1400, 1000);
        window->show();
    }

    QAction *settingsItem(const QString &text) const
    {
        for (QAction *menu : window->MainMenuBar()->actions()) {
            if (!menu->menu())
                continue;
            for (QAction *item : menu->menu()->actions()) {
                if (item->text() == text)
                    return item;
            }
        }
        return nullptr;
    }

    // Opens the Properties dialog from its menu item and hands it, running, to `act`, which answers it.
    void inProperties(const std::function<void(ResultDisplaySettings *)> &act)
    {
        QVERIFY(fixtures::inProperties(window, act));
        // The dialog goes when it closes.
        QVERIFY(window->findChildren<ResultDisplaySettings *>().isEmpty());
    }

    static void press(ResultDisplaySettings *dialog, const char *button)
    {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
    }

    // Adds a glass type through the window's button and its dialog. When a box follows, it is answered with "Ok" and
    // what it said is returned; otherwise an empty text.
    QString addGlassType(const QString &name, const QString &extinction, const QString &brewster, bool boxFollows)
    {
        ModalDriver driver;
        driver.act([&](QWidget *w) {
            if (!w->findChild<QLineEdit *>(QStringLiteral("nameField")))
                return false;
            // Typed through the input method: key events carry Latin-1 letters only.
            w->findChild<QLineEdit *>(QStringLiteral("nameField"))->insert(name);
            fixtures::operate(w->findChild<QSpinBox *>(QStringLiteral("extinctionField")), extinction);
            fixtures::operate(w->findChild<QSpinBox *>(QStringLiteral("brewsterConstantField")), brewster);
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("buttonOk")), Qt::LeftButton);
            return true;
        });
        if (boxFollows)
            driver.answer(QStringLiteral("Ok"));
        QTest::mouseClick(window->pushButton41_2, Qt::LeftButton);
        if (!driver.done())
            return QStringLiteral("(not answered)");
        return driver.seen.value(0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(work.isValid());
        QDir::setCurrent(work.path());
        vindalo::SetCrashLogPath(work.filePath("lastcrash.log"));
    }

    // Every case starts from a settings store of defaults, the palettes black, step4_7_10 and test, the two glass
    // types and a window of its own.
    void init()
    {
        fixtures::SettingsFolder::redirect(work.filePath("config"));
        QFile::remove(settings().FileName());
        settings() = Settings();
        QDir("palettes").removeRecursively();
        QDir().mkdir("palettes");
        for (const char *name : {"palettes/black.pal", "palettes/step4_7_10.pal", "palettes/test.pal"})
            QVERIFY(writeFile(name, fixtures::userPaletteFile()));
        QDir("glasstypes.dat").removeRecursively();
        QVERIFY(writeFile("glasstypes.dat", twoGlassTypes));
        makeWindow();
    }

    void cleanup()
    {
        delete window;
        window = nullptr;
    }

    // The direction legend is the disk of the chosen palette: each point has the colour of its direction.
    void directionPaletteChoiceShowsItsLegend_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("dir gray") << 7;
        QTest::newRow("dir green - red") << 0;
        QTest::newRow("dir orange blue") << 4;
    }

    void directionPaletteChoiceShowsItsLegend()
    {
        QFETCH(int, id);
        QMenu *menu = window->DirectionPaletteMenu();
        for (QAction *action : menu->actions()) {
            if (action->data().toInt() == id)
                action->trigger();
        }
        const QImage legend = window->_dir_palette->pixmap().toImage();
        QCOMPARE(legend.height(), 73);
        QCOMPARE(legend.width(), 73);
        const QList<QRgb> colours = window->_result_direction->PaletteImage().colorTable();
        QCOMPARE(QColor(legend.pixel(0, 0)), QColor(Qt::white));
        // Points on a ring inside the disk, away from its centre and rim.
        for (int step = 0; step < 12; ++step) {
            const double angle = (step * 30 + 10) * Pi / 180;
            const int x = int(36 + 25 * std::sin(angle));
            const int y = int(36 - 25 * std::cos(angle));
            const int k = directionAt(x, y, 73);
            const QRgb shown = legend.pixel(x, y);
            bool near = false;
            for (int d = k - 4; d <= k + 4; ++d)
                near = near || colours.value((d + 180) % 180) == shown;
            QVERIFY2(near, qPrintable(QStringLiteral("direction %1 at %2, %3").arg(k).arg(x).arg(y)));
        }
    }

    // The combined legend of the user palette: magnitudes up to 10 red at the centre, larger ones green out to the
    // rim, white outside; both at start-up and after a choice from the pop-up.
    void userPaletteLegendShowsItsBands()
    {
        for (int chosen = 0; chosen < 2; ++chosen) {
            if (chosen) {
                QMenu *user = nullptr;
                window->palette4Button_clicked();
                for (QWidget *w : QApplication::topLevelWidgets()) {
                    if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible())
                        user = m;
                }
                QVERIFY(user);
                for (QAction *action : user->actions()) {
                    if (action->text() == QStringLiteral("test"))
                        action->trigger();
                }
                user->hide();
                QCOMPARE(window->_result4->currentText(), QStringLiteral("test"));
            }
            const QImage legend = window->_combined_palette->pixmap().toImage();
            QCOMPARE(legend.height(), 73);
            QCOMPARE(QColor(legend.pixel(36, 36)), QColor(Qt::red));
            QCOMPARE(QColor(legend.pixel(36, 6)), QColor(Qt::green));
            QCOMPARE(QColor(legend.pixel(8, 36)), QColor(Qt::green));
            QCOMPARE(QColor(legend.pixel(1, 1)), QColor(Qt::white));
        }
    }

    // "Set" alone stores every setting as it was, also those the dialog cannot show.
    void propertiesSetAloneKeepsEverySetting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("the defaults") << "";
        QTest::newRow("thickness 12.5 mm") << "thickness";
        QTest::newRow("wavelength with a fraction") << "wavelength";
        QTest::newRow("limit finer than a thousandth in natural units") << "limit";
        QTest::newRow("user palette without a file") << "user";
        QTest::newRow("no palette files") << "no palettes";
        QTest::newRow("no glass types, object type 1") << "no glass types";
        QTest::newRow("ids, paths and flags") << "io";
    }

    void propertiesSetAloneKeepsEverySetting()
    {
        QFETCH(QString, stored);
        Settings &s = settings();
        if (stored == "thickness")
            s.SetThickness(12.5);
        if (stored == "wavelength")
            s.SetLambda(632.8);
        if (stored == "limit") {
            s.SetMagnitudeLimit(0.0005);
            s.SetMagnitudeLimitUnit(4);
        }
        if (stored == "user")
            s.SetUserPalette("gone");
        if (stored == "no palettes")
            QDir("palettes").removeRecursively();
        if (stored == "no glass types") {
            QFile::remove("glasstypes.dat");
            s.SetObjectType(1);
        }
        if (stored == "io") {
            s.SetAnalizatorId('9');
            s.SetPolarizatorId('3');
            s.SetKeepROI(true);
            s.SetKeepROIMeasurement(false);
            s.SetInch(true);
            s.SetPdfReaderPath("/usr/bin/reader");
            s.SetLogPath("logs/");
        }
        makeWindow();
        const Keys before = iniKeys(settings().FileName());
        const QByteArray records[3] = {window->InitialSettings(), window->InitialPalettes(), window->InitialIO()};
        inProperties([](ResultDisplaySettings *dialog) { press(dialog, "_set"); });
        QCOMPARE(iniKeys(settings().FileName()), before);
        QCOMPARE(window->InitialSettings(), records[0]);
        QCOMPARE(window->InitialPalettes(), records[1]);
        QCOMPARE(window->InitialIO(), records[2]);
    }

    // A field the operator changed is stored, and the next opening shows it; every other key stays.
    void propertiesStoreTheChangedField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("input");
        QTest::addColumn<Keys>("changed");
        QTest::newRow("display mode") << "_display_mode_init"
                                      << "7" << Keys{{"resultdisplay/displayMode", "7"}};
        QTest::newRow("object type") << "_object_type_init"
                                     << "1" << Keys{{"resultdisplay/objectType", "1"}};
        QTest::newRow("intensity cutoff") << "_intensity_cutoff_init"
                                          << "25" << Keys{{"resultdisplay/intensityCutoff", "25"}};
        QTest::newRow("thickness") << "thickness_spinbox"
                                   << "42.3" << Keys{{"resultdisplay/thickness", "42.3"}};
        QTest::newRow("magnitude limit") << "magnitudeLimitFloatSpinBox"
                                         << "35.5" << Keys{{"resultdisplay/magnitudeLimit", "35.5"}};
        QTest::newRow("magnitude limit unit") << "_magnitude_limit_unit"
                                              << "4" << Keys{{"resultdisplay/magnitudeLimitUnit", "4"}};
        QTest::newRow("length unit") << "unitCombobox"
                                     << "1" << Keys{{"units/inch", "true"}};
        QTest::newRow("keep ROI on loading") << "_keep_roi_measurement"
                                             << "" << Keys{{"resultdisplay/keepROIMeasurement", "false"}};
        QTest::newRow("direction palette") << "_direction_palette_init"
                                           << "7" << Keys{{"palette/directionPalette", "7"}};
        QTest::newRow("user palette") << "_user_palette_init"
                                      << "2" << Keys{{"palette/userPalette", "test"}};
        QTest::newRow("keep ROI on export") << "_keep_roi_init"
                                            << "" << Keys{{"io/keepROI", "true"}};
        QTest::newRow("PDF reader") << "pdfReaderPathEdit"
                                    << "/usr/bin/reader" << Keys{{"pdfreader/path", "/usr/bin/reader"}};
    }

    void propertiesStoreTheChangedField()
    {
        QFETCH(QString, field);
        QFETCH(QString, input);
        QFETCH(Keys, changed);
        Keys expected = iniKeys(settings().FileName());
        for (auto it = changed.begin(); it != changed.end(); ++it)
            expected[it.key()] = it.value();
        QString shown;
        inProperties([&](ResultDisplaySettings *dialog) {
            QWidget *widget = dialog->findChild<QWidget *>(field);
            fixtures::operate(widget, input);
            shown = fieldText(widget);
            press(dialog, "_set");
        });
        QCOMPARE(iniKeys(settings().FileName()), expected);
        // The next opening starts from what was set.
        QString reopened;
        inProperties([&](ResultDisplaySettings *dialog) {
            reopened = fieldText(dialog->findChild<QWidget *>(field));
            press(dialog, "_cancel");
        });
        QCOMPARE(reopened, shown);
        QCOMPARE(iniKeys(settings().FileName()), expected);
    }

    // Cancel stores nothing, and the next opening shows the records as they were.
    void propertiesCancelKeepsEverything()
    {
        const Keys before = iniKeys(settings().FileName());
        inProperties([](ResultDisplaySettings *dialog) {
            fixtures::operate(dialog->findChild<QWidget *>("thickness_spinbox"), "7.7");
            press(dialog, "_cancel");
        });
        QCOMPARE(iniKeys(settings().FileName()), before);
        QStringList shown;
        QStringList userPalettes;
        inProperties([&](ResultDisplaySettings *dialog) {
            for (const char *field : {"thickness_spinbox", "_object_type_init", "_illumination"})
                shown << fieldText(dialog->findChild<QWidget *>(field));
            userPalettes = items(dialog->findChild<QComboBox *>("_user_palette_init"));
            press(dialog, "_cancel");
        });
        QCOMPARE(shown, (QStringList{"35", "A b", "625"}));
        QCOMPARE(userPalettes, (QStringList{"black", "step4_7_10", "test"}));
    }

    // "Set" writes only the fields the operator changed in the dialog. What another copy of the program wrote into
    // the file while the dialog stood open stays, unless the operator changed that very field; with nothing changed
    // the file keeps its bytes.
    void propertiesSetWritesOnlyTheChangedFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("otherCopySets");
        QTest::addColumn<Keys>("changed");
        QTest::newRow("nothing changed") << ""
                                         << ""
                                         << "" << Keys{};
        QTest::newRow("nothing changed, another copy set the wavelength") << ""
                                                                          << ""
                                                                          << "lambda" << Keys{};
        QTest::newRow("thickness, another copy set the wavelength") << "thickness_spinbox"
                                                                    << "12.3"
                                                                    << "lambda" << Keys{{"thickness", "12.3"}};
        QTest::newRow("display mode, another copy set the thickness") << "_display_mode_init"
                                                                      << "7"
                                                                      << "thickness" << Keys{{"displayMode", "7"}};
        QTest::newRow("PDF reader, another copy set the polarizator id")
            << "pdfReaderPathEdit"
            << "/usr/bin/reader"
            << "polarizator" << Keys{{"pdfReaderPath", "/usr/bin/reader"}};
        // Both changed the thickness: the later "Set" wins.
        QTest::newRow("thickness, another copy set the thickness") << "thickness_spinbox"
                                                                   << "12.3"
                                                                   << "thickness" << Keys{{"thickness", "12.3"}};
    }

    void propertiesSetWritesOnlyTheChangedFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, input);
        QFETCH(QString, otherCopySets);
        QFETCH(Keys, changed);
        writeOperatorsSettings();
        settings() = Settings();
        makeWindow();
        QByteArray beforeSet;
        Keys expected;
        inProperties([&](ResultDisplaySettings *dialog) {
            if (!field.isEmpty())
                fixtures::operate(dialog->findChild<QWidget *>(field), input);
            // Another copy of the program, started on the same file, changes a setting of its own.
            Settings otherCopy;
            if (otherCopySets == "lambda")
                otherCopy.SetLambda(500);
            if (otherCopySets == "thickness")
                otherCopy.SetThickness(20.5);
            if (otherCopySets == "polarizator")
                otherCopy.SetPolarizatorId('3');
            QVERIFY(otherCopy.WriteError().isEmpty());
            expected = valuesOf(otherCopy);
            beforeSet = readFile(settings().FileName());
            press(dialog, "_set");
        });
        QVERIFY2(settings().WriteError().isEmpty(), qPrintable(settings().WriteError()));
        for (auto it = changed.cbegin(); it != changed.cend(); ++it)
            expected[it.key()] = it.value();
        QCOMPARE(valuesOf(Settings()), expected);
        if (changed.isEmpty())
            QCOMPARE(readFile(settings().FileName()), beforeSet);
    }

    // A settings file that cannot be read at start (here a folder in its place) is told as what it means: the
    // program runs on its defaults, and the box names those a measurement depends on. Once the file reads again,
    // "Set" with nothing changed leaves it as it is, and a changed thickness goes in alone.
    void unreadableSettingsAreToldAndNotOverwritten()
    {
        writeOperatorsSettings();
        const QString file = settings().FileName();
        const QByteArray operators = readFile(file);
        const Keys operatorsValues = valuesOf(Settings());
        QCOMPARE(operatorsValues.value("lambda"), QStringLiteral("546.1"));
        QVERIFY(QFile::rename(file, file + ".away"));
        QVERIFY(QDir().mkpath(file));
        settings() = Settings();
        QString told;
        {
            ModalDriver driver;
            driver.answer(QStringLiteral("Ok"));
            makeWindow();
            QVERIFY(driver.done());
            told = driver.seen.value(0);
        }
        // The medium is back.
        QVERIFY(QDir().rmdir(file));
        QVERIFY(QFile::rename(file + ".away", file));
        inProperties([](ResultDisplaySettings *dialog) { press(dialog, "_set"); });
        QCOMPARE(readFile(file), operators);

        inProperties([](ResultDisplaySettings *dialog) {
            fixtures::operate(dialog->findChild<QWidget *>("thickness_spinbox"), "4.2");
            press(dialog, "_set");
        });
        QVERIFY2(settings().WriteError().isEmpty(), qPrintable(settings().WriteError()));
        Keys expected = operatorsValues;
        expected["thickness"] = QStringLiteral("4.2");
        QCOMPARE(valuesOf(Settings()), expected);

        // What the start said.
        QCOMPARE(told.section(QLatin1Char('|'), 0, 0), QStringLiteral("box:Settings Not Read"));
        for (const QString &text :
             {QDir::toNativeSeparators(file), QStringLiteral("runs on its default settings"),
              QStringLiteral("calibration factors 1.38, 0 and 0"), QStringLiteral("wavelength 625 nm"),
              QStringLiteral("analizator id 1, polarizator id 0")})
            QVERIFY2(told.contains(text), qPrintable(told));
    }

    // A file loaded or saved goes into "&Recent Files" at once; where the settings file cannot take it (here a file
    // stands where the settings folder belongs) the operator is told, as for any setting not saved. Loading a file
    // the settings file lists already writes nothing, so another copy of the program that holds the settings'
    // lock meanwhile holds nothing up, and there is nothing to tell.
    void recentFileNotWrittenIsTold_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("listed");
        QTest::newRow("Save All") << "_save_all" << false;
        QTest::newRow("Load All") << "_load_all" << false;
        QTest::newRow("Load All of a listed file") << "_load_all" << true;
    }
    void recentFileNotWrittenIsTold()
    {
        QFETCH(QString, button);
        QFETCH(bool, listed);
        const bool save = button == QLatin1String("_save_all");
        const QString file = save ? work.filePath(QStringLiteral("saved.kvx")) : sampleMeasurement();
        const QString settingsFile = settings().FileName();
        const QString folder = QFileInfo(settingsFile).absolutePath();
        const auto press = [this, &button, &file](const QStringList &answers) {
            ModalDriver driver;
            driver.choose(file);
            for (const QString &answer : answers)
                driver.answer(answer);
            QTest::mouseClick(window->findChild<QPushButton *>(button), Qt::LeftButton);
            return driver.done() ? driver.seen.mid(1) : QStringList{QStringLiteral("(not answered)")};
        };
        QLockFile copy(settingsFile + QStringLiteral(".lock"));
        if (listed) {
            QCOMPARE(press({}), QStringList());
            QVERIFY(copy.tryLock(0));
        } else {
            QVERIFY(QFile::rename(folder, folder + QStringLiteral(".away")));
            QVERIFY(writeFile(folder, QByteArray()));
        }
        const auto back = qScopeGuard([&folder, listed] {
            if (!listed && QFile::remove(folder))
                QFile::rename(folder + QStringLiteral(".away"), folder);
        });
        const QByteArray before = readFile(settingsFile);

        const QStringList told = press(listed ? QStringList() : QStringList{QStringLiteral("Ok")});
        QAction *entry = window->RecentFilesMenu()->actions().value(0);
        QVERIFY(entry);
        QCOMPARE(entry->data().toString(), file);
        if (listed) {
            QCOMPARE(told, QStringList());
            QVERIFY2(settings().WriteError().isEmpty(), qPrintable(settings().WriteError()));
            QCOMPARE(readFile(settingsFile), before);
            return;
        }
        QCOMPARE(told.size(), 1);
        QCOMPARE(told[0].section(QLatin1Char('|'), 0, 0), QStringLiteral("box:Saving Settings Failed"));
        QVERIFY2(told[0].contains(QDir::toNativeSeparators(settingsFile)), qPrintable(told[0]));
        QVERIFY2(told[0].contains(settings().WriteError()), qPrintable(told[0]));
    }

    // A crash log that cannot be removed is not offered again only where the settings keep the note that says so:
    // its box says what the next start does, also when the note could not be stored (the settings' medium full).
    void crashLogBoxSaysWhatTheNextStartDoes_data()
    {
        QTest::addColumn<bool>("settingsFull");
        QTest::newRow("note stored") << false;
        QTest::newRow("settings medium full") << true;
    }

    void crashLogBoxSaysWhatTheNextStartDoes()
    {
        QFETCH(bool, settingsFull);
        fixtures::SmallDevice logDevice(work.filePath("crash-device"));
        if (!logDevice.isMounted())
            QSKIP(qPrintable(logDevice.reason()));
        fixtures::SmallDevice settingsDevice(work.filePath("settings-device"));
        QVERIFY2(settingsDevice.isMounted(), qPrintable(settingsDevice.reason()));
        const QString crashLog = logDevice.filePath("lastcrash.log");
        QVERIFY(writeFile(crashLog, "crash\n"));
        // Nobody, root included, can remove the log from a read-only medium.
        QVERIFY(logDevice.makeReadOnly());
        const QString usualCrashLog = vindalo::CrashLogPath();
        vindalo::SetCrashLogPath(crashLog);
        const auto restore = qScopeGuard([&usualCrashLog] { vindalo::SetCrashLogPath(usualCrashLog); });
        fixtures::SettingsFolder::redirect(settingsDevice.filePath("config"));
        settings() = Settings();
        QVERIFY2(settings().WriteError().isEmpty(), qPrintable(settings().WriteError()));
        if (settingsFull)
            QVERIFY(settingsDevice.fill());

        ModalDriver first;
        first.answer("Cancel").answer("Ok");
        if (settingsFull)
            first.answer("Ok");
        makeWindow();
        QVERIFY(first.done());
        const QString told = first.seen.value(1);
        QCOMPARE(told.section(QLatin1Char('|'), 0, 0), QStringLiteral("box:Removing Crash Log Failed"));
        const bool promisedAgain = told.contains("It will be offered again at the next start");
        QVERIFY2(promisedAgain != told.contains("It will not be offered again."), qPrintable(told));

        // The next start is a new process: its store holds what the file holds.
        settings() = Settings();
        ModalDriver next;
        next.answer("Cancel").answer("Ok").answer("Ok");
        makeWindow();
        const bool offered = next.seen.value(0).startsWith("box:Vindalo Crash Detected|");
        QCOMPARE(offered, promisedAgain);
        QCOMPARE(offered, settingsFull);
        if (settingsFull) {
            // The box says why the note was not kept, and the failed write is told as well.
            QVERIFY2(told.contains(qt_error_string(ENOSPC)), qPrintable(told));
            QCOMPARE(first.seen.value(2).section(QLatin1Char('|'), 0, 0), QStringLiteral("box:Saving Settings Failed"));
        }
    }

    // A new length unit shows at once on the graphs; the display settings wait for the next start.
    void lengthUnitShowsAtOnce()
    {
        const int displayMode = window->_display_mode->currentIndex();
        inProperties([](ResultDisplaySettings *dialog) {
            fixtures::operate(dialog->findChild<QWidget *>("unitCombobox"), "1");
            fixtures::operate(dialog->findChild<QWidget *>("_display_mode_init"), "3");
            press(dialog, "_set");
        });
        for (GraphDisplay *graph : {window->_linescan_direction, window->_linescan_magnitude})
            QCOMPARE(graph->Model().XCaption(), QStringLiteral("0.1 inch"));
        QCOMPARE(window->_display_mode->currentIndex(), displayMode);
        QCOMPARE(window->ResultWorker()->GetUnit(), displayMode);
    }

    // "Set" over graphs that show the sample: when nothing changed, every graph stays as it was, picture and
    // all; a switch to inch changes the length texts, and the data, ranges and value texts stay those of the line
    // and rectangle. Enlarged copies of a line scan and a histogram are snapshots: they stay whole in the unit
    // they were opened in, picture and all.
    void propertiesSetKeepsTheGraphsTrue_data()
    {
        QTest::addColumn<bool>("inch");
        QTest::newRow("nothing changed") << false;
        QTest::newRow("length unit inch") << true;
    }

    void propertiesSetKeepsTheGraphsTrue()
    {
        QFETCH(bool, inch);
        ModalDriver load;
        load.choose(sampleMeasurement());
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("_load_all")), Qt::LeftButton);
        QVERIFY(load.done());
        const QList<GraphDisplay *> graphs{window->_linescan_direction, window->_linescan_magnitude,
                                           window->_histogram_direction, window->_histogram_magnitude};
        // The read-out along the line away from its start.
        window->_linescan_magnitude->SetPointer(2500, 50);
        window->_linescan_direction->SetPointer(2500, 50);
        QList<GraphDisplay *> enlarged;
        for (GraphDisplay *graph : {window->_linescan_magnitude, window->_histogram_magnitude}) {
            emit graph->signalDoubleClick(graph, nullptr);
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *copy = qobject_cast<GraphDisplay *>(w); copy && copy->isVisible() && !enlarged.contains(copy))
                    enlarged << copy;
            }
        }
        QCOMPARE(enlarged.size(), 2);
        QList<QStringList> before;
        QList<QImage> pictures;
        for (GraphDisplay *graph : graphs + enlarged) {
            QVERIFY(graph->Model().HasData());
            before << shownBy(graph);
            pictures << graph->grab().toImage();
        }
        // The magnitude graphs show nanometres, not the degrees a re-typed graph starts from.
        QCOMPARE(before[1][2], QStringLiteral("nm"));

        inProperties([inch](ResultDisplaySettings *dialog) {
            if (inch)
                fixtures::operate(dialog->findChild<QWidget *>("unitCombobox"), "1");
            press(dialog, "_set");
        });
        for (int i = 0; i < graphs.size(); ++i) {
            QStringList expected = before[i];
            if (inch && graphs[i]->Model().Kind() == GraphLineScan)
                expected[1] = QStringLiteral("0.1 inch");
            if (inch && graphs[i]->Model().Kind() == GraphHistogram) {
                expected[0].replace(QString::fromUtf8("(mm²)"), QString::fromUtf8("((0.1 inch)²)"));
                // The y labels are areas in the length unit: the disc's 10 to 11 mm² are under 2 square tenths
                // of an inch, shown with one decimal.
                expected[17] = QStringLiteral("1");
            }
            QCOMPARE(shownBy(graphs[i]), expected);
            if (!inch)
                QCOMPARE(graphs[i]->grab().toImage(), pictures[i]);
        }
        for (int i = 0; i < enlarged.size(); ++i) {
            QCOMPARE(shownBy(enlarged[i]), before[graphs.size() + i]);
            QVERIFY2(enlarged[i]->grab().toImage() == pictures[graphs.size() + i],
                     qPrintable(enlarged[i]->Model().Title() + " was drawn anew"));
        }
    }

    // A line whose magnitudes lie beyond the numbers (a glass constant that makes every stress huge) gives a
    // record the magnitude line scan cannot show: it shows no value, not the graph of the line before.
    void refusedGraphRecordClearsTheGraph()
    {
        ModalDriver load;
        load.choose(sampleMeasurement());
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("_load_all")), Qt::LeftButton);
        QVERIFY(load.done());
        fixtures::operate(window->_display_mode, QString::number(UnitStressMPa));
        GraphDisplay *graph = window->_linescan_magnitude;
        QVERIFY(!graph->Model().Values().isEmpty());
        Result *result = window->ResultWorker();
        // One magnitude index is then worth 1e306 MPa: the line's sum of stresses overflows.
        result->SetGlassConstants(result->GetExtinction(),
                                  result->GetWavelength() / 360 / result->GetThickness() / 1e306);
        QVERIFY(!graph->Model().HasData());
        QVERIFY(graph->Model().Values().isEmpty());
        QVERIFY(!window->_linescan_direction->Model().Values().isEmpty());
    }

    void paletteEditorIsDeletedWhenItCloses()
    {
        ModalDriver driver;
        driver.act([](QWidget *w) {
            if (w->objectName() != QStringLiteral("Vindalo"))
                return false;
            w->close();
            return true;
        });
        QAction *item = settingsItem(QStringLiteral("Define &User Palettes"));
        QVERIFY(item);
        item->trigger();
        QVERIFY(driver.done());
        QApplication::processEvents();
        QCOMPARE(window->findChildren<QDialog *>().size(), 0);
    }

    // A cutoff of a hand-edited settings file beyond what the boxes hold starts as the nearest end of the box's
    // range: the main window's box, the results, the Properties dialog and a saved measurement hold that one value,
    // and "Set" with nothing changed leaves the key as the operator wrote it.
    void settingsCutoffBeyondTheBoxesIsOneValue_data()
    {
        QTest::addColumn<bool>("magnitude");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("used");
        QTest::newRow("intensity 300") << false << 300 << 255;
        QTest::newRow("intensity -1") << false << -1 << 0;
        QTest::newRow("magnitude 200, within the Properties box of old") << true << 200 << 180;
        QTest::newRow("magnitude 181") << true << 181 << 180;
        QTest::newRow("magnitude -5") << true << -5 << 0;
        QTest::newRow("magnitude 180, the end itself") << true << 180 << 180;
    }

    void settingsCutoffBeyondTheBoxesIsOneValue()
    {
        QFETCH(bool, magnitude);
        QFETCH(int, stored);
        QFETCH(int, used);
        const QString key = magnitude ? QStringLiteral("resultdisplay/magnitudeCutoff")
                                      : QStringLiteral("resultdisplay/intensityCutoff");
        if (magnitude)
            settings().SetMagnitudeCutoff(stored);
        else
            settings().SetIntensityCutoff(stored);
        makeWindow();
        const Keys before = iniKeys(settings().FileName());
        QCOMPARE(before.value(key), QString::number(stored));

        const QSpinBox *box = magnitude ? window->_magnitude_cutoff : window->_intensity_cutoff;
        const Result *result = window->ResultWorker();
        QCOMPARE(box->value(), used);
        QCOMPARE(magnitude ? result->GetMagnitudeCutoff() : result->GetIntensityCutoff(), used);
        InitialSettingsRecord kept;
        QVERIFY(InitialSettingsRecord::FromByteArray(window->InitialSettings(), &kept));
        QCOMPARE(magnitude ? kept.magnitudeCutoff : kept.intensityCutoff, used);

        int shown = -1000;
        int maximum = -1;
        inProperties([&](ResultDisplaySettings *dialog) {
            auto *field =
                dialog->findChild<QSpinBox *>(magnitude ? "_magnitude_cutoff_init" : "_intensity_cutoff_init");
            shown = field->value();
            maximum = field->maximum();
            press(dialog, "_set");
        });
        QCOMPARE(shown, used);
        QCOMPARE(maximum, box->maximum());
        QCOMPARE(iniKeys(settings().FileName()), before);

        const QString saved = work.filePath("cutoff.roi");
        QVERIFY(window->SaveFile(saved, 3));
        MeasurementRecord record;
        QVERIFY(measurementfile::load(saved, &record, nullptr));
        QCOMPARE(magnitude ? record.region.magnitudeCutoff : record.region.intensityCutoff, used);
    }

    void newGlassType_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("added") << "Soda lime"
                               << "" << twoGlassTypes + "Soda_lime\t0.05\t2.8\n"
                               << QStringList{"A b", "C", "Soda lime"};
        QTest::newRow("same name")
            << "C"
            << "box:Glass Type Name Exists|Glass type name already exists. Could not create new glass type."
            << twoGlassTypes << QStringList{"A b", "C"};
        QTest::newRow("underscore for a listed blank")
            << "A_b"
            << "box:Glass Type Name Exists|Glass type name already exists. Could not create new glass type."
            << twoGlassTypes << QStringList{"A b", "C"};
        QTest::newRow("letter beyond Latin-1")
            << QString::fromUtf8("\u0150 glass") << "box:New Glass Type|" << twoGlassTypes << QStringList{"A b", "C"};
    }

    void newGlassType()
    {
        QFETCH(QString, name);
        QFETCH(QString, box);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, listed);
        // Another type than the first is in use: a glass type added leaves it in use.
        window->_object_type->setCurrentIndex(1);
        window->slotObjectType(1);
        QCOMPARE(window->ResultWorker()->GetBrewsterConstant(), 3.0);
        const QString seen = addGlassType(name, "0.05", "2.8", !box.isEmpty());
        if (box.isEmpty())
            QVERIFY(seen.isEmpty());
        else
            QVERIFY2(seen.startsWith(box), qPrintable(seen));
        QCOMPARE(readFile("glasstypes.dat"), file);
        QCOMPARE(items(window->_object_type), listed);
        QCOMPARE(window->_object_type->currentIndex(), 1);
        QCOMPARE(window->ResultWorker()->GetBrewsterConstant(), 3.0);
        QCOMPARE(window->ResultWorker()->GetExtinction(), 0.1);
    }

    // The chosen type goes from the file; the measurement keeps its constants, which the object-type list names
    // as not in the list. With no list there is nothing to delete.
    void deleteGlassType_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<double>("brewster");
        QTest::newRow("the chosen one") << twoGlassTypes << 1 << QByteArray("A_b\t0.05\t2.8\n")
                                        << QStringList{"A b", "Not in list: K 3"} << 3.0;
        QTest::newRow("the second of equal names")
            << QByteArray("X\t0.05\t2.8\nX\t0.1\t3\n") << 1 << QByteArray("X\t0.05\t2.8\n")
            << QStringList{"X", "Not in list: K 3"} << 3.0;
        QTest::newRow("an empty list") << QByteArray() << -1 << QByteArray() << QStringList{"Not in list: K 2.8"}
                                       << 2.8;
    }

    void deleteGlassType()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, chosen);
        QFETCH(QByteArray, after);
        QFETCH(QStringList, listed);
        QFETCH(double, brewster);
        QVERIFY(writeFile("glasstypes.dat", before));
        makeWindow();
        if (chosen >= 0)
            fixtures::operate(window->_object_type, QString::number(chosen));
        QTest::mouseClick(window->pushButton44, Qt::LeftButton);
        QCOMPARE(readFile("glasstypes.dat"), after);
        QCOMPARE(items(window->_object_type), listed);
        QCOMPARE(window->_object_type->currentIndex(), listed.size() - 1);
        QCOMPARE(window->ResultWorker()->GetBrewsterConstant(), brewster);
    }

    // The glass type the settings start with is named by its place in the list: deleting another glass type keeps
    // it the one set, in the Properties dialog and at the next start.
    void deletedGlassTypeKeepsTheOneSet_data()
    {
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("storedAfter");
        QTest::newRow("one before it") << 0 << 1;
        QTest::newRow("one after it") << 3 << 2;
    }

    void deletedGlassTypeKeepsTheOneSet()
    {
        QFETCH(int, deleted);
        QFETCH(int, storedAfter);
        QVERIFY(writeFile("glasstypes.dat", "A\t0.05\t2.5\nB\t0.05\t2.6\nC\t0.05\t2.7\nD\t0.05\t2.9\n"));
        makeWindow();
        inProperties([](ResultDisplaySettings *dialog) {
            fixtures::operate(dialog->findChild<QWidget *>("_object_type_init"), "2");
            press(dialog, "_set");
        });
        QCOMPARE(settings().GetObjectType(), 2);
        fixtures::operate(window->_object_type, QString::number(deleted));
        QTest::mouseClick(window->pushButton44, Qt::LeftButton);
        QCOMPARE(iniKeys(settings().FileName()).value("resultdisplay/objectType"), QString::number(storedAfter));
        QString shown;
        inProperties([&shown](ResultDisplaySettings *dialog) {
            shown = dialog->findChild<QComboBox *>("_object_type_init")->currentText();
            press(dialog, "_cancel");
        });
        QCOMPARE(shown, QStringLiteral("C"));
        settings() = Settings();
        makeWindow();
        QCOMPARE(window->_object_type->currentText(), QStringLiteral("C"));
        QCOMPARE(window->ResultWorker()->GetBrewsterConstant(), 2.7);
    }

    // The file cannot be replaced (a folder took its name): the operator is told, and the list stays.
    void glassTypeThatCannotBeWrittenIsReported()
    {
        QFile::remove("glasstypes.dat");
        QVERIFY(QDir().mkpath("glasstypes.dat/inside"));
        const QString seen = addGlassType("Float", "0.05", "2.8", true);
        QVERIFY2(seen.startsWith("box:Saving File Failed|"), qPrintable(seen));
        QCOMPARE(items(window->_object_type), (QStringList{"A b", "C"}));
        QCOMPARE(window->GlassTypes().size(), 2);
    }
};

QTEST_MAIN(VindaloSettingsTest)
#include "tst_vindalo_settings.moc"
