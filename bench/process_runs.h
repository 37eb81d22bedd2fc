// What the benchmarks that time whole processes share: clocks, medians, the load average,
// and their command line, `NAME [RUNS [PROGRAM...]]`, where the options of Google Benchmark
// (--benchmark_...), which `make bench` gives every benchmark program, are ignored but for
// --benchmark_min_time=0, CI's shortest run: one run of each.
#pragma once

#include <sys/time.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace kurvo::bench {

inline double nowMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

inline double milliseconds(const timeval &t)
{
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

// Of values that are not none.
inline double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double loadAverage()
{
    double load = 0;
    return getloadavg(&load, 1) == 1 ? load : -1;
}

struct ProcessRuns {
    int runs = 15;                     // below 1 when RUNS is not a count
    std::vector<std::string> programs; // the PROGRAMs given, if any
};

inline ProcessRuns readProcessRuns(int argc, char *argv[])
{
    std::vector<std::string> args;
    bool shortest = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.rfind("--benchmark_", 0) != 0)
            args.emplace_back(arg);
        else if (arg == "--benchmark_min_time=0")
            shortest = true;
    }
    ProcessRuns read;
    read.runs = shortest ? 1 : args.empty() ? 15 : std::atoi(args[0].c_str());
    if (args.size() > 1)
        read.programs.assign(args.begin() + 1, args.end());
    return read;
}

} // namespace kurvo::bench
