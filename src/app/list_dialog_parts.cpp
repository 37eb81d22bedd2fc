/*
 * Builds the table and the button row that the list dialogs share. The caller supplies the model
 * and what Copy and Save As... do, and places the returned layout under the table itself.
 */
#include "app/list_dialog_parts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace {

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Not auto-default, so Enter in the dialog does not press whichever button last had focus.
    button->setAutoDefault(false);
    return button;
}

} // namespace

QTableView *makeListTable(QWidget *parent, const QString &name, QAbstractItemModel *model, int columnWidth)
{
    auto *table = new QTableView(parent);
    table->setObjectName(name);
    table->setModel(model);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A fixed height of one text line plus four pixels, so that no line has to be measured.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    table->horizontalHeader()->setDefaultSectionSize(columnWidth);
    table->setWordWrap(false);
    return table;
}

ListButtons makeListButtons(QDialog *dialog, const std::function<void()> &copy, const std::function<void()> &saveAs)
{
    // The layout is created without a parent; it belongs to nothing until the caller adds it to
    // the dialog's layout.
    ListButtons buttons{makeButton(dialog, QStringLiteral("cmdCopy"), QStringLiteral("&Copy")),
                        makeButton(dialog, QStringLiteral("cmdSaveAs"), QStringLiteral("Save &As...")),
                        new QHBoxLayout};
    QPushButton *cmdClose = makeButton(dialog, QStringLiteral("cmdClose"), QStringLiteral("Close"));
    // The dialog is the connections' context, so they end when it is destroyed.
    QObject::connect(buttons.copy, &QPushButton::clicked, dialog, copy);
    QObject::connect(buttons.saveAs, &QPushButton::clicked, dialog, saveAs);
    QObject::connect(cmdClose, &QPushButton::clicked, dialog, &QDialog::accept);
    buttons.row->addWidget(buttons.copy);
    buttons.row->addWidget(buttons.saveAs);
    buttons.row->addStretch();
    buttons.row->addWidget(cmdClose);
    return buttons;
}
