/*
 * Holds back what Qt logs while the application object is made, and turns a fatal message then, or
 * a broken X11 connection later, into a line on the terminal and the end of the process. The
 * constructor starts the holding; Started() replays what was held, in order, and lets later
 * messages through. The state is the file's own, as Qt's handler is a plain function with no
 * object.
 */
#include "QtProcess.h"

#include "Errors.h"
#include "Sentences.h"
#include "Posix.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vcl::qt {

namespace {

// The category is copied, as the context's pointer may not outlast the handler's call.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// One DisplayWatch at a time: a second would store handleMessage here, and passOn would call it
// without end.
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
    // In 'plugin "xcb" in', open is 7 and close 11, so mid(8, 3) gives xcb.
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
        return Say(Sentence::PlatformMissing, {platform.toStdString()});
    if (platform.startsWith(QLatin1String("wayland"))) {
        const QByteArray name = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? QByteArray("wayland-0")
                                                                               : qgetenv("WAYLAND_DISPLAY");
        return Say(Sentence::WaylandUnreachable, {name.toStdString()});
    }
    // With no platform named in the held messages, X11 is assumed.
    if (platform == QLatin1String("xcb") || platform.isEmpty()) {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return Say(Sentence::DisplayUnset);
        return Say(Sentence::X11Unreachable, {qgetenv("DISPLAY").toStdString()});
    }
    return Say(Sentence::PlatformFailed, {platform.toStdString()});
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (starting && type == QtFatalMsg) {
        vcl::ReportToTerminal(whatCouldNotOpen());
        std::_Exit(0); // Qt cannot go on from here, and would abort
    }
    if (starting) {
        held.push_back({type, context.category, text});
        return;
    }
    // Qt 6.4's xcb plugin says this and then calls exit(1). The server may
    // be fine: the connection also breaks when no descriptor is left for it.
    if (text.startsWith(QLatin1String("The X11 connection broke"))) {
        if (posix::DescriptorsExhausted())
            vcl::ReportToTerminal(Say(Sentence::DescriptorsExhausted));
        else
            vcl::ReportToTerminal(Say(Sentence::ConnectionLost, {qgetenv("DISPLAY").toStdString()}));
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
    // Cleared before the replay: a message raised during it would otherwise be pushed onto the
    // vector being walked.
    starting = false;
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        passOn(message.type, context, message.text);
    }
    held.clear();
}

DisplayWatch::~DisplayWatch()
{
    // Where the start failed before Started() was called, what was held still comes out; otherwise
    // nothing is left to replay.
    Started();
    qInstallMessageHandler(previousHandler);
}

} // namespace vcl::qt
