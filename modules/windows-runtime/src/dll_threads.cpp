// The thread functions that the statically linked C++ runtime of our DLLs calls,
// in place of the threads library (winpthreads). libstdc++ and libgcc call
// exactly these seven: once-routines (locale, unwinder), mutexes (exception
// pool, unwinder's frame index, locale) and the condition of function-local
// statics. The DLLs start no threads, so nothing else is needed, and the link
// fails loudly if a later runtime asks for more. The DLLs' own code may not use
// a recursive mutex or a condition variable (the one of each here belongs to the
// statics' guard): dll_thread_limits.h, included into every source of the DLLs,
// makes either a compile error.
//
// Why not the threads library: statically linked into a DLL it takes a TLS
// index, a thread record with its handles and heap blocks on each load and
// never gives them back, installs a host-wide vectored exception handler and a
// TLS callback, and aborts the process when TlsAlloc fails. Everything here
// lives in the DLL's own image: Windows' slim locks, condition variables and
// interlocked words need no handle, no heap and no TLS index, and go with the
// DLL when it is unloaded.
#include <windows.h>

#include <pthread.h>

#include <cerrno>

namespace {

static_assert(sizeof(pthread_mutex_t) == sizeof(SRWLOCK), "a mutex word holds a slim lock");
static_assert(sizeof(pthread_mutex_t) == sizeof(LONG), "a mutex word is an interlocked word");
static_assert(sizeof(pthread_once_t) == sizeof(INIT_ONCE), "a once word holds a one-time initialisation");
static_assert(PTHREAD_ONCE_INIT == 0, "a once word starts as INIT_ONCE_STATIC_INIT");

// Words other threads may write are read with an interlocked operation.
LONG loadWord(volatile LONG* word) {
    return InterlockedCompareExchange(word, 0, 0);
}

LONG loadWord(pthread_mutex_t* mutex) {
    return loadWord(reinterpret_cast<volatile LONG*>(mutex));
}

// A mutex word is a slim lock (0 when free) once it has been used or
// initialised; before that it holds one of the threads library's static
// initialisers, -1 to -3 (0xFFFFFFFF to 0xFFFFFFFD). No slim lock's word takes
// those values: it is 0, 1, a count of shared holders shifted left by four, or
// the address of a waiter's block (on the waiter's stack) with flag bits, and
// user addresses end below 0xFFFF0000 also in a large-address-aware process,
// whose addresses may have the top bit set. The recursive initialiser, which
// only the function-local statics' guard uses, is served by one recursive lock
// for the whole DLL.
bool isStaticRecursive(pthread_mutex_t* mutex) {
    return loadWord(mutex) == static_cast<LONG>(PTHREAD_RECURSIVE_MUTEX_INITIALIZER);
}

SRWLOCK* slimLock(pthread_mutex_t* mutex) {
    const pthread_mutex_t initial = static_cast<pthread_mutex_t>(loadWord(mutex));
    if (initial == PTHREAD_MUTEX_INITIALIZER || initial == PTHREAD_ERRORCHECK_MUTEX_INITIALIZER) {
        InterlockedCompareExchange(reinterpret_cast<volatile LONG*>(mutex), 0, static_cast<LONG>(initial));
    }
    return reinterpret_cast<SRWLOCK*>(mutex);
}

// The owner is read by threads that do not hold the lock (is it me?), so it is
// an interlocked word; the depth only by the owner.
struct RecursiveLock {
    SRWLOCK lock = SRWLOCK_INIT;
    volatile LONG owner = 0;
    unsigned depth = 0;
};
RecursiveLock recursiveLock;

void setOwner(DWORD thread) {
    InterlockedExchange(&recursiveLock.owner, static_cast<LONG>(thread));
}

void lockRecursive() {
    const DWORD self = GetCurrentThreadId();
    if (static_cast<DWORD>(loadWord(&recursiveLock.owner)) == self) {
        ++recursiveLock.depth;
        return;
    }
    AcquireSRWLockExclusive(&recursiveLock.lock);
    setOwner(self);
    recursiveLock.depth = 1;
}

void unlockRecursive() {
    if (--recursiveLock.depth > 0) return;
    setOwner(0);
    ReleaseSRWLockExclusive(&recursiveLock.lock);
}

// One condition for the whole DLL: a broadcast wakes every waiter, and each
// waiter checks its own predicate again, as a condition's waiters must.
CONDITION_VARIABLE anyCondition = CONDITION_VARIABLE_INIT;

// Completes the one-time initialisation when the routine returns, and marks it
// failed when the routine ends by an exception, so that a waiting or later
// caller runs it again.
struct OnceAttempt {
    INIT_ONCE* once;
    bool finished = false;
    ~OnceAttempt() { InitOnceComplete(once, finished ? 0 : INIT_ONCE_INIT_FAILED, nullptr); }
};

}  // namespace

extern "C" {

// Another thread that runs the routine blocks the caller until it is done
// (no spinning); a routine that threw leaves it to the next caller.
int pthread_once(pthread_once_t* once, void (*routine)(void)) {
    INIT_ONCE* initOnce = reinterpret_cast<INIT_ONCE*>(once);
    BOOL pending = FALSE;
    if (!InitOnceBeginInitialize(initOnce, 0, &pending, nullptr)) return EINVAL;
    if (!pending) return 0;
    OnceAttempt attempt{initOnce};
    routine();
    attempt.finished = true;
    return 0;
}

int pthread_mutex_init(pthread_mutex_t* mutex, const pthread_mutexattr_t*) {
    *mutex = 0;  // SRWLOCK_INIT
    return 0;
}

int pthread_mutex_destroy(pthread_mutex_t*) {
    return 0;  // a slim lock holds nothing to give back
}

int pthread_mutex_lock(pthread_mutex_t* mutex) {
    if (isStaticRecursive(mutex)) {
        lockRecursive();
    } else {
        AcquireSRWLockExclusive(slimLock(mutex));
    }
    return 0;
}

int pthread_mutex_unlock(pthread_mutex_t* mutex) {
    if (isStaticRecursive(mutex)) {
        unlockRecursive();
    } else {
        ReleaseSRWLockExclusive(reinterpret_cast<SRWLOCK*>(mutex));
    }
    return 0;
}

int pthread_cond_wait(pthread_cond_t*, pthread_mutex_t* mutex) {
    if (isStaticRecursive(mutex)) {
        const unsigned depth = recursiveLock.depth;
        setOwner(0);
        SleepConditionVariableSRW(&anyCondition, &recursiveLock.lock, INFINITE, 0);
        setOwner(GetCurrentThreadId());
        recursiveLock.depth = depth;
    } else {
        SleepConditionVariableSRW(&anyCondition, slimLock(mutex), INFINITE, 0);
    }
    return 0;
}

int pthread_cond_broadcast(pthread_cond_t*) {
    WakeAllConditionVariable(&anyCondition);
    return 0;
}

}  // extern "C"
