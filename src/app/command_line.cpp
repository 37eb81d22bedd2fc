#include "app/command_line.h"

#include "common/failure.h"
#include "common/row_set.h"
#include "kurvo/identity.h"
#include "plot/scale_box.h"
#include "plot/value_table.h"
#include "ui/fatal_report.h"
#include "ui/image_file.h"
#include "ui/message_box.h"

#include <charconv>
#include <cmath>

namespace {

constexpr double kMaxRatio = 8;

std::string_view optionName(std::string_view argument)
{
    return argument.substr(0, argument.find('='));
}

bool isOwnOption(std::string_view name)
{
    return name == "--export" || name == "--scale" || name == "--accuracy" || name == "--ratio" || name == "--rows"
        || name == "--join" || name == "--grid" || name == "--legend" || name == "--format";
}

// Options of --export that take no value.
bool isSwitch(std::string_view name)
{
    return name == "--join" || name == "--grid" || name == "--legend";
}

bool isTableOption(std::string_view name)
{
    return name == "--table" || name == "--from" || name == "--to" || name == "--step";
}

// The options every Qt program takes (QGuiApplication's and QApplication's, the X11 ones
// too), with one dash or two; the first group takes the next argument as its value.
constexpr std::string_view kQtOptionsWithValue[] = {"platform",
                                                    "platformpluginpath",
                                                    "platformtheme",
                                                    "plugin",
                                                    "qwindowgeometry",
                                                    "geometry",
                                                    "qwindowicon",
                                                    "icon",
                                                    "qwindowtitle",
                                                    "title",
                                                    "session",
                                                    "display",
                                                    "name",
                                                    "style",
                                                    "stylesheet",
                                                    "visual"};
constexpr std::string_view kQtOptionsAlone[] = {"reverse", "widgetcount",  "nograb",        "dograb",
                                                "sync",    "testability",  "qmljsdebugger", "fontengine",
                                                "dialogs", "dpiawareness", "darkmode"};

// A Qt option's name, without its dashes and its "=value".
std::string_view qtOptionName(std::string_view argument)
{
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    return argument.substr(0, argument.find('='));
}

// How many arguments a Qt option takes after itself, or nothing when it is none of Qt's.
std::optional<int> qtOptionValues(std::string_view argument)
{
    const std::string_view name = qtOptionName(argument);
    const bool valueAttached = argument.find('=') != std::string_view::npos;
    for (std::string_view option : kQtOptionsWithValue)
        if (name == option)
            return valueAttached ? 0 : 1;
    for (std::string_view option : kQtOptionsAlone)
        if (name == option)
            return 0;
    return std::nullopt;
}

CommandLine usageError(std::string error)
{
    CommandLine command;
    command.mode = CommandLine::Mode::UsageError;
    command.error = std::move(error);
    return command;
}

// The window's arguments: Qt's own options and at most one row file, which is anything
// without a dash (a lone "-" too) and anything after "--".
CommandLine parseWindow(const std::vector<std::string> &arguments)
{
    CommandLine command;
    WindowOptions &options = command.windowOptions;
    std::vector<std::string> files;
    bool onlyFiles = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (onlyFiles || argument.size() < 2 || argument[0] != '-') {
            files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            onlyFiles = true;
            continue;
        }
        const std::optional<int> values = qtOptionValues(argument);
        if (!values)
            return usageError("unknown option " + std::string(optionName(argument)));
        options.platformGiven = options.platformGiven || qtOptionName(argument) == "platform";
        i += static_cast<std::size_t>(*values);
    }
    if (files.size() > 1)
        return usageError("the window opens one row file, not " + std::to_string(files.size())
                          + "; draw expressions with --export FILE");
    if (!files.empty())
        options.rowsFile = files.front();
    return command;
}

std::optional<double> readRatio(const std::string &text)
{
    double value = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !(value >= 1 && value <= kMaxRatio))
        return std::nullopt;
    return value;
}

// The value of the option at arguments[i] named `name`: after its "=", or the next
// argument, which i then moves past. None when it has neither.
std::optional<std::string> optionValue(const std::vector<std::string> &arguments, std::size_t &i,
                                       const std::string &name)
{
    const std::string &argument = arguments[i];
    if (name.size() < argument.size())
        return argument.substr(name.size() + 1);
    if (i + 1 < arguments.size())
        return arguments[++i];
    return std::nullopt;
}

// Walks the arguments of a form: a word, and everything after "--", is an expression; each
// option goes to onOption(name, i), which reads it (and its value, moving i on) and gives
// what is wrong with it, if anything.
template <typename OnOption>
std::optional<std::string> walkArguments(const std::vector<std::string> &arguments,
                                         std::vector<std::string> &expressions, OnOption onOption)
{
    bool onlyExpressions = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (onlyExpressions || !argument.starts_with("--"))
            expressions.push_back(argument);
        else if (argument == "--")
            onlyExpressions = true;
        else if (std::optional<std::string> error = onOption(std::string(optionName(argument)), i))
            return error;
    }
    return std::nullopt;
}

// The arguments of `kurvo --table`: its own options and the expressions.
CommandLine parseTable(const std::vector<std::string> &arguments)
{
    CommandLine command;
    command.mode = CommandLine::Mode::Table;
    TableOptions &options = command.tableOptions;
    const std::optional<std::string> error = walkArguments(
        arguments, options.expressions, [&](const std::string &name, std::size_t &i) -> std::optional<std::string> {
            // Of the drawing's options only the row file makes sense for a table.
            const bool rows = name == "--rows";
            if (isOwnOption(name) && !rows)
                return name + " does not go with --table";
            if (!isTableOption(name) && !rows)
                return "unknown option " + name;
            if (name == "--table") {
                if (name.size() < arguments[i].size())
                    return "--table takes no value";
                return std::nullopt;
            }
            const std::optional<std::string> given = optionValue(arguments, i, name);
            if (!given)
                return name + " needs a value";
            const std::string &value = *given;
            if (name == "--rows") {
                if (value.empty())
                    return "--rows needs a file name";
                options.rowsFile = value;
                return std::nullopt;
            }
            (name == "--from" ? options.from : name == "--to" ? options.to : options.step) = value;
            return std::nullopt;
        });
    if (error)
        return usageError(*error);
    if (options.expressions.size() > static_cast<std::size_t>(kurvo::kRowCount))
        return usageError("at most 8 expressions");
    try {
        kurvo::plot::TableRange::read(options.from, options.to, options.step);
    } catch (const kurvo::Failure &failure) {
        return usageError(failure.what());
    }
    return command;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string> &arguments, std::string_view decimalSeparator)
{
    bool ownOptions = false;
    bool table = false;
    for (const std::string &argument : arguments) {
        if (argument == "--")
            break;
        if (argument == "--help" || argument == "-h")
            return {CommandLine::Mode::Help, {}, {}, {}, {}};
        if (argument == "--version")
            return {CommandLine::Mode::Version, {}, {}, {}, {}};
        ownOptions = ownOptions || isOwnOption(optionName(argument)) || isTableOption(optionName(argument));
        table = table || optionName(argument) == "--table";
    }
    if (!ownOptions)
        return parseWindow(arguments);
    if (table)
        return parseTable(arguments);

    CommandLine command;
    command.mode = CommandLine::Mode::Export;
    ExportOptions &options = command.exportOptions;
    bool exporting = false;
    int drawingOptions = 0;
    int switches = 0; // --join, --grid and --legend
    std::optional<kurvo::ui::ImageFormat> format;
    const std::optional<std::string> error = walkArguments(
        arguments, options.expressions, [&](const std::string &name, std::size_t &i) -> std::optional<std::string> {
            if (isTableOption(name))
                return "--from, --to and --step go with --table";
            if (!isOwnOption(name))
                return "unknown option " + name;
            if (isSwitch(name)) {
                if (name.size() < arguments[i].size())
                    return name + " takes no value";
                ++switches;
                (name == "--join" ? options.join : name == "--grid" ? options.grid : options.legend) = true;
                return std::nullopt;
            }
            const std::optional<std::string> given = optionValue(arguments, i, name);
            if (!given)
                return name + " needs a value";
            const std::string &value = *given;

            drawingOptions += name == "--scale" || name == "--accuracy" || name == "--ratio";
            if (name == "--export") {
                if (value.empty())
                    return "--export needs a file name";
                if (value != "-" && !kurvo::ui::imageFormatOf(QString::fromStdString(value)))
                    return "--export writes .png, .svg or .pdf files, not '" + value + "'";
                options.file = value;
                exporting = true;
            } else if (name == "--format") {
                if (value != "png" && value != "svg" && value != "pdf")
                    return "--format takes png, svg or pdf, not '" + value + "'";
                format = value == "png" ? kurvo::ui::ImageFormat::Png
                    : value == "svg"    ? kurvo::ui::ImageFormat::Svg
                                        : kurvo::ui::ImageFormat::Pdf;
            } else if (name == "--scale") {
                kurvo::plot::PlotState state;
                kurvo::plot::setStartScale(state);
                const kurvo::plot::ScaleCheck check = kurvo::plot::Check_Scale(state, QString::fromStdString(value),
                                                                               decimalSeparator);
                if (check.rejected)
                    return "--scale takes a whole number from 1 to 100, not '" + value + "'";
                options.scale = check.shown.toStdString();
                options.scaleGiven = true;
            } else if (name == "--rows") {
                if (value.empty())
                    return "--rows needs a file name";
                options.rowsFile = value;
            } else if (name == "--accuracy") {
                if (value != "1" && value != "2" && value != "3")
                    return "--accuracy takes 1, 2 or 3, not '" + value + "'";
                options.accuracy = value[0] - '0';
            } else {
                const std::optional<double> ratio = readRatio(value);
                if (!ratio)
                    return "--ratio takes a number from 1 to 8, not '" + value + "'";
                options.ratio = *ratio;
            }
            return std::nullopt;
        });
    if (error)
        return usageError(*error);
    if (!exporting && format)
        return usageError("--format goes with --export FILE");
    if (!exporting && drawingOptions == 0 && switches == 0)
        return usageError("--rows goes with --export FILE or --table");
    if (!exporting)
        return usageError(drawingOptions > 0 ? "--scale, --accuracy and --ratio go with --export FILE"
                                             : "--join, --grid and --legend go with --export FILE");
    if (options.expressions.size() > static_cast<std::size_t>(kurvo::kRowCount))
        return usageError("at most 8 expressions");
    // A file's suffix tells its format; --format may only repeat it.
    if (options.file != "-") {
        const kurvo::ui::ImageFormat bySuffix = *kurvo::ui::imageFormatOf(QString::fromStdString(options.file));
        if (format && *format != bySuffix)
            return usageError("--format does not agree with the suffix of '" + options.file
                              + "'; --format chooses the format of standard output (--export -)");
        format = bySuffix;
    }
    options.format = format.value_or(kurvo::ui::ImageFormat::Png);
    return command;
}

bool displayMissing(const WindowOptions &options, const std::function<const char *(const char *)> &environment)
{
    const auto given = [&](const char *name) {
        const char *value = environment(name);
        return value && *value;
    };
    return !options.platformGiven && !given("QT_QPA_PLATFORM") && !given("DISPLAY") && !given("WAYLAND_DISPLAY");
}

std::string noDisplayText()
{
    const std::string program = kurvo::identity::kProgramName;
    return program + ": the window needs a display (DISPLAY or WAYLAND_DISPLAY); '" + program
        + " --export FILE' draws into an image without one.\n";
}

std::string helpText()
{
    // %1 is the program, %2 the title.
    return QStringLiteral(R"help(Usage: %1 [ROWFILE]
       %1 --export FILE [--format png|svg|pdf] [--rows ROWFILE] [--scale N]
          [--accuracy 1|2|3] [--ratio R] [--join] [--grid] [--legend] [--] [EXPR...]
       %1 --table [--rows ROWFILE] [--from A] [--to B] [--step S] [--] [EXPR...]
       %1 --help | --version

Without arguments %2 opens its window, which needs a display; given a row file ROWFILE
(.kurvo), the window opens with its rows and draws them, as Open Rows... does. With
--export it draws the expressions EXPR... in x without a window and without a display,
as the window would draw them in its rows 1 to 8, and writes the plot area to FILE. With
--table it prints their values instead.

Options:
  --export FILE     Write the plot area as an image: the plot with its border, the
                    axes, the ticks, the axis numbers and the graphs, expression 1 in the
                    window's text colour (black), then blue, green, red, purple, olive,
                    light blue and cyan. At most 8 expressions; none draws the axes alone.
                    FILE's suffix chooses the format: .png (also no suffix), .svg or .pdf,
                    in any case; an SVG or PDF has its texts as text. A regular file is
                    replaced only once the new one is whole, through any symbolic links;
                    a device or named pipe (/dev/null, /dev/stdout) is written into; a
                    folder, a socket or a block device is refused. FILE - writes the
                    image to standard output.
  --format png|svg|pdf
                    The format of the image on standard output (--export -); PNG by
                    default. With a file name it must agree with the suffix.
  --legend          Add a key below the plot: each drawn row's number, a swatch of its
                    colour and its text; a row that failed is marked (failed).
  --rows ROWFILE    Draw the rows of a row file (.kurvo): its texts, its ticks and its
                    scale. The expressions EXPR... replace its rows from row 1 down and
                    are drawn; --scale replaces its scale. With --table, its ticked rows
                    with text, so replaced, are the columns.
  --scale N         The plot shows x and y from -N to N: a whole number from 1 to 100,
                    read as the Scale box reads it (2.5 is 2). Default 10.
  --accuracy 1|2|3  The step in x: 0.1, 0.01 or 0.001. Default: the setting in kurvo.ini
                    in the configuration folder, else 3. The file is not changed.
  --ratio R         Device pixel ratio, from 1 to 8: the image is R times 577 pixels
                    square, with the lines and points as crisp as on such a screen.
                    Default 1.
  --join            Join consecutive points of each graph by lines, except across a
                    value that failed, was no number or fell outside the plot, and
                    across a jump, as the window's Join Points does.
  --grid            Draw light grey lines at the ticks, under the axes and the graphs,
                    as the window's Grid does.
  --table           Print a table of values to standard output, without a display: a
                    header line (x and each expression), then one line for each x,
                    tab-separated. x runs exactly from A in steps of S up to B (or the
                    last x before it), written as typed: 0.3, never 0.30000000000000004.
                    A value is a number as the drawing counts it (Empty 0, True -1,
                    False 0), written as the shortest text that reads back the same, with
                    a point; a text or Null leaves the cell empty; a failure puts the
                    error's description in the cell. At most 8 expressions.
  --from A, --to B, --step S
                    The range of --table, numbers with a point (0.5, -2, 1e-3). Defaults
                    -10, 10 and 1: 21 lines. Step 0, a step that goes away from B and
                    more than 10,000,001 lines are wrong arguments.
  --                The arguments after it are expressions (for the window, the row
                    file), also when they start with "-".
  -h, --help        Show this help and exit.
  --version         Show the version and exit.

Exit status: 0 when every expression was drawn; 1 when an expression failed: its error
goes to standard error, the rows below it are not drawn and the image is still written
(for the window: when there is no display); 2 for wrong arguments or a row file that
cannot be used (its message goes to standard error and nothing is written); 3 when the
image could not be written. With --table: 0 when no cell failed; 1 when a cell failed
(the table is still printed whole); 2 for wrong arguments, a range that gives no table or
a row file that cannot be used; 3 when the table could not be written.

Examples:
  %1 curves.kurvo
  %1 --export curves.png --scale 5 "x * x" "2 * x" "Sin(x)"
  %1 --export curves.png --rows curves.kurvo "Cos(x)"
  %1 --table --from 0 --to 1 --step 0.1 "Sin(x)" "x ^ 2"
  %1 --table --rows curves.kurvo --from -5 --to 5 --step 0.5
)help")
        .arg(QString::fromLatin1(kurvo::identity::kProgramName), kurvo::ui::kAppTitle)
        .toStdString();
}

std::string versionLine()
{
    return (kurvo::ui::kAppTitle + QLatin1Char(' ') + kurvo::ui::versionText()).toStdString();
}

std::string usageErrorText(const std::string &error)
{
    const std::string program = kurvo::identity::kProgramName;
    return program + ": " + error + "\nTry '" + program + " --help' for more information.\n";
}
