/*
 * Checks where a message goes with and without an installed presenter. RecordingPresenter turns
 * each Show call into one string, while MessageCapture collects the trace lines. The installed
 * presenter is state shared by the whole process, so each test has to leave it unset for the next.
 */
#include "instrument/messagepresenter.h"
#include "tests/support/messagecapture.h"

#include <QTest>

namespace
{

class RecordingPresenter : public MessagePresenter
{
public:
    void Show(Icon icon, const QString &caption, const QString &text, const QString &okText,
              const QPalette &palette) override
    {
        // The five values go into one arg call, so a percent sign in a caption or text is not
        // taken for a place marker.
        shown << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(QString::number(icon), caption, text, okText, palette.color(QPalette::Window).name());
    }
    QStringList shown;
};

QPalette greenWindow()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0, 128, 0));
    return palette;
}

} // namespace

class MessagePresenterTest : public QObject
{
    Q_OBJECT

private slots:
    // Also runs after a failed check has left a test early, when a pointer to that test's local
    // recorder would otherwise stay installed.
    void cleanup() { setMessagePresenter(nullptr); }

    void withoutAPresenterTheMessageIsOnlyTraced()
    {
        const fixtures::MessageCapture capture;
        messagePresenter().Show(MessagePresenter::Critical, QStringLiteral("Caption"),
                                QStringLiteral("Test again 100%\nor \"Recalibrate\""), QStringLiteral("Ok"),
                                greenWindow());
        const QStringList lines = capture.lines();
        // The text holds a line break, yet the message counts as one captured entry, with percent
        // sign and quotes unchanged.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(QStringLiteral("messagepresenter.cpp ")), qPrintable(lines.first()));
        QVERIFY2(lines.first().endsWith(QStringLiteral(": MESSAGE Caption: Test again 100%\nor \"Recalibrate\"")),
                 qPrintable(lines.first()));
    }

    void installedPresenterShowsEveryMessageUntilRemoved()
    {
        RecordingPresenter recorder;
        setMessagePresenter(&recorder);
        const fixtures::MessageCapture capture;
        messagePresenter().Show(MessagePresenter::Warning, QStringLiteral("Caption"), QStringLiteral("Text"),
                                QStringLiteral("Ok"), greenWindow());
        messagePresenter().Show(MessagePresenter::Information, QStringLiteral("C"), QString(), QStringLiteral("O"),
                                greenWindow());
        QCOMPARE(recorder.shown, (QStringList{"1|Caption|Text|Ok|#008000", "0|C||O|#008000"}));
        QVERIFY(capture.lines().isEmpty());

        setMessagePresenter(nullptr);
        messagePresenter().Show(MessagePresenter::Information, QStringLiteral("C"), QStringLiteral("T"),
                                QStringLiteral("O"), greenWindow());
        // Still the two earlier entries: after removal the third message goes to the trace
        // instead.
        QCOMPARE(recorder.shown.size(), 2);
        QCOMPARE(capture.count(QStringLiteral("MESSAGE C: T")), 1);
    }
};

QTEST_GUILESS_MAIN(MessagePresenterTest)
#include "tst_messagepresenter.moc"
