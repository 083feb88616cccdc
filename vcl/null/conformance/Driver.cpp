// The conformance suite's driver for the null backend: clicks and closes
// through its peers, and what they were told for what is shown. It has no
// input of its own, so the rows of the keyboard and the clipboard are
// skipped: a new backend copied from here lists them as still to do.
#include "conformance/Driver.h"

#include "Fixture.h"

namespace conformance {

namespace {

class NullDriver final : public Driver {
public:
    bool Click(const TControl& control) override
    {
        vcl::null::Click(control);
        return true;
    }

    bool CloseByWindowSystem(const TCustomForm& form) override
    {
        vcl::null::CloseByUser(form);
        return true;
    }

    std::optional<String> TextOf(const TControl& control) override { return vcl::null::StateOf(control).text; }

    std::optional<std::vector<ErrorBox>> TakeErrorBoxes() override
    {
        std::vector<ErrorBox> boxes;
        for (const vcl::null::ShownError& shown : vcl::null::ShownErrors())
            boxes.push_back({shown.title, shown.message, std::nullopt});
        vcl::null::ShownErrors().clear();
        return boxes;
    }
};

} // namespace

std::unique_ptr<Driver> MakeDriver()
{
    return std::make_unique<NullDriver>();
}

} // namespace conformance
