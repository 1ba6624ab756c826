#pragma once

// Collects the debug lines the code under test writes, for tests that check its traces. While it lives it is
// Qt's message handler; the handler before it comes back when it goes. A hook, if given, sees every line first,
// on the thread that writes it, and may hold that thread there (the hook runs outside the capture's lock).

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <utility>

namespace fixtures
{

class MessageCapture
{
public:
    using Hook = std::function<void(const QString &line)>;

    explicit MessageCapture(Hook hook = {}) : m_hook(std::move(hook)), m_outer(s_active.load())
    {
        s_active.store(this);
        m_previous = qInstallMessageHandler(&MessageCapture::handle);
    }
    ~MessageCapture()
    {
        qInstallMessageHandler(m_previous);
        s_active.store(m_outer);
    }
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_lines.clear();
    }
    // The number of lines that contain the text.
    int count(const QString &text) const
    {
        QMutexLocker lock(&m_mutex);
        int n = 0;
        for (const QString &line : m_lines)
            n += line.contains(text) ? 1 : 0;
        return n;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &line)
    {
        MessageCapture *self = s_active.load();
        if (!self)
            return;
        if (self->m_hook)
            self->m_hook(line);
        QMutexLocker lock(&self->m_mutex);
        self->m_lines.append(line);
    }

    static inline std::atomic<MessageCapture *> s_active{nullptr};

    Hook m_hook;
    MessageCapture *m_outer;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};

} // namespace fixtures
