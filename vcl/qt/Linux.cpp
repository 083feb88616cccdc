#include "Linux.h"

#include "Backend.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QString>

#include <cerrno> // program_invocation_name
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace vcl::backend {

String ProgramName()
{
    return QFileInfo(QString::fromLocal8Bit(program_invocation_name)).completeBaseName().toStdString();
}

void ReportToTerminal(const String& message)
{
    std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), message.c_str());
    std::fflush(stderr);
}

long double ReadCNumber(const String& text, bool* overflow)
{
    // Whatever the user's locale (Qt sets it from the environment), the C one.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    errno = 0;
    const long double value = strtold_l(text.c_str(), nullptr, c);
    *overflow = errno == ERANGE && std::isinf(value);
    return value; // an underflow reads as the nearest tiny value or zero
}

} // namespace vcl::backend

namespace vcl::qt {

char* ProgramPath()
{
    return program_invocation_name;
}

namespace {

// Measured: the window with an error box open and a screen reader connected
// holds 14 descriptors, and more for a moment (shared memory to paint, the
// clipboard); start-up needs about 140 MiB of address space (110 MiB without
// the start-up helpers). Short of them, Qt and GLib abort, crash, or hang
// ignoring the signals that would end them.
constexpr rlim_t neededDescriptors = 32;
constexpr rlim_t neededAddressSpace = rlim_t(192) << 20;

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
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY); // the lowest free number: fd
    const rlim_t descriptors = raised(RLIMIT_NOFILE, 1024);
    if (descriptors < neededDescriptors)
        throw Exception("Слишком мало файловых дескрипторов: разрешено " + std::to_string(descriptors) +
                        ", нужно не меньше " + std::to_string(neededDescriptors) + " (ulimit -n).");
    const rlim_t addressSpace = raised(RLIMIT_AS, RLIM_INFINITY);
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

int availableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    return sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
}

// The X11 platform plugin, when Qt is going to load it from its own plugin
// folder: no other platform asked for, no session that Qt would take for
// Wayland, no plugin folder of the user's own. Empty otherwise.
QByteArray x11PlatformPlugin()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray name = platform.split(';').first().split(':').first();
    const bool x11 = platform.isEmpty() ? qgetenv("XDG_SESSION_TYPE") != "wayland" : name == "xcb";
    if (!x11 || qEnvironmentVariableIsSet("QT_QPA_PLATFORM_PLUGIN_PATH") || qEnvironmentVariableIsSet("QT_PLUGIN_PATH"))
        return {};
    return QFile::encodeName(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so"));
}

} // namespace

// fontconfig reads its configuration and maps its caches (some 7 ms) at the
// first font; on a second core that runs while Qt connects to the display and
// loads its platform plugin, none of which needs a font. On one core it would
// only take turns with them.
//
// So does the X11 platform plugin, which Qt loads by dlopen with its two dozen
// libraries once the application object has set itself up: loaded on a third
// thread meanwhile, it is mapped and bound by the time Qt asks for it, and
// Qt's own dlopen finds it loaded. The handle is kept: Qt never unloads its
// platform plugin either.
StartUpHelpers::StartUpHelpers()
{
    if (availableCores() <= 1)
        return;
    fonts_ = std::jthread([] { FcInit(); });
    if (const QByteArray path = x11PlatformPlugin(); !path.isEmpty())
        plugin_ = std::jthread([path] { dlopen(path.constData(), RTLD_LAZY); });
}

void StartUpHelpers::ApplicationMade()
{
    if (fonts_.joinable())
        fonts_.join();
}

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
bool starting = false;
std::vector<HeldMessage> held;

void passOn(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (previousHandler)
        previousHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

// The name between the first pair of quotes, as in 'the Qt platform plugin "xcb"'.
QString quoted(const QString& text)
{
    const qsizetype open = text.indexOf(u'"');
    const qsizetype close = open < 0 ? -1 : text.indexOf(u'"', open + 1);
    return close < 0 ? QString() : text.mid(open + 1, close - open - 1);
}

String whatCouldNotOpen()
{
    QString platform;
    bool missing = false;
    for (const HeldMessage& message : held) {
        if (message.text.contains(QLatin1String("platform plugin"))) {
            platform = quoted(message.text);
            missing = message.text.startsWith(QLatin1String("Could not find"));
            break;
        }
    }
    if (missing)
        return "Не удалось открыть дисплей: платформа «" + platform.toStdString() + "» не найдена.";
    if (platform.startsWith(QLatin1String("wayland"))) {
        const QByteArray name = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? QByteArray("wayland-0")
                                                                               : qgetenv("WAYLAND_DISPLAY");
        return "Не удалось подключиться к дисплею Wayland «" + name.toStdString() + "».";
    }
    if (platform == QLatin1String("xcb") || platform.isEmpty()) {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return "Не удалось открыть дисплей: переменная DISPLAY не задана.";
        return "Не удалось открыть дисплей X11 «" + qgetenv("DISPLAY").toStdString() + "».";
    }
    return "Не удалось открыть дисплей: платформа «" + platform.toStdString() + "» не запустилась.";
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (starting && type == QtFatalMsg) {
        backend::ReportToTerminal(whatCouldNotOpen());
        std::_Exit(0); // Qt cannot go on from here, and would abort
    }
    if (starting) {
        held.push_back({type, context.category, text});
        return;
    }
    // Qt 6.4's xcb plugin says this and then calls exit(1). The server may
    // be fine: the connection also breaks when no descriptor is left for it.
    if (text.startsWith(QLatin1String("The X11 connection broke"))) {
        if (DescriptorsExhausted())
            backend::ReportToTerminal("Все файловые дескрипторы заняты (ulimit -n); программа завершена.");
        else
            backend::ReportToTerminal("Соединение с X-сервером «" + qgetenv("DISPLAY").toStdString() +
                                      "» прервано; программа завершена.");
        std::_Exit(0);
    }
    passOn(type, context, text);
}

} // namespace

DisplayWatch::DisplayWatch()
{
    starting = true;
    held.clear();
    previousHandler = qInstallMessageHandler(handleMessage);
}

void DisplayWatch::Started()
{
    starting = false;
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        passOn(message.type, context, message.text);
    }
    held.clear();
}

DisplayWatch::~DisplayWatch()
{
    Started();
    qInstallMessageHandler(previousHandler);
}

namespace {

volatile std::sig_atomic_t signalFd = -1;

// C++ linkage: extern "C" would export the name even from an unnamed namespace.
void onSignal(int /*number*/)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signalFd, &byte, 1);
    errno = saved;
}

constexpr int endingSignals[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

SignalPipe::SignalPipe(std::function<void()> Received)
    : received_(std::move(Received))
{
    if (pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // no pipe: the signals keep their default action
    signalFd = fds_[1];
    notifier_ = std::make_unique<QSocketNotifier>(fds_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        char bytes[16];
        while (read(fds_[0], bytes, sizeof bytes) > 0) {
        }
        received_();
    });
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
    notifier_.reset();
    signalFd = -1;
    close(fds_[0]);
    close(fds_[1]);
}

} // namespace vcl::qt
