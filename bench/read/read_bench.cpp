// How long StrToFloat takes over texts of a megabyte, on the build it runs on:
// the median of a few rounds for each shape of text, in milliseconds. Plain
// C++ rather than Google Benchmark, so that every build can run it, the
// Windows one under Wine and the arm64 one under qemu among them.

#include "vcl/SysUtils.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double medianMilliseconds(const std::string& text, int rounds)
{
    const TFormatSettings comma{","};
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        try {
            volatile long double value = StrToFloat(text, comma);
            (void)value;
        } catch (const EConvertError&) {
            // an overflowing row is timed to its error
        }
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    constexpr std::size_t megabyte = 1'000'000;
    struct Row {
        const char* name;
        std::string text;
    };
    const std::string zeros(megabyte - 10, '0');
    const Row rows[] = {
        {"1 MB after the comma", "0," + std::string(megabyte - 2, '3')},
        {"1 MB, its exponent brings it to 1", "1" + zeros + "e-" + std::to_string(zeros.size())},
        {"100 KB after the comma", "0," + std::string(megabyte / 10 - 2, '3')},
        {"1 MB too large", "1" + std::string(megabyte - 1, '7')},
        {"0,1", "0,1"},
    };
    for (const Row& row : rows)
        std::printf("%-32s %10.3f ms\n", row.name, medianMilliseconds(row.text, rounds));
}
