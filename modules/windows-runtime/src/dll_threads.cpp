// The thread functions that the statically linked C++ runtime of our DLLs calls,
// in place of the threads library (winpthreads). libstdc++ and libgcc call
// exactly these seven: once-routines (locale, unwinder), mutexes (exception
// pool, unwinder's frame index, locale) and the condition of function-local
// statics. The DLLs start no threads, so nothing else is needed, and the link
// fails loudly if a later runtime asks for more.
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

namespace {

static_assert(sizeof(pthread_mutex_t) == sizeof(SRWLOCK), "a mutex word holds a slim lock");
static_assert(sizeof(pthread_once_t) == sizeof(LONG), "a once word is an interlocked word");

// A mutex word is a slim lock (0 when free) once it has been used or
// initialised; before that it holds one of the threads library's static
// initialisers (negative values no slim lock ever takes). The recursive one,
// which only the function-local statics' guard uses, is served by one
// recursive lock for the whole DLL.
bool isStaticRecursive(const pthread_mutex_t* mutex) {
    return *mutex == PTHREAD_RECURSIVE_MUTEX_INITIALIZER;
}

SRWLOCK* slimLock(pthread_mutex_t* mutex) {
    const pthread_mutex_t initial = *mutex;
    if (initial == PTHREAD_MUTEX_INITIALIZER || initial == PTHREAD_ERRORCHECK_MUTEX_INITIALIZER) {
        InterlockedCompareExchange(reinterpret_cast<volatile LONG*>(mutex), 0, static_cast<LONG>(initial));
    }
    return reinterpret_cast<SRWLOCK*>(mutex);
}

struct RecursiveLock {
    SRWLOCK lock = SRWLOCK_INIT;
    volatile DWORD owner = 0;
    unsigned depth = 0;
};
RecursiveLock recursiveLock;

void lockRecursive() {
    const DWORD self = GetCurrentThreadId();
    if (recursiveLock.owner == self) {
        ++recursiveLock.depth;
        return;
    }
    AcquireSRWLockExclusive(&recursiveLock.lock);
    recursiveLock.owner = self;
    recursiveLock.depth = 1;
}

void unlockRecursive() {
    if (--recursiveLock.depth > 0) return;
    recursiveLock.owner = 0;
    ReleaseSRWLockExclusive(&recursiveLock.lock);
}

// One condition for the whole DLL: a broadcast wakes every waiter, and each
// waiter checks its own predicate again, as a condition's waiters must.
CONDITION_VARIABLE anyCondition = CONDITION_VARIABLE_INIT;

enum OnceState : LONG { notRun = 0, running = 1, done = 2 };

// Puts the word back when the routine ends by an exception, so that the next
// caller runs it again.
struct OnceAttempt {
    volatile LONG* word;
    bool finished = false;
    ~OnceAttempt() { InterlockedExchange(word, finished ? done : notRun); }
};

}  // namespace

extern "C" {

int pthread_once(pthread_once_t* once, void (*routine)(void)) {
    volatile LONG* word = reinterpret_cast<volatile LONG*>(once);
    for (;;) {
        const LONG state = InterlockedCompareExchange(word, running, notRun);
        if (state == done) return 0;
        if (state == notRun) break;
        SwitchToThread();  // another thread runs the routine, which is short
    }
    OnceAttempt attempt{word};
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
        recursiveLock.owner = 0;
        SleepConditionVariableSRW(&anyCondition, &recursiveLock.lock, INFINITE, 0);
        recursiveLock.owner = GetCurrentThreadId();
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
