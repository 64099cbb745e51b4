#include "content/engine/MappedReadGuard.h"

#include <QtGlobal>

#include <cstring>

#if defined(Q_OS_UNIX)
#include <csetjmp>
#include <csignal>
#include <mutex>

namespace {

// Set while this thread runs a guarded body; the handler jumps back to it.
thread_local sigjmp_buf* t_activeJump = nullptr;
struct sigaction s_previousAction;

void onBusError(int signal, siginfo_t* info, void* context)
{
    if (sigjmp_buf* jump = t_activeJump)
        siglongjmp(*jump, 1);
    // Not a fault of ours: give it to whoever handled SIGBUS before us. For the default action,
    // put it back and return, so that the faulting instruction runs again and gets it.
    if (s_previousAction.sa_flags & SA_SIGINFO) {
        s_previousAction.sa_sigaction(signal, info, context);
    } else if (s_previousAction.sa_handler == SIG_DFL || s_previousAction.sa_handler == SIG_IGN) {
        sigaction(SIGBUS, &s_previousAction, nullptr);
    } else {
        s_previousAction.sa_handler(signal);
    }
}

void installHandlerOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &s_previousAction);
    });
}

} // namespace

bool runGuardedRead(void (*body)(void*), void* context)
{
    installHandlerOnce();
    sigjmp_buf* const outer = t_activeJump;
    sigjmp_buf jump;
    if (sigsetjmp(jump, 1) != 0) {
        t_activeJump = outer;
        return false;
    }
    t_activeJump = &jump;
    body(context);
    t_activeJump = outer;
    return true;
}

#else

// Elsewhere a mapped file cannot be shortened while the mapping exists.
bool runGuardedRead(void (*body)(void*), void* context)
{
    body(context);
    return true;
}

#endif

int guardedCompare(const void* a, const void* b, std::size_t len)
{
    struct Job
    {
        const void* a;
        const void* b;
        std::size_t len;
        int result;
    } job{a, b, len, 0};
    const bool ok = runGuardedRead(
        [](void* p) {
            auto* j = static_cast<Job*>(p);
            j->result = std::memcmp(j->a, j->b, j->len) == 0 ? 0 : 1;
        },
        &job);
    return ok ? job.result : -1;
}

bool guardedCopy(void* destination, const void* mapped, std::size_t len)
{
    struct Job
    {
        void* destination;
        const void* mapped;
        std::size_t len;
    } job{destination, mapped, len};
    return runGuardedRead(
        [](void* p) {
            auto* j = static_cast<Job*>(p);
            std::memcpy(j->destination, j->mapped, j->len);
        },
        &job);
}
