#pragma once

#include "vcl/Controls.h"

#include <functional>
#include <memory>
#include <string_view>
#include <utility>

class TPublished;

namespace vcl::backend {
class FormPeer;
class Toolkit;
}

enum TPosition {
    poDesigned,
    poDesktopCenter,
};

// A top-level window. Its Left, Top, Width and Height are the outer frame's;
// when the client area is smaller than its controls, scroll bars appear.
class TCustomForm : public TControl {
public:
    explicit TCustomForm(TComponent* Owner);
    ~TCustomForm() override;

    String GetText() const override;
    void SetText(const String& Text) override;

    TPosition Position() const { return position_; }
    void SetPosition(TPosition Position);
    TColor Color() const { return color_; }
    void SetColor(TColor Color);

    int ClientWidth() const;
    int ClientHeight() const;

    bool Visible() const;
    void Show();
    // Closes the window; closing the main form ends the application's loop.
    void Close();
    // Called once the window has closed, by Close or by the window system.
    void SetOnClosed(std::function<void()> Handler) { closedHandler_ = std::move(Handler); }

    bool AcceptsControls() const override { return true; }
    bool ReadProperty(const String& Name, const TPropertyValue& Value, const TMethodLookup& Methods) override;
    void Loaded() override;

protected:
    // Builds the controls from the form class's window description and binds
    // them to its fields; Source names the description in error messages.
    void ReadDescription(std::string_view Text, const TPublished& Published, std::string_view Source);

    void ChildBoundsChanged() override;
    void ApplyBounds() override;

private:
    vcl::backend::FormPeer& window() const;
    void closed();
    void firstShown();
    std::vector<TControl*> tabChain() const; // the focusable controls, by tab order

    std::function<void()> closedHandler_; // the application's, for its main form
    String caption_;
    TPosition position_ = poDesigned;
    TColor color_ = clBtnFace;
    bool shown_ = false;
};

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
};

// The program's one application object: owns the forms, runs the message loop
// and shows the errors that nobody else caught.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Brings up the toolkit. Uses the toolkit's application if one exists already.
    void Initialize();

    // Creates a form owned by the application; the first one becomes the main form.
    template <class Form>
    void CreateForm(Form*& Reference)
    {
        Reference = new Form(this);
        if (!mainForm_)
            setMainForm(Reference);
    }

    TCustomForm* MainForm() const { return mainForm_; }

    // Shows the main form and runs the message loop until the main form
    // closes. A toolkit whose loop cannot block (a browser's) returns at once
    // and the loop goes on.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Frees the forms and brings the toolkit down, at once if the loop has
    // ended, else as it ends. The program calls it as it ends: C++ orders no
    // finalization between our globals and the toolkit's, and Qt's own are
    // gone by the time static destructors run.
    void Shutdown();

    // The error box: the exception's message under the application's title.
    void ShowException(const Exception& E);

    // The id of the program's desktop entry (without ".desktop"), for the
    // window system to find its name and icon.
    void SetDesktopFileName(const String& Name);

    // The program's file name, unless set.
    String Title() const;
    void SetTitle(const String& Title);

protected:
    void Removing(TComponent* Component) override;

private:
    void setMainForm(TCustomForm* Form);
    void closeOnSignal();
    void loopEnded();

    std::unique_ptr<vcl::backend::Toolkit> toolkit_;
    TCustomForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool running_ = false;
    bool shutdownPending_ = false;
    String title_;
};

extern TApplication* Application;
