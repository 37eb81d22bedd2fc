#include "app/values_at_pointer.h"

#include "app/values_panel.h"
#include "ui/expression_box.h"
#include "ui/look.h"

#include <QCheckBox>
#include <QFontMetrics>

namespace plot = kurvo::plot;
namespace ui = kurvo::ui;

namespace {

// Where the panel sits from the pointer, and the room a row's text takes in it.
constexpr int kPointerGap = 16;
constexpr int kTextWidth = 160;

} // namespace

ValuesAtPointer::ValuesAtPointer(QWidget *window, const std::array<ui::ExpressionBox *, plot::kRowCount> &texts,
                                 const std::array<QCheckBox *, plot::kRowCount> &ticks)
    : QObject(window), window_(window), texts_(texts), ticks_(ticks), panel_(new ValuesPanel(window))
{
    panel_->hide();
    for (ui::ExpressionBox *box : texts_)
        connect(box, &QLineEdit::textChanged, this, &ValuesAtPointer::rowsChanged);
    for (QCheckBox *tick : ticks_)
        connect(tick, &QCheckBox::toggled, this, &ValuesAtPointer::rowsChanged);
}

ValuesAtPointer::~ValuesAtPointer() = default;

void ValuesAtPointer::setShown(bool shown)
{
    shown_ = shown;
    if (!shown)
        panel_->hide();
}

void ValuesAtPointer::pointerMoved(kurvo::FixedPoint x, QPoint place)
{
    x_ = x;
    if (!shown_)
        return;
    if (values().rows().empty()) {
        panel_->hide();
        return;
    }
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
    values_.reset();
}

std::optional<QString> ValuesAtPointer::valuesLine()
{
    if (!x_)
        return std::nullopt;
    values().compute(*x_, ui::userDecimalSeparatorUtf8());
    return QString::fromStdString(values().line());
}

plot::PointerValues &ValuesAtPointer::values()
{
    if (!values_) {
        std::array<std::string, plot::kRowCount> texts;
        std::array<bool, plot::kRowCount> ticked{};
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i] = texts_[i]->text().toStdString();
            ticked[i] = ticks_[i]->checkState() == Qt::Checked;
        }
        values_ = std::make_unique<plot::PointerValues>(plot::valueRows(texts, ticked));
        // The panel's names and colours, once for the rows.
        const QFontMetrics metrics(panel_->font());
        QStringList names;
        std::vector<QColor> colours;
        for (const plot::ValueRow &row : values_->rows()) {
            names << metrics.elidedText(QString::fromStdString(row.text), Qt::ElideRight, kTextWidth);
            colours.push_back(plot::pointColor(row.row, texts_[static_cast<std::size_t>(row.row)]->foreColor()));
        }
        panel_->setRows(std::move(names), std::move(colours));
    }
    return *values_;
}

// Below and to the right of the pointer, or on the other side where the window ends.
void ValuesAtPointer::place(QPoint pointer)
{
    const QSize size = panel_->size();
    int left = pointer.x() + kPointerGap;
    if (left + size.width() > window_->width())
        left = pointer.x() - kPointerGap - size.width();
    int top = pointer.y() + kPointerGap;
    if (top + size.height() > window_->height())
        top = pointer.y() - kPointerGap - size.height();
    panel_->move(std::max(left, 0), std::max(top, 0));
}
