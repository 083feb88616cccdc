#include "FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <ctime>

namespace {

class FirstExpose final : public QObject {
public:
    explicit FirstExpose(std::function<void()> done)
        : done_(std::move(done))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!seen_ && event->type() == QEvent::Expose && qobject_cast<QWindow*>(watched)) {
            seen_ = true;
            // The first expose paints the whole window synchronously; a zero timer
            // runs once that painting and its flush are over.
            QTimer::singleShot(0, this, [this] {
                ReportNow();
                done_();
            });
        }
        return false;
    }

private:
    std::function<void()> done_;
    bool seen_ = false;
};

} // namespace

void ReportNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("paint %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
}

void ReportFirstPaint(std::function<void()> Done)
{
    QCoreApplication::instance()->installEventFilter(new FirstExpose(std::move(Done)));
}
