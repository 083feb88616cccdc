#pragma once

// Private to the backends of POSIX systems: the care of the process that any
// toolkit there needs, whatever draws its windows.

#include "vcl/SysUtils.h"

#include <string>
#include <vector>

namespace vcl::posix {

// Mends what the program was started with, before anything opens a file: a
// closed standard descriptor gets /dev/null, or the toolkit's first file would
// take its number and its messages would be written into it; the limits on
// descriptors and memory are raised as far as allowed; SIGPIPE is ignored,
// so that a write to a closed pipe fails instead. Raises an Exception
// naming what is short when what is left cannot run the program.
void PrepareProcess();

// Whether the descriptors allowed are all in use.
bool DescriptorsExhausted();

// Whether the server at a D-Bus address (unix:path=, unix:abstract=,
// tcp:host=,port=) or a local X display (":0") takes the connection and
// then says nothing, within the time, to a client's first words: a stopped
// daemon, or a server that hangs. A toolkit would wait on it for ever, with
// no window. false where it answers, refuses, cannot be reached, or the
// address is of another kind: the toolkit reports those itself.
bool BusNeverAnswers(const std::string& address, int milliseconds);
bool DisplayNeverAnswers(const std::string& display, int milliseconds);

// SIGTERM, SIGINT and SIGHUP, turned into a byte on a pipe that the toolkit's
// loop watches, once it does (Watched); before that, and if the loop has not
// ended the program within 3 s, the handler ends it with 0 at once, so that
// no bus or display that never answers can keep it. The three are blocked
// from before main until the pipe is in place. SIGINT and SIGHUP that the
// program was started ignoring stay ignored.
class SignalPipe {
public:
    SignalPipe();
    ~SignalPipe();

    // The end to watch for reading; -1 where no pipe could be made.
    int ReadEnd() const { return fds_[0]; }
    // Reads what the signals wrote, once the loop has seen it.
    void Drain();
    // The toolkit's loop now watches the read end.
    void Watched();

    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

private:
    int fds_[2] = {-1, -1};
    std::vector<int> caught_;
};

} // namespace vcl::posix
