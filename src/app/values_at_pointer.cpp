/*
 * Keeps the Show Values panel in step with the pointer and gives the clipboard line. The per-row
 * value calculator is built lazily by values(): it reads the rows through the `rows_` callback and
 * sends the panel its names and colours once. rowsChanged() drops the calculator, so the next move
 * or valuesLine() builds it again. pointerMoved() computes the values at x, fills the panel, then
 * places it.
 */
#include "app/values_at_pointer.h"

#include "app/plot_view.h"
#include "app/values_panel.h"
#include "ui/look.h"

#include <QFontMetrics>

namespace plot = kurvo::plot;
namespace ui = kurvo::ui;

namespace {

// Where the panel sits from the pointer, and the room a row's text takes in it.
constexpr int kPointerGap = 16;
constexpr int kTextWidth = 160;

} // namespace

ValuesAtPointer::ValuesAtPointer(QWidget *window, std::function<kurvo::RowSet()> rows)
    : QObject(window), window_(window), rows_(std::move(rows)), panel_(new ValuesPanel(window))
{
    // The panel stays hidden until the first pointerMoved() while Show Values is on.
    panel_->hide();
}

ValuesAtPointer::~ValuesAtPointer() = default;

void ValuesAtPointer::setShown(bool shown)
{
    // Turning it on shows nothing yet; the panel appears on the next move, when there is an x and
    // a place.
    shown_ = shown;
    if (!shown)
        panel_->hide();
}

void ValuesAtPointer::pointerMoved(kurvo::FixedPoint x, QPoint place)
{
    // The x is kept before the shown check, so valuesLine() has it even while the panel is off.
    x_ = x;
    if (!shown_)
        return;
    if (values().rows().empty()) {
        panel_->hide();
        return;
    }
    // setValues() resizes the panel before place() reads its size, so this order keeps the
    // placement right.
    values().compute(x, ui::userDecimalSeparatorUtf8());
    panel_->setValues(values().texts());
    this->place(place);
    if (!panel_->isVisible()) {
        panel_->raise();
        panel_->show();
    }
}

void ValuesAtPointer::hidePanel()
{
    panel_->hide();
}

void ValuesAtPointer::rowsChanged()
{
    // The next values() reads the rows again and sends the panel new names and colours.
    values_.reset();
}

std::optional<QString> ValuesAtPointer::valuesLine()
{
    if (!x_)
        return std::nullopt;
    // Computes again at the kept x, which also rebuilds the calculator if rowsChanged() dropped
    // it.
    values().compute(*x_, ui::userDecimalSeparatorUtf8());
    return QString::fromStdString(values().line());
}

plot::PointerValues &ValuesAtPointer::values()
{
    if (!values_) {
        const kurvo::RowSet rows = rows_();
        values_ = std::make_unique<plot::PointerValues>(rows);
        // The panel's names and colours, once for the rows.
        const plot::RowColours rowColours = boxRowColours();
        const QFontMetrics metrics(panel_->font());
        QStringList names;
        std::vector<QColor> colours;
        // Each entry is an index into the row set, used for both the text and the colour; names
        // are cut to kTextWidth pixels with an ellipsis.
        for (const int row : values_->rows()) {
            const auto i = static_cast<std::size_t>(row);
            names << metrics.elidedText(QString::fromStdString(rows.rows[i].text), Qt::ElideRight, kTextWidth);
            colours.push_back(rowColours[i]);
        }
        panel_->setRows(std::move(names), std::move(colours));
    }
    return *values_;
}

// Below and to the right of the pointer, or on the other side where the window ends.
void ValuesAtPointer::place(QPoint pointer)
{
    // Example: pointer x 500, panel width 120, window width 600; 516 + 120 > 600, so left becomes
    // 500 − 16 − 120 = 364.
    const QSize size = panel_->size();
    int left = pointer.x() + kPointerGap;
    if (left + size.width() > window_->width())
        left = pointer.x() - kPointerGap - size.width();
    int top = pointer.y() + kPointerGap;
    if (top + size.height() > window_->height())
        top = pointer.y() - kPointerGap - size.height();
    // Clamped at zero so a panel larger than the window starts at its top-left corner.
    panel_->move(std::max(left, 0), std::max(top, 0));
}
