// Time from exec to the first frame in which the formula picture is on the
// screen, and peak RSS, of the programs given, run in turn round after round
// (A B C A B C ...), so that drift in the machine's speed falls on all alike.
//
//   first_frame ROUNDS NAME=PROGRAM ... --floors NAME=PROGRAM ...
// Each program before --floors is set against each floor.
//   first_frame --maps PROGRAM
// prints the files that the program has mapped at its first frame.
//
// The frame is watched from outside, on the X server: a window maps black
// before anything is painted, so the frame counts once the picture's box
// (257 x 81 at 144, 8 in every program's client area) is mostly white with
// some ink. Each program is killed once its frame is seen.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int boxLeft = 144;
constexpr int boxTop = 8;
constexpr int boxWidth = 257;
constexpr int boxHeight = 81;

struct Probe {
    std::string name;
    std::string program;
    std::vector<double> milliseconds;
    std::vector<double> peakMebibytes;
    bool printMaps = false;
};

void printMappedFiles(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/maps";
    std::FILE* maps = std::fopen(path.c_str(), "r");
    if (!maps)
        return;
    char line[4096];
    while (std::fgets(line, sizeof line, maps))
        if (const char* file = std::strchr(line, '/'))
            std::fputs(file, stdout);
    std::fclose(maps);
}

long long monotonicNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

class Screen {
public:
    Screen()
        : connection_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection_)) {
            std::fprintf(stderr, "cannot open the display\n");
            std::exit(1);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        pidAtom_ = atom(connection_, "_NET_WM_PID");
    }
    ~Screen() { xcb_disconnect(connection_); }

    // The viewable window of that process, searched among the top levels and,
    // under a window manager, inside their frames.
    xcb_window_t windowOf(pid_t pid) const { return search(root_, pid, 2); }

    // True once the picture's box of the window is mostly white with some ink.
    bool pictureShown(xcb_window_t window) const
    {
        Owned<xcb_translate_coordinates_reply_t> at(
            xcb_translate_coordinates_reply(
                connection_, xcb_translate_coordinates(connection_, window, root_, boxLeft, boxTop), nullptr),
            &std::free);
        if (!at)
            return false;
        Owned<xcb_get_image_reply_t> image(
            xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, at->dst_x, at->dst_y,
                                              boxWidth, boxHeight, ~0u),
                                nullptr),
            &std::free);
        if (!image || xcb_get_image_data_length(image.get()) < boxWidth * boxHeight * 4)
            return false; // only 24-bit screens, 4 bytes a pixel
        const uint8_t* pixel = xcb_get_image_data(image.get());
        int white = 0;
        int ink = 0;
        for (int i = 0; i < boxWidth * boxHeight; ++i, pixel += 4) {
            const int darkest = std::min({pixel[0], pixel[1], pixel[2]});
            const int lightest = std::max({pixel[0], pixel[1], pixel[2]});
            white += darkest >= 0xF0;
            ink += lightest < 0x80;
        }
        const int pixels = boxWidth * boxHeight;
        return white * 10 >= pixels * 7 && ink * 200 >= pixels;
    }

private:
    xcb_window_t search(xcb_window_t parent, pid_t pid, int depth) const
    {
        Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, parent), nullptr),
                                           &std::free);
        if (!tree)
            return XCB_WINDOW_NONE;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        for (int i = count - 1; i >= 0; --i) { // the newest on top
            Owned<xcb_get_property_reply_t> property(
                xcb_get_property_reply(
                    connection_, xcb_get_property(connection_, 0, children[i], pidAtom_, XCB_ATOM_CARDINAL, 0, 1),
                    nullptr),
                &std::free);
            if (property && xcb_get_property_value_length(property.get()) == 4 &&
                *static_cast<const uint32_t*>(xcb_get_property_value(property.get())) == static_cast<uint32_t>(pid)) {
                Owned<xcb_get_window_attributes_reply_t> attributes(
                    xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, children[i]),
                                                    nullptr),
                    &std::free);
                if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
                    return children[i];
            }
            if (depth > 1)
                if (const xcb_window_t found = search(children[i], pid, depth - 1))
                    return found;
        }
        return XCB_WINDOW_NONE;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
};

bool runOnce(const Screen& screen, Probe& probe)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {probe.program.data(), nullptr};
    pid_t pid = 0;
    const long long started = monotonicNow();
    const int spawned = posix_spawn(&pid, probe.program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;

    long long shown = 0;
    xcb_window_t window = XCB_WINDOW_NONE;
    const long long deadline = started + 10'000'000'000LL;
    while (!shown && monotonicNow() < deadline) {
        if (!window)
            window = screen.windowOf(pid);
        if (window && screen.pictureShown(window)) {
            shown = monotonicNow();
            if (probe.printMaps)
                printMappedFiles(pid);
        }
        else
            usleep(window ? 500 : 1000); // leaves the X server and the program their time
    }
    kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!shown) {
        std::fprintf(stderr, "%s: the picture never showed\n", probe.name.c_str());
        return false;
    }
    probe.milliseconds.push_back(static_cast<double>(shown - started) / 1e6);
    probe.peakMebibytes.push_back(static_cast<double>(usage.ru_maxrss) / 1024.0); // ru_maxrss is in KiB
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median of the per-round ratios and the interval that holds the middle
// half of them: rounds run back to back, so each ratio compares like with like.
void printRatios(const Probe& measured, const Probe& floor)
{
    auto ratios = [](const std::vector<double>& a, const std::vector<double>& b) {
        std::vector<double> result;
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            result.push_back(a[i] / b[i]);
        std::sort(result.begin(), result.end());
        return result;
    };
    const std::vector<double> frame = ratios(measured.milliseconds, floor.milliseconds);
    const std::vector<double> memory = ratios(measured.peakMebibytes, floor.peakMebibytes);
    const std::size_t n = frame.size();
    std::printf("ratio %s / %s: first frame %.3f (middle half %.3f-%.3f), peak RSS %.3f (%.3f-%.3f)\n",
                measured.name.c_str(), floor.name.c_str(), median(frame), frame[n / 4], frame[(3 * n) / 4],
                median(memory), memory[n / 4], memory[(3 * n) / 4]);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ROUNDS NAME=PROGRAM ... --floors NAME=PROGRAM ...\n", argv[0]);
        return 2;
    }
    if (std::strcmp(argv[1], "--maps") == 0) {
        const Screen screen;
        Probe probe{"program", argv[2], {}, {}, true};
        return runOnce(screen, probe) ? 0 : 1;
    }
    const int rounds = std::max(1, std::atoi(argv[1]));
    std::vector<Probe> probes;
    std::size_t measured = 0; // the first ones, up to --floors
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--floors") == 0) {
            measured = probes.size();
            continue;
        }
        const char* equals = std::strchr(argv[i], '=');
        if (!equals)
            return 2;
        probes.push_back({std::string(argv[i], static_cast<std::size_t>(equals - argv[i])), equals + 1, {}, {}});
    }
    const Screen screen;

    for (Probe& probe : probes) // warm the page cache once; not counted
        if (!runOnce(screen, probe))
            return 1;
    for (Probe& probe : probes) {
        probe.milliseconds.clear();
        probe.peakMebibytes.clear();
    }
    for (int round = 0; round < rounds; ++round)
        for (Probe& probe : probes)
            if (!runOnce(screen, probe))
                return 1;

    std::printf("%d alternating rounds\n", rounds);
    std::printf("%-34s %14s %14s %14s\n", "program", "first frame ms", "min ms", "peak RSS MiB");
    for (const Probe& probe : probes)
        std::printf("%-34s %14.2f %14.2f %14.1f\n", probe.name.c_str(), median(probe.milliseconds),
                    *std::min_element(probe.milliseconds.begin(), probe.milliseconds.end()),
                    median(probe.peakMebibytes));
    if (measured == 0)
        measured = 1;
    for (std::size_t i = 0; i < measured; ++i)
        for (std::size_t floor = measured; floor < probes.size(); ++floor)
            printRatios(probes[i], probes[floor]);
    return 0;
}
