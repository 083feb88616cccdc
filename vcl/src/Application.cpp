#include "vcl/Forms.h"

#include "Backend.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Jpeg.h"
#include "vcl/StdCtrls.h"

#include <utility>

TApplication* Application = new TApplication;

TApplication::TApplication()
    : TComponent(nullptr)
{
}

TApplication::~TApplication()
{
    Shutdown();
}

void TApplication::Shutdown()
{
    DestroyComponents(); // the forms, while the toolkit is still up
    toolkit_.reset();
}

void TApplication::Initialize()
{
    if (toolkit_)
        return;
    // The classes that window descriptions name, before the first form is read.
    RegisterStdCtrls();
    RegisterExtCtrls();
    RegisterJpeg();
    // Logout, Ctrl+C and a closed terminal end the program as «Выход» does.
    toolkit_ = vcl::backend::StartToolkit([this] { closeOnSignal(); },
                                          [this](const Exception& Error) { ShowException(Error); });
}

void TApplication::setMainForm(TCustomForm* Form)
{
    mainForm_ = Form;
    mainForm_->closedHandler_ = [this] { Terminate(); }; // closing the main form ends the loop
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
    if (!terminated_)
        toolkit_->Run();
    running_ = false;
}

void TApplication::Terminate()
{
    terminated_ = true;
    if (running_)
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

// «Поле «f (φ)»: значение «abc» — не число.»
String inField(const String& field, const String& message)
{
    const String quoted = "Поле «" + field + "»";
    if (message.starts_with("Поле пусто"))
        return quoted + message.substr(String("Поле").size());
    for (const auto& [capital, small] : {std::pair{"Значение ", "значение "}, std::pair{"Число ", "число "}})
        if (message.starts_with(capital))
            return quoted + ": " + small + message.substr(String(capital).size());
    return quoted + ": " + message;
}

} // namespace

void TApplication::ShowException(const Exception& E)
{
    if (!toolkit_) {
        vcl::backend::ReportToTerminal(E.Message()); // no window can show it
        return;
    }
    const bool shown = mainForm_ && mainForm_->Visible();
    // A text that is no number: the box names its field, which then has the
    // focus back with its text selected, for the user to type anew.
    const auto* conversion = dynamic_cast<const EConvertError*>(&E);
    TEdit* field = shown && conversion && conversion->Text() ? fieldHolding(*mainForm_, *conversion->Text()) : nullptr;
    const String message = field && !field->AccessibleName().empty() ? inField(field->AccessibleName(), E.Message())
                                                                      : E.Message();
    toolkit_->ShowError(Title(), message, shown ? &static_cast<vcl::backend::FormPeer&>(mainForm_->Peer()) : nullptr);
    if (field)
        field->Peer().TakeFocus();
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
