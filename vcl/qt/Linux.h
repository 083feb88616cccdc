#pragma once

// Private to the Qt backend: all that is Linux's alone — a display that cannot
// be opened or is lost, the signals that end a session, the work that start-up
// hands to other cores, the program's name, the C library's number reading.

#include "vcl/SysUtils.h"

#include <QSocketNotifier>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace vcl::qt {

// The program's name as the C library keeps it, for the application object.
char* ProgramPath();

// Mends what the program was started with, before anything opens a file: a
// closed standard descriptor gets /dev/null, or the toolkit's first file would
// take its number and its messages would be written into it; the limits on
// descriptors and memory are raised as far as allowed. Raises an Exception
// naming what is short when what is left cannot run the program.
void PrepareProcess();

// Whether the descriptors allowed are all in use.
bool DescriptorsExhausted();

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

// SIGTERM, SIGINT and SIGHUP, turned into a call on the event loop: the
// handler only writes to a pipe that the loop watches. SIGINT and SIGHUP
// that the program was started ignoring stay ignored.
class SignalPipe {
public:
    explicit SignalPipe(std::function<void()> Received);
    ~SignalPipe();

    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

private:
    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> received_;
    std::vector<int> caught_;
};

} // namespace vcl::qt
