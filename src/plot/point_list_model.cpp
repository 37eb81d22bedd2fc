/*
 * A flat table model that shows points of interest in five columns. setPoints swaps in the points
 * and the row colours inside a model reset, so attached views reload everything. data colours the
 * row and other-row cells from the colour list, where row 1 is first. It right-aligns every column
 * except the kind, gives the full point sentence as tooltip and accessible text, and gives each
 * column's display text.
 */
#include "plot/point_list_model.h"

#include "plot/point_marks.h"

#include <array>

namespace kurvo::plot {

namespace {

// ColumnCount comes last so it equals the number of columns, 5.
enum Column { KindColumn, RowColumn, WithColumn, XColumn, YColumn, ColumnCount };

} // namespace

void PointListModel::setPoints(std::vector<PointOfInterest> points, std::vector<QColor> colours)
{
    beginResetModel();
    points_ = std::move(points);
    colours_ = std::move(colours);
    endResetModel();
}

int PointListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a cell asking for children; the table has none.
    return parent.isValid() ? 0 : static_cast<int>(points_.size());
}

int PointListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PointListModel::data(const QModelIndex &index, int role) const
{
    // rowCount() is called with the default, invalid parent, so this is the top-level point count.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const PointOfInterest &point = points_[static_cast<std::size_t>(index.row())];
    const auto colourOf = [&](int row) {
        // Row 1 maps to colours_[0]. Row 0 wraps to a huge size_t and fails the check, so it gets
        // no colour.
        const auto i = static_cast<std::size_t>(row - 1);
        return i < colours_.size() ? QVariant(colours_[i]) : QVariant();
    };
    if (role == Qt::ForegroundRole) {
        if (index.column() == RowColumn)
            return colourOf(point.row);
        // A point without another row leaves that cell in the view's own colour.
        if (index.column() == WithColumn && point.with)
            return colourOf(*point.with);
        return {};
    }
    if (role == Qt::TextAlignmentRole && index.column() != KindColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // Both roles get the whole sentence of pointText, not the cell's own text.
    if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole)
        return QString::fromStdString(pointText(point));
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case KindColumn: return QString::fromLatin1(kindName(point.kind));
    case RowColumn: return point.row;
    // An empty string keeps the cell blank when there is no other row.
    case WithColumn: return point.with ? QVariant(*point.with) : QVariant(QString());
    case XColumn: return QString::fromStdString(pointXText(point));
    case YColumn: return QString::fromStdString(pointYText(point));
    }
    return {};
}

QVariant PointListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const std::array<const char *, ColumnCount> kHeaders = {"Kind", "Row", "Other row", "x", "y"};
    // A section outside 0 to 4 gets no header.
    return section >= 0 && section < ColumnCount ? QVariant(QString::fromLatin1(kHeaders[section])) : QVariant();
}

} // namespace kurvo::plot
