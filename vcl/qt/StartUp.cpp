#include "QtProcess.h"

#include <QByteArray>
#include <QFile>
#include <QLibraryInfo>
#include <QString>

#include <cerrno> // program_invocation_name

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <sched.h>

namespace vcl::qt {

char* ProgramPath()
{
    return program_invocation_name;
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
    if (!X11Platform() || qEnvironmentVariableIsSet("QT_QPA_PLATFORM_PLUGIN_PATH") || qEnvironmentVariableIsSet("QT_PLUGIN_PATH"))
        return {};
    return QFile::encodeName(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so"));
}

} // namespace

bool X11Platform()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray name = platform.split(';').first().split(':').first();
    return platform.isEmpty() ? qgetenv("XDG_SESSION_TYPE") != "wayland" : name == "xcb";
}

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

} // namespace vcl::qt
