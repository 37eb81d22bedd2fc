#include "app/plot_export.h"

#include "app/command_rows.h"
#include "app/plot_area.h"
#include "app/plot_copy.h"
#include "app/plot_view.h"
#include "eval/script_control.h"
#include "kurvo/identity.h"
#include "plot/expression_rows.h"
#include "plot/frame.h"
#include "plot/graph_drawing.h"
#include "plot/scale_box.h"
#include "settings/accuracy_setting.h"
#include "ui/failure_regimes.h"
#include "ui/image_file.h"
#include "ui/look.h"
#include "ui/message_box.h"

#include <QApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <variant>

using namespace kurvo::plot;
namespace ui = kurvo::ui;

namespace {

// A message box of the command line: its text, after the program's name as every message
// of the command line has it, and then its detail on standard error.
void printMessage(const ui::MsgBoxRequest &request)
{
    std::fprintf(stderr, "%s: %s\n", kurvo::identity::kProgramName,
                 ui::displayText(request.prompt).toUtf8().constData());
    if (!request.detail.isEmpty())
        std::fprintf(stderr, "%s\n", ui::displayText(request.detail).toUtf8().constData());
}

// Qt's own notes (a missing runtime folder, say) would mix with the messages a script reads:
// only its critical and fatal messages get through.
QtMessageHandler qtHandler = nullptr;
void passOnlyCriticalMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        qtHandler(type, context, message);
}

// `--export -`: the image's bytes on standard output. The reason when they did not all go.
std::optional<QString> writeToStandardOutput(const std::variant<QByteArray, QString> &bytes)
{
    if (const QString *error = std::get_if<QString>(&bytes))
        return *error;
    const QByteArray &image = std::get<QByteArray>(bytes);
    errno = 0;
    if (std::fwrite(image.constData(), 1, static_cast<std::size_t>(image.size()), stdout)
            == static_cast<std::size_t>(image.size())
        && std::fflush(stdout) == 0)
        return std::nullopt;
    return errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("it was not written in whole");
}

// The command line's rows; the row file's scale unless --scale is given. The reason when
// the file cannot be used.
std::variant<kurvo::RowSet, QString> exportRows(const ExportOptions &options)
{
    std::variant<kurvo::RowSet, QString> read = commandRows(options.rowsFile, options.expressions);
    if (kurvo::RowSet *rows = std::get_if<kurvo::RowSet>(&read);
        rows && (options.rowsFile.empty() || options.scaleGiven))
        rows->scale = options.scale;
    return read;
}

int exportPlot(const ExportOptions &options, const kurvo::RowSet &rows)
{
    PlotArea area;
    PlotState state;
    ScriptControl evaluator;

    area.setGrid(options.grid);
    // The window's start-up: the labels go beside the ticks of scale 10.
    setStartScale(state);
    applyBoundsRule(state);
    if (options.accuracy)
        state.StepSize = kurvo::settings::accuracyStep(*options.accuracy);
    else
        ui::guarded('O', [&] { kurvo::settings::applyAccuracySetting(state.StepSize); });
    area.Draw_Frame(state, FrameForm::StartUp);

    // The scale as the scale box takes it (a row file's scale that the box refuses leaves
    // 10, as in the window), then the drawing button.
    Check_Scale(state, QString::fromStdString(rows.scale), ui::userDecimalSeparatorUtf8());
    const RowColours colours = boxRowColours();
    DrawingRun run(rows, colours, state, evaluator, options.join);
    area.Draw_Frame(state, FrameForm::Ordinary);
    while (run.next(area.raster())) {
    }
    const DrawingReport &report = run.report();
    area.noteDrawing(rows, colours, report);
    if (report.failure)
        showEvalErrorBox(*report.failure);

    // The image is whole: QImageWriter would now load every image format plugin to ask it
    // whether it writes the format before it takes Qt's own writer, and no plugin is wanted
    // any more.
    QCoreApplication::setLibraryPaths({});
    const std::optional<QString> reason = options.file == "-"
        ? writeToStandardOutput(plotCopyBytes(area, options.legend, options.format))
        : writePlotCopy(area, options.legend, options.format, QString::fromStdString(options.file),
                        kurvo::PipeReader::Wait);
    if (reason) {
        const std::string file = options.file == "-" ? "standard output" : options.file;
        std::fprintf(stderr, "%s: could not write %s: %s\n", kurvo::identity::kProgramName, file.c_str(),
                     reason->toUtf8().constData());
        return kExitNotWritten;
    }
    return report.failure ? kExitExpressionFailed : 0;
}

} // namespace

int runExport(const char *programName, const ExportOptions &options)
{
    // A row file that cannot be used stops everything before a drawing begins.
    const std::variant<kurvo::RowSet, QString> rows = exportRows(options);
    if (const QString *error = std::get_if<QString>(&rows)) {
        std::fprintf(stderr, "%s: %s\n", kurvo::identity::kProgramName, error->toUtf8().constData());
        return kExitUsage;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", QByteArray::number(options.ratio));
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
    qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
    qtHandler = qInstallMessageHandler(passOnlyCriticalMessages);
    // Qt reads no option of its own from the expressions.
    int argc = 1;
    char *argv[] = {const_cast<char *>(programName), nullptr};
    QApplication app(argc, argv);
    QApplication::setApplicationName(ui::kAppTitle);
    QApplication::setApplicationVersion(ui::versionText());
    ui::setMsgBoxHandler(printMessage);
    return exportPlot(options, std::get<kurvo::RowSet>(rows));
}
