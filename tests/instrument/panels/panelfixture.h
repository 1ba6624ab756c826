#pragma once

// What the instrument panels show, read back for tests: the name of the status picture on a label, and a message
// presenter that writes each box into a shared list of what happened, so that boxes and status signals can be
// checked in the order the operator would see them. And the bench the panels' tests run on.

#include "app/settings.h"
#include "instrument/messagepresenter.h"
#include "instrument/workerevents.h"
#include "simulatedinstrument.h"
#include "tests/support/settingsfolder.h"

#include <QLabel>
#include <QStringList>

#include <memory>

namespace fixtures
{

inline QString flagName(const QLabel *label)
{
    const QImage shown = label->pixmap().toImage();
    const std::pair<StatusFlag, const char *> flags[] = {
        {FlagIdle, "idle"}, {FlagBusy, "busy"}, {FlagError, "error"}, {FlagWarning, "warning"}, {FlagOk, "ok"}};
    for (const auto &[flag, name] : flags)
        if (shown == statusPixmap(flag, FlagStyle::Panel).toImage())
            return QString::fromLatin1(name);
    return QStringLiteral("none");
}

class RecordingPresenter : public MessagePresenter
{
public:
    explicit RecordingPresenter(QStringList &events) : m_events(events) {}
    void Show(Icon icon, const QString &caption, const QString &text, const QString &okText, const QPalette &) override
    {
        static const char *const names[] = {"information", "warning", "critical"};
        m_events << QStringLiteral("box %1").arg(QString::fromLatin1(names[icon]));
        texts << text;
        captions << caption;
        okTexts << okText;
    }
    QStringList texts;
    QStringList captions;
    QStringList okTexts;

private:
    QStringList &m_events;
};

// A panel test's bench: the settings in a folder of their own, and for each test function a fresh simulated
// instrument and a recording presenter over an empty list of what happened. A test class derives from it and
// calls startBench() from init() and stopBench() from cleanup(), which also puts the controller ids back to the
// defaults a test may have changed.
class PanelBench
{
protected:
    void startBench()
    {
        m_events.clear();
        m_presenter = std::make_unique<RecordingPresenter>(m_events);
        setMessagePresenter(m_presenter.get());
        m_bench = std::make_unique<SimulatedInstrument>();
        m_bench->Install();
    }
    void stopBench()
    {
        setMessagePresenter(nullptr);
        m_bench.reset();
        settings().SetPolarizatorId('0');
        settings().SetAnalizatorId('1');
    }

    std::unique_ptr<SimulatedInstrument> m_bench;
    QStringList m_events;
    std::unique_ptr<RecordingPresenter> m_presenter;

private:
    SettingsFolder m_config;
};

} // namespace fixtures
