// `kurvo --export` as a whole process beside the floor: a hand-written Qt program that draws
// the same image and writes the same PNG (export_floor). Two exports: the densest drawing
// (the drawing benchmark's eight rows at scale 100, step 0.001) and a trivial one (x at
// scale 10); and `kurvo --version`, the cost of starting the program at all. Kurvo and the
// floor run in pairs, in turn, each as its own process to its end; printed are the medians
// of the processor time (user and system) and of the wall time, each export's ratio to the
// floor's median, and the median of the ratios of the pairs, which a change of load on the
// machine upsets less. The drawing runs on the machine's cores unless KURVO_THREADS, passed
// on to Kurvo, says otherwise.
//
// usage: export_bench [RUNS]
//   RUNS pairs of each export, 15 by default. Options of Google Benchmark (--benchmark_...),
//   which `make bench` gives every benchmark program, are ignored, but for
//   --benchmark_min_time=0, the shortest run, which CI makes to see that the benchmark
//   runs: one pair of each.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A program that hangs is ended by this alarm, which survives the exec.
constexpr unsigned kTimeoutSeconds = 60;

enum Measure { kProcessor, kWall, kMeasureCount };
constexpr std::array<const char *, kMeasureCount> kMeasureNames{"processor time", "wall time"};

using Run = std::array<double, kMeasureCount>;
using Command = std::vector<std::string>;

double nowMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double milliseconds(const timeval &t)
{
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

// One run of `command` to its end; ends the benchmark when it fails.
Run runOnce(const Command &command)
{
    std::vector<char *> argv;
    for (const std::string &arg : command)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    const double begin = nowMilliseconds();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        alarm(kTimeoutSeconds);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        std::perror("wait4");
        std::exit(1);
    }
    const double elapsed = nowMilliseconds() - begin;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string line;
        for (const std::string &arg : command)
            line += " '" + arg + "'";
        std::fprintf(stderr, "failed (%s %d):%s\nrun it by hand to see why\n",
                     WIFEXITED(status) ? "exit status" : "signal",
                     WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status), line.c_str());
        std::exit(1);
    }
    return {milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime), elapsed};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Program {
    std::string name;
    Command command;
    std::array<std::vector<double>, kMeasureCount> runs;

    void add(const Run &run)
    {
        for (int m = 0; m < kMeasureCount; ++m)
            runs[m].push_back(run[m]);
    }
    double median(Measure m) const { return ::median(runs[m]); }
};

// Kurvo's export and the floor's of the same drawing, run in pairs.
struct Export {
    Program kurvo, floor;

    void runPair(bool floorFirst)
    {
        if (floorFirst)
            floor.add(runOnce(floor.command));
        kurvo.add(runOnce(kurvo.command));
        if (!floorFirst)
            floor.add(runOnce(floor.command));
    }

    double pairedRatio(Measure m) const
    {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < kurvo.runs[m].size(); ++i)
            ratios.push_back(kurvo.runs[m][i] / floor.runs[m][i]);
        return ::median(ratios);
    }
};

std::string threads()
{
    const char *count = std::getenv("KURVO_THREADS");
    return count && *count ? std::string("KURVO_THREADS=") + count
                           : "the machine's " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores";
}

double loadAverage()
{
    double load = 0;
    return getloadavg(&load, 1) == 1 ? load : -1;
}

void printProgram(const Program &program, const Program *floor, const Export *pair)
{
    std::printf("%-22s", program.name.c_str());
    for (int m = 0; m < kMeasureCount; ++m) {
        const auto measure = static_cast<Measure>(m);
        char value[32];
        std::snprintf(value, sizeof value, "%.1f ms", program.median(measure));
        std::printf("   %-10s", value);
        if (floor)
            std::printf(" %5.2fx (paired %5.2fx)", program.median(measure) / floor->median(measure),
                        pair->pairedRatio(measure));
        else
            std::printf(" %22s", "");
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[])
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
    const int runs = shortest ? 1 : args.empty() ? 15 : std::atoi(args[0].c_str());
    if (runs < 1 || args.size() > 1) {
        std::fprintf(stderr, "usage: export_bench [RUNS]\n");
        return 2;
    }
    char folderTemplate[] = "/tmp/kurvo-export-bench-XXXXXX";
    if (!mkdtemp(folderTemplate)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string folder = folderTemplate;
    const std::string kurvo = KURVO_PROGRAM;
    const std::string floor = EXPORT_FLOOR;

    // The drawing benchmark's eight rows.
    Command densest{kurvo,
                    "--export",
                    folder + "/densest.png",
                    "--scale",
                    "100",
                    "--accuracy",
                    "3",
                    "--",
                    "Sin(x)",
                    "x * x",
                    "2 * x",
                    "Sqr(Abs(x))",
                    "Exp(-x * x) * 10",
                    "1 / x",
                    "Cos(x) * x",
                    "x ^ 3 / 100"};
    std::vector<Export> exports{
        {{"densest: Kurvo", densest, {}}, {"densest: floor", {floor, folder + "/densest-floor.png", "densest"}, {}}},
        {{"one row: Kurvo", {kurvo, "--export", folder + "/one-row.png", "--scale", "10", "--accuracy", "3", "x"}, {}},
         {"one row: floor", {floor, folder + "/one-row-floor.png", "one-row"}, {}}},
    };
    Program version{"kurvo --version", {kurvo, "--version"}, {}};
    const double loadBefore = loadAverage();

    // One run of each, not counted, brings them into the file cache.
    for (Export &e : exports)
        runOnce(e.kurvo.command), runOnce(e.floor.command);
    runOnce(version.command);
    // Every other pair starts with the floor, so that each follows the other as often.
    for (int i = 0; i < runs; ++i) {
        for (Export &e : exports)
            e.runPair(i % 2 == 1);
        version.add(runOnce(version.command));
    }
    std::filesystem::remove_all(folder);

    std::printf("Exports, whole processes on %s: %d pairs of runs, in turn; load average %.2f before, "
                "%.2f after\n",
                threads().c_str(), runs, loadBefore, loadAverage());
    std::printf("%-22s", "median");
    for (const char *name : kMeasureNames)
        std::printf("   %-33s", name);
    std::printf("\n");
    for (const Export &e : exports) {
        printProgram(e.kurvo, &e.floor, &e);
        printProgram(e.floor, nullptr, nullptr);
    }
    printProgram(version, nullptr, nullptr);
    return 0;
}
