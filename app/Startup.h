#pragma once

#include "vcl/Forms.h"

// The program's whole life: start-up, the message loop until the main window
// closes, and the display of an error that escapes start-up. Returns the exit
// code, 0 in every case.
template <class MainForm>
int RunProgram(MainForm*& Form)
{
    try {
        Application->Initialize();
        Application->CreateForm(Form);
        Application->Run();
    } catch (const Exception& exception) {
        Application->ShowException(exception);
    } catch (...) {
        try {
            throw Exception("");
        } catch (const Exception& exception) {
            Application->ShowException(exception);
        }
    }
    Application->Shutdown(); // frees the window and its controls
    return 0;
}
