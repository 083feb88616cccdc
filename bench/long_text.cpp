// A long paste into φ's field, in the real window on an X display:
//   long_text MEGABYTES
// prints the time from Ctrl+V to the window repainted with the text, the worst
// stall of the event loop over 3 s left idle with the caret blinking in the
// field, the CPU time it used meanwhile, the time from a press of "Вычислить"
// to its error box painted, the conversion of the text alone, and the
// process's peak RSS. One size a process,
// so that the peak belongs to that size alone.

#include "Click.h"

#include "ui/Unit1.h"
#include "QtPeers.h"
#include "vcl/SysUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void settle(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The longest gap between the ticks of a 1 ms timer: how long the window
// could not have answered an input.
qint64 worstStallMs(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 worst = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        worst = std::max(worst, now - last);
        last = now;
    });
    tick.start(1);
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return worst;
}

// Time from the click to the first paint of the box that the press opens;
// the box is closed once painted. -1 if none opened within 30 s.
class BoxWatch final : public QObject {
public:
    qint64 painted = -1;
    QElapsedTimer clock;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Paint && painted < 0) {
            painted = clock.elapsed();
            QTimer::singleShot(0, box, &QMessageBox::accept);
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: long_text MEGABYTES\n");
        return 2;
    }
    const double megabytes = std::atof(argv[1]);
    qputenv("LC_ALL", "ru_RU.UTF-8");
    QApplication application(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    auto* field = static_cast<QLineEdit*>(vcl::qt::WidgetOf(*Form1->Edit3));
    field->window()->activateWindow();
    field->setFocus();
    settle(300);
    const long rssBefore = peakRssKiB();

    // Digits with a letter at the end: a text that is no number, as a paste
    // of the wrong column would be.
    const auto length = static_cast<qsizetype>(megabytes * 1e6);
    QString text(length, u'7');
    text[length - 1] = u'x';
    QGuiApplication::clipboard()->setText(text);
    text.clear();

    QElapsedTimer clock;
    clock.start();
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QCoreApplication::sendEvent(field, &paste);
    field->window()->repaint();
    const qint64 pasteMs = clock.elapsed();
    QGuiApplication::clipboard()->clear();
    if (field->text().size() != length) {
        std::fprintf(stderr, "the field holds %lld characters, not %lld\n",
                     static_cast<long long>(field->text().size()), static_cast<long long>(length));
        return 1;
    }
    settle(200);

    const double cpuBefore = cpuSeconds();
    const qint64 stall = worstStallMs(3000);
    const double idleCpu = cpuSeconds() - cpuBefore;

    clock.restart();
    try {
        StrToFloat(Form1->Edit3->GetText());
    } catch (const EConvertError&) {
    }
    const qint64 conversionMs = clock.elapsed();

    BoxWatch watch;
    application.installEventFilter(&watch);
    QTimer::singleShot(30000, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    watch.clock.start();
    click(vcl::qt::WidgetOf(*Form1->Button1));
    application.removeEventFilter(&watch);

    std::printf("%6.1f MB: paste shown %6lld ms, idle with the caret in it: worst stall %5lld ms, CPU %4.0f %%;"
                " press to box %6lld ms (conversion %lld ms); peak RSS %4ld MiB (%ld before the paste)\n",
                megabytes, static_cast<long long>(pasteMs), static_cast<long long>(stall), idleCpu / 3.0 * 100,
                static_cast<long long>(watch.painted), static_cast<long long>(conversionMs), peakRssKiB() / 1024,
                rssBefore / 1024);
    std::fflush(stdout);
    Application->Shutdown();
    return 0;
}
