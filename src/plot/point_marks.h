// What the window shows of the points of interest: their names and texts, the ones marked on
// the plot, the marker under the pointer and the notes that go with the list.
#pragma once

#include "common/pixel_mapping.h"
#include "plot/points_of_interest.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kurvo::plot {

// "root", "minimum", "maximum", "intersection", "coincide", as the command line writes them.
const char *kindName(PointOfInterest::Kind kind);
// "roots", "minima", ...: for the notes of points left out.
const char *kindPluralName(PointOfInterest::Kind kind);

// A point's x and y as the list, its files and the markers show them: with the digits that
// are right and no more (appendRightDigits). For a coincide, the interval's two ends.
std::string pointXText(const PointOfInterest &point);
std::string pointYText(const PointOfInterest &point);

// What a marker says, to the eye and to a screen reader: "Root of row 1 at x = 0, y = 0",
// "Intersection of rows 1 and 2 at x = ..., y = ...", "Rows 1 and 3 coincide from x = ... to
// x = ...".
std::string pointText(const PointOfInterest &point);

// The user co-ordinates the plot shows.
struct PlotBounds {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The indexes of the points marked on the plot: every point inside `bounds`; a coinciding
// interval is no point and is only listed.
std::vector<std::size_t> markedPoints(const std::vector<PointOfInterest> &points, const PlotBounds &bounds);

// The marked point whose marker is nearest the pixel place (px, py), within `radius`
// pixels; none when no marker is that near.
std::optional<std::size_t> pointNear(const std::vector<PointOfInterest> &points, const std::vector<std::size_t> &marked,
                                     const PixelMapping &mapping, double px, double py, double radius);

// The lines below the list: the rows left out because they draw from Rnd, the points left
// out beyond the limit, the accuracy of the positions and the search's resolution.
std::vector<std::string> searchNotes(const PointSearch &search);

// The points as lines of fields split by `separator`, ',' for a CSV file and a tab for the
// clipboard: "kind,row,with,x,y", then a line for each point with its numbers as the list
// shows them, each line ending in '\n'. No field holds a separator or a quote.
std::string pointLines(const std::vector<PointOfInterest> &points, char separator);

} // namespace kurvo::plot
