#include "instrument/messagepresenter.h"

#include "app/trace.h"

#include <atomic>

namespace
{

// Without a window nobody could close a box: the message goes to the debug channel, where the log keeps it.
class TracingPresenter : public MessagePresenter
{
public:
    void Show(Icon, const QString &caption, const QString &text, const QString &, const QPalette &) override
    {
        TRACE(QStringLiteral("MESSAGE %1: %2").arg(caption, text));
    }
};

std::atomic<MessagePresenter *> installedPresenter{nullptr};

} // namespace

MessagePresenter &messagePresenter()
{
    static TracingPresenter tracing;
    MessagePresenter *p = installedPresenter.load();
    return p ? *p : tracing;
}

void setMessagePresenter(MessagePresenter *presenter)
{
    installedPresenter.store(presenter);
}
