#include "WebPeers.h"

#include <utility>

namespace vcl::web {

namespace {

// The browser's loop, which never blocks: Run returns at once, and the
// program ends when Quit is called from one of the page's events.
class Toolkit final : public backend::Toolkit {
public:
    Toolkit()
    {
        Listen(0, [this](int event) {
            if (event == vclErrorClosed)
                errorClosed();
        });
    }

    ~Toolkit() override { Forget(0); }
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;

    void Run(std::function<void()> ended) override { ended_ = std::move(ended); }

    void Quit() override
    {
        vcl_dom_ended();
        // Ending may destroy this toolkit: nothing of it is touched after.
        if (auto ended = std::exchange(ended_, nullptr))
            ended();
    }

    // One box at a time, as a modal box is; a second waits for the first.
    void ShowError(const String& title, const String& message, backend::FormPeer* /*owner*/,
                   std::function<void()> closed) override
    {
        waiting_.push_back({title, message, std::move(closed)});
        if (waiting_.size() == 1)
            vcl_dom_show_error(title.c_str(), message.c_str());
    }

private:
    struct Box {
        String title;
        String message;
        std::function<void()> closed;
    };

    void errorClosed()
    {
        if (waiting_.empty())
            return;
        const std::function<void()> closed = std::move(waiting_.front().closed);
        waiting_.erase(waiting_.begin());
        if (!waiting_.empty())
            vcl_dom_show_error(waiting_.front().title.c_str(), waiting_.front().message.c_str());
        closed();
    }

    std::function<void()> ended_;
    std::vector<Box> waiting_;
};

} // namespace

} // namespace vcl::web

namespace vcl::backend {

// A page has no session to end and no signals: endSession is never called.
std::unique_ptr<Toolkit> StartToolkit(std::function<void()> /*endSession*/)
{
    return std::make_unique<web::Toolkit>();
}

} // namespace vcl::backend
