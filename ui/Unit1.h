/*
 * Declares one form and its global pointer: the control pointers start null and get their targets
 * through the name binding, so the click handlers can use them only after the description is read.
 */
#pragma once

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TForm1 : public TForm {
public: // published: bound by name to the window description
    TLabel* Label3 = nullptr;
    TEdit* Edit3 = nullptr;
    TLabel* Label4 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TLabel* Label5 = nullptr;
    TEdit* Edit1 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label8 = nullptr;
    TImage* Image1 = nullptr;

    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);

    explicit TForm1(TComponent* Owner);
};

extern TForm1* Form1;
