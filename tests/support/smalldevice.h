#pragma once

// A small file system of its own (a tmpfs of a few hundred KiB) mounted on a scratch folder, so that a save meets
// a really full or read-only medium rather than a simulated one. Mounting needs the right to mount (CI runs the
// suite as root); where it is refused, reason() says why so the test can skip with it.

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace fixtures
{

class SmallDevice
{
public:
    explicit SmallDevice(const QString &mountPoint, const char *options = "size=256k") : m_path(mountPoint)
    {
        if (geteuid() != 0) {
            m_reason = QStringLiteral("mounting a tmpfs needs root; run the suite as root to test a full device");
            return;
        }
        if (!QDir().mkpath(m_path) ||
            mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options) != 0) {
            m_reason = QStringLiteral("mounting a tmpfs on %1 failed: %2").arg(m_path, qt_error_string(errno));
            return;
        }
        m_mounted = true;
    }

    ~SmallDevice()
    {
        if (m_mounted && umount2(QFile::encodeName(m_path).constData(), 0) != 0)
            umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }

    SmallDevice(const SmallDevice &) = delete;
    SmallDevice &operator=(const SmallDevice &) = delete;

    bool isMounted() const { return m_mounted; }
    QString reason() const { return m_reason; }
    QString filePath(const QString &name) const { return m_path + QLatin1Char('/') + name; }
    // Everything in the device's root folder, in name order.
    QStringList entries() const
    {
        return QDir(m_path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Fills the device with the file "filler" until the system reports it full, then frees `spare` bytes
    // (whole pages) again. True when the device really became full.
    bool fill(qint64 spare = 0)
    {
        const QByteArray spareName = QFile::encodeName(filePath(QStringLiteral("spare")));
        if (spare > 0 && !writeUntilFull(spareName, spare))
            return false;
        if (!writeUntilFull(QFile::encodeName(filePath(QStringLiteral("filler"))), -1))
            return false;
        return spare <= 0 || unlink(spareName.constData()) == 0;
    }

    // Turns the mounted device read-only, its files kept.
    bool makeReadOnly()
    {
        return m_mounted && mount(nullptr, QFile::encodeName(m_path).constData(), nullptr,
                                  MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }

private:
    // Writes whole pages; a limit of -1 writes until the device is full (and then returns whether it is).
    static bool writeUntilFull(const QByteArray &name, qint64 limit)
    {
        const int fd = open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        const QByteArray page(4096, 'f');
        qint64 total = 0;
        bool full = false;
        while (limit < 0 || total < limit) {
            const ssize_t count = ::write(fd, page.constData(), size_t(page.size()));
            if (count <= 0) {
                full = errno == ENOSPC;
                break;
            }
            total += count;
        }
        close(fd);
        return limit < 0 ? full : total >= limit;
    }

    QString m_path;
    QString m_reason;
    bool m_mounted = false;
};

} // namespace fixtures
