/*
 * Holds back Qt's messages while the display is being opened, turns a fatal start-up failure into
 * one plain line on the terminal, and converts ending signals into a callback from the event loop.
 * A DisplayWatch has to exist before the application object is made, and Started releases the held
 * messages once that object is up. Both classes work through file-level variables, since message
 * and signal handlers take no user data, so only one object of each can be live at a time.
 */
#include "vcl/Environment.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace vcl {

String ProgramName()
{
    return QFileInfo(QString::fromLocal8Bit(program_invocation_name)).completeBaseName().toStdString();
}

void ReportToTerminal(const String& message)
{
    std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), message.c_str());
    // std::_Exit follows some of these reports and need not flush stdio.
    std::fflush(stderr);
}

namespace {

struct HeldMessage {
    QtMsgType type;
    // A copy, since the category pointer in the context need not outlive the handler call.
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
    // For 'plugin "xcb" in', open is 7 and close is 11, so mid(8, 3) gives xcb; without a closing
    // quote the result is empty.
    return close < 0 ? QString() : text.mid(open + 1, close - open - 1);
}

String whatCouldNotOpen()
{
    QString platform;
    bool missing = false;
    // The first plugin message decides; if none was held, platform stays empty and is treated as
    // xcb below.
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
        ReportToTerminal(whatCouldNotOpen());
        std::_Exit(0); // Qt cannot go on from here, and would abort
    }
    if (starting) {
        held.push_back({type, context.category, text});
        return;
    }
    // Qt 6.4's xcb plugin says this and then calls exit(1).
    if (text.startsWith(QLatin1String("The X11 connection broke"))) {
        ReportToTerminal("Соединение с X-сервером «" + qgetenv("DISPLAY").toStdString() +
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
    // Cleared first, so new messages pass straight through; a second call, as from the destructor,
    // finds nothing held.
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
    // The pipe does not block: if it is full the write fails, but the bytes already waiting still
    // wake the reader.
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
    // Set before any handler is installed, since onSignal writes to it without a check.
    signalFd = fds_[1];
    notifier_ = std::make_unique<QSocketNotifier>(fds_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        char bytes[16];
        // Draining keeps the notifier from firing again for the same bytes; three signals that
        // arrive together lead to one call of received_.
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
        // Only signals taken over here are reset by the destructor; an inherited ignored SIGINT or
        // SIGHUP stays ignored.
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
    // The handlers go before the descriptors close, or a late signal would write to a closed or
    // reused one.
    for (const int number : caught_)
        sigaction(number, &action, nullptr);
    notifier_.reset();
    signalFd = -1;
    close(fds_[0]);
    close(fds_[1]);
}

} // namespace vcl
