// (a) The program's own start-up path, unchanged, quitting after its first paint.

#include "FirstPaint.h"
#include "app/Startup.h"
#include "ui/Unit1.h"

#include <QCoreApplication>

namespace {

void installProbe()
{
    ReportFirstPaint([] { Form1->Close(); });
}

} // namespace

// Runs inside the QApplication constructor that Application->Initialize makes.
Q_COREAPP_STARTUP_FUNCTION(installProbe)

int main(int /*argc*/, char* /*argv*/[])
{
    return RunProgram(Form1);
}
