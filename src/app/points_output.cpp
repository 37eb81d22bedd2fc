/*
 * Runs the two command-line modes with no window. runPoints gets the rows from a row file or the
 * given expressions and builds a plot state for their scale and step. It then searches the x range
 * for points of interest, writes them as a tab-separated table and puts its notes on err. runArea
 * integrates the given expressions over the range and writes the area with its error estimate.
 * Both send their whole output through one write, so an output failure has its own exit status,
 * and every message on err starts with the program name.
 */
#include "app/points_output.h"

#include "app/command_rows.h"
#include "common/number_text.h"
#include "kurvo/identity.h"
#include "plot/area.h"
#include "plot/plot_state.h"
#include "plot/point_marks.h"
#include "plot/point_text.h"
#include "plot/points_of_interest.h"
#include "plot/scale_box.h"
#include "settings/accuracy_setting.h"
#include "ui/look.h"

#include <exception>
#include <string>

using kurvo::plot::PointOfInterest;

namespace {

bool write(const std::string &text, std::FILE *out)
{
    // True only when every byte went out and the flush also succeeded, so a short write or a
    // failing flush both count as not written.
    return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}

bool notWritten(std::FILE *err)
{
    std::fprintf(err, "%s: could not write the points\n", kurvo::identity::kProgramName);
    return false;
}

} // namespace

int runPoints(const PointsOptions &options, std::FILE *out, std::FILE *err)
{
    const char *program = kurvo::identity::kProgramName;
    // The variant holds either the rows or a message; a message means the row file or the
    // expressions cannot be used.
    std::variant<kurvo::RowSet, QString> read = commandRows(options.rowsFile, options.expressions);
    if (const QString *message = std::get_if<QString>(&read)) {
        std::fprintf(err, "%s: %s\n", program, message->toUtf8().constData());
        return kExitUsage;
    }
    kurvo::RowSet &rows = std::get<kurvo::RowSet>(read);
    // The command line's scale replaces the rows' scale when there is no row file, or when a scale
    // was given explicitly; otherwise a row file keeps its own.
    if (options.rowsFile.empty() || options.scaleGiven)
        rows.scale = options.scale;

    // The scale as the scale box takes it (a row file's scale that the box refuses leaves 10)
    // and the step as a drawing takes it.
    kurvo::plot::PlotState state;
    kurvo::plot::setStartScale(state);
    kurvo::plot::Check_Scale(state, QString::fromStdString(rows.scale), kurvo::ui::userDecimalSeparatorUtf8());
    // An accuracy given on the command line wins over the settings file, which is then not read.
    if (options.accuracy) {
        state.StepSize = kurvo::settings::accuracyStep(*options.accuracy);
    } else {
        // No window to report a settings file it cannot read: the default step, and a note.
        try {
            kurvo::settings::applyAccuracySetting(state.StepSize);
        } catch (const std::exception &failure) {
            // Accuracy 3 is the step the note below names, 0.001.
            state.StepSize = kurvo::settings::accuracyStep(3);
            std::fprintf(err, "%s: the accuracy setting could not be read (%s); the step is 0.001\n", program,
                         failure.what());
        }
    }
    // With no bounds given, the range is symmetric about zero: an OldScale of 10 searches from -10
    // to 10.
    const double from = options.from.value_or(-state.OldScale);
    const double to = options.to.value_or(state.OldScale);
    // Written as a negation so that equal bounds are refused, and NaN too, since any comparison
    // with NaN is false.
    if (!(from < to)) {
        std::fprintf(err, "%s: --points searches from a smaller x to a larger one, not from %g to %g\n", program, from,
                     to);
        return kExitUsage;
    }

    std::vector<kurvo::plot::SearchRow> searched;
    // Only rows with values are searched; rowsWithValues gives indices from 0, while the search
    // and its output number rows from 1, so index 0 is row 1.
    for (const int row : kurvo::rowsWithValues(rows))
        searched.push_back({row + 1, rows.rows[static_cast<std::size_t>(row)].text});
    const kurvo::plot::PointSearch search = kurvo::plot::findPoints(searched, from, to, state.StepSize.toDouble());

    // The with column stays empty for a point of one row, leaving two tabs side by side.
    std::string text = "kind\trow\twith\tx\ty\n";
    for (const PointOfInterest &point : search.points) {
        text.append(kurvo::plot::kindName(point.kind)).append("\t").append(std::to_string(point.row)).append("\t");
        if (point.with)
            text.append(std::to_string(*point.with));
        text.append("\t");
        // Each coordinate is written together with its error estimate.
        kurvo::plot::appendRightDigits(text, point.x, point.xError);
        text.append("\t");
        kurvo::plot::appendRightDigits(text, point.y, point.yError);
        text.append("\n");
    }
    // The table goes out before any note, so a failed write shows only its own message on err.
    if (!write(text, out)) {
        notWritten(err);
        return kExitNotWritten;
    }
    // Notes follow the table: first rows left out for using Rnd, then kinds with more points than
    // kMaxPointsOfAKind.
    for (const int row : search.randomRows)
        std::fprintf(err, "%s: row %d is left out: it uses Rnd, so its values change at each x\n", program, row);
    for (const kurvo::plot::PointsLeftOut &left : search.leftOut) {
        const std::string with = left.with ? " with row " + std::to_string(*left.with) : std::string();
        std::fprintf(err, "%s: row %d%s: %d more %s than the %d listed\n", program, left.row, with.c_str(), left.count,
                     kurvo::plot::kindPluralName(left.kind), kurvo::plot::kMaxPointsOfAKind);
    }
    return 0;
}

int runArea(const AreaOptions &options, std::FILE *out, std::FILE *err)
{
    const kurvo::plot::AreaResult result = kurvo::plot::integrate(options.expressions, options.from, options.to);
    // A failing x means there is no area; the message is singular or plural by the number of
    // expressions.
    if (result.failingX) {
        std::string x;
        kurvo::appendRoundTripText(x, *result.failingX);
        std::fprintf(err, "%s: no area: %s at x = %s\n", kurvo::identity::kProgramName,
                     options.expressions.size() > 1 ? "a row fails or gives no number"
                                                    : "the row fails or gives no number",
                     x.c_str());
        return kExitExpressionFailed;
    }
    // The value and its error, as texts, make one tab-separated line.
    const kurvo::plot::ValueWithErrorText written = kurvo::plot::valueWithErrorText(result.area, result.error);
    const std::string text = written.value + "\t" + written.error + "\n";
    if (!write(text, out)) {
        std::fprintf(err, "%s: could not write the area\n", kurvo::identity::kProgramName);
        return kExitNotWritten;
    }
    return 0;
}
