#pragma once

#include "plot/points_of_interest.h"

#include <QAbstractTableModel>
#include <QColor>

#include <vector>

namespace kurvo::plot {

// The points of interest behind the list's view: kind, row, the other row, x and y, each row's
// number in its colour.
class PointListModel : public QAbstractTableModel {
public:
    explicit PointListModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    // The points of the last search; `colours` holds each row's colour, row 1 first.
    void setPoints(std::vector<PointOfInterest> points, std::vector<QColor> colours);
    const std::vector<PointOfInterest> &points() const { return points_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<PointOfInterest> points_;
    std::vector<QColor> colours_;
};

} // namespace kurvo::plot
