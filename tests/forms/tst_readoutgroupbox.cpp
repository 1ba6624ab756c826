// The group box that shows the pointer read-out in its title: it looks as a group box with that title does,
// repaints only the strip of its title when the read-out changes, and falls back to its own caption.

#include "forms/readoutgroupbox.h"

#include <QEvent>
#include <QGridLayout>
#include <QPaintEvent>
#include <QPushButton>
#include <QtTest>

namespace
{

// Keeps what its paint events were asked to repaint.
template <class Base> class PaintSpy : public Base
{
public:
    using Base::Base;
    QRegion painted;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        painted += event->region();
        Base::paintEvent(event);
    }
};

// A box of the read-out kind with a button filling its contents.
template <class Box> void furnish(Box &box, const QString &title)
{
    box.setTitle(title);
    box.resize(300, 120);
    auto *layout = new QGridLayout(&box);
    layout->addWidget(new PaintSpy<QPushButton>(QStringLiteral("Palette")), 0, 0);
}

QImage shot(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void processRepaints()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

} // namespace

class TestReadoutGroupBox : public QObject
{
    Q_OBJECT

private slots:
    void looksLikeAGroupBoxWithThatTitle()
    {
        const QString readout = QStringLiteral("Magnitude - 12.35 MPa");
        ReadoutGroupBox box;
        furnish(box, QStringLiteral("Magnitude"));
        box.SetReadout(readout);
        QGroupBox plain;
        furnish(plain, readout);
        QCOMPARE(shot(box), shot(plain));
        QCOMPARE(box.ShownTitle(), readout);
        QCOMPARE(box.title(), QStringLiteral("Magnitude"));
        QCOMPARE(box.accessibleName(), readout);
    }

    void readoutRepaintsOnlyTheTitleStrip()
    {
        PaintSpy<ReadoutGroupBox> box;
        furnish(box, QStringLiteral("Magnitude"));
        box.SetReadout(QStringLiteral("Magnitude - 1.0 MPa"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        processRepaints();
        auto *button = static_cast<PaintSpy<QPushButton> *>(box.findChild<QPushButton *>());
        box.painted = button->painted = QRegion();

        box.SetReadout(QStringLiteral("Magnitude - 1234.5678 MPa, a longer reading"));
        processRepaints();
        QVERIFY(!box.painted.isEmpty());
        QVERIFY(box.painted.subtracted(QRect(0, 0, box.width(), box.contentsRect().top())).isEmpty());
        QVERIFY(button->painted.isEmpty());
        const QImage onScreen = box.screen()->grabWindow(box.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(onScreen, shot(box));

        // The same reading again repaints nothing.
        box.painted = QRegion();
        box.SetReadout(QStringLiteral("Magnitude - 1234.5678 MPa, a longer reading"));
        processRepaints();
        QVERIFY(box.painted.isEmpty());
    }

    void emptyReadoutAndANewLanguageShowTheCaption()
    {
        ReadoutGroupBox box;
        box.setTitle(QStringLiteral("Intensity"));
        box.SetReadout(QStringLiteral("Intensity - 17"));
        box.SetReadout(QString());
        QCOMPARE(box.ShownTitle(), QStringLiteral("Intensity"));
        box.SetReadout(QStringLiteral("Intensity - 17"));
        QEvent languageChange(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&box, &languageChange);
        QCOMPARE(box.ShownTitle(), QStringLiteral("Intensity"));
    }
};

QTEST_MAIN(TestReadoutGroupBox)
#include "tst_readoutgroupbox.moc"
