/*
 * Draws the Show Values lines itself and sizes itself to fit them. setRows() must come first:
 * setValues() reads one value for each name, builds the "name = value" lines, resizes to the
 * widest line and repaints. It also copies the lines into the accessible name.
 */
#include "app/values_panel.h"

#include "plot/frame.h"
#include "ui/look.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kMargin = 4;

} // namespace

ValuesPanel::ValuesPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ValuesPanel"));
    setFont(kurvo::ui::tahoma(8.25));
    // Mouse events pass through the panel, so it never takes the pointer from what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleDescription(QStringLiteral("The value of each ticked expression at the pointer's x"));
}

void ValuesPanel::setRows(QStringList names, std::vector<QColor> colours)
{
    names_ = std::move(names);
    colours_ = std::move(colours);
    // Lines start as the bare names, so they match the colours one for one even before the first
    // values arrive.
    lines_ = names_;
}

void ValuesPanel::setValues(const std::vector<std::string> &values)
{
    const QFontMetrics metrics = fontMetrics();
    int width = 0;
    for (qsizetype i = 0; i < names_.size(); ++i) {
        // `values` needs at least as many entries as there are names.
        lines_[i] = names_[i] + QStringLiteral(" = ") + QString::fromStdString(values[static_cast<std::size_t>(i)]);
        width = std::max(width, metrics.horizontalAdvance(lines_[i]));
    }
    const QSize size(width + 2 * kMargin, static_cast<int>(lines_.size()) * metrics.height() + 2 * kMargin - 2);
    if (size != this->size())
        resize(size);
    update();
    speak();
}

void ValuesPanel::speak()
{
    // Qt announces every name set, the same one too.
    const QString spoken = lines_.join(u'\n');
    // A move that leaves the text unchanged sets nothing and stays silent.
    if (spoken != accessibleName())
        setAccessibleName(spoken);
}

void ValuesPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kurvo::plot::kPlotBackColor);
    painter.setPen(Qt::gray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QFontMetrics metrics = fontMetrics();
    // Each line's baseline lies one font height below the one before it.
    int baseline = kMargin - 1 + metrics.ascent();
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        painter.setPen(colours_[static_cast<std::size_t>(i)]);
        painter.drawText(kMargin, baseline, lines_[i]);
        baseline += metrics.height();
    }
}
