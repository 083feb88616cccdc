#include "NullPeers.h"

#include <utility>

namespace vcl::null {

namespace {

// A loop that returns at once, as a browser's does: the events come later,
// from the tests, and Quit ends it.
class Toolkit final : public backend::Toolkit {
public:
    // A real backend that can block: runs the toolkit's loop until Quit, then calls ended.
    void Run(std::function<void()> ended) override { ended_ = std::move(ended); }

    // A real backend: ends the loop; one that cannot block calls ended itself.
    void Quit() override
    {
        if (auto ended = std::exchange(ended_, nullptr))
            ended();
    }

    // A real backend: the toolkit's modal box; closed once the user has closed it.
    void ShowError(const String& title, const String& message, backend::FormPeer* /*owner*/,
                   std::function<void()> closed) override
    {
        ShownErrors().push_back({title, message});
        closed();
    }

private:
    std::function<void()> ended_;
};

} // namespace

std::vector<ShownError>& ShownErrors()
{
    static std::vector<ShownError> errors;
    return errors;
}

} // namespace vcl::null

namespace vcl::backend {

// A real backend: the toolkit's application and the process's set-up; raises
// when no window can be shown.
std::unique_ptr<Toolkit> StartToolkit(std::function<void()> /*endSession*/)
{
    return std::make_unique<null::Toolkit>();
}

} // namespace vcl::backend
