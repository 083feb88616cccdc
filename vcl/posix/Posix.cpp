#include "Posix.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>

#include <fcntl.h>
#include <pthread.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/resource.h>
#include <unistd.h>

namespace vcl::posix {

namespace {

// Measured: the window with an error box open and a screen reader connected
// holds 14 descriptors, and more for a moment (shared memory to paint, the
// clipboard); start-up needs about 140 MiB of address space (110 MiB without
// the start-up helpers). Short of them, Qt and GLib abort, crash, or hang
// ignoring the signals that would end them.
constexpr rlim_t neededDescriptors = 32;
constexpr rlim_t neededAddressSpace = rlim_t(192) << 20;
// Measured: fontconfig, at start-up, crashes on a stack of 96 KiB or less;
// 128 KiB was enough. The stack is raised to the usual 8 MiB where allowed.
constexpr rlim_t neededStack = rlim_t(512) << 10;
constexpr rlim_t usualStack = rlim_t(8) << 20;

// A soft limit raised towards the hard one; returns what it is then.
rlim_t raised(int resource, rlim_t wanted)
{
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0)
        return RLIM_INFINITY;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
        if (setrlimit(resource, &limit) != 0)
            getrlimit(resource, &limit);
    }
    return limit.rlim_cur;
}

} // namespace

void PrepareProcess()
{
    // A terminal line whose reader has gone fails with EPIPE and is dropped,
    // and a lost display is reported as one, instead of the program being killed.
    std::signal(SIGPIPE, SIG_IGN);
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY); // the lowest free number: fd
    const rlim_t descriptors = raised(RLIMIT_NOFILE, 1024);
    if (descriptors < neededDescriptors)
        throw Exception("Слишком мало файловых дескрипторов: разрешено " + std::to_string(descriptors) +
                        ", нужно не меньше " + std::to_string(neededDescriptors) + " (ulimit -n).");
    // The main thread's stack grows up to the limit of the moment; the
    // threads that the toolkit starts get the default set here, as glibc
    // took the limit at start for theirs.
    const rlim_t stack = raised(RLIMIT_STACK, usualStack);
    if (stack < neededStack)
        throw Exception("Слишком мало памяти для стека: разрешено " + std::to_string(stack >> 10) +
                        " КиБ, нужно не меньше " + std::to_string(neededStack >> 10) + " КиБ (ulimit -s).");
#ifdef __GLIBC__
    pthread_attr_t attributes;
    std::size_t threadStack = 0;
    if (pthread_getattr_default_np(&attributes) == 0) {
        if (pthread_attr_getstacksize(&attributes, &threadStack) == 0 && threadStack < neededStack &&
            pthread_attr_setstacksize(&attributes, std::min<rlim_t>(stack, usualStack)) == 0)
            pthread_setattr_default_np(&attributes);
        pthread_attr_destroy(&attributes);
    }
#endif
    const rlim_t addressSpace = raised(RLIMIT_AS, RLIM_INFINITY);
#ifdef __GLIBC__
    // Each thread's own heap reserves 64 MiB of address space (glibc's arena):
    // under a limit, a few threads would take it all, and whichever mmap
    // fails next crashes the toolkit. One heap serves as well here.
    if (addressSpace != RLIM_INFINITY)
        mallopt(M_ARENA_MAX, 1);
#endif
    if (addressSpace < neededAddressSpace)
        throw Exception("Не хватает памяти: программе разрешено " + std::to_string(addressSpace >> 20) +
                        " МиБ адресного пространства, нужно не меньше " +
                        std::to_string(neededAddressSpace >> 20) + " МиБ (ulimit -v).");
}

bool DescriptorsExhausted()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur > 65536)
        return false; // more than the program could ever take
    rlim_t inUse = 0;
    for (rlim_t fd = 0; fd < limit.rlim_cur; ++fd)
        if (fcntl(static_cast<int>(fd), F_GETFD) != -1)
            ++inUse;
    return inUse + 1 >= limit.rlim_cur; // a last one may be left over from the failure itself
}

namespace {

constexpr int endingSignals[] = {SIGTERM, SIGINT, SIGHUP};

sigset_t endingSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int number : endingSignals)
        sigaddset(&set, number);
    return set;
}

// Blocked from before main, so that a signal sent as the program starts
// waits for the handler rather than ending it with 128 and its number; the
// SignalPipe lets them through once it is in place.
[[maybe_unused]] const bool blockedFromTheStart = [] {
    const sigset_t set = endingSet();
    return pthread_sigmask(SIG_BLOCK, &set, nullptr) == 0;
}();

void unblock()
{
    const sigset_t set = endingSet();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

volatile std::sig_atomic_t signalFd = -1;
volatile std::sig_atomic_t watched = 0;
constexpr unsigned int closingSeconds = 3;

// C++ linkage: extern "C" would export the name even from an unnamed namespace.
void onSignal(int /*number*/)
{
    // Before the loop watches the pipe, start-up may be waiting on a bus or
    // a display that never answers: nothing is shown or kept yet, so the
    // program ends at once.
    if (!watched)
        _exit(0);
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signalFd, &byte, 1);
    alarm(closingSeconds);
    errno = saved;
}

// The loop has not closed the window in time: it waits on something that
// does not answer.
void onAlarm(int /*number*/)
{
    _exit(0);
}

} // namespace

SignalPipe::SignalPipe()
{
    if (pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
        unblock(); // no pipe: the signals keep their default action
        return;
    }
    signalFd = fds_[1];
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : endingSignals) {
        struct sigaction inherited {};
        sigaction(number, nullptr, &inherited);
        // Started under nohup, or in the background of a script: stays so.
        if (number != SIGTERM && inherited.sa_handler == SIG_IGN)
            continue;
        sigaction(number, &action, nullptr);
        caught_.push_back(number);
    }
    struct sigaction alarmAction {};
    alarmAction.sa_handler = onAlarm;
    sigemptyset(&alarmAction.sa_mask);
    sigaction(SIGALRM, &alarmAction, nullptr);
    unblock(); // those sent since the start come now
}

void SignalPipe::Watched()
{
    watched = 1;
}

SignalPipe::~SignalPipe()
{
    if (fds_[0] < 0)
        return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : caught_)
        sigaction(number, &action, nullptr);
    signalFd = -1;
    watched = 0;
    close(fds_[0]);
    close(fds_[1]);
}

void SignalPipe::Drain()
{
    char bytes[16];
    while (read(fds_[0], bytes, sizeof bytes) > 0) {
    }
}

} // namespace vcl::posix
