// Start-up to the first painted window: Kurvo beside a minimal Qt Widgets window that shows
// one label. Starts the programs in turn, each as its own process that marks its first paint
// on a pipe of its own, whose descriptor KURVO_EXIT_AFTER_FIRST_PAINT names, and ends there,
// and prints for each the medians of the wall time from start to first paint, of the
// processor time (user and system, to the process's end) and of the peak memory (maximum
// resident set size), with each one's ratio to the minimal window. The programs run on the
// platform the environment names (QT_QPA_PLATFORM, or X11 on DISPLAY).
//
// usage: startup_bench [RUNS [PROGRAM...]]
//   RUNS starts of each program, 15 by default; the PROGRAMs instead of the Kurvo of this
//   build, for example an older and a newer build, measured in the same run. Options of
//   Google Benchmark (--benchmark_...), which `make bench` gives every benchmark program,
//   are ignored, but for --benchmark_min_time=0, the shortest run, which CI makes to see
//   that the benchmark runs: one start of each.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "process_runs.h"

namespace {

using namespace kurvo::bench;

// A program that never paints is ended by this alarm, which survives the exec.
constexpr unsigned kTimeoutSeconds = 60;

enum Measure { kWall, kProcessor, kMemory, kMeasureCount };
constexpr std::array<const char *, kMeasureCount> kMeasureNames{"wall time", "processor time", "peak memory"};
constexpr std::array<const char *, kMeasureCount> kUnits{"ms", "ms", "MiB"};

using Start = std::array<double, kMeasureCount>;

// One start of `program` until its first paint; ends the benchmark when it fails.
Start startOnce(const std::string &program)
{
    int mark[2];
    if (pipe(mark) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const double begin = nowMilliseconds();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (pid == 0) {
        close(mark[0]);
        setenv("KURVO_EXIT_AFTER_FIRST_PAINT", std::to_string(mark[1]).c_str(), 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        alarm(kTimeoutSeconds);
        execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(mark[1]);
    char byte = 0;
    const bool painted = read(mark[0], &byte, 1) == 1;
    const double elapsed = nowMilliseconds() - begin;
    close(mark[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        std::perror("wait4");
        std::exit(1);
    }
    if (!painted || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not reach its first paint (%s %d); start it by hand to see why\n", program.c_str(),
                     WIFEXITED(status) ? "exit status" : "signal",
                     WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
        std::exit(1);
    }
    // ru_maxrss is in KiB.
    return {elapsed, milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime),
            static_cast<double>(usage.ru_maxrss) / 1024.0};
}

struct Summary {
    double median, low, high;
};

Summary summarise(const std::vector<double> &values)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return {medianOf(values), *low, *high};
}

struct Program {
    std::string name;
    std::string path;
    std::array<std::vector<double>, kMeasureCount> starts;

    Summary summary(Measure measure) const { return summarise(starts[measure]); }
};

std::string platform()
{
    if (const char *name = std::getenv("QT_QPA_PLATFORM"); name && *name)
        return name;
    const char *display = std::getenv("DISPLAY");
    return std::string("the default platform, DISPLAY=") + (display ? display : "(none)");
}

} // namespace

int main(int argc, char *argv[])
{
    const ProcessRuns read = readProcessRuns(argc, argv);
    const int runs = read.runs;
    if (runs < 1) {
        std::fprintf(stderr, "usage: startup_bench [RUNS [PROGRAM...]]\n");
        return 2;
    }
    std::vector<Program> programs{{"minimal window", MINIMAL_WINDOW, {}}};
    if (!read.programs.empty()) {
        for (const std::string &program : read.programs)
            programs.push_back({program, program, {}});
    } else {
        programs.push_back({"Kurvo", KURVO_PROGRAM, {}});
    }
    const double loadBefore = loadAverage();

    // One start of each, not counted, brings them into the file cache.
    for (const Program &program : programs)
        startOnce(program.path);
    // Each round starts with the next program, so that each follows each other as often: a
    // start right after a larger program's is measurably slower on some machines.
    const std::size_t count = programs.size();
    for (int i = 0; i < runs; ++i) {
        for (std::size_t k = 0; k < count; ++k) {
            Program &program = programs[(static_cast<std::size_t>(i) + k) % count];
            const Start start = startOnce(program.path);
            for (int m = 0; m < kMeasureCount; ++m)
                program.starts[m].push_back(start[m]);
        }
    }

    std::printf("Start-up to the first paint on %s: %d starts of each program, in turn; load average %.2f "
                "before, %.2f after\n",
                platform().c_str(), runs, loadBefore, loadAverage());
    std::printf("%-20s", "median (min-max)");
    for (const char *name : kMeasureNames)
        std::printf("   %-30s", name);
    std::printf("\n");
    for (const Program &program : programs) {
        std::printf("%-20s", program.name.c_str());
        for (int m = 0; m < kMeasureCount; ++m) {
            const auto measure = static_cast<Measure>(m);
            const Summary s = program.summary(measure);
            char value[64];
            std::snprintf(value, sizeof value, "%.1f %s (%.1f-%.1f)", s.median, kUnits[m], s.low, s.high);
            std::printf("   %-23s", value);
            if (&program == &programs.front())
                std::printf("%7s", "");
            else
                std::printf(" %5.2fx", s.median / programs.front().summary(measure).median);
        }
        std::printf("\n");
    }
    return 0;
}
