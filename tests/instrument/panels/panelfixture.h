#pragma once

// What the instrument panels show, read back for tests: the name of the status picture on a label, and a message
// presenter that writes each box into a shared list of what happened, so that boxes and status signals can be
// checked in the order the operator would see them.

#include "instrument/messagepresenter.h"
#include "instrument/workerevents.h"

#include <QLabel>
#include <QStringList>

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

} // namespace fixtures
