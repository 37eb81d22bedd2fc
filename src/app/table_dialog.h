#pragma once

#include "common/fixed_point.h"
#include "common/row_set.h"
#include "plot/expression_rows.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace kurvo::plot {
class ValueTableModel;
}

// Table of Values...: From, To and Step, and a table with x and a column for each of the
// rows, worked out as the view shows its lines; Copy puts the selected cells on the
// clipboard, Save As... writes the whole table as a CSV file.
class TableDialog : public QDialog {
public:
    // A column for each row that shows values. The range starts from minus the scale to the
    // scale in 20 steps; `colours` holds each row's colour.
    TableDialog(QWidget *parent, const kurvo::RowSet &rows, const kurvo::plot::RowColours &colours,
                kurvo::FixedPoint scale);

    void copySelection();
    void saveAs();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyRange();

    QLineEdit *txtFrom = nullptr;
    QLineEdit *txtTo = nullptr;
    QLineEdit *txtStep = nullptr;
    QLabel *lblRangeError = nullptr;
    QTableView *tblValues = nullptr;
    QPushButton *cmdCopy = nullptr;
    QPushButton *cmdSaveAs = nullptr;
    kurvo::plot::ValueTableModel *model_ = nullptr;
};
