#pragma once

// A rescue for a test of code that must never wait for a pipe: once `patience` has passed, it opens the writing end
// of the pipes again and again until stopped, so that a reader that waits in opening one goes on, reading nothing,
// and Unblocked() tells that one had been waiting.

#include <QFile>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace fixtures
{

class PipeUnblocker
{
public:
    PipeUnblocker(const QStringList &pipes, std::chrono::seconds patience)
        : m_thread([this, pipes, patience] { run(pipes, patience); })
    {
    }
    ~PipeUnblocker() { stop(); }
    PipeUnblocker(const PipeUnblocker &) = delete;
    PipeUnblocker &operator=(const PipeUnblocker &) = delete;

    void stop()
    {
        {
            const std::lock_guard<std::mutex> guard(m_mutex);
            m_stopped = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    bool Unblocked() const { return m_unblocked; }

private:
    void run(const QStringList &pipes, std::chrono::seconds patience)
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        const auto stopped = [this] { return m_stopped; };
        if (m_wake.wait_for(guard, patience, stopped))
            return;
        while (!m_wake.wait_for(guard, std::chrono::milliseconds(50), stopped)) {
            for (const QString &pipe : pipes) {
                const int fd = open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    m_unblocked = true;
                    close(fd);
                }
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopped = false;
    std::atomic<bool> m_unblocked{false};
    std::thread m_thread;
};

} // namespace fixtures
