#include "app/command_line.h"

#include "common/failure.h"
#include "common/row_set.h"
#include "kurvo/identity.h"
#include "plot/scale_box.h"
#include "plot/value_table.h"
#include "ui/fatal_report.h"
#include "ui/image_file.h"
#include "ui/message_box.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <iterator>
#include <map>

namespace {

using Mode = CommandLine::Mode;

constexpr double kMaxRatio = 8;

std::string_view optionName(std::string_view argument)
{
    return argument.substr(0, argument.find('='));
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

// The forms an option goes with, a bit for each mode.
using Forms = unsigned;
constexpr Forms formBit(Mode mode)
{
    return 1u << static_cast<unsigned>(mode);
}
constexpr Forms kExport = formBit(Mode::Export);
constexpr Forms kTable = formBit(Mode::Table);
constexpr Forms kPoints = formBit(Mode::Points);
constexpr Forms kArea = formBit(Mode::Area);
constexpr Forms kEveryForm = ~0u;

struct Reading;

// One of Kurvo's own options: how it is read and its entry in --help.
struct Option {
    std::string_view name;
    std::string_view shortName = {}; // with one dash, read only as the whole argument
    std::string_view value = {};     // the name of its value in --help; none: it takes no value
    Forms forms = 0;                 // the forms it goes with
    Forms needed = 0;                // the forms it must be given with
    void (*read)(Reading &reading, const std::string &value) = nullptr; // none: it only asks for its form
    std::string_view help = {}; // its lines in --help; none: it shares the entry of the option above
};

// The arguments of a form as they are read.
struct Reading {
    CommandLine command;
    std::string_view decimalSeparator;
    bool onlyArguments = false;                     // after "--"
    std::vector<std::string> arguments;             // those that are no option
    std::vector<const Option *> given;              // the options, in their order
    std::map<std::string_view, std::string> values; // of the options with a value given so far
    std::optional<kurvo::ui::ImageFormat> format;   // --format
    std::optional<std::string> from, to;            // --from and --to, as typed
};

// An empty value names no file.
std::string fileName(std::string_view option, const std::string &value)
{
    if (value.empty())
        throw kurvo::Failure(std::string(option) + " needs a file name");
    return value;
}

// "-" is standard output.
void readExport(Reading &reading, const std::string &value)
{
    const std::string file = fileName("--export", value);
    if (file != "-" && !kurvo::ui::imageFormatOf(QString::fromStdString(file)))
        throw kurvo::Failure("--export writes .png, .svg or .pdf files, not '" + file + "'");
    reading.command.exportOptions.file = file;
}

void readFormat(Reading &reading, const std::string &value)
{
    using kurvo::ui::ImageFormat;
    if (value != "png" && value != "svg" && value != "pdf")
        throw kurvo::Failure("--format takes png, svg or pdf, not '" + value + "'");
    reading.format = value == "png" ? ImageFormat::Png : value == "svg" ? ImageFormat::Svg : ImageFormat::Pdf;
}

// The row file to draw, or the one whose rows are the table's columns.
void readRows(Reading &reading, const std::string &value)
{
    CommandLine &command = reading.command;
    std::string &file = command.mode == Mode::Table ? command.tableOptions.rowsFile
        : command.mode == Mode::Points              ? command.pointsOptions.rowsFile
                                                    : command.exportOptions.rowsFile;
    file = fileName("--rows", value);
}

// As the scale box reads its text, with the decimal separator.
void readScale(Reading &reading, const std::string &value)
{
    kurvo::plot::PlotState state;
    kurvo::plot::setStartScale(state);
    const kurvo::plot::ScaleCheck check = kurvo::plot::Check_Scale(state, QString::fromStdString(value),
                                                                   reading.decimalSeparator);
    if (check.rejected)
        throw kurvo::Failure("--scale takes a whole number from 1 to 100, not '" + value + "'");
    CommandLine &command = reading.command;
    if (command.mode == Mode::Points) {
        command.pointsOptions.scale = check.shown.toStdString();
        command.pointsOptions.scaleGiven = true;
    } else {
        command.exportOptions.scale = check.shown.toStdString();
        command.exportOptions.scaleGiven = true;
    }
}

void readAccuracy(Reading &reading, const std::string &value)
{
    if (value != "1" && value != "2" && value != "3")
        throw kurvo::Failure("--accuracy takes 1, 2 or 3, not '" + value + "'");
    CommandLine &command = reading.command;
    (command.mode == Mode::Points ? command.pointsOptions.accuracy : command.exportOptions.accuracy) = value[0] - '0';
}

void readRatio(Reading &reading, const std::string &value)
{
    double ratio = 0;
    const char *end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, ratio);
    if (error != std::errc() || stop != end || !(ratio >= 1 && ratio <= kMaxRatio))
        throw kurvo::Failure("--ratio takes a number from 1 to 8, not '" + value + "'");
    reading.command.exportOptions.ratio = ratio;
}

// Kurvo's options, in the order of --help. Neighbours that go with the same forms and take
// a value alike are named together in messages ("--scale, --accuracy and --ratio go with
// --export FILE"); an option that asks for a form is named alone.
constexpr Option kOptions[] = {
    {.name = "--export",
     .value = "FILE",
     .forms = kExport,
     .read = readExport,
     .help = "Write the plot area as an image: the plot with its border, the\n"
             "axes, the ticks, the axis numbers and the graphs, expression 1 in the\n"
             "window's text colour (black), then blue, green, red, purple, olive,\n"
             "light blue and cyan. At most 8 expressions; none draws the axes alone.\n"
             "FILE's suffix chooses the format: .png (also no suffix), .svg or .pdf,\n"
             "in any case; an SVG or PDF has its texts as text. A regular file is\n"
             "replaced only once the new one is whole, through any symbolic links;\n"
             "a device or named pipe (/dev/null, /dev/stdout) is written into; a\n"
             "folder, a socket or a block device is refused. FILE - writes the\n"
             "image to standard output."},
    {.name = "--format",
     .value = "png|svg|pdf",
     .forms = kExport,
     .read = readFormat,
     .help = "The format of the image on standard output (--export -); PNG by\n"
             "default. With a file name it must agree with the suffix."},
    {.name = "--rows",
     .value = "ROWFILE",
     .forms = kExport | kTable | kPoints,
     .read = readRows,
     .help = "Draw the rows of a row file (.kurvo): its texts, its ticks and its\n"
             "scale. The expressions EXPR... replace its rows from row 1 down and\n"
             "are drawn; --scale replaces its scale. With --table, its ticked rows\n"
             "with text, so replaced, are the columns; with --points, they are\n"
             "searched."},
    {.name = "--scale",
     .value = "N",
     .forms = kExport | kPoints,
     .read = readScale,
     .help = "The plot shows x and y from -N to N: a whole number from 1 to 100,\n"
             "read as the Scale box reads it (2.5 is 2). Default 10."},
    {.name = "--accuracy",
     .value = "1|2|3",
     .forms = kExport | kPoints,
     .read = readAccuracy,
     .help = "The step in x: 0.1, 0.01 or 0.001. Default: the setting in kurvo.ini\n"
             "in the configuration folder, else 3. The file is not changed. With\n"
             "--points, the step of the search."},
    {.name = "--ratio",
     .value = "R",
     .forms = kExport,
     .read = readRatio,
     .help = "Device pixel ratio, from 1 to 8: the image is R times 577 pixels\n"
             "square, with the lines and points as crisp as on such a screen.\n"
             "Default 1."},
    {.name = "--join",
     .forms = kExport,
     .read = [](Reading &reading, const std::string &) { reading.command.exportOptions.join = true; },
     .help = "Join consecutive points of each graph by lines, except across a\n"
             "value that failed, was no number or fell outside the plot, and\n"
             "across a jump, as the window's Join Points does."},
    {.name = "--grid",
     .forms = kExport,
     .read = [](Reading &reading, const std::string &) { reading.command.exportOptions.grid = true; },
     .help = "Draw light grey lines at the ticks, under the axes and the graphs,\n"
             "as the window's Grid does."},
    {.name = "--legend",
     .forms = kExport,
     .read = [](Reading &reading, const std::string &) { reading.command.exportOptions.legend = true; },
     .help = "Add a key below the plot: each drawn row's number, a swatch of its\n"
             "colour and its text; a row that failed is marked (failed)."},
    {.name = "--table",
     .forms = kTable,
     .help = "Print a table of values to standard output, without a display: a\n"
             "header line (x and each expression), then one line for each x,\n"
             "tab-separated. x runs exactly from A in steps of S up to B (or the\n"
             "last x before it), written as typed: 0.3, never 0.30000000000000004.\n"
             "A value is a number as the drawing counts it (Empty 0, True -1,\n"
             "False 0), written as the shortest text that reads back the same, with\n"
             "a point; a text or Null leaves the cell empty; a failure puts the\n"
             "error's description in the cell. At most 8 expressions."},
    {.name = "--from",
     .value = "A",
     .forms = kTable | kPoints | kArea,
     .needed = kArea,
     .read = [](Reading &reading, const std::string &value) { reading.from = value; },
     .help = "The range of --table, numbers with a point (0.5, -2, 1e-3). Defaults\n"
             "-10, 10 and 1: 21 lines. Step 0, a step that goes away from B and\n"
             "more than 10,000,001 lines are wrong arguments. --from and --to are\n"
             "also the range of --points and --area."},
    {.name = "--to",
     .value = "B",
     .forms = kTable | kPoints | kArea,
     .needed = kArea,
     .read = [](Reading &reading, const std::string &value) { reading.to = value; }},
    {.name = "--step",
     .value = "S",
     .forms = kTable,
     .read = [](Reading &reading, const std::string &value) { reading.command.tableOptions.step = value; }},
    {.name = "--points",
     .forms = kPoints,
     .help = "Print the points of interest of the rows to standard output,\n"
             "without a display: a header line (kind, row, with, x, y), then one\n"
             "tab-separated line for each root, minimum, maximum, intersection\n"
             "of two rows (with: the other row) and interval where two rows\n"
             "coincide (x and y: its two ends), by row, then kind, then x.\n"
             "Numbers are written as --table writes them. The range is -N to N\n"
             "of --scale unless --from and --to are given. The search finds\n"
             "what the samples at the step of --accuracy show: a sign change or\n"
             "an extremum between two samples; each is honed to about 1e-9 (an\n"
             "extremum or a touching root to about 1e-6). A row is left out\n"
             "where it fails; a row that uses Rnd is left out, and at most 100\n"
             "points of a kind are listed for a row: standard error says so."},
    {.name = "--area",
     .forms = kArea,
     .help = "Print the signed area under EXPR (or between EXPR and EXPR2: EXPR\n"
             "- EXPR2) from A to B, needing --from and --to, and its error\n"
             "estimate on one line, tab-separated."},
    {.name = "--",
     .forms = kExport | kTable | kPoints | kArea,
     .read = [](Reading &reading, const std::string &) { reading.onlyArguments = true; },
     .help = "The arguments after it are expressions (for the window, the row\n"
             "file), also when they start with \"-\"."},
    {.name = "--help", .shortName = "-h", .forms = kEveryForm, .help = "Show this help and exit."},
    {.name = "--version", .forms = kEveryForm, .help = "Show the version and exit."},
};

// The arguments that are no option: the expressions for rows 1 to 8.
std::vector<std::string> expressions(Reading &reading)
{
    if (reading.arguments.size() > static_cast<std::size_t>(kurvo::kRowCount))
        throw kurvo::Failure("at most 8 expressions");
    return std::move(reading.arguments);
}

void finishExport(Reading &reading)
{
    ExportOptions &options = reading.command.exportOptions;
    options.expressions = expressions(reading);
    // A file's suffix tells its format; --format may only repeat it.
    if (options.file != "-") {
        const kurvo::ui::ImageFormat bySuffix = *kurvo::ui::imageFormatOf(QString::fromStdString(options.file));
        if (reading.format && *reading.format != bySuffix)
            throw kurvo::Failure("--format does not agree with the suffix of '" + options.file
                                 + "'; --format chooses the format of standard output (--export -)");
        reading.format = bySuffix;
    }
    options.format = reading.format.value_or(kurvo::ui::ImageFormat::Png);
}

// A range that gives no table is a wrong argument, found before anything is printed.
void finishTable(Reading &reading)
{
    TableOptions &options = reading.command.tableOptions;
    options.expressions = expressions(reading);
    options.from = reading.from.value_or(options.from);
    options.to = reading.to.value_or(options.to);
    kurvo::plot::TableRange::read(options.from, options.to, options.step, tableRangeNames());
}

// A finite number with a point, as --table reads its range.
double rangeEnd(std::string_view option, const std::string &value)
{
    double number = 0;
    const char *end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, number);
    if (value.empty() || error != std::errc() || stop != end || !std::isfinite(number))
        throw kurvo::Failure(std::string(option) + " takes a number with a point, not '" + value + "'");
    return number;
}

void finishPoints(Reading &reading)
{
    PointsOptions &options = reading.command.pointsOptions;
    options.expressions = expressions(reading);
    if (reading.from)
        options.from = rangeEnd("--from", *reading.from);
    if (reading.to)
        options.to = rangeEnd("--to", *reading.to);
    if (options.from && options.to && !(*options.from < *options.to))
        throw kurvo::Failure("--points searches from a smaller x to a larger one, not from " + *reading.from + " to "
                             + *reading.to);
}

void finishArea(Reading &reading)
{
    AreaOptions &options = reading.command.areaOptions;
    if (!reading.from || !reading.to)
        throw kurvo::Failure("--area needs --from and --to");
    options.from = rangeEnd("--from", *reading.from);
    options.to = rangeEnd("--to", *reading.to);
    options.expressions = expressions(reading);
    if (options.expressions.empty() || options.expressions.size() > 2)
        throw kurvo::Failure("--area takes one expression, or two for the area between them");
}

// A form of the command line, asked for by one of Kurvo's options.
struct Form {
    Mode mode;
    std::string_view option;                    // the option that asks for it
    std::string_view arguments;                 // what its other arguments are, in --help
    void (*finish)(Reading &reading) = nullptr; // checks the whole; none: the form answers at once
};

// A form that answers at once wins over everything before "--", the first given of them.
// When several others are asked for, the last here is read and refuses the others' options.
constexpr Form kForms[] = {
    {Mode::Export, "--export", "[EXPR...]", finishExport},
    {Mode::Table, "--table", "[EXPR...]", finishTable},
    {Mode::Points, "--points", "[EXPR...]", finishPoints},
    {Mode::Area, "--area", "EXPR [EXPR2]", finishArea},
    {Mode::Help, "--help", ""},
    {Mode::Version, "--version", ""},
};

// What Kurvo's options do when none asks for a form.
constexpr Mode kDrawing = Mode::Export;

const Option *findOption(std::string_view name)
{
    const Option *found = std::ranges::find(kOptions, name, &Option::name);
    return found == std::end(kOptions) ? nullptr : found;
}

// The option an argument names: with two dashes by its name before any "=", with one by
// its short name.
const Option *optionOf(std::string_view argument)
{
    if (argument.starts_with("--"))
        return findOption(optionName(argument));
    const Option *found = std::ranges::find_if(
        kOptions, [&](const Option &option) { return !option.shortName.empty() && option.shortName == argument; });
    return found == std::end(kOptions) ? nullptr : found;
}

const Form *formAskedBy(const Option &option)
{
    const Form *found = std::ranges::find(kForms, option.name, &Form::option);
    return found == std::end(kForms) ? nullptr : found;
}

const Form &formOf(Mode mode)
{
    return *std::ranges::find(kForms, mode, &Form::mode);
}

std::string usageName(const Option &option)
{
    std::string name(option.name);
    if (!option.value.empty())
        name.append(" ").append(option.value);
    return name;
}

// A form is named by the option that asks for it: "--export FILE".
std::string formName(const Form &form)
{
    return usageName(*findOption(form.option));
}

// "a", "a and b", "a, b and c" with `last` " and ".
std::string listed(const std::vector<std::string> &items, std::string_view last)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += i + 1 == items.size() ? last : ", ";
        text += items[i];
    }
    return text;
}

// "--scale, --accuracy and --ratio go with --export FILE": the option with its neighbours
// alike, and the forms they go with.
std::string goesWith(const Option &option)
{
    const auto alike = [&](const Option &other) {
        return other.forms == option.forms && other.value.empty() == option.value.empty()
            && !formAskedBy(other) == !formAskedBy(option);
    };
    const Option *first = &option;
    while (first != std::begin(kOptions) && alike(first[-1]))
        --first;
    std::vector<std::string> names;
    for (const Option *other = first; other != std::end(kOptions) && alike(*other); ++other)
        names.emplace_back(other->name);
    std::vector<std::string> forms;
    for (const Form &form : kForms)
        if (form.finish && (option.forms & formBit(form.mode)))
            forms.push_back(formName(form));
    return listed(names, " and ") + (names.size() == 1 ? " goes with " : " go with ") + listed(forms, " or ");
}

// Why `option` is refused by the form being read.
std::string refusal(const Option &option, Mode form)
{
    // The options of the drawing may have asked for no form at all: say where the stranger goes.
    if (form == kDrawing)
        return goesWith(option);
    return std::string(option.name) + " does not go with " + formName(formOf(form));
}

// Of the options given, the one that tells best which form was meant: the one that goes
// with the fewest forms, the first in the table of those.
const Option &narrowest(const std::vector<const Option *> &given)
{
    return **std::ranges::min_element(given, [](const Option *a, const Option *b) {
        const int aForms = std::popcount(a->forms);
        const int bForms = std::popcount(b->forms);
        return aForms != bForms ? aForms < bForms : a < b;
    });
}

// The second pass: every option checked against the form, read with its value (after its
// "=", or the next argument); a word, and everything after "--", is an expression.
void readArguments(const std::vector<std::string> &arguments, Reading &reading)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (reading.onlyArguments || !argument.starts_with("--")) {
            reading.arguments.push_back(argument);
            continue;
        }
        const std::string name(optionName(argument));
        const Option *option = findOption(name);
        if (!option)
            throw kurvo::Failure("unknown option " + name);
        if (!(option->forms & formBit(reading.command.mode)))
            throw kurvo::Failure(refusal(*option, reading.command.mode));
        const bool attached = name.size() < argument.size();
        std::string value;
        if (option->value.empty()) {
            if (attached)
                throw kurvo::Failure(name + " takes no value");
        } else if (attached) {
            value = argument.substr(name.size() + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            throw kurvo::Failure(name + " needs a value");
        }
        // A second value would silently replace the first.
        if (!option->value.empty()) {
            const auto [earlier, first] = reading.values.try_emplace(option->name, value);
            if (!first)
                throw kurvo::Failure(name + " is given twice ('" + earlier->second + "' and '" + value
                                     + "'): give it once");
        }
        reading.given.push_back(option);
        if (option->read)
            option->read(reading, value);
    }
}

constexpr std::size_t kUsageWidth = 88;        // the usage lines wrap before it
constexpr std::size_t kUsageContinuation = 10; // the indent of a wrapped usage line
constexpr std::size_t kHelpColumn = 20;        // where the options' texts start

// A line for each form: the option that asks for it, the others it takes and its arguments;
// then the forms that answer at once.
std::string usageLines(const std::string &program)
{
    std::string text;
    std::vector<std::string> atOnce;
    for (const Form &form : kForms) {
        if (!form.finish) {
            atOnce.emplace_back(form.option);
            continue;
        }
        std::vector<std::string> words;
        for (const Option &option : kOptions)
            if ((option.forms & formBit(form.mode)) && !formAskedBy(option))
                words.push_back((option.needed & formBit(form.mode)) ? usageName(option)
                                                                     : "[" + usageName(option) + "]");
        words.emplace_back(form.arguments);
        std::string line = "       " + program + " " + formName(form);
        for (const std::string &word : words) {
            if (line.size() + 1 + word.size() > kUsageWidth) {
                text += line + "\n";
                line.assign(kUsageContinuation - 1, ' ');
            }
            line += " " + word;
        }
        text += line + "\n";
    }
    std::string names;
    for (const std::string &name : atOnce)
        names += (names.empty() ? "" : " | ") + name;
    return text + "       " + program + " " + names + "\n";
}

// Each option with its value, its text beside it or, for a long name, below it; the
// options that share an entry are named together.
std::string optionList()
{
    std::string text;
    for (const Option *option = std::begin(kOptions); option != std::end(kOptions);) {
        std::string heading = option->shortName.empty() ? std::string() : std::string(option->shortName) + ", ";
        heading += usageName(*option);
        const std::string_view help = option->help;
        for (++option; option != std::end(kOptions) && option->help.empty(); ++option)
            heading += ", " + usageName(*option);
        text += "  " + heading;
        const std::size_t width = 2 + heading.size() + 2;
        text += width > kHelpColumn ? "\n" + std::string(kHelpColumn, ' ') : std::string(kHelpColumn - width + 2, ' ');
        for (const char c : help)
            text += c == '\n' ? "\n" + std::string(kHelpColumn, ' ') : std::string(1, c);
        text += "\n";
    }
    return text;
}

} // namespace

const kurvo::plot::RangeNames &tableRangeNames()
{
    static constexpr kurvo::plot::RangeNames names{"--from", "--to", "--step"};
    return names;
}

CommandLine parseCommandLine(const std::vector<std::string> &arguments, std::string_view decimalSeparator)
{
    // The first pass chooses the form from the options before "--": Qt's window when none
    // of them is Kurvo's.
    bool ownOptions = false;
    const Form *asked = nullptr;
    for (const std::string &argument : arguments) {
        if (argument == "--")
            break;
        const Option *option = optionOf(argument);
        if (!option)
            continue;
        ownOptions = true;
        const Form *form = formAskedBy(*option);
        if (form && !form->finish && (argument == option->name || argument == option->shortName)) {
            CommandLine command;
            command.mode = form->mode;
            return command;
        }
        if (form && form->finish && (!asked || form > asked))
            asked = form;
    }
    if (!ownOptions)
        return parseWindow(arguments);

    Reading reading;
    reading.command.mode = asked ? asked->mode : kDrawing;
    reading.decimalSeparator = decimalSeparator;
    try {
        readArguments(arguments, reading);
        if (!asked)
            throw kurvo::Failure(goesWith(narrowest(reading.given)));
        asked->finish(reading);
    } catch (const kurvo::Failure &failure) {
        return usageError(failure.what());
    }
    return std::move(reading.command);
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
    const std::string program = kurvo::identity::kProgramName;
    return "Usage: " + program + " [ROWFILE]\n" + usageLines(program)
        + QStringLiteral(R"help(
Without arguments %1 opens its window, which needs a display; given a row file ROWFILE
(.kurvo), the window opens with its rows and draws them, as Open Rows... does. With
--export it draws the expressions EXPR... in x without a window and without a display,
as the window would draw them in its rows 1 to 8, and writes the plot area to FILE. With
--table it prints their values instead; with --points, where they cross zero, peak and
meet; with --area, the area under one or between two.

Options:
)help")
              .arg(kurvo::ui::kAppTitle)
              .toStdString()
        + optionList()
        + QStringLiteral(R"help(
Exit status: 0 when every expression was drawn; 1 when an expression failed: its error
goes to standard error, the rows below it are not drawn and the image is still written
(for the window: when there is no display); 2 for wrong arguments or a row file that
cannot be used (its message goes to standard error and nothing is written); 3 when the
image could not be written. With --table: 0 when no cell failed; 1 when a cell failed
(the table is still printed whole); 2 for wrong arguments, a range that gives no table or
a row file that cannot be used; 3 when the table could not be written. With --points:
0, 2 and 3 as with --table. With --area: 0; 1 when a row fails or gives no number
inside the range (the x goes to standard error); 2 for wrong arguments.

Examples:
  %1 curves.kurvo
  %1 --export curves.png --scale 5 "x * x" "2 * x" "Sin(x)"
  %1 --export curves.png --rows curves.kurvo "Cos(x)"
  %1 --table --from 0 --to 1 --step 0.1 "Sin(x)" "x ^ 2"
  %1 --table --rows curves.kurvo --from -5 --to 5 --step 0.5
  %1 --points --scale 5 "Sin(x)" "Cos(x)"
  %1 --area --from 0 --to 3.14159 "Sin(x)"
)help")
              .arg(QString::fromLatin1(kurvo::identity::kProgramName))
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
