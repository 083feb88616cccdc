/*
 * Answers three process-level calls of the backend, each on its own and with no state shared
 * between them.
 */
#include "QtPeers.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cerrno> // program_invocation_name
#include <cstdio>

namespace vcl::backend {

String ProgramName()
{
    // Only the folder and the last suffix go: /opt/tool.v2.bin gives tool.v2.
    return QFileInfo(QString::fromLocal8Bit(program_invocation_name)).completeBaseName().toStdString();
}

void WriteToTerminal(const String& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void SetDesktopFileName(const String& name)
{
    QGuiApplication::setDesktopFileName(qt::toQString(name));
}

} // namespace vcl::backend
