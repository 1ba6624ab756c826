#pragma once

// A sleeper for tests of the measurement engine. The waits of the application thread (the settling time after
// the viewfinder is switched on or off) return at once and are recorded; the pauses of another thread (the
// viewfinder's between frames) are recorded too and last a millisecond, so a loop runs its frames quickly
// without spinning.

#include "instrument/sleeper.h"

#include <QCoreApplication>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

namespace fixtures
{

class RecordingSleeper : public Sleeper
{
public:
    void Sleep(int milliseconds) override
    {
        const bool application = QThread::currentThread() == QCoreApplication::instance()->thread();
        {
            QMutexLocker lock(&m_mutex);
            (application ? m_waits : m_pauses) << milliseconds;
        }
        if (!application)
            QThread::msleep(1);
    }
    // The waits of the application thread, in order.
    QList<int> waits() const
    {
        QMutexLocker lock(&m_mutex);
        return m_waits;
    }
    // The pauses of other threads, in order.
    QList<int> pauses() const
    {
        QMutexLocker lock(&m_mutex);
        return m_pauses;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_waits.clear();
        m_pauses.clear();
    }

private:
    mutable QMutex m_mutex;
    QList<int> m_waits;
    QList<int> m_pauses;
};

} // namespace fixtures
