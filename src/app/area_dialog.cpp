/*
 * Lets the user pick a drawn row, an optional row to subtract and two bounds, and shows the area
 * between them, measured again on every change. measure reads both bounds and integrates the one
 * or two expressions with plot::integrate, then writes the result text. When no failing x came
 * back, it passes the measured region to the shade callback so the plot can fill it. Closing the
 * dialog sends an empty region.
 */
#include "app/area_dialog.h"

#include "common/number_text.h"
#include "plot/area.h"
#include "plot/area_shade.h"
#include "ui/label.h"
#include "ui/look.h"
#include "ui/message_box.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace plot = kurvo::plot;
namespace ui = kurvo::ui;

namespace {

// Row number 3 with text "x*x" gives "3: x*x".
QString rowCaption(const ui::LegendRow &row)
{
    return QStringLiteral("%1: %2").arg(row.number).arg(row.text);
}

// The bound is written so that readAreaBound gets back the same double.
QString boundText(double value)
{
    std::string text;
    kurvo::appendRoundTripText(text, value);
    return QString::fromStdString(text);
}

} // namespace

AreaDialog::AreaDialog(QWidget *parent, std::vector<ui::LegendRow> rows, double scale,
                       std::function<void(const std::optional<Measured> &)> shade)
    : QDialog(parent), rows_(std::move(rows)), shade_(std::move(shade))
{
    setObjectName(QStringLiteral("frmArea"));
    setWindowTitle(QStringLiteral("%1 - Area").arg(ui::kAppTitle));
    setFont(ui::tahoma(8.25));

    cboRow = new QComboBox(this);
    cboRow->setObjectName(QStringLiteral("cboRow"));
    cboLess = new QComboBox(this);
    cboLess->setObjectName(QStringLiteral("cboLess"));
    // "(none)" takes index 0, so each row in cboLess sits one past its index in rows_, and measure
    // subtracts one.
    cboLess->addItem(QStringLiteral("(none)"));
    for (const ui::LegendRow &row : rows_) {
        cboRow->addItem(rowCaption(row));
        cboLess->addItem(rowCaption(row));
    }
    // The bounds start at the symmetric range from -scale to scale.
    txtFrom = new QLineEdit(boundText(-scale), this);
    txtFrom->setObjectName(QStringLiteral("txtFrom"));
    txtTo = new QLineEdit(boundText(scale), this);
    txtTo->setObjectName(QStringLiteral("txtTo"));
    lblArea = ui::makeLabel(this, QStringLiteral("lblArea"), {}, {});
    lblArea->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lblArea->setWordWrap(true);
    lblArea->setMinimumWidth(300);

    auto *form = new QFormLayout;
    const auto add = [&](const QString &name, const QString &caption, QWidget *field) {
        QLabel *label = ui::makeLabel(this, name, caption, {});
        label->setBuddy(field);
        form->addRow(label, field);
    };
    add(QStringLiteral("lblRow"), QStringLiteral("&Row:"), cboRow);
    add(QStringLiteral("lblLess"), QStringLiteral("&Less row:"), cboLess);
    add(QStringLiteral("lblFrom"), QStringLiteral("&From:"), txtFrom);
    add(QStringLiteral("lblTo"), QStringLiteral("&To:"), txtTo);
    add(QStringLiteral("lblAreaCaption"), QStringLiteral("Area:"), lblArea);

    auto *cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Connected only after the boxes are filled and the texts set, so setting up triggers no
    // measurement; the call at the end measures once.
    connect(cboRow, &QComboBox::currentIndexChanged, this, &AreaDialog::measure);
    connect(cboLess, &QComboBox::currentIndexChanged, this, &AreaDialog::measure);
    connect(txtFrom, &QLineEdit::textChanged, this, &AreaDialog::measure);
    connect(txtTo, &QLineEdit::textChanged, this, &AreaDialog::measure);
    // The plot keeps no shade once the dialog is gone.
    connect(this, &QDialog::finished, this, [this] {
        // Cleared before the callback, so the plot is always told to drop the shade.
        measured_.reset();
        shade_(measured_);
    });
    measure();
}

void AreaDialog::measure()
{
    // Cleared first, so a branch that does not measure sends no region.
    measured_.reset();
    const std::optional<double> from = plot::readAreaBound(txtFrom->text().toStdString());
    const std::optional<double> to = plot::readAreaBound(txtTo->text().toStdString());
    // With no rows, cboRow has index -1, so this check must come before any indexing.
    if (rows_.empty()) {
        lblArea->setText(QStringLiteral("No row is drawn."));
    } else if (!from || !to) {
        // When both bounds fail, From is named because it is tested first.
        lblArea->setText(QStringLiteral("%1 is no number.").arg(from ? QStringLiteral("To") : QStringLiteral("From")));
    } else {
        // rows_ is not empty here, so the combo box has its first item selected and the index is
        // valid.
        const ui::LegendRow &row = rows_[static_cast<std::size_t>(cboRow->currentIndex())];
        std::vector<std::string> expressions{row.text.toStdString()};
        // A second expression makes the result the row minus the less row; areaText is told
        // through the expression count.
        if (cboLess->currentIndex() > 0)
            expressions.push_back(rows_[static_cast<std::size_t>(cboLess->currentIndex() - 1)].text.toStdString());
        const plot::AreaResult result = plot::integrate(expressions, *from, *to);
        lblArea->setText(QString::fromStdString(plot::areaText(result, expressions.size() > 1)));
        // A result with a failing x gets its text shown but no shade.
        if (!result.failingX)
            measured_ = Measured{expressions, *from, *to, row.color};
    }
    // Repeats the result in the accessible name so a screen reader announces it along with the
    // caption.
    lblArea->setAccessibleName(QStringLiteral("Area: %1").arg(lblArea->text()));
    // Sent on every measurement, empty whenever nothing could be measured.
    shade_(measured_);
}
