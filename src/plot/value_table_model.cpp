/*
 * A Qt table model over a ValueTable. setRange rebuilds the table inside a model reset, and data
 * and headerData answer the view from a cache of 512 lines, each worked out when it is first asked
 * for. A line lives in the slot of its number modulo 512 until another line takes that slot.
 * copyText merges the selection's spans of lines, caps their count and works out each line again
 * without the cache.
 */
#include "plot/value_table_model.h"

#include "common/failure.h"

#include <algorithm>
#include <set>

namespace kurvo::plot {

namespace {

// Lines kept: more than any view shows at once.
constexpr std::size_t kShownLines = 512;

const QColor kFailedColor(0xC0, 0x00, 0x00);

} // namespace

ValueTableModel::ValueTableModel(const RowSet &rows, const RowColours &colours, QObject *parent)
    : QAbstractTableModel(parent), rows_(rows), columnRows_(rowsWithValues(rows)), colours_(colours)
{
}

ValueTableModel::~ValueTableModel() = default;

std::optional<std::string> ValueTableModel::setRange(std::string_view from, std::string_view to, std::string_view step,
                                                     const RangeNames &names)
{
    // The old table and every cached line are dropped before the new range is read, so a range
    // that fails leaves no lines and no old texts.
    beginResetModel();
    table_.reset();
    shown_.assign(kShownLines, Line{});
    std::optional<std::string> error;
    try {
        table_ = std::make_unique<ValueTable>(TableRange::read(from, to, step, names), textsWithValues(rows_));
    } catch (const Failure &failure) {
        error = failure.what();
    }
    endResetModel();
    return error;
}

int ValueTableModel::rowCount(const QModelIndex &parent) const
{
    // At most kMaxTableLines, well within an int.
    return parent.isValid() || !table_ ? 0 : static_cast<int>(table_->lineCount());
}

int ValueTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1 + static_cast<int>(columnRows_.size());
}

const ValueTableModel::Line &ValueTableModel::line(int row) const
{
    // Rows 3 and 515 share slot 3, so moving between them works each out again.
    Line &shown = shown_[static_cast<std::size_t>(row) % shown_.size()];
    if (shown.line == row)
        return shown;
    table_->computeLine(row, cells_);
    shown.line = row;
    shown.texts.resize(1 + cells_.size());
    // `failed[0]` stays false after the resize, so the x column never takes the failure colour.
    shown.failed.resize(1 + cells_.size());
    std::string text;
    table_->range().appendXText(row, text);
    shown.texts[0] = QString::fromStdString(text);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        text.clear();
        appendCellText(cells_[i], text);
        shown.texts[i + 1] = QString::fromStdString(text);
        shown.failed[i + 1] = cells_[i].kind == TableCell::Kind::Failed;
    }
    return shown;
}

QVariant ValueTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !table_)
        return {};
    const auto column = static_cast<std::size_t>(index.column());
    switch (role) {
    case Qt::DisplayRole: return line(index.row()).texts[column];
    case Qt::ForegroundRole:
        // The line asked for just before, for the display role, is normally still in its slot.
        if (line(index.row()).failed[column])
            return kFailedColor;
        return {};
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant ValueTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // Lines are numbered from 1 on the vertical header.
        if (role == Qt::DisplayRole)
            return section + 1;
        return {};
    }
    if (section == 0)
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("x")) : QVariant();
    // A section past the last column throws std::out_of_range from at().
    const auto row = static_cast<std::size_t>(columnRows_.at(static_cast<std::size_t>(section - 1)));
    switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(rows_.rows[row].text);
    case Qt::ForegroundRole: return colours_[row];
    default: return {};
    }
}

std::string ValueTableModel::copyText(const QItemSelection &selection)
{
    std::set<int> columnSet;
    std::vector<std::pair<int, int>> spans; // lines, first and last
    for (const QItemSelectionRange &range : selection) {
        for (int column = range.left(); column <= range.right(); ++column)
            columnSet.insert(column);
        spans.emplace_back(range.top(), range.bottom());
    }
    // Sorted spans merge when they overlap or touch: (0,4), (3,6), (5,9) give (0,9), 10 lines, so
    // a line under two ranges is written once.
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<int, int>> merged;
    std::int64_t lines = 0;
    for (const auto &span : spans) {
        if (!merged.empty() && span.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    }
    for (const auto &span : merged)
        lines += span.second - span.first + 1;
    // Checked before any line is worked out.
    if (lines > kMaxCopyLines)
        throw Failure("The selection has " + std::to_string(lines) + " lines; Copy takes at most "
                      + std::to_string(kMaxCopyLines) + ". Save As... writes the whole table.");
    // The set gives the columns sorted and once each.
    const std::vector<int> columns(columnSet.begin(), columnSet.end());
    std::string out;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            out += '\t';
        out += headerData(columns[i], Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
    }
    out += '\n';
    for (const auto &span : merged)
        for (int row = span.first; row <= span.second; ++row)
            appendLineText(row, columns, selection, out);
    return out;
}

void ValueTableModel::appendLineText(std::int64_t line, const std::vector<int> &columns,
                                     const QItemSelection &selection, std::string &out)
{
    // Worked out in `cells_` directly, so a copy leaves the cached lines unchanged.
    table_->computeLine(line, cells_);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            out += '\t';
        const int column = columns[i];
        // The tab comes before this check, so a cell that is not selected keeps its place with no
        // text.
        if (!selection.contains(index(static_cast<int>(line), column)))
            continue;
        if (column == 0)
            table_->range().appendXText(line, out);
        else
            appendCellText(cells_[static_cast<std::size_t>(column - 1)], out);
    }
    out += '\n';
}

} // namespace kurvo::plot
