#pragma once

#include <QDialog>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>

class QLabel;
class QTableView;

namespace kurvo::plot {
class PointListModel;
}

// Points of Interest...: the points of the last search in a table (kind, row, other row, x,
// y) with the search's notes below; a point selected there is highlighted on the plot. Copy
// puts the selected points, or all, on the clipboard; Save As... writes them all as CSV.
class PointsDialog : public QDialog {
public:
    // `selected` hears the point selected in the list, none when none is.
    PointsDialog(QWidget *parent, kurvo::plot::PointListModel *model,
                 std::function<void(std::optional<std::size_t>)> selected);

    void setNotes(const QStringList &notes);

    void copySelection();
    void saveAs();

private:
    std::optional<std::size_t> selectedPoint() const;

    kurvo::plot::PointListModel *model_;
    std::function<void(std::optional<std::size_t>)> selected_;
    QTableView *tblPoints = nullptr;
    QLabel *lblNotes = nullptr;
};
