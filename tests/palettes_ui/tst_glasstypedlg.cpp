// The new-glass-type form and dialog: the form's widgets, texts and do-nothing buttons, the dialog's values in
// hundredths, how each way out ends exec(), and the inputs OK refuses with a message while the dialog stays open.

#include "palettes_ui/glasstypedlg.h"
#include "results/views/floatspinbox.h"

#include "tests/support/messagecapture.h"
#include "tests/support/modaldriver.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>

namespace
{

// The form with its two slots recording the calls that reach them.
class RecordingForm : public NewGlassType
{
public:
    using NewGlassType::NewGlassType;
    // Names of the slots reached, in order of the calls. Neither override calls the base class, so
    // the form stays open and one form can take several ways out in a row.
    QStringList calls;
    void accept() override { calls << QStringLiteral("accept"); }
    void reject() override { calls << QStringLiteral("reject"); }
};

// The operator's ways to leave a dialog.
enum class Leave { ClickOk, PressEnter, ClickCancel, PressEscape, CloseWindow };

// Takes one way out of the form or the dialog. The buttons are passed in because a plain QDialog
// does not give access to them. The keys go to the dialog itself, not to a field: QDialog turns
// Return into a click on the default button and Escape into reject(). close() on a visible dialog
// ends in reject() too.
void leave(QDialog *dialog, QPushButton *ok, QPushButton *cancel, Leave how)
{
    switch (how) {
    case Leave::ClickOk:
        ok->click();
        break;
    case Leave::PressEnter:
        QTest::keyClick(dialog, Qt::Key_Return);
        break;
    case Leave::ClickCancel:
        cancel->click();
        break;
    case Leave::PressEscape:
        QTest::keyClick(dialog, Qt::Key_Escape);
        break;
    case Leave::CloseWindow:
        dialog->close();
        break;
    }
}

// Runs the dialog modally and does `act` once it runs; returns what exec() gave.
int execWith(QDialog *dialog, const std::function<void()> &act)
{
    // The timer has to be set before exec() blocks. It fires only once the dialog's event loop
    // runs, so `act` finds the dialog open. `act` must itself leave the dialog, or exec() never
    // returns and the test hangs.
    QTimer::singleShot(0, dialog, act);
    return dialog->exec();
}

} // namespace

// Lets Leave travel through a QVariant, as the test tables store it. The macro specialises a Qt
// template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Leave)

class TestGlassTypeDlg : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order of declaration. A slot ending in _data is no test: it
    // fills the table, and its partner runs once for each row.
    void formWidgetsAndTexts();
    void formObjectName();
    void formLeavesNothing_data();
    void formLeavesNothing();
    void formButtonsReachTheSubclass();
    void dialogTracesItsLife();
    void resetGivesEmptyNameAndHundredths();
    void valuesAreHundredths_data();
    void valuesAreHundredths();
    void getterTracesBeforeReading();
    void waysOut_data();
    void waysOut();
    void acceptedValuesReachTheCaller_data();
    void acceptedValuesReachTheCaller();
    void nameTypedAtOnceIsTheName();
    void refusedInputs_data();
    void refusedInputs();
    void screenshot();
};

void TestGlassTypeDlg::formWidgetsAndTexts()
{
    NewGlassType form;
    QCOMPARE(form.windowTitle(), QStringLiteral("New Glass Type"));
    QCOMPARE(form.textLabel1->text(), QStringLiteral("Name"));
    QCOMPARE(form.textLabel2->text(), QStringLiteral("Brewster Constant"));
    QCOMPARE(form.textLabel3->text(), QStringLiteral("Extinction"));
    QCOMPARE(form.buttonOk->text(), QStringLiteral("&OK"));
    QCOMPARE(form.buttonCancel->text(), QStringLiteral("&Cancel"));
    // Qt derives Alt+O from the "&" whenever a button's text is set, so an empty shortcut holds
    // only if it is cleared after the text. The texts above still carry their "&".
    QVERIFY(form.buttonOk->shortcut().isEmpty());
    QVERIFY(form.buttonCancel->shortcut().isEmpty());
    QVERIFY(form.buttonOk->isDefault());
    QVERIFY(form.buttonOk->autoDefault() && form.buttonCancel->autoDefault());
    QVERIFY(form.nameField->text().isEmpty());
    QCOMPARE(form.extinctionField->text(), QStringLiteral("0.0"));
    QCOMPARE(form.brewsterConstantField->text(), QStringLiteral("0.0"));
    QVERIFY(form.isSizeGripEnabled());
    QVERIFY(form.windowIcon().isNull());
    // The size is 249 x 133 unless the font needs more room, taken side by side: a minimum hint of
    // 260 x 120 would give 260 x 133.
    QCOMPARE(form.size(), QSize(249, 133).expandedTo(form.minimumSizeHint()));

    // Name, Brewster constant and extinction top to bottom, and the keyboard runs the same way from the name
    // through both constants to the buttons.
    form.layout()->activate();
    // The positions are valid before the form is shown because the layout has just been activated.
    QVERIFY(form.textLabel1->y() < form.textLabel2->y() && form.textLabel2->y() < form.textLabel3->y());
    // Only an active window has a focus widget. Without the wait, focusWidget() could be null in
    // the loop below.
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QList<QWidget *> chain;
    // Six steps for five widgets: the sixth records where Tab goes from Cancel, which must be back
    // to the name.
    for (int i = 0; i < 6; ++i) {
        chain << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(chain, (QList<QWidget *>{form.nameField, form.brewsterConstantField, form.extinctionField, form.buttonOk,
                                      form.buttonCancel, form.nameField}));
}

void TestGlassTypeDlg::formObjectName()
{
    QCOMPARE(NewGlassType().objectName(), QStringLiteral("NewGlassType"));
    QCOMPARE(NewGlassType(nullptr, "New Glass Type").objectName(), QStringLiteral("New Glass Type"));
    // The dialog, made without a name, carries the form's default name and not one of its own
    // class.
    QCOMPARE(GlassTypeDlg().objectName(), QStringLiteral("NewGlassType"));
}

void TestGlassTypeDlg::formLeavesNothing_data()
{
    QTest::addColumn<Leave>("how");
    QTest::newRow("OK") << Leave::ClickOk;
    QTest::newRow("Enter") << Leave::PressEnter;
    QTest::newRow("Cancel") << Leave::ClickCancel;
    QTest::newRow("Escape") << Leave::PressEscape;
    QTest::newRow("close button") << Leave::CloseWindow;
}

// On the form alone every way out ends in an empty slot: the dialog stays open and sets no result.
void TestGlassTypeDlg::formLeavesNothing()
{
    QFETCH(Leave, how);
    NewGlassType form;
    form.show();
    // Return looks for a visible default button and close() calls reject() only on a visible
    // dialog, so the form has to be on screen before it is left.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    leave(&form, form.buttonOk, form.buttonCancel, how);
    // Staying visible is the telling check for the ways that reject. A result of 0 is also what an
    // untouched dialog has, so the next line only catches an accept that got through.
    QVERIFY(form.isVisible());
    QCOMPARE(form.result(), 0);
}

void TestGlassTypeDlg::formButtonsReachTheSubclass()
{
    RecordingForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.buttonOk->click();
    form.buttonCancel->click();
    QTest::keyClick(&form, Qt::Key_Escape);
    // The underlined letters are no accelerators.
    QTest::keyClick(&form, Qt::Key_O, Qt::AltModifier);
    QTest::keyClick(&form, Qt::Key_C, Qt::AltModifier);
    // One entry each for OK, Cancel and Escape; the two Alt keys add none.
    QCOMPARE(form.calls, (QStringList{"accept", "reject", "reject"}));
}

void TestGlassTypeDlg::dialogTracesItsLife()
{
    // Made outside the inner block so that it outlives the dialog and also catches the
    // destructor's lines.
    fixtures::MessageCapture capture;
    {
        GlassTypeDlg dialog;
        // The field counts in whole hundredths: 1000 with a divisor of 100 is 10.00.
        QCOMPARE(dialog.extinctionField->maximum(), 1000);
        QCOMPARE(dialog.brewsterConstantField->divisor(), 100);
    }
    // Lines from other sources are dropped, and of the rest only what follows the first ": " is
    // compared, so the place named in front of it may change freely.
    const QStringList lines = capture.lines();
    const QStringList wanted = {"CONSTRUCTOR", "CONSTRUCTOR END", "DESTRUCTOR", "DESTRUCTOR END"};
    QStringList traced;
    for (const QString &line : lines)
        if (line.startsWith(QLatin1String("glasstypedlg.cpp ")))
            traced << line.section(QLatin1String(": "), 1);
    QCOMPARE(traced, wanted);
}

void TestGlassTypeDlg::resetGivesEmptyNameAndHundredths()
{
    GlassTypeDlg dialog;
    dialog.nameField->setText(QStringLiteral("Float"));
    // 5.00, away from the reset value, so that the 0.01 read back below shows the reset at work.
    dialog.extinctionField->setValue(500);
    dialog.resetValues();
    QCOMPARE(dialog.getName(), QString());
    QCOMPARE(dialog.getExtinction(), 0.01);
    QCOMPARE(dialog.getBrewsterConstant(), 0.01);
    QCOMPARE(dialog.extinctionField->value(), 1);
}

void TestGlassTypeDlg::valuesAreHundredths_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::newRow("largest") << QStringLiteral("10") << 10.0;
    // QCOMPARE allows doubles a small relative difference, which is nothing at 0: this row needs
    // exactly 0.
    QTest::newRow("zero") << QStringLiteral("0") << 0.0;
    QTest::newRow("hundredths") << QStringLiteral("1.23") << 123 * 0.01;
    // 25 would be 2500 hundredths and is cut to the maximum of 1000, read as 10.0. Were the second
    // digit refused instead, 2.0 would be left.
    QTest::newRow("beyond the range") << QStringLiteral("25") << 10.0;
}

// What the operator types is held in hundredths from 0 to 10.
void TestGlassTypeDlg::valuesAreHundredths()
{
    QFETCH(QString, typed);
    QFETCH(double, value);
    GlassTypeDlg dialog;
    for (FloatSpinBox *field : {dialog.extinctionField, dialog.brewsterConstantField}) {
        // The keys replace the selected text; without this they would be added to the number
        // already there.
        field->selectAll();
        QTest::keyClicks(field, typed);
        // Makes the spin box turn its text into a value now, without Enter or a change of focus.
        field->interpretText();
    }
    QCOMPARE(dialog.getExtinction(), value);
    QCOMPARE(dialog.getBrewsterConstant(), value);
}

void TestGlassTypeDlg::getterTracesBeforeReading()
{
    GlassTypeDlg dialog;
    dialog.nameField->setText(QStringLiteral("Float"));
    // Declared before the capture, whose hook refers to it: locals are destroyed in reverse order,
    // so the list outlives the hook.
    QStringList seen;
    // The hook sees each line as it is written: the name is still unread when both lines are out.
    fixtures::MessageCapture capture([&seen](const QString &line) { seen << line.section(QLatin1String(": "), 1); });
    QCOMPARE(dialog.getName(), QStringLiteral("Float"));
    QCOMPARE(seen, (QStringList{"FUNC getName", "FUNC getName END"}));
    QVERIFY(capture.lines().first().startsWith(QLatin1String("glasstypedlg.cpp ")));
}

void TestGlassTypeDlg::waysOut_data()
{
    QTest::addColumn<Leave>("how");
    // Both what exec() returns and how often signalAccept is expected.
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << Leave::ClickOk << 1;
    QTest::newRow("Enter") << Leave::PressEnter << 1;
    QTest::newRow("Cancel") << Leave::ClickCancel << 0;
    QTest::newRow("Escape") << Leave::PressEscape << 0;
    QTest::newRow("close button") << Leave::CloseWindow << 0;
}

void TestGlassTypeDlg::waysOut()
{
    QFETCH(Leave, how);
    QFETCH(int, result);
    GlassTypeDlg dialog(nullptr, "New Glass Type", true);
    dialog.resetValues();
    // OK refuses an empty name with a message box, which nobody would answer here. The reset
    // constants of 0.01 are above 0 and pass.
    dialog.nameField->setText(QStringLiteral("Float"));
    QSignalSpy accepted(&dialog, &GlassTypeDlg::signalAccept);
    QSignalSpy rejected(&dialog, &GlassTypeDlg::signalReject);
    QCOMPARE(execWith(&dialog, [&] { leave(&dialog, dialog.buttonOk, dialog.buttonCancel, how); }), result);
    // Exactly one of the two signals comes, and once: OK has result 1 and gives counts of 1 and 0,
    // Escape has result 0 and gives 0 and 1.
    QCOMPARE(accepted.count(), result);
    QCOMPARE(rejected.count(), 1 - result);
    QVERIFY(!dialog.isVisible());
}

// The main window's use: reset, run, and on 1 read what the operator typed, with a decimal point or a comma.
void TestGlassTypeDlg::acceptedValuesReachTheCaller_data()
{
    QTest::addColumn<QString>("brewster");
    QTest::addColumn<QString>("extinction");
    QTest::newRow("points") << "2.7"
                            << "0.05";
    QTest::newRow("commas") << "2,7"
                            << "0,05";
}

void TestGlassTypeDlg::acceptedValuesReachTheCaller()
{
    QFETCH(QString, brewster);
    QFETCH(QString, extinction);
    GlassTypeDlg dialog(nullptr, "New Glass Type", true);
    dialog.resetValues();
    const int result = execWith(&dialog, [&] {
        QTest::keyClicks(dialog.nameField, QStringLiteral("Lead free glass"));
        for (auto [field, typed] :
             {std::pair{dialog.brewsterConstantField, brewster}, {dialog.extinctionField, extinction}}) {
            field->selectAll();
            QTest::keyClicks(field, typed);
        }
        // The line edit passes Return on to the dialog, which presses its default button, OK.
        // Unlike in valuesAreHundredths(), interpretText() is not called: the typed numbers must
        // reach the getters without it.
        QTest::keyClick(dialog.nameField, Qt::Key_Return);
    });
    QCOMPARE(result, 1);
    QCOMPARE(dialog.getName(), QStringLiteral("Lead free glass"));
    // "2.7" and "2,7" are both held as 270 hundredths, "0.05" and "0,05" as 5.
    QCOMPARE(dialog.getBrewsterConstant(), 270 * 0.01);
    QCOMPARE(dialog.getExtinction(), 5 * 0.01);
}

// The dialog as the Result page opens it: what the operator types at once, without a click, is the name.
void TestGlassTypeDlg::nameTypedAtOnceIsTheName()
{
    GlassTypeDlg dialog(nullptr, "New Glass Type", true);
    dialog.resetValues();
    // Stays null if the window never becomes active. Nothing is typed then, but Cancel is still
    // clicked, so the test fails at the comparison below and does not hang in exec().
    QWidget *focused = nullptr;
    execWith(&dialog, [&] {
        dialog.activateWindow();
        if (QTest::qWaitForWindowActive(&dialog))
            focused = QApplication::focusWidget();
        if (focused)
            QTest::keyClicks(focused, QStringLiteral("Float"));
        dialog.buttonCancel->click();
    });
    QCOMPARE(focused, dialog.nameField);
    QCOMPARE(dialog.nameField->text(), QStringLiteral("Float"));
}

void TestGlassTypeDlg::refusedInputs_data()
{
    QTest::addColumn<QString>("name");
    // This column and the next hold raw field values in hundredths: 280 is 2.80 and 5 is 0.05.
    QTest::addColumn<int>("brewster");
    QTest::addColumn<int>("extinction");
    QTest::addColumn<QString>("message");
    const QString noName = QStringLiteral("The glass type needs a name.");
    const QString lineBreak = QStringLiteral("The name must not contain a tab or a line break.");
    const QString noBrewster = QStringLiteral("The Brewster constant must be greater than 0.");
    const QString noExtinction = QStringLiteral("The extinction must be greater than 0.");
    QTest::newRow("empty name") << QString() << 280 << 5 << noName;
    // A name of spaces alone counts as no name.
    QTest::newRow("blank name") << QStringLiteral("   ") << 280 << 5 << noName;
    QTest::newRow("tab in the name") << QStringLiteral("Float\tglass") << 280 << 5 << lineBreak;
    QTest::newRow("line feed in the name") << QStringLiteral("Float\nglass") << 280 << 5 << lineBreak;
    // The break stands at the very end, so the check must see the name before any trimming of
    // white space.
    QTest::newRow("carriage return in the name") << QStringLiteral("Float\r") << 280 << 5 << lineBreak;
    QTest::newRow("Brewster constant 0") << QStringLiteral("Float") << 0 << 5 << noBrewster;
    QTest::newRow("extinction 0") << QStringLiteral("Float") << 280 << 0 << noExtinction;
    // All complaints come in one box, a line each, in the order name, Brewster constant,
    // extinction.
    QTest::newRow("everything wrong") << QString() << 0 << 0 << noName + '\n' + noBrewster + '\n' + noExtinction;
}

// OK with a refused input shows why and leaves the dialog open with what was typed; the operator can still
// cancel.
void TestGlassTypeDlg::refusedInputs()
{
    QFETCH(QString, name);
    QFETCH(int, brewster);
    QFETCH(int, extinction);
    QFETCH(QString, message);
    GlassTypeDlg dialog(nullptr, "New Glass Type", true);
    dialog.resetValues();
    // Set directly because keys could not enter these names: Tab moves the focus and Return
    // presses OK.
    dialog.nameField->setText(name);
    dialog.brewsterConstantField->setValue(brewster);
    dialog.extinctionField->setValue(extinction);
    QSignalSpy accepted(&dialog, &GlassTypeDlg::signalAccept);

    ModalDriver driver;
    // Queued before OK is clicked: the message box holds click() until it is answered.
    driver.answer(QStringLiteral("Ok"));
    bool openAfterOk = false;
    const int result = execWith(&dialog, [&] {
        dialog.buttonOk->click();
        // Read between the two clicks, since Cancel hides the dialog whatever OK did.
        openAfterOk = dialog.isVisible();
        dialog.buttonCancel->click();
    });
    // The whole list is compared, so a second box would fail the test as much as a wrong title or
    // text.
    QCOMPARE(driver.seen, QStringList{QStringLiteral("box:New Glass Type|") + message});
    QVERIFY(openAfterOk);
    // This 0 comes from Cancel; had OK closed the dialog, exec() would give 1.
    QCOMPARE(result, 0);
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(dialog.getName(), name);
}

void TestGlassTypeDlg::screenshot()
{
    GlassTypeDlg dialog;
    dialog.resetValues();
    dialog.nameField->setText(QStringLiteral("Soda-lime glass"));
    dialog.brewsterConstantField->setValue(270);
    dialog.extinctionField->setValue(5);
    dialog.show();
    // Shown without exec(), so the test carries on here and can take the picture once the window
    // is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.grab().save(QStringLiteral("glasstypedlg.png")));

    // The box that refuses an empty name and an extinction of 0.
    dialog.nameField->clear();
    dialog.extinctionField->setValue(0);
    bool saved = false;
    QTimer grabBox;
    // Polls, because the box appears only inside the click() below, which blocks until the box
    // closes. The locals captured by reference live on through that call.
    connect(&grabBox, &QTimer::timeout, this, [&] {
        // Null while no modal widget is up or when it is not a message box; the next tick then
        // tries again.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        grabBox.stop();
        saved = box->grab().save(QStringLiteral("glasstypedlg_refusal.png"));
        // Ends the box's event loop. Without it click() would not return.
        box->accept();
    });
    grabBox.start(5);
    dialog.buttonOk->click();
    // Still false if no box was grabbed or the picture could not be written.
    QVERIFY(saved);
}

QTEST_MAIN(TestGlassTypeDlg)
#include "tst_glasstypedlg.moc"
