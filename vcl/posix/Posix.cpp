#include "Posix.h"

#include "Sentences.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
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
        throw Exception(Say(Sentence::TooFewDescriptors, {std::to_string(descriptors), std::to_string(neededDescriptors)}));
    // The main thread's stack grows up to the limit of the moment; the
    // threads that the toolkit starts get the default set here, as glibc
    // took the limit at start for theirs.
    const rlim_t stack = raised(RLIMIT_STACK, usualStack);
    if (stack < neededStack)
        throw Exception(Say(Sentence::StackTooSmall, {std::to_string(stack >> 10), std::to_string(neededStack >> 10)}));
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
        throw Exception(Say(Sentence::AddressSpaceTooSmall,
                            {std::to_string(addressSpace >> 20), std::to_string(neededAddressSpace >> 20)}));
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

// A stream socket's end: a path, an abstract name (Linux), or a host's port.
struct Endpoint {
    enum Kind { None, Path, Abstract, Tcp } kind = None;
    std::string name; // the path, the abstract name, or the host
    std::string port;
};

// Connects within the deadline; -1 where it cannot.
int connectTo(const Endpoint& endpoint, int milliseconds)
{
    const auto connected = [&](int fd, const sockaddr* address, socklen_t length) {
        if (connect(fd, address, length) == 0)
            return true;
        if (errno != EINPROGRESS)
            return false;
        pollfd ready{fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        return poll(&ready, 1, milliseconds) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 &&
               error == 0;
    };
    if (endpoint.kind == Endpoint::Path || endpoint.kind == Endpoint::Abstract) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t offset = endpoint.kind == Endpoint::Abstract ? 1 : 0; // a leading NUL
        if (endpoint.name.size() + offset >= sizeof address.sun_path)
            return -1;
        endpoint.name.copy(address.sun_path + offset, endpoint.name.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + endpoint.name.size() +
                                                   (offset ? 0 : 1));
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd >= 0 && connected(fd, reinterpret_cast<const sockaddr*>(&address), length))
            return fd;
        if (fd >= 0)
            close(fd);
        return -1;
    }
    if (endpoint.kind != Endpoint::Tcp)
        return -1;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(endpoint.name.c_str(), endpoint.port.c_str(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    for (const addrinfo* at = found; at && fd < 0; at = at->ai_next) {
        fd = socket(at->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd >= 0 && !connected(fd, at->ai_addr, at->ai_addrlen)) {
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    return fd;
}

// Whether the server at the end of fd gives no byte back to the greeting
// within the time; closes fd.
bool silent(int fd, std::string_view greeting, int milliseconds)
{
    if (fd < 0)
        return false;
    bool answered = send(fd, greeting.data(), greeting.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(greeting.size());
    pollfd ready{fd, POLLIN, 0};
    answered = answered || poll(&ready, 1, milliseconds) != 0; // a byte, a hang-up or an error: not silent
    close(fd);
    return !answered;
}

int hexDigit(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// D-Bus escapes bytes in its addresses' values as %XX.
std::string unescaped(std::string_view value)
{
    std::string result;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size() && hexDigit(value[i + 1]) >= 0 && hexDigit(value[i + 2]) >= 0) {
            result += static_cast<char>(hexDigit(value[i + 1]) * 16 + hexDigit(value[i + 2]));
            i += 2;
        } else {
            result += value[i];
        }
    }
    return result;
}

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

bool BusNeverAnswers(const std::string& address, int milliseconds)
{
    // The first of the addresses, which is the one a client tries first.
    const std::string_view first = std::string_view(address).substr(0, address.find(';'));
    const std::size_t colon = first.find(':');
    if (colon == std::string_view::npos)
        return false;
    const std::string_view transport = first.substr(0, colon);
    Endpoint endpoint;
    std::string host;
    std::string port;
    std::string_view rest = first.substr(colon + 1);
    while (!rest.empty()) {
        const std::string_view pair = rest.substr(0, rest.find(','));
        rest.remove_prefix(std::min(rest.size(), pair.size() + 1));
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = pair.substr(0, equals);
        const std::string value = unescaped(pair.substr(equals + 1));
        if (transport == "unix" && key == "path")
            endpoint = {Endpoint::Path, value, {}};
        else if (transport == "unix" && key == "abstract")
            endpoint = {Endpoint::Abstract, value, {}};
        else if (transport == "tcp" && key == "host")
            host = value;
        else if (transport == "tcp" && key == "port")
            port = value;
    }
    if (transport == "tcp" && !port.empty())
        endpoint = {Endpoint::Tcp, host.empty() ? "localhost" : host, port};
    // The first line of D-Bus's authentication, which any server answers.
    std::string greeting(1, '\0');
    greeting += "AUTH EXTERNAL ";
    for (const char digit : std::to_string(getuid())) {
        constexpr char hex[] = "0123456789abcdef";
        greeting += hex[static_cast<unsigned char>(digit) >> 4];
        greeting += hex[static_cast<unsigned char>(digit) & 15];
    }
    greeting += "\r\n";
    return silent(connectTo(endpoint, milliseconds), greeting, milliseconds);
}

bool DisplayNeverAnswers(const std::string& display, int milliseconds)
{
    // [host]:number[.screen], as libxcb reads it; "unix" is the local host.
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos || display.find('/') != std::string::npos)
        return false;
    const std::string host = display.substr(0, colon);
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.size() > 5 || number.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // The setup request of X11 with no authorisation: the server answers it,
    // with its setup, a refusal, or a demand for authentication.
    static const char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::string_view greeting(setup, sizeof setup);
    // Local displays only: a display over TCP is most often ssh's forwarding,
    // which would turn down a setup with no authorisation with a line on the
    // user's terminal at every start.
    if (!host.empty() && host != "unix")
        return false;
    // libxcb tries the abstract socket first, as Xorg and Xvfb listen on both.
    const std::string path = "/tmp/.X11-unix/X" + number;
    int fd = connectTo({Endpoint::Abstract, path, {}}, milliseconds);
    if (fd < 0)
        fd = connectTo({Endpoint::Path, path, {}}, milliseconds);
    return silent(fd, greeting, milliseconds);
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
