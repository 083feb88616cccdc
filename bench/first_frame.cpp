// Time from exec to the first frame in which the formula picture is on the
// screen, the CPU time the process has used by then, and peak RSS, of the
// programs given, run in turn round after round (A B C A B C ...), so that
// drift in the machine's speed falls on all alike. With --presses, each
// program is then pressed that many times before it is killed: «Вычислить»
// clicked, through XTest, and timed to the frame in which rez's label shows
// its new text; between two presses φ's field is given «2» and «6» in turn,
// so that every press changes the label.
//
//   first_frame ROUNDS [--presses N] NAME=PROGRAM ... --floors NAME=PROGRAM ...
// Each program before --floors is set against each floor.
//   first_frame --maps PROGRAM
// prints the files that the program has mapped at its first frame.
//   first_frame --smaps DIR ROUNDS ...
// also keeps each round's /proc/PID/smaps at the first frame, as
// DIR/NAME-ROUND.smaps, for bench/rss_by_mapping.py.
//
// The frame is watched from outside, on the X server: a window maps black
// before anything is painted, so the frame counts once the picture's box
// (257 x 81 at 144, 8 in every program's client area) is mostly white with
// some ink. Every program has the window's design geometry, which the
// presses click and read at.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <memory>
#include <utility>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int boxLeft = 144;
constexpr int boxTop = 8;
constexpr int boxWidth = 257;
constexpr int boxHeight = 81;

// Where the presses click, type and look, in the client area.
struct Box {
    int left, top, width, height;
};
constexpr Box phiField{43, 12, 86, 28};
constexpr Box computeButton{108, 168, 75, 25};
constexpr Box rezLabel{160, 96, 160, 20}; // wider than at first: the label grows with its text

struct Probe {
    Probe(std::string name_, std::string program_)
        : name(std::move(name_))
        , program(std::move(program_))
    {
    }
    std::string name;
    std::string program;
    std::vector<double> milliseconds;
    std::vector<double> cpuMilliseconds;
    std::vector<double> peakMebibytes;
    std::vector<double> pressMilliseconds; // each round's median
    bool printMaps = false;
};

int presses = 0;
const char* smapsDirectory = nullptr;

// The CPU time of all the process's threads so far, from the scheduler's
// nanosecond counts.
double cpuMillisecondsOf(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* directory = opendir(tasks.c_str());
    if (!directory)
        return 0;
    double total = 0;
    while (const dirent* entry = readdir(directory)) {
        if (entry->d_name[0] == '.')
            continue;
        if (std::FILE* file = std::fopen((tasks + "/" + entry->d_name + "/schedstat").c_str(), "r")) {
            unsigned long long nanoseconds = 0;
            if (std::fscanf(file, "%llu", &nanoseconds) == 1)
                total += static_cast<double>(nanoseconds) / 1e6;
            std::fclose(file);
        }
    }
    closedir(directory);
    return total;
}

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

void keepSmaps(pid_t pid, const Probe& probe)
{
    std::FILE* from = std::fopen(("/proc/" + std::to_string(pid) + "/smaps").c_str(), "r");
    if (!from)
        return;
    const std::string path = std::string(smapsDirectory) + "/" + probe.name + "-" +
                             std::to_string(probe.milliseconds.size()) + ".smaps";
    if (std::FILE* to = std::fopen(path.c_str(), "w")) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, from)) > 0;)
            std::fwrite(buffer, 1, n, to);
        std::fclose(to);
    }
    std::fclose(from);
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
        const std::string shown = capture(window, {boxLeft, boxTop, boxWidth, boxHeight});
        if (shown.size() < std::size_t(boxWidth) * boxHeight * 4)
            return false; // only 24-bit screens, 4 bytes a pixel
        const auto* pixel = reinterpret_cast<const uint8_t*>(shown.data());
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

    // The box's pixels as the screen shows them, empty if it cannot be read.
    std::string capture(xcb_window_t window, Box box) const
    {
        const auto [x, y] = onScreen(window, box.left, box.top);
        Owned<xcb_get_image_reply_t> image(
            xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, int16_t(x), int16_t(y),
                                              uint16_t(box.width), uint16_t(box.height), ~0u),
                                nullptr),
            &std::free);
        if (!image)
            return {};
        return {reinterpret_cast<const char*>(xcb_get_image_data(image.get())),
                std::size_t(xcb_get_image_data_length(image.get()))};
    }

    // A left click in the middle of the box, as from the mouse.
    void click(xcb_window_t window, Box box) const
    {
        const auto [x, y] = onScreen(window, box.left + box.width / 2, box.top + box.height / 2);
        xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, int16_t(x), int16_t(y), 0);
        xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, root_, 0, 0, 0);
        xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, root_, 0, 0, 0);
        xcb_flush(connection_);
    }

    // Returns once no client holds the pointer. A window manager that takes
    // a click to focus or raise the window holds the click back until it
    // lets it through; keys sent before then reach the control that had the
    // focus, not the one clicked.
    void settle() const
    {
        const long long deadline = monotonicNow() + 1'000'000'000LL;
        while (monotonicNow() < deadline) {
            Owned<xcb_grab_pointer_reply_t> grab(
                xcb_grab_pointer_reply(connection_,
                                       xcb_grab_pointer(connection_, 0, root_, 0, XCB_GRAB_MODE_ASYNC,
                                                        XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE, XCB_CURSOR_NONE,
                                                        XCB_CURRENT_TIME),
                                       nullptr),
                &std::free);
            if (grab && grab->status == XCB_GRAB_STATUS_SUCCESS) {
                xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
                xcb_flush(connection_);
                return;
            }
            usleep(200);
        }
    }

    // The key of that keysym pressed and released.
    void key(uint32_t keysym) const
    {
        fake(XCB_KEY_PRESS, keycodeOf(keysym));
        fake(XCB_KEY_RELEASE, keycodeOf(keysym));
        xcb_flush(connection_);
    }

private:
    std::pair<int, int> onScreen(xcb_window_t window, int x, int y) const
    {
        Owned<xcb_translate_coordinates_reply_t> at(
            xcb_translate_coordinates_reply(
                connection_, xcb_translate_coordinates(connection_, window, root_, int16_t(x), int16_t(y)), nullptr),
            &std::free);
        return at ? std::pair<int, int>{at->dst_x, at->dst_y} : std::pair<int, int>{-1, -1};
    }

    void fake(uint8_t type, xcb_keycode_t keycode) const
    {
        xcb_test_fake_input(connection_, type, keycode, XCB_CURRENT_TIME, root_, 0, 0, 0);
    }

    // The keyboard's mapping is asked of the server once, at the first key.
    xcb_keycode_t keycodeOf(uint32_t keysym) const
    {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        if (!mapping_)
            mapping_.reset(xcb_get_keyboard_mapping_reply(
                connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, uint8_t(count)), nullptr));
        if (!mapping_)
            return 0;
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping_.get());
        for (int code = 0; code < count; ++code)
            if (keysyms[code * mapping_->keysyms_per_keycode] == keysym)
                return xcb_keycode_t(setup->min_keycode + code);
        return 0;
    }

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
    mutable Owned<xcb_get_keyboard_mapping_reply_t> mapping_{nullptr, &std::free};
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
            probe.cpuMilliseconds.push_back(cpuMillisecondsOf(pid));
            if (probe.printMaps)
                printMappedFiles(pid);
            if (smapsDirectory)
                keepSmaps(pid, probe);
        }
        else
            usleep(window ? 500 : 1000); // leaves the X server and the program their time
    }
    bool pressed = true;
    if (shown && presses > 0) {
        std::vector<double> times;
        for (int i = 0; i < presses && pressed; ++i) {
            // φ's text replaced while nothing is timed: End, four BackSpaces
            // (it holds «1,3» or a digit), the digit, until the field shows it.
            const std::string typed = screen.capture(window, phiField);
            screen.click(window, phiField);
            screen.settle();
            screen.key(0xff57); // End
            for (int erased = 0; erased < 4; ++erased)
                screen.key(0xff08); // BackSpace
            screen.key(i % 2 ? '6' : '2');
            const long long typing = monotonicNow();
            while (screen.capture(window, phiField) == typed && monotonicNow() < typing + 1'000'000'000LL)
                usleep(1000);
            usleep(20'000); // the caret's blink and the rest of the typing's repaints
            const std::string before = screen.capture(window, rezLabel);
            const long long clicked = monotonicNow();
            screen.click(window, computeButton);
            long long drawn = 0;
            while (!drawn && monotonicNow() < clicked + 2'000'000'000LL)
                if (screen.capture(window, rezLabel) != before)
                    drawn = monotonicNow();
            if (drawn)
                times.push_back(static_cast<double>(drawn - clicked) / 1e6);
            else {
                std::fprintf(stderr, "%s: press %d drew nothing in rez's label\n", probe.name.c_str(), i + 1);
                pressed = false;
            }
            usleep(20'000);
        }
        if (pressed) {
            std::sort(times.begin(), times.end());
            probe.pressMilliseconds.push_back(times[times.size() / 2]);
        }
    }
    kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!shown) {
        std::fprintf(stderr, "%s: the picture never showed\n", probe.name.c_str());
        return false;
    }
    if (!pressed)
        return false;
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
    const std::vector<double> cpu = ratios(measured.cpuMilliseconds, floor.cpuMilliseconds);
    const std::vector<double> memory = ratios(measured.peakMebibytes, floor.peakMebibytes);
    const std::size_t n = frame.size();
    std::printf("ratio %s / %s: first frame %.3f (middle half %.3f-%.3f), its CPU %.3f (%.3f-%.3f), "
                "peak RSS %.3f (%.3f-%.3f)\n",
                measured.name.c_str(), floor.name.c_str(), median(frame), frame[n / 4], frame[(3 * n) / 4],
                median(cpu), cpu[n / 4], cpu[(3 * n) / 4], median(memory), memory[n / 4], memory[(3 * n) / 4]);
    if (presses > 0) {
        const std::vector<double> press = ratios(measured.pressMilliseconds, floor.pressMilliseconds);
        std::printf("ratio %s / %s: press %.3f (middle half %.3f-%.3f)\n", measured.name.c_str(),
                    floor.name.c_str(), median(press), press[n / 4], press[(3 * n) / 4]);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    const char* self = argv[0];
    if (argc > 2 && std::strcmp(argv[1], "--smaps") == 0) {
        smapsDirectory = argv[2];
        argv += 2; // argv[0] is no longer ours: the rest reads from argv[1]
        argc -= 2;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s [--smaps DIR] ROUNDS [--presses N] NAME=PROGRAM ... --floors NAME=PROGRAM ...\n", self);
        return 2;
    }
    if (std::strcmp(argv[1], "--maps") == 0) {
        const Screen screen;
        Probe probe{"program", argv[2]};
        probe.printMaps = true;
        return runOnce(screen, probe) ? 0 : 1;
    }
    const int rounds = std::max(1, std::atoi(argv[1]));
    std::vector<Probe> probes;
    std::size_t measured = 0; // the first ones, up to --floors
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--presses") == 0 && i + 1 < argc) {
            presses = std::max(0, std::atoi(argv[++i]));
            continue;
        }
        if (std::strcmp(argv[i], "--floors") == 0) {
            measured = probes.size();
            continue;
        }
        const char* equals = std::strchr(argv[i], '=');
        if (!equals)
            return 2;
        probes.emplace_back(std::string(argv[i], static_cast<std::size_t>(equals - argv[i])), equals + 1);
    }
    const Screen screen;

    for (Probe& probe : probes) // warm the page cache once; not counted
        if (!runOnce(screen, probe))
            return 1;
    for (Probe& probe : probes)
        probe = Probe{probe.name, probe.program};
    for (int round = 0; round < rounds; ++round)
        for (Probe& probe : probes)
            if (!runOnce(screen, probe))
                return 1;

    std::printf("%d alternating rounds", rounds);
    if (presses > 0)
        std::printf(", %d presses a round", presses);
    std::printf("\n%-34s %14s %14s %14s %14s", "program", "first frame ms", "min ms", "its CPU ms", "peak RSS MiB");
    std::printf(presses > 0 ? " %14s\n" : "%s\n", presses > 0 ? "press ms" : "");
    for (const Probe& probe : probes) {
        std::printf("%-34s %14.2f %14.2f %14.2f %14.1f", probe.name.c_str(), median(probe.milliseconds),
                    *std::min_element(probe.milliseconds.begin(), probe.milliseconds.end()),
                    median(probe.cpuMilliseconds), median(probe.peakMebibytes));
        if (presses > 0)
            std::printf(" %14.3f", median(probe.pressMilliseconds));
        std::printf("\n");
    }
    if (measured == 0)
        measured = 1;
    for (std::size_t i = 0; i < measured; ++i)
        for (std::size_t floor = measured; floor < probes.size(); ++floor)
            printRatios(probes[i], probes[floor]);
    return 0;
}
