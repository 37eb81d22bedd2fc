/*
 * Shows a points model in a table, with notes beneath it and Copy and Save As buttons. Selection
 * changes and model resets reach the caller's callback as the one selected row, or as none. Copy
 * puts the selected rows, or all rows, on the clipboard as tab-separated lines. Save As writes
 * every point as comma-separated lines to a chosen file. The folder last saved to is kept in a
 * single static folder shared by every instance of this dialog.
 */
#include "app/points_dialog.h"

#include "app/list_dialog_parts.h"
#include "plot/point_list_model.h"
#include "plot/point_marks.h"
#include "settings/atomic_replace.h"
#include "ui/dialog_folder.h"
#include "ui/file_dialog.h"
#include "ui/label.h"
#include "ui/look.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

namespace plot = kurvo::plot;
namespace ui = kurvo::ui;

namespace {

// Where the list was last saved, for the next save from any list.
ui::DialogFolder listFolder(QStandardPaths::DocumentsLocation);

} // namespace

PointsDialog::PointsDialog(QWidget *parent, plot::PointListModel *model,
                           std::function<void(std::optional<std::size_t>)> selected)
    : QDialog(parent), model_(model), selected_(std::move(selected))
{
    setObjectName(QStringLiteral("frmPoints"));
    setWindowTitle(QStringLiteral("%1 - Points of Interest").arg(ui::kAppTitle));
    setFont(ui::tahoma(8.25));
    resize(660, 420);

    tblPoints = makeListTable(this, QStringLiteral("tblPoints"), model_, 70);
    tblPoints->setAccessibleName(QStringLiteral("Points of interest"));
    tblPoints->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblPoints->horizontalHeader()->setStretchLastSection(true);
    // Room for the longest numbers, "-1.2246467991473532e-16".
    tblPoints->setColumnWidth(3, 180);
    // Each selection change reports selectedPoint, so the callback hears an index only while
    // exactly one row is selected.
    connect(tblPoints->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selected_(selectedPoint()); });
    // A new search empties the selection without a signal of it.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { selected_(std::nullopt); });

    lblNotes = ui::makeLabel(this, QStringLiteral("lblNotes"), {}, {});
    lblNotes->setWordWrap(true);

    QHBoxLayout *buttons = makeListButtons(
                               this, [this] { copySelection(); }, [this] { saveAs(); })
                               .row;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tblPoints);
    layout->addWidget(lblNotes);
    layout->addLayout(buttons);
}

void PointsDialog::setNotes(const QStringList &notes)
{
    // Each note goes on a line of its own.
    lblNotes->setText(notes.join(u'\n'));
}

std::optional<std::size_t> PointsDialog::selectedPoint() const
{
    const QModelIndexList rows = tblPoints->selectionModel()->selectedRows();
    // None for zero rows or for several: selecting two rows reports none.
    if (rows.size() != 1)
        return std::nullopt;
    return static_cast<std::size_t>(rows.front().row());
}

// The selected points, or all when none is selected.
void PointsDialog::copySelection()
{
    // selectedIndexes has one index per cell, so one row shows up once per column; the set keeps
    // each row once, in order.
    std::set<int> lines;
    for (const QModelIndex &index : tblPoints->selectionModel()->selectedIndexes())
        lines.insert(index.row());
    std::vector<plot::PointOfInterest> points;
    // The points are copied in the model's order, not in the order they were selected.
    for (std::size_t i = 0; i < model_->points().size(); ++i) {
        if (lines.empty() || lines.count(static_cast<int>(i)))
            points.push_back(model_->points()[i]);
    }
    QApplication::clipboard()->setText(QString::fromStdString(plot::pointLines(points, '\t')));
}

void PointsDialog::saveAs()
{
    QString file = ui::getSaveFileName(this,
                                       {QStringLiteral("Save Points As"),
                                        listFolder.filePath(QStringLiteral("points.csv")),
                                        QStringLiteral("CSV file (*.csv)"), QStringLiteral("csv")});
    if (file.isEmpty())
        return;
    // A name with no suffix gets ".csv", so "data" becomes "data.csv" while "data.txt" stays as
    // typed.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".csv");
    const std::string csv = plot::pointLines(model_->points(), ',');
    // The writer's callback reports whether every byte went out; a returned string means the write
    // failed.
    const std::optional<std::string> failure = kurvo::settings::writeFile(
        QFile::encodeName(file).toStdString(),
        [&](std::FILE *out) { return std::fwrite(csv.data(), 1, csv.size(), out) == csv.size(); });
    if (failure) {
        // An empty failure string means a short write with no system reason; otherwise that reason
        // is shown.
        const QString reason = failure->empty() ? QStringLiteral("The file could not be written in whole.")
                                                : QString::fromLocal8Bit(failure->c_str());
        ui::MsgBox(
            QStringLiteral("The points could not be saved as %1\r\r%2").arg(QDir::toNativeSeparators(file), reason),
            ui::vbExclamation, ui::kAppTitle);
        return;
    }
    // The folder is remembered only after a successful save, for the next save from any list.
    listFolder.remember(file);
}
