#include "app/values_at_pointer.h"

#include "plot/frame.h"
#include "ui/expression_box.h"
#include "ui/label.h"
#include "ui/look.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace plot = kurvo::plot;
namespace ui = kurvo::ui;

namespace {

// Where the panel sits from the pointer, and the room a row's text takes in it.
constexpr int kPointerGap = 16;
constexpr int kTextWidth = 160;

} // namespace

ValuesAtPointer::ValuesAtPointer(QWidget *window, const std::array<ui::ExpressionBox *, plot::kRowCount> &texts,
                                 const std::array<QCheckBox *, plot::kRowCount> &ticks)
    : QObject(window), window_(window), texts_(texts), ticks_(ticks), panel_(new QFrame(window))
{
    panel_->setObjectName(QStringLiteral("ValuesPanel"));
    panel_->setFrameShape(QFrame::Box);
    // The plot's white, so each row reads in the colour of its graph.
    panel_->setAutoFillBackground(true);
    QPalette look = panel_->palette();
    look.setColor(QPalette::Window, plot::kPlotBackColor);
    look.setColor(QPalette::WindowText, Qt::gray);
    panel_->setPalette(look);
    panel_->setFont(ui::tahoma(8.25));
    panel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    panel_->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(panel_);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(0);
    for (int i = 0; i < plot::kRowCount; ++i) {
        QLabel *line = ui::makeLabel(panel_, QStringLiteral("lblValue(%1)").arg(i), {}, {});
        line->setTextFormat(Qt::PlainText);
        layout->addWidget(line);
        lines_[static_cast<std::size_t>(i)] = line;
    }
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
    fillPanel();
    panel_->adjustSize();
    this->place(place);
    panel_->raise();
    panel_->show();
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
    }
    return *values_;
}

void ValuesAtPointer::fillPanel()
{
    const plot::PointerValues &values = *values_;
    const QFontMetrics metrics(panel_->font());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        QLabel *line = lines_[i];
        if (i >= values.rows().size()) {
            line->hide();
            continue;
        }
        const plot::ValueRow &row = values.rows()[i];
        const QString text = metrics.elidedText(QString::fromStdString(row.text), Qt::ElideRight, kTextWidth);
        line->setText(text + QStringLiteral(" = ") + QString::fromStdString(values.texts()[i]));
        const auto box = static_cast<std::size_t>(row.row);
        ui::setTextColor(line, plot::pointColor(row.row, texts_[box]->foreColor()));
        line->show();
    }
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
