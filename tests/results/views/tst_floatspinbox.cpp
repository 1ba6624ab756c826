// The float spin box: integer value shown as value / divisor, typed decimals read back to the scaled integer.

#include "results/views/floatspinbox.h"

#include <QDoubleValidator>
#include <QLineEdit>
#include <QLocale>
#include <QtTest>

#include <climits>

// Checks the conversions of a spin box that holds an integer and shows it divided by a divisor,
// first through its static functions and then through the widget with simulated keys. Qt Test
// calls a slot ending in _data once to fill a table, then runs the slot of the same name once per
// row, fetching columns by the names given there. The widget tests build a fresh box for each row,
// so no value carries over. Those that change the program's default locale put it back as soon as
// the box is made, because a failing check returns from the function at once.
class TestFloatSpinBox : public QObject
{
    Q_OBJECT

private slots:
    void decimals_data();
    void decimals();
    void textOfValue_data();
    void textOfValue();
    void valueOfText_data();
    void valueOfText();

    void newSpinBoxKeepsSpinBoxDefaults();
    void typedTextBecomesTheScaledValue_data();
    void typedTextBecomesTheScaledValue();
    void divisorShowsAtTheNextFormatting();
    void acceptsThePointUnderAnyLocale();
    void typedDecimalCommaIsTheDecimalPoint_data();
    void typedDecimalCommaIsTheDecimalPoint();
};

void TestFloatSpinBox::decimals_data()
{
    QTest::addColumn<int>("divisor");
    QTest::addColumn<int>("decimals");
    // Decimals do not simply count the divisor's zeros: 10 gives 1, but 100 and 1000 both give 3.
    // Even a divisor of 1 keeps one decimal.
    QTest::newRow("10") << 10 << 1;
    QTest::newRow("100") << 100 << 3;
    QTest::newRow("1000 stays at 3") << 1000 << 3;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("0 is guarded") << 0 << 0;
}

void TestFloatSpinBox::decimals()
{
    QFETCH(int, divisor);
    QFETCH(int, decimals);
    QCOMPARE(FloatSpinBox::decimalsFor(divisor), decimals);
}

void TestFloatSpinBox::textOfValue_data()
{
    QTest::addColumn<int>("divisor");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("tenths") << 10 << 35 << "3.5";
    QTest::newRow("tenths, zero") << 10 << 0 << "0.0";
    QTest::newRow("tenths, top of default range") << 10 << 99 << "9.9";
    QTest::newRow("tenths, negative") << 10 << -12 << "-1.2";
    // The text is padded to the decimals of the divisor: 5 / 100 is written "0.050", not "0.05".
    QTest::newRow("hundredths, small") << 100 << 5 << "0.050";
    QTest::newRow("hundredths") << 100 << 280 << "2.800";
    QTest::newRow("thousandths") << 1000 << 20000 << "20.000";
}

void TestFloatSpinBox::textOfValue()
{
    QFETCH(int, divisor);
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(FloatSpinBox::textForValue(value, divisor), text);
}

void TestFloatSpinBox::valueOfText_data()
{
    QTest::addColumn<int>("divisor");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // The value is text x divisor, rounded as if 0.5 were added and the fraction then cut off:
    // 22.6 gives 23, 22.4 gives 22 and 22.5 gives 23. A negative number follows the same rule:
    // -12.6 + 0.5 = -12.1 gives -12, where rounding to nearest would give -13.
    QTest::newRow("rounds up") << 10 << "2.26" << 23;
    QTest::newRow("rounds down") << 10 << "2.24" << 22;
    QTest::newRow("half rounds up") << 10 << "2.25" << 23;
    QTest::newRow("negative toward zero") << 10 << "-1.26" << -12;
    QTest::newRow("not a number") << 10 << "abc" << 0;
    QTest::newRow("empty") << 10 << "" << 0;
    QTest::newRow("hundredths") << 100 << "0.05" << 5;
    QTest::newRow("thousandths") << 1000 << "20" << 20000;
    // 1e30 x 10 does not fit an int, so the result must stop at the end of the int range.
    QTest::newRow("beyond the int range saturates") << 10 << "1e30" << INT_MAX;
    QTest::newRow("beyond the int range, negative") << 1000 << "-1e30" << INT_MIN;
    QTest::newRow("not a number is 0") << 10 << "nan" << 0;
    QTest::newRow("a comma is the decimal point") << 10 << "2,26" << 23;
    // 1.234 x 1000 = 1234; a comma read as a thousands separator would give 1234000.
    QTest::newRow("a comma is no thousands") << 1000 << "1,234" << 1234;
    QTest::newRow("a comma amid blanks") << 10 << " 7,5 " << 75;
    QTest::newRow("two commas are no number") << 10 << "1,2,3" << 0;
}

void TestFloatSpinBox::valueOfText()
{
    QFETCH(int, divisor);
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(FloatSpinBox::valueForText(text, divisor), value);
}

void TestFloatSpinBox::newSpinBoxKeepsSpinBoxDefaults()
{
    // Qt Test fails a test whose announced messages do not arrive, so these four lines also
    // require the constructor and destructor to log exactly these texts. They must be registered
    // before the box exists.
    QTest::ignoreMessage(QtDebugMsg, "CONSTRUCTOR FloatSpinBox start thickness_spinbox");
    QTest::ignoreMessage(QtDebugMsg, "CONSTRUCTOR FloatSpinBox end");
    QTest::ignoreMessage(QtDebugMsg, "DESTRUCTOR FloatSpinBox thickness_spinbox");
    QTest::ignoreMessage(QtDebugMsg, "DESTRUCTOR FloatSpinBox end");
    {
        // The inner scope destroys the box before the test function ends, while the destructor
        // messages are still awaited.
        FloatSpinBox box(nullptr, "thickness_spinbox");
        QCOMPARE(box.objectName(), QStringLiteral("thickness_spinbox"));
        QCOMPARE(box.minimum(), 0);
        QCOMPARE(box.maximum(), 99);
        QCOMPARE(box.singleStep(), 1);
        QCOMPARE(box.divisor(), 10);
        QCOMPARE(box.text(), QStringLiteral("0.0"));
        auto *validator = box.findChild<QDoubleValidator *>(QStringLiteral("doubleValidator"));
        QVERIFY(validator);
        box.setValue(99);
        QCOMPARE(box.text(), QStringLiteral("9.9"));
    }
}

void TestFloatSpinBox::typedTextBecomesTheScaledValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::newRow("2.26") << "2.26" << 23;
    QTest::newRow("2.24") << "2.24" << 22;
    QTest::newRow("-1.26") << "-1.26" << -12;
    // The static conversion gives 0 for letters, but here the keys never reach the field. It stays
    // empty after the Delete, and Return brings back the 50 set before.
    QTest::newRow("letters are refused, the value stays") << "abc" << 50;
    // The number is far beyond the box's range, which the test sets to -100..100, so the value
    // ends at the limit.
    QTest::newRow("a huge number stops at the top") << "1e30" << 100;
    QTest::newRow("a huge negative number stops at the bottom") << "-1e30" << -100;
}

void TestFloatSpinBox::typedTextBecomesTheScaledValue()
{
    QFETCH(QString, typed);
    QFETCH(int, value);
    FloatSpinBox box(nullptr, "box");
    // The default range of 0 to 99 would not let the negative rows through.
    box.setRange(-100, 100);
    box.setValue(50);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QLineEdit *edit = box.findChild<QLineEdit *>();
    QVERIFY(edit);
    // Selecting everything and deleting it empties the field, so the typed keys make up the whole
    // text instead of being added to "5.0".
    edit->selectAll();
    QTest::keyClick(&box, Qt::Key_Delete);
    QTest::keyClicks(&box, typed);
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(box.value(), value);
}

void TestFloatSpinBox::divisorShowsAtTheNextFormatting()
{
    FloatSpinBox box(nullptr, "extinctionField");
    box.setRange(0, 1000);
    box.setValue(280);
    QCOMPARE(box.text(), QStringLiteral("28.0"));
    // A new divisor leaves the shown text alone: 280 still reads "28.0" until the next setValue()
    // formats with 100, when 5 becomes "0.050".
    box.setDivisor(100);
    QCOMPARE(box.text(), QStringLiteral("28.0"));
    box.setValue(5);
    QCOMPARE(box.text(), QStringLiteral("0.050"));
}

void TestFloatSpinBox::acceptsThePointUnderAnyLocale()
{
    const QLocale before;
    // German writes the decimal point as a comma, so a validator that followed the default locale
    // would not take "3.5" as it is meant here.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    FloatSpinBox spinBox(nullptr, "box");
    QLocale::setDefault(before);
    // QSpinBox overrides validate() as protected, while QAbstractSpinBox declares it public; the
    // call through the base reference still reaches the override.
    const QAbstractSpinBox &box = spinBox;
    int pos = 3;
    QString text = QStringLiteral("3.5");
    QCOMPARE(box.validate(text, pos), QValidator::Acceptable);
    text = QStringLiteral("x");
    QCOMPARE(box.validate(text, pos), QValidator::Invalid);
}

QTEST_MAIN(TestFloatSpinBox)
#include "tst_floatspinbox.moc"

// A comma typed into a number field is the decimal point, whatever the locale (the program's default and the
// field's own): no field takes thousands. A key that would make the text no number is refused as it is typed,
// and a text left unfinished keeps the value. The field shows the number with a point again.
void TestFloatSpinBox::typedDecimalCommaIsTheDecimalPoint_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("ownLocale");
    QTest::addColumn<int>("divisor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");
    // Marks the rows whose value must not change. No row expects INT_MIN as a real result, and the
    // loop below replaces it with 5 x divisor, the value the test sets first.
    const int kept = INT_MIN;
    // A refused key is dropped and the keys after it still count: "1,2,3" leaves "1,23", which is
    // 12.3 tenths, so the value is 12 and the field then shows "1.2".
    const struct {
        const char *name;
        int divisor;
        const char *typed;
        const char *taken; // what the field shows before Return
        int value;         // kept: the value before, 5.0
        const char *shown;
    } cases[] = {
        {"thickness 7,5", 10, "7,5", "7,5", 75, "7.5"},
        {"thickness 7.5", 10, "7.5", "7.5", 75, "7.5"},
        {"thickness 4,5", 10, "4,5", "4,5", 45, "4.5"},
        {"thickness 2,26 rounds", 10, "2,26", "2,26", 23, "2.3"},
        {"-1,26 toward zero", 10, "-1,26", "-1,26", -12, "-1.2"},
        {"thickness ,5", 10, ",5", ",5", 5, "0.5"},
        {"thickness 7,", 10, "7,", "7,", 70, "7.0"},
        {"Brewster constant 2,8", 100, "2,8", "2,8", 280, "2.800"},
        {"magnitude limit 12,5", 1000, "12,5", "12,5", 12500, "12.500"},
        {"1,234 in thousandths", 1000, "1,234", "1,234", 1234, "1.234"},
        {"1,234 in tenths", 10, "1,234", "1,234", 12, "1.2"},
        {"second comma refused", 10, "1,2,3", "1,23", 12, "1.2"},
        {"comma after a point refused", 10, "1.2,3", "1.23", 12, "1.2"},
        {"point after a comma refused", 10, "1,2.3", "1,23", 12, "1.2"},
        {"second point refused", 10, "1.234.5", "1.2345", 12, "1.2"},
        {"letters refused", 10, "x,y", ",", kept, "5.0"},
        {"a lone comma keeps the value", 10, ",", ",", kept, "5.0"},
        {"a lone minus keeps the value", 10, "-", "-", kept, "5.0"},
    };
    // The C and US locales use a decimal point, the German and Hungarian ones a comma. In the US
    // locale a comma groups thousands, so "1,234" in tenths would become 12340 instead of 12 if
    // the locale decided.
    const QList<QLocale> locales{QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                 QLocale(QLocale::German, QLocale::Germany),
                                 QLocale(QLocale::Hungarian, QLocale::Hungary)};
    // Each case runs under each locale, once as the program's default and once as the field's own:
    // 4 x 2 x 18 = 144 rows.
    for (const QLocale &locale : locales) {
        for (const bool own : {false, true}) {
            for (const auto &c : cases) {
                QTest::addRow("%s %s, %s", own ? "field in" : "default", qPrintable(locale.name()), c.name)
                    << locale << own << c.divisor << QString::fromLatin1(c.typed) << QString::fromLatin1(c.taken)
                    << (c.value == kept ? 5 * c.divisor : c.value) << QString::fromLatin1(c.shown);
            }
        }
    }
}

void TestFloatSpinBox::typedDecimalCommaIsTheDecimalPoint()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, ownLocale);
    QFETCH(int, divisor);
    QFETCH(QString, typed);
    QFETCH(QString, taken);
    QFETCH(int, value);
    QFETCH(QString, shown);
    // The program's default locale when the field is made, or the field's own one set afterwards.
    const QLocale before;
    // A widget without a parent or a locale of its own takes the default one when it is
    // constructed, so the default has to be set before the box is made.
    if (!ownLocale)
        QLocale::setDefault(locale);
    FloatSpinBox box(nullptr, "box");
    QLocale::setDefault(before);
    if (ownLocale)
        box.setLocale(locale);
    // Makes sure the locale really reached the field; otherwise the rows would pass without
    // testing it.
    QCOMPARE(box.locale(), locale);
    // The order matters: setDivisor() does not refresh the text, so setValue() has to follow it,
    // and the range must be widened first, since 5 x 1000 = 5000 would be cut to the default
    // maximum of 99.
    box.setDivisor(divisor);
    box.setRange(-100000, 100000);
    box.setValue(5 * divisor);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QLineEdit *edit = box.findChild<QLineEdit *>();
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClick(&box, Qt::Key_Delete);
    QTest::keyClicks(&box, typed);
    // Has to be compared before Return, which rewrites the text with a point and the full
    // decimals.
    QCOMPARE(edit->text(), taken);
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(box.value(), value);
    QCOMPARE(box.text(), shown);
}
