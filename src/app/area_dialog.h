#pragma once

#include "ui/plot_legend.h"

#include <QColor>
#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

// Area...: the signed area under a drawn row, or between two, from and to (the plot's range
// at first), with its error estimate, worked out as the choices change; the room shades what
// it measures on the plot.
class AreaDialog : public QDialog {
public:
    // What is measured and shaded: the row's text, less the second's when there is one.
    struct Measured {
        std::vector<std::string> expressions;
        double from = 0;
        double to = 0;
        QColor colour;
    };

    // `rows` are the drawn rows to choose from; `shade` hears what to shade, none for nothing.
    AreaDialog(QWidget *parent, std::vector<kurvo::ui::LegendRow> rows, double scale,
               std::function<void(const std::optional<Measured> &)> shade);

    // What the dialog measures now, if anything.
    const std::optional<Measured> &measured() const { return measured_; }

private:
    void measure();

    std::vector<kurvo::ui::LegendRow> rows_;
    std::function<void(const std::optional<Measured> &)> shade_;
    std::optional<Measured> measured_;
    QComboBox *cboRow = nullptr;
    QComboBox *cboLess = nullptr;
    QLineEdit *txtFrom = nullptr;
    QLineEdit *txtTo = nullptr;
    QLabel *lblArea = nullptr;
};
