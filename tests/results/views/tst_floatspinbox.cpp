// The float spin box: integer value shown as value / divisor, typed decimals read back to the scaled integer.

#include "results/views/floatspinbox.h"

#include <QDoubleValidator>
#include <QLineEdit>
#include <QLocale>
#include <QtTest>

#include <climits>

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
};

void TestFloatSpinBox::decimals_data()
{
    QTest::addColumn<int>("divisor");
    QTest::addColumn<int>("decimals");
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
    QTest::newRow("rounds up") << 10 << "2.26" << 23;
    QTest::newRow("rounds down") << 10 << "2.24" << 22;
    QTest::newRow("half rounds up") << 10 << "2.25" << 23;
    QTest::newRow("negative toward zero") << 10 << "-1.26" << -12;
    QTest::newRow("not a number") << 10 << "abc" << 0;
    QTest::newRow("empty") << 10 << "" << 0;
    QTest::newRow("hundredths") << 100 << "0.05" << 5;
    QTest::newRow("thousandths") << 1000 << "20" << 20000;
    QTest::newRow("beyond the int range saturates") << 10 << "1e30" << INT_MAX;
    QTest::newRow("beyond the int range, negative") << 1000 << "-1e30" << INT_MIN;
    QTest::newRow("not a number is 0") << 10 << "nan" << 0;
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
    QTest::ignoreMessage(QtDebugMsg, "CONSTRUCTOR FloatSpinBox start thickness_spinbox");
    QTest::ignoreMessage(QtDebugMsg, "CONSTRUCTOR FloatSpinBox end");
    QTest::ignoreMessage(QtDebugMsg, "DESTRUCTOR FloatSpinBox thickness_spinbox");
    QTest::ignoreMessage(QtDebugMsg, "DESTRUCTOR FloatSpinBox end");
    {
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
    QTest::newRow("letters are refused, the value stays") << "abc" << 50;
    QTest::newRow("a huge number stops at the top") << "1e30" << 100;
    QTest::newRow("a huge negative number stops at the bottom") << "-1e30" << -100;
}

void TestFloatSpinBox::typedTextBecomesTheScaledValue()
{
    QFETCH(QString, typed);
    QFETCH(int, value);
    FloatSpinBox box(nullptr, "box");
    box.setRange(-100, 100);
    box.setValue(50);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QLineEdit *edit = box.findChild<QLineEdit *>();
    QVERIFY(edit);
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
    box.setDivisor(100);
    QCOMPARE(box.text(), QStringLiteral("28.0"));
    box.setValue(5);
    QCOMPARE(box.text(), QStringLiteral("0.050"));
}

void TestFloatSpinBox::acceptsThePointUnderAnyLocale()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    FloatSpinBox spinBox(nullptr, "box");
    QLocale::setDefault(before);
    const QAbstractSpinBox &box = spinBox;
    int pos = 3;
    QString text = QStringLiteral("3.5");
    QCOMPARE(box.validate(text, pos), QValidator::Acceptable);
    text = QStringLiteral("x");
    QCOMPARE(box.validate(text, pos), QValidator::Invalid);
}

QTEST_MAIN(TestFloatSpinBox)
#include "tst_floatspinbox.moc"
