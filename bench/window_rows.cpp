/*
 * Fills the main window's rows for benchmarks by finding its widgets through their object names.
 */
#include "window_rows.h"

#include "app/form1.h"
#include "ui/expression_box.h"

#include <QCheckBox>
#include <QComboBox>

void tickRows(Form1 &form, const QStringList &texts, const QString &scale)
{
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // Text i goes to row i, found by name, such as Check1(0) and Text1(0).
        form.findChild<QCheckBox *>(QStringLiteral("Check1(%1)").arg(i))->setChecked(true);
        auto *box = form.findChild<kurvo::ui::ExpressionBox *>(QStringLiteral("Text1(%1)").arg(i));
        box->setEnabled(true);
        box->setText(texts[i]);
    }
    // An empty scale leaves the scale box unchanged.
    if (!scale.isEmpty())
        form.findChild<QComboBox *>(QStringLiteral("Combo1"))->setEditText(scale);
}
