/*
 * Turns points of interest into the names, texts, notes and delimited lines the window and files
 * use. It also picks the points drawn as markers and the marker under the pointer. markedPoints
 * yields indexes into the point list, which pointNear then searches. pointText and pointLines both
 * build on kindName, pointXText and pointYText, so the list, markers and files show the same
 * digits.
 */
#include "plot/point_marks.h"

#include "common/number_text.h"
#include "plot/point_text.h"

#include <cmath>
#include <limits>

namespace kurvo::plot {

using Kind = PointOfInterest::Kind;

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Root: return "root";
    case Kind::Minimum: return "minimum";
    case Kind::Maximum: return "maximum";
    case Kind::Intersection: return "intersection";
    case Kind::Coincide: return "coincide";
    }
    // A value outside the five kinds gives an empty name.
    return "";
}

const char *kindPluralName(Kind kind)
{
    switch (kind) {
    case Kind::Root: return "roots";
    case Kind::Minimum: return "minima";
    case Kind::Maximum: return "maxima";
    case Kind::Intersection: return "intersections";
    case Kind::Coincide: return "coinciding intervals";
    }
    return "";
}

std::string pointXText(const PointOfInterest &point)
{
    std::string text;
    // The error bound decides how many digits are printed, so no more digits are shown than are
    // right.
    appendRightDigits(text, point.x, point.xError);
    return text;
}

std::string pointYText(const PointOfInterest &point)
{
    std::string text;
    appendRightDigits(text, point.y, point.yError);
    return text;
}

std::string pointText(const PointOfInterest &point)
{
    const std::string row = std::to_string(point.row);
    const std::string with = point.with ? std::to_string(*point.with) : std::string();
    // For a coincide, y holds the interval's right end, so pointYText gives the "to x" value.
    if (point.kind == Kind::Coincide)
        return "Rows " + row + " and " + with + " coincide from x = " + pointXText(point)
            + " to x = " + pointYText(point);
    std::string text = kindName(point.kind);
    // The first letter is raised by its ASCII offset, so "root" becomes "Root".
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    // A second row gives "of rows 1 and 2"; without one it is "of row 1".
    text += point.with ? " of rows " + row + " and " + with : " of row " + row;
    return text + " at x = " + pointXText(point) + ", y = " + pointYText(point);
}

std::vector<std::size_t> markedPoints(const std::vector<PointOfInterest> &points, const PlotBounds &bounds)
{
    std::vector<std::size_t> marked;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PointOfInterest &p = points[i];
        // The bounds are inclusive on every side. A coinciding interval is never marked, whatever
        // its x and y.
        if (p.kind != Kind::Coincide && p.x >= bounds.left && p.x <= bounds.right && p.y <= bounds.top
            && p.y >= bounds.bottom)
            marked.push_back(i);
    }
    return marked;
}

std::optional<std::size_t> pointNear(const std::vector<PointOfInterest> &points, const std::vector<std::size_t> &marked,
                                     const PixelMapping &mapping, double px, double py, double radius)
{
    std::optional<std::size_t> nearest;
    // Starting at infinity lets any marker within the radius win.
    double best = std::numeric_limits<double>::infinity();
    for (const std::size_t i : marked) {
        // The marker's centre is its pixel's centre.
        const double dx = std::floor(mapping.placeX(points[i].x)) + 0.5 - px;
        const double dy = std::floor(mapping.placeY(points[i].y)) + 0.5 - py;
        const double distance = std::hypot(dx, dy);
        // The strict comparison keeps the earlier index when two markers are equally near.
        if (distance <= radius && distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

std::vector<std::string> searchNotes(const PointSearch &search)
{
    std::vector<std::string> notes;
    for (const int row : search.randomRows)
        notes.push_back("Row " + std::to_string(row) + " is left out: it uses Rnd, so its values change at each x.");
    for (const PointsLeftOut &left : search.leftOut) {
        const std::string with = left.with ? " with row " + std::to_string(*left.with) : std::string();
        // The count is of points beyond kMaxPointsOfAKind for that row, or that pair of rows, and
        // kind.
        notes.push_back("Row " + std::to_string(left.row) + with + ": " + std::to_string(left.count) + " more "
                        + kindPluralName(left.kind) + " than the " + std::to_string(kMaxPointsOfAKind) + " listed.");
    }
    notes.push_back("A crossing is found to about 1e-9 times max(1, |x|); an extremum or a touching root only to "
                    "about 1e-6 times max(1, |x|).");
    std::string step;
    // The step is written as text that reads back to the same number.
    appendRoundTripText(step, search.step);
    notes.push_back("Points between two samples " + step
                    + " apart that show no sign change and no extremum are not found.");
    return notes;
}

std::string pointLines(const std::vector<PointOfInterest> &points, char separator)
{
    const std::string s(1, separator);
    std::string lines = "kind" + s + "row" + s + "with" + s + "x" + s + "y\n";
    for (const PointOfInterest &point : points) {
        lines.append(kindName(point.kind)).append(s).append(std::to_string(point.row)).append(s);
        // Without another row the field is empty, but both separators are still written, so each
        // line has five fields.
        if (point.with)
            lines.append(std::to_string(*point.with));
        lines.append(s).append(pointXText(point)).append(s).append(pointYText(point)).append("\n");
    }
    return lines;
}

} // namespace kurvo::plot
