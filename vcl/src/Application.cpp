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

void TApplication::ShowException(const Exception& E)
{
    if (!toolkit_) {
        vcl::backend::ReportToTerminal(E.Message()); // no window can show it
        return;
    }
    vcl::backend::FormPeer* owner = nullptr;
    if (mainForm_ && mainForm_->Visible())
        owner = &static_cast<vcl::backend::FormPeer&>(mainForm_->Peer());
    toolkit_->ShowError(Title(), E.Message(), owner);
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
