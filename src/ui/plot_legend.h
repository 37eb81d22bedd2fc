#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <vector>

class QPainter;

namespace kurvo::ui {

// A row of the last drawing, as the key below a copied or saved plot names it.
struct LegendRow {
    int number = 0; // counted from 1
    QColor color;   // its points' colour
    QString text;   // as drawn
    bool failed = false;
};

// The key below the plot in copies and files: a line a row with its number, a swatch of its
// colour and its text, elided in the middle when too long for the width; a failed row says
// so after its text. No rows, no key. Laid out for a width in pixels; painted at (0, 0).
class PlotLegend {
public:
    PlotLegend(std::vector<LegendRow> rows, int width);

    int height() const;
    void paint(QPainter &painter) const;

    // The text shown for a row in the width the key leaves it.
    static QString shownText(const LegendRow &row, const QFont &font, int width);

private:
    std::vector<LegendRow> rows_;
    int width_ = 0;
    QFont font_;
};

} // namespace kurvo::ui
