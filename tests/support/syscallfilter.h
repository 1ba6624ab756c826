#pragma once

// The system's calls of one thread (and of what it starts later) bent for a test, with the kernel's own system call
// filter: a call made to fail as a share without a lock service fails it, or a call held until the test lets it go,
// so that another process can act at that very moment. Either is for a thread or a child process of the test's own;
// it cannot be taken back.

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>

#include <cerrno>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fixtures
{

#if defined(__x86_64__)
constexpr unsigned filterArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned filterArchitecture = AUDIT_ARCH_AARCH64;
#else
#error "no system call filter for this architecture"
#endif

// Installs a filter that answers each of `calls` with `action`; other calls go through. The filter's listener
// (for a held call) or 0, -1 when the filter cannot be installed.
inline int filterSyscalls(std::initializer_list<long> calls, unsigned action, unsigned flags = 0)
{
    std::vector<sock_filter> filter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, filterArchitecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (const long call : calls) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(call), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, action));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return -1;
    return int(syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, flags, &program));
}

// From now on the calling thread finds no file locks, as on a share without a lock service: flock fails with
// ENOLCK. False when the filter cannot be installed.
inline bool withoutSystemLocks()
{
    return filterSyscalls({SYS_flock}, SECCOMP_RET_ERRNO | ENOLCK) == 0;
}

// The renaming calls of the thread that made it are held, each until another thread lets it go: Next() waits for
// one and gives its id, Release() lets it run as it would have.
class RenameHold
{
public:
    // Installs the filter for the calling thread; Valid() tells whether it could.
    RenameHold()
        : m_listener(filterSyscalls(
              {
#ifdef SYS_rename
                  SYS_rename,
#endif
                  SYS_renameat, SYS_renameat2},
              SECCOMP_RET_USER_NOTIF, SECCOMP_FILTER_FLAG_NEW_LISTENER))
    {
    }
    ~RenameHold()
    {
        // A call held then, or made later, fails.
        if (m_listener >= 0)
            close(m_listener);
    }
    RenameHold(const RenameHold &) = delete;
    RenameHold &operator=(const RenameHold &) = delete;

    bool Valid() const
    {
        return m_listener >= 0;
    }

    // Waits for the next held call (on another thread than the one held); 0 when none comes.
    unsigned long long Next() const
    {
        seccomp_notif call = {};
        return ioctl(m_listener, SECCOMP_IOCTL_NOTIF_RECV, &call) == 0 ? call.id : 0;
    }
    void Release(unsigned long long call) const
    {
        seccomp_notif_resp answer = {};
        answer.id = call;
        answer.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        ioctl(m_listener, SECCOMP_IOCTL_NOTIF_SEND, &answer);
    }

private:
    int m_listener;
};

} // namespace fixtures
