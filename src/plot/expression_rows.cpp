#include "plot/expression_rows.h"

#include "ui/expression_box.h"

#include <QCheckBox>

namespace kurvo::plot {

void applyRowState(const QCheckBox *tick, kurvo::ui::ExpressionBox *box)
{
    const bool active = tick->checkState() == Qt::Checked;
    box->setEnabled(active);
    box->setBackColorRole(active ? QPalette::Base : QPalette::Button);
}

} // namespace kurvo::plot
