#include "vcl/Forms.h"

#include "Backend.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Jpeg.h"
#include "vcl/StdCtrls.h"


TApplication* Application = new TApplication;

TApplication::TApplication()
    : TComponent(nullptr)
{
}

TApplication::~TApplication()
{
    running_ = false;
    Shutdown();
}

void TApplication::Shutdown()
{
    if (running_) {
        shutdownPending_ = true; // a loop that did not block: when it ends
        return;
    }
    shutdownPending_ = false;
    DestroyComponents(); // the forms, while the toolkit is still up
    toolkit_.reset();
    vcl::SetUnhandledHandler(nullptr);
}

void TApplication::Initialize()
{
    if (toolkit_)
        return;
    // The classes that window descriptions name, before the first form is read.
    RegisterStdCtrls();
    RegisterExtCtrls();
    RegisterJpeg();
    vcl::SetUnhandledHandler([this](const Exception& Error) { ShowException(Error); });
    // Logout, Ctrl+C and a closed terminal end the program as «Выход» does.
    toolkit_ = vcl::backend::StartToolkit(vcl::Guarded([this] { closeOnSignal(); }));
}

void TApplication::setMainForm(TCustomForm* Form)
{
    mainForm_ = Form;
    mainForm_->SetOnClosed([this] { Terminate(); }); // closing the main form ends the loop
}

void TApplication::Removing(TComponent* Component)
{
    if (Component == mainForm_)
        mainForm_ = nullptr;
}

void TApplication::closeOnSignal()
{
    if (mainForm_)
        mainForm_->Close();
    else
        Terminate();
}

void TApplication::Run()
{
    if (!mainForm_)
        return;
    terminated_ = false;
    running_ = true;
    mainForm_->Show();
    if (terminated_) {
        loopEnded();
        return;
    }
    toolkit_->Run([this] { loopEnded(); });
}

void TApplication::loopEnded()
{
    running_ = false;
    if (shutdownPending_)
        Shutdown();
}

void TApplication::Terminate()
{
    terminated_ = true;
    if (running_ && toolkit_)
        toolkit_->Quit();
}

namespace {

// The first edit, in tab order, among the form's controls that holds the text.
TEdit* fieldHolding(const TControl& form, const String& text)
{
    TEdit* found = nullptr;
    for (TControl* control : form.Controls()) {
        auto* edit = dynamic_cast<TEdit*>(control);
        if (edit && edit->GetText() == text && (!found || edit->TabOrder() < found->TabOrder()))
            found = edit;
    }
    return found;
}

} // namespace

void TApplication::ShowException(const Exception& E)
{
    if (!toolkit_) {
        vcl::ReportToTerminal(E.Message()); // no window can show it
        return;
    }
    const bool shown = mainForm_ && mainForm_->Visible();
    // A text that is no number: the box names its field, which then has the
    // focus back with its text selected, for the user to type anew.
    const auto* conversion = dynamic_cast<const EConvertError*>(&E);
    const TEdit* field = shown && conversion && conversion->Text() ? fieldHolding(*mainForm_, *conversion->Text()) : nullptr;
    const bool named = field && !field->AccessibleName().empty();
    const String message = named ? conversion->InField(field->AccessibleName()) : E.Message();
    // Found again once the box is closed: the form may be gone by then.
    const String fieldName = field ? field->Name() : String();
    toolkit_->ShowError(Title(), message, shown ? &static_cast<vcl::backend::FormPeer&>(mainForm_->Peer()) : nullptr,
                        vcl::Guarded([this, fieldName] {
                            auto* edit = mainForm_ && !fieldName.empty()
                                ? dynamic_cast<TEdit*>(mainForm_->FindComponent(fieldName))
                                : nullptr;
                            if (edit)
                                edit->Peer().TakeFocus();
                        }));
}

String TApplication::Title() const
{
    if (!title_.empty())
        return title_;
    return vcl::backend::ProgramName();
}

void TApplication::SetDesktopFileName(const String& Name)
{
    vcl::backend::SetDesktopFileName(Name); // kept by the toolkit, before or after start-up
}

void TApplication::SetTitle(const String& Title)
{
    title_ = Title;
}
