#pragma once

// Private to the Qt backend: what its application object needs beyond the
// widgets: the program's name for it, start-up work on other cores, and the
// watch on the display connection.

#include <thread>

namespace vcl::qt {

// The program's name as the C library keeps it, for the application object.
char* ProgramPath();

// Whether Qt is going to take X11: no other platform asked for, and no
// session that Qt would take for Wayland.
bool X11Platform();

// While Qt sets up its application object: fontconfig's set-up on a second
// core and the X11 platform plugin's loading on a third, where they are free.
class StartUpHelpers {
public:
    StartUpHelpers();
    // Once the application object is made: fontconfig is ready.
    void ApplicationMade();

private:
    std::jthread fonts_;
    std::jthread plugin_;
};

// Qt's messages while the toolkit starts are held back. If Qt gives up on the
// display (it would abort), the program says in one line which display it
// could not open and ends with 0; else the messages go on as usual once the
// toolkit is up. Afterwards a broken connection to the X server, which Qt
// would end with status 1, is said the same way and ends with 0.
class DisplayWatch {
public:
    DisplayWatch();
    ~DisplayWatch();
    void Started(); // the toolkit is up

    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;
};

} // namespace vcl::qt
