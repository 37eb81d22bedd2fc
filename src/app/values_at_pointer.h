#pragma once

#include "common/fixed_point.h"
#include "common/row_set.h"
#include "plot/pointer_values.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
class ValuesPanel;

// Show Values and Copy Values: the panel that lists the value of each row that shows values
// at the pointer's x beside the pointer over the plot, and the same values as a line on the clipboard. The
// rows' programs are compiled when first needed after a change of a row's text or tick, or
// after a drawing; a pointer move only works them out at its x.
class ValuesAtPointer : public QObject {
public:
    // The panel is a child of `window`, drawn over the plot without taking the pointer or
    // the focus; `rows` reads the window's rows as they stand.
    ValuesAtPointer(QWidget *window, std::function<kurvo::RowSet()> rows);
    ~ValuesAtPointer() override;

    // Whether the panel follows the pointer (Show Values).
    void setShown(bool shown);

    // The pointer is over the plot at x, shown by the read-out, and at `place` in the window.
    void pointerMoved(kurvo::FixedPoint x, QPoint place);
    // The pointer left the plot, or a drawing began: the panel goes until the next move.
    void hidePanel();
    // The rows changed or were drawn: their programs are compiled again when next needed.
    void rowsChanged();

    // The x the pointer was last at over the plot, and each row's value there, as one
    // tab-separated line; none before the pointer was ever over the plot.
    std::optional<QString> valuesLine();

private:
    kurvo::plot::PointerValues &values();
    void place(QPoint pointer);

    QWidget *window_;
    std::function<kurvo::RowSet()> rows_;
    ValuesPanel *panel_;
    std::unique_ptr<kurvo::plot::PointerValues> values_;
    std::optional<kurvo::FixedPoint> x_;
    bool shown_ = false;
};
