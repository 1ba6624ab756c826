#pragma once

// What may stand under a name the operator gives in place of a file: a pipe (with no writer, or with one that never
// writes), a link to a pipe, the endless zero device (by a link, or as a device of its own), a folder, a socket, a
// link to nothing. A reader (or writer) must refuse each at once with a reason. One that waits on a pipe instead is
// set free once `patience` has passed (the pipe's ends are opened again and again, the silent writer closes), so a
// test of it fails rather than hangs, and Waited() tells that it had to be freed.

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace fixtures
{

// The kind of a file system entry, links not followed: 'f' regular, 'd' folder, 'l' link, 'p' pipe, 'c' device,
// 's' socket, '-' none.
inline char kindOf(const QString &path)
{
    struct stat entry = {};
    if (lstat(QFile::encodeName(path).constData(), &entry) != 0)
        return '-';
    if (S_ISLNK(entry.st_mode))
        return 'l';
    if (S_ISDIR(entry.st_mode))
        return 'd';
    if (S_ISFIFO(entry.st_mode))
        return 'p';
    if (S_ISCHR(entry.st_mode))
        return 'c';
    if (S_ISSOCK(entry.st_mode))
        return 's';
    return S_ISREG(entry.st_mode) ? 'f' : '?';
}

// The kinds, as the rows of a table name them.
inline QStringList specialFileKinds()
{
    return {QStringLiteral("pipe without a writer"),
            QStringLiteral("pipe with a writer that never writes"),
            QStringLiteral("link to a pipe"),
            QStringLiteral("link to /dev/zero"),
            QStringLiteral("zero device"),
            QStringLiteral("folder"),
            QStringLiteral("socket"),
            QStringLiteral("link to nothing")};
}

class SpecialFile
{
public:
    // Makes an entry of `kind` under `path`. A kind the account may not make (a device needs root) leaves
    // Made() false and Why() telling so.
    SpecialFile(const QString &path, const QString &kind, std::chrono::seconds patience = std::chrono::seconds(10))
        : m_path(path), m_pipe(path)
    {
        m_why = make(kind);
        m_made = m_why == nullptr;
        if (m_made && kind.contains(QLatin1String("pipe")))
            m_rescue = std::thread([this, patience] { rescue(patience); });
    }
    ~SpecialFile()
    {
        stopRescue();
        closeWriter();
        if (m_socket >= 0)
            ::close(m_socket);
        QFile::remove(m_path);
        QDir().rmdir(m_path);
        if (m_pipe != m_path)
            QFile::remove(m_pipe);
    }
    SpecialFile(const SpecialFile &) = delete;
    SpecialFile &operator=(const SpecialFile &) = delete;

    bool Made() const { return m_made; }
    // Why the entry could not be made.
    const char *Why() const { return m_why ? m_why : ""; }
    // Whether a reader had to be set free from the pipe; stops the rescue first, so call it after the read.
    bool Waited()
    {
        stopRescue();
        return m_waited;
    }

private:
    // Makes the entry; nullptr when it is there, else why not.
    const char *make(const QString &kind)
    {
        const QByteArray name = QFile::encodeName(m_path);
        if (kind.startsWith(QLatin1String("pipe")) || kind == QLatin1String("link to a pipe")) {
            if (kind == QLatin1String("link to a pipe")) {
                m_pipe = m_path + QStringLiteral(".target-pipe");
                if (::symlink(QFile::encodeName(m_pipe).constData(), name.constData()) != 0)
                    return "cannot make the link";
            }
            if (::mkfifo(QFile::encodeName(m_pipe).constData(), 0600) != 0)
                return "cannot make the pipe";
            // A writer of the test's own that holds the pipe open and never writes: reads wait rather than end.
            if (kind == QLatin1String("pipe with a writer that never writes"))
                m_writer = ::open(QFile::encodeName(m_pipe).constData(), O_RDWR | O_CLOEXEC);
            return nullptr;
        }
        if (kind == QLatin1String("link to /dev/zero"))
            return ::symlink("/dev/zero", name.constData()) == 0 ? nullptr : "cannot make the link";
        if (kind == QLatin1String("zero device"))
            return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 5)) == 0 ? nullptr
                                                                                 : "making a device needs root";
        if (kind == QLatin1String("folder"))
            return QDir().mkpath(m_path) ? nullptr : "cannot make the folder";
        if (kind == QLatin1String("link to nothing"))
            return ::symlink("gone", name.constData()) == 0 ? nullptr : "cannot make the link";
        if (kind != QLatin1String("socket"))
            return "no such kind";
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (size_t(name.size()) >= sizeof address.sun_path)
            return "the path is too long for a socket";
        std::copy(name.begin(), name.end(), address.sun_path);
        m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            return "cannot make the socket";
        return nullptr;
    }

    void closeWriter()
    {
        if (m_writer >= 0)
            ::close(m_writer);
        m_writer = -1;
    }

    void stopRescue()
    {
        {
            const std::lock_guard<std::mutex> guard(m_mutex);
            m_stopped = true;
        }
        m_wake.notify_all();
        if (m_rescue.joinable())
            m_rescue.join();
    }

    void rescue(std::chrono::seconds patience)
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        const auto stopped = [this] { return m_stopped; };
        if (m_wake.wait_for(guard, patience, stopped))
            return;
        m_waited = true;
        // A reader waiting in its read comes back with the end of the pipe once no writer holds it; one waiting to
        // open it, once a writer opens it; a writer waiting to open it, once a reader opens it.
        closeWriter();
        while (!m_wake.wait_for(guard, std::chrono::milliseconds(50), stopped)) {
            for (const int access : {O_WRONLY, O_RDONLY}) {
                const int fd = ::open(QFile::encodeName(m_pipe).constData(), access | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            }
        }
    }

    QString m_path;
    QString m_pipe;
    bool m_made = false;
    const char *m_why = nullptr;
    int m_writer = -1;
    int m_socket = -1;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopped = false;
    std::atomic<bool> m_waited{false};
    std::thread m_rescue;
};

} // namespace fixtures
