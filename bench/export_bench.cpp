// `kurvo --export` as a whole process beside the floor: a hand-written Qt program that draws
// the same image and writes the same PNG (export_floor). Two exports: the densest drawing
// (the drawing benchmark's eight rows at scale 100, step 0.001) and a trivial one (x at
// scale 10); and `kurvo --version`, the cost of starting the program at all. The floor and
// Kurvo run in turn, each as its own process to its end; printed are the medians of the
// processor time (user and system) and of the wall time, each Kurvo's ratio to the floor's
// median, and the median of the ratios of the runs of one round, which a change of load on
// the machine upsets less. The drawing runs on the machine's cores unless KURVO_THREADS,
// passed on to Kurvo, says otherwise.
//
// usage: export_bench [RUNS [PROGRAM...]]
//   RUNS runs of each, 15 by default; the PROGRAMs instead of the Kurvo of this build, for
//   example an older and a newer build, measured in the same run. Options of Google
//   Benchmark (--benchmark_...), which `make bench` gives every benchmark program, are
//   ignored, but for --benchmark_min_time=0, the shortest run, which CI makes to see that
//   the benchmark runs: one run of each.

#include "benchmark_rows.h"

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
#include <system_error>
#include <vector>

#include "process_runs.h"

namespace {

using namespace kurvo::bench;

// A program that hangs is ended by this alarm, which survives the exec.
constexpr unsigned kTimeoutSeconds = 60;

enum Measure { kProcessor, kWall, kMeasureCount };
constexpr std::array<const char *, kMeasureCount> kMeasureNames{"processor time", "wall time"};

using Run = std::array<double, kMeasureCount>;
using Command = std::vector<std::string>;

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

struct Program {
    std::string name;
    Command command;
    std::array<std::vector<double>, kMeasureCount> runs;

    void run()
    {
        const Run once = runOnce(command);
        for (int m = 0; m < kMeasureCount; ++m)
            runs[m].push_back(once[m]);
    }
    double median(Measure m) const { return medianOf(runs[m]); }
};

// One drawing exported by the floor and by each Kurvo, in turn: a round runs each once.
struct Export {
    Program floor;
    std::vector<Program> kurvos;

    void runRound(std::size_t first)
    {
        const std::size_t count = kurvos.size() + 1;
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t i = (first + k) % count;
            i == 0 ? floor.run() : kurvos[i - 1].run();
        }
    }

    double pairedRatio(const Program &kurvo, Measure m) const
    {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < kurvo.runs[m].size(); ++i)
            ratios.push_back(kurvo.runs[m][i] / floor.runs[m][i]);
        return medianOf(ratios);
    }
};

std::string threads()
{
    const char *count = std::getenv("KURVO_THREADS");
    return count && *count ? std::string("KURVO_THREADS=") + count
                           : "the machine's " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores";
}

// The folder the exports go to, removed at the end, also when a run fails.
std::string outputFolder;

void removeOutputFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(outputFolder, ignored);
}

// A program's medians, and a Kurvo's ratios to the floor's.
void printProgram(const Program &program, const Export *of)
{
    std::printf("%-32s", program.name.c_str());
    for (int m = 0; m < kMeasureCount; ++m) {
        const auto measure = static_cast<Measure>(m);
        char value[32];
        std::snprintf(value, sizeof value, "%.1f ms", program.median(measure));
        std::printf("   %-10s", value);
        if (of)
            std::printf(" %5.2fx (paired %5.2fx)", program.median(measure) / of->floor.median(measure),
                        of->pairedRatio(program, measure));
        else
            std::printf(" %22s", "");
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[])
{
    const ProcessRuns read = readProcessRuns(argc, argv);
    const int runs = read.runs;
    if (runs < 1) {
        std::fprintf(stderr, "usage: export_bench [RUNS [PROGRAM...]]\n");
        return 2;
    }
    std::vector<std::string> kurvos = read.programs;
    if (kurvos.empty())
        kurvos.emplace_back(KURVO_PROGRAM);
    char folderTemplate[] = "/tmp/kurvo-export-bench-XXXXXX";
    if (!mkdtemp(folderTemplate)) {
        std::perror("mkdtemp");
        return 1;
    }
    outputFolder = folderTemplate;
    std::atexit(removeOutputFolder);
    const std::string &folder = outputFolder;
    const std::string floor = EXPORT_FLOOR;

    Command densest{"--scale", "100", "--accuracy", "3", "--"};
    for (const auto &[index, text] : kurvo::testing::kBenchmarkRows)
        densest.push_back(text);
    const Command oneRow{"--scale", "10", "--accuracy", "3", "x"};
    std::vector<Export> exports{{{"densest: floor", {floor, folder + "/densest-floor.png", "densest"}, {}}, {}},
                                {{"one row: floor", {floor, folder + "/one-row-floor.png", "one-row"}, {}}, {}}};
    std::vector<Program> versions;
    for (const std::string &kurvo : kurvos) {
        const std::string name = kurvos.size() == 1 ? std::string("Kurvo") : kurvo;
        Command densestExport{kurvo, "--export", folder + "/densest.png"};
        densestExport.insert(densestExport.end(), densest.begin(), densest.end());
        exports[0].kurvos.push_back({"densest: " + name, densestExport, {}});
        Command oneRowExport{kurvo, "--export", folder + "/one-row.png"};
        oneRowExport.insert(oneRowExport.end(), oneRow.begin(), oneRow.end());
        exports[1].kurvos.push_back({"one row: " + name, oneRowExport, {}});
        versions.push_back({"--version: " + name, {kurvo, "--version"}, {}});
    }
    const double loadBefore = loadAverage();

    // One run of each, not counted, brings them into the file cache.
    for (const Export &e : exports) {
        runOnce(e.floor.command);
        for (const Program &kurvo : e.kurvos)
            runOnce(kurvo.command);
    }
    // Each round starts with the next program, so that each follows each other as often.
    for (int i = 0; i < runs; ++i) {
        for (Export &e : exports)
            e.runRound(static_cast<std::size_t>(i));
        for (Program &version : versions)
            version.run();
    }

    std::printf("Exports, whole processes, the drawing on %s: %d runs of each, in turn; load average %.2f "
                "before, %.2f after\n",
                threads().c_str(), runs, loadBefore, loadAverage());
    std::printf("%-32s", "median");
    for (const char *name : kMeasureNames)
        std::printf("   %-33s", name);
    std::printf("\n");
    for (const Export &e : exports) {
        for (const Program &kurvo : e.kurvos)
            printProgram(kurvo, &e);
        printProgram(e.floor, nullptr);
    }
    for (const Program &version : versions)
        printProgram(version, nullptr);
    return 0;
}
