#pragma once

#include "common/row_set.h"
#include "plot/expression_rows.h"
#include "plot/value_table.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QItemSelection>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kurvo::plot {

// The table of values behind the dialog's view: x and a column for each row, each line
// worked out only when a view asks for it and kept among the last few hundred asked for,
// so that a table of any length shows at once and costs the memory of those lines.
// The cells are written as the table engine writes them (appendCellText).
class ValueTableModel : public QAbstractTableModel {
public:
    // A column for each row that shows values (rowsWithValues); `colours` holds each row's
    // colour, for its column's header.
    ValueTableModel(const RowSet &rows, const RowColours &colours, QObject *parent = nullptr);
    ~ValueTableModel() override;

    // The table from `from` to `to` in steps of `step`, as TableRange reads them. A range
    // that gives no table leaves no lines and gives TableRange's text for the user, which
    // calls the three by `names`.
    std::optional<std::string> setRange(std::string_view from, std::string_view to, std::string_view step,
                                        const RangeNames &names);

    // The table of the last good range, if any.
    ValueTable *table() { return table_.get(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The selected cells as tab-separated lines, the headers of their columns first: each
    // line with a selected cell, each column with one, a cell that is not selected left
    // empty. Throws Failure when that is more than kMaxCopyLines lines.
    std::string copyText(const QItemSelection &selection);

    static constexpr std::int64_t kMaxCopyLines = 100'000;

private:
    // A line as shown: the texts of x and the cells, and which cells failed.
    struct Line {
        std::int64_t line = -1;
        std::vector<QString> texts;
        std::vector<bool> failed;
    };
    const Line &line(int row) const;
    void appendLineText(std::int64_t line, const std::vector<int> &columns, const QItemSelection &selection,
                        std::string &out);

    RowSet rows_;
    std::vector<int> columnRows_; // the row of each column after x
    RowColours colours_;
    std::unique_ptr<ValueTable> table_;
    // The lines last shown, each in the slot of its number modulo their count.
    mutable std::vector<Line> shown_;
    mutable std::vector<TableCell> cells_;
};

} // namespace kurvo::plot
