#pragma once

#include "ui/image_file.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kurvo::plot {
struct RangeNames;
}

// What `kurvo --export` draws.
struct ExportOptions {
    std::string file;                     // where the image goes; "-": standard output
    std::string scale = "10";             // as the scale box shows it after its check
    bool scaleGiven = false;              // --scale was given: it wins over the row file's
    std::string rowsFile;                 // --rows: a row file to draw; none: the expressions alone
    std::optional<int> accuracy;          // 1, 2 or 3; none: the settings file's
    double ratio = 1;                     // device pixel ratio
    bool legend = false;                  // the key of the rows below the plot
    bool join = false;                    // --join: consecutive points joined by lines
    bool grid = false;                    // --grid: light lines at the ticks
    std::vector<std::string> expressions; // rows 1 to 8, UTF-8, as typed
    // The image's format: the file's suffix, or --format for standard output.
    kurvo::ui::ImageFormat format = kurvo::ui::ImageFormat::Png;
};

// What `kurvo --table` prints: x from `from` to `to` in steps of `step`, decimals with a
// point; the defaults are the table of the start-up scale 10, 21 lines.
struct TableOptions {
    std::string from = "-10";
    std::string to = "10";
    std::string step = "1";
    std::string rowsFile;                 // --rows: its ticked rows with text are the columns
    std::vector<std::string> expressions; // columns, UTF-8, as typed; with --rows over its rows
};

// What the messages about --table's range call its numbers: the options.
const kurvo::plot::RangeNames &tableRangeNames();

// What `kurvo --points` searches: the rows that show values of the expressions (over a row
// file's rows) from `from` to `to`, by default the plot's range -scale to scale.
struct PointsOptions {
    std::string rowsFile;                 // --rows: a row file whose rows are searched
    std::string scale = "10";             // as the scale box shows it after its check
    bool scaleGiven = false;              // --scale was given: it wins over the row file's
    std::optional<int> accuracy;          // 1, 2 or 3; none: the settings file's
    std::optional<double> from;           // --from
    std::optional<double> to;             // --to
    std::vector<std::string> expressions; // rows 1 to 8, UTF-8, as typed
};

// What `kurvo --area` integrates: the first expression, less the second when there is one.
struct AreaOptions {
    double from = 0;
    double to = 0;
    std::vector<std::string> expressions;
};

// What the window opens with.
struct WindowOptions {
    std::string rowsFile;       // a row file named alone, opened as Open Rows... opens it
    bool platformGiven = false; // Qt's -platform chooses where the window goes
};

struct CommandLine {
    enum class Mode { Window, Help, Version, Export, Table, Points, Area, UsageError };
    Mode mode = Mode::Window;
    ExportOptions exportOptions;
    std::string error; // what is wrong with the arguments, for UsageError
    TableOptions tableOptions;
    PointsOptions pointsOptions;
    AreaOptions areaOptions;
    WindowOptions windowOptions;
};

// Reads the arguments after the program's name. Without any of Kurvo's own options the
// window opens: Qt takes its own options then, any other option is a usage error, and one
// argument that is no option (or any after "--") is a row file to open. --help and
// --version win over everything before "--"; --table takes --from, --to, --step (a range
// that gives no table is a usage error) and --rows; --points takes --rows, --scale,
// --accuracy, --from and --to; --area needs --from and --to; the others need --export.
// --scale is read as the scale box reads its text, with the decimal separator.
CommandLine parseCommandLine(const std::vector<std::string> &arguments, std::string_view decimalSeparator);

// True when the window would find no display: neither DISPLAY nor WAYLAND_DISPLAY is set in
// `environment` (getenv's answers), and no platform is chosen with -platform or
// QT_QPA_PLATFORM. Qt would abort; the program says so in one line instead.
bool displayMissing(const WindowOptions &options, const std::function<const char *(const char *)> &environment);
std::string noDisplayText();

std::string helpText();
std::string versionLine(); // "Kurvo 1.0.0"
std::string usageErrorText(const std::string &error);

// Exit statuses of the command line's forms.
inline constexpr int kExitExpressionFailed = 1;
inline constexpr int kExitNoDisplay = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNotWritten = 3;
