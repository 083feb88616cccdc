// Time from exec to the first painted frame, and peak RSS, of the probes given,
// run in turn round after round (A B C A B C ...), so that drift in the
// machine's speed falls on all of them alike.
//
//   first_frame ROUNDS NAME=PROGRAM ...
// The first program is the one measured; the others are its floors.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Probe {
    std::string name;
    std::string program;
    std::vector<double> milliseconds;
    std::vector<double> peakMebibytes;
};

long long monotonicNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool runOnce(Probe& probe)
{
    int output[2];
    if (pipe(output) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    char* argv[] = {probe.program.data(), nullptr};
    pid_t pid = 0;
    const long long started = monotonicNow();
    const int spawned = posix_spawn(&pid, probe.program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        return false;
    }

    std::string text;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(output[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    close(output[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);

    const std::size_t at = text.find("paint ");
    if (at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: no first paint reported (status %d): %s\n", probe.name.c_str(), status,
                     text.c_str());
        return false;
    }
    const long long painted = std::atoll(text.c_str() + at + 6);
    probe.milliseconds.push_back(static_cast<double>(painted - started) / 1e6);
    probe.peakMebibytes.push_back(static_cast<double>(usage.ru_maxrss) / 1024.0); // ru_maxrss is in KiB
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ROUNDS NAME=PROGRAM ...\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    std::vector<Probe> probes;
    for (int i = 2; i < argc; ++i) {
        const char* equals = std::strchr(argv[i], '=');
        if (!equals)
            return 2;
        probes.push_back({std::string(argv[i], static_cast<std::size_t>(equals - argv[i])), equals + 1, {}, {}});
    }

    for (Probe& probe : probes) // warm the page cache once; not counted
        if (!runOnce(probe))
            return 1;
    for (Probe& probe : probes) {
        probe.milliseconds.clear();
        probe.peakMebibytes.clear();
    }
    for (int round = 0; round < rounds; ++round)
        for (Probe& probe : probes)
            if (!runOnce(probe))
                return 1;

    const Probe& measured = probes.front();
    std::printf("%d alternating rounds\n", rounds);
    std::printf("%-34s %14s %14s %14s\n", "probe", "first frame ms", "min ms", "peak RSS MiB");
    for (const Probe& probe : probes)
        std::printf("%-34s %14.2f %14.2f %14.1f\n", probe.name.c_str(), median(probe.milliseconds),
                    *std::min_element(probe.milliseconds.begin(), probe.milliseconds.end()),
                    median(probe.peakMebibytes));
    for (std::size_t i = 1; i < probes.size(); ++i)
        std::printf("ratio %s / %s: first frame %.3f, peak RSS %.3f\n", measured.name.c_str(),
                    probes[i].name.c_str(), median(measured.milliseconds) / median(probes[i].milliseconds),
                    median(measured.peakMebibytes) / median(probes[i].peakMebibytes));
    return 0;
}
