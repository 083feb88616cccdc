// (c) A bare QApplication with no window: the toolkit's own start-up.

#include "FirstPaint.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QTimer::singleShot(0, [] {
        ReportNow();
        QCoreApplication::quit();
    });
    return application.exec();
}
