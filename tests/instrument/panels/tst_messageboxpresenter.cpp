/*
 * Shows a real message box through MessageBoxPresenter and compares its icon, texts, button,
 * colour and parent with what was asked for. Show blocks while the box is up, so a timer started
 * beforehand reads the box and clicks its default button; the comparison follows once Show has
 * returned.
 */
#include "instrument/panels/messageboxpresenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class MessageBoxPresenterTest : public QObject
{
    Q_OBJECT

private slots:
    void boxShowsTheMessageWithOneDefaultButton_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("boxIcon");
        QTest::newRow("information") << int(MessagePresenter::Information) << int(QMessageBox::Information);
        QTest::newRow("warning") << int(MessagePresenter::Warning) << int(QMessageBox::Warning);
        QTest::newRow("critical") << int(MessagePresenter::Critical) << int(QMessageBox::Critical);
    }
    void boxShowsTheMessageWithOneDefaultButton()
    {
        QFETCH(int, icon);
        QFETCH(int, boxIcon);
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(0, 128, 0));

        // The box is modal: look at it from the event loop it runs, then close it as the operator would.
        QStringList seen;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // A tick may come before the box is up; the timer keeps running and looks again 5 ms
            // later.
            if (!box)
                return;
            poll.stop();
            // The window colour comes back as #008000, which is (0, 128, 0) from above. The two
            // plain "1" entries are the number of buttons and the missing parent.
            seen << box->windowTitle() << box->text() << QString::number(box->icon())
                 << QString::number(box->buttons().size()) << box->defaultButton()->text()
                 << box->palette().color(QPalette::Window).name() << QString::number(box->parent() == nullptr);
            box->defaultButton()->click();
        });
        poll.start(5);

        MessageBoxPresenter presenter;
        presenter.Show(MessagePresenter::Icon(icon), QStringLiteral("Caption"), QStringLiteral("Line one\nline two"),
                       QStringLiteral("Ok"), palette);
        QCOMPARE(seen,
                 (QStringList{"Caption", "Line one\nline two", QString::number(boxIcon), "1", "Ok", "#008000", "1"}));
    }
};

QTEST_MAIN(MessageBoxPresenterTest)
#include "tst_messageboxpresenter.moc"
