// A lock file beside a shared file, as another copy of the program, Qt's settings class, a crash or anybody who may
// write the folder left it: the input is the lock's bytes, found there a moment after they were written. Whatever
// they hold, a try at the lock reads no more of them than a holder's few lines, names the holder QLockFile reads
// from the same bytes (where those fit in what is read), and never takes a lock naming this running process.

#include "fuzzsupport.h"

#include "app/filelock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <chrono>

namespace
{

// The bytes this process has read so far.
qint64 bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return 0;
}

bool namesThisProcess(const FileLock::Holder &holder)
{
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(QLatin1Char('/'), -1);
    return holder.pid == QCoreApplication::applicationPid() &&
           holder.program.section(QLatin1Char('/'), -1) == program &&
           (holder.host.isEmpty() || holder.host == QSysInfo::machineHostName());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size);
    const QString name = fuzz::writeScratchFile(QStringLiteral("shared.lock"), bytes);
    FileLock::Holder qts;
    const bool named = QLockFile(name).getLockInfo(&qts.pid, &qts.host, &qts.program);

    // Found at once, and nothing taken over for its age: a holder is read, never guessed from the time.
    FileLock::Patience patience;
    patience.otherComputer = patience.nameless = std::chrono::hours(1);
    const qint64 before = bytesRead();
    {
        const FileLock lock(name, patience);
        FUZZ_CHECK(bytesRead() - before <= 16 * 1024);
        FUZZ_CHECK(lock.Held() || lock.Busy() || lock.InTheWay());
        // A holder is read only from its complete lines (a lock with fewer may be in the making).
        if (size <= 1024 && bytes.count('\n') >= 3) {
            FUZZ_CHECK(bool(lock.FoundHolder()) == named);
            if (named) {
                FUZZ_CHECK(lock.FoundHolder()->pid == qts.pid);
                FUZZ_CHECK(lock.FoundHolder()->program == qts.program);
                FUZZ_CHECK(lock.FoundHolder()->host == qts.host);
            }
        }
        if (lock.FoundHolder() && namesThisProcess(*lock.FoundHolder()) && !bytes.contains('\r'))
            FUZZ_CHECK(!lock.Held());
    }
    QFile::remove(name);
    QFile::remove(name + QStringLiteral(".rmlock"));
    return 0;
}
