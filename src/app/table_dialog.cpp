/*
 * The Table of Values dialog. Three boxes, From, To and Step, are sent to the model's setRange on
 * every edit. A refused range shows its message in red and disables Copy and Save As. Ctrl+C in
 * the view and the Copy button both copy the selection, or the whole table, to the clipboard. Save
 * As writes CSV through writeFile under a progress dialog that can stop it. The folder of the last
 * save is kept in a namespace-level DialogFolder, so it is shared by every table dialog in the
 * process.
 */
#include "app/table_dialog.h"

#include "app/list_dialog_parts.h"
#include "common/failure.h"
#include "plot/table_csv.h"
#include "plot/value_table_model.h"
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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace plot = kurvo::plot;
namespace ui = kurvo::ui;

namespace {

// Where the table was last saved, for the next save from any table.
kurvo::ui::DialogFolder tableFolder(QStandardPaths::DocumentsLocation);

// The object name lets the box be found by name, and the accessible name is what a screen reader
// announces for it.
QLineEdit *makeBox(QWidget *parent, const QString &name, const QString &text, const QString &accessibleName)
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setAccessibleName(accessibleName);
    return box;
}

} // namespace

// The model is parented to the dialog, so it is destroyed with it.
TableDialog::TableDialog(QWidget *parent, const kurvo::RowSet &rows, const plot::RowColours &colours,
                         kurvo::FixedPoint scale)
    : QDialog(parent), model_(new plot::ValueTableModel(rows, colours, this))
{
    setObjectName(QStringLiteral("frmTable"));
    setWindowTitle(QStringLiteral("%1 - Table of Values").arg(ui::kAppTitle));
    setFont(ui::tahoma(8.25));
    resize(720, 480);

    // The range boxes, read with a point as the command line's table reads them. A tenth
    // of the scale is exact: the scale is a whole number.
    const auto text = [](kurvo::FixedPoint number) { return QString::fromStdString(number.toText(".")); };
    txtFrom = makeBox(this, QStringLiteral("txtFrom"), text(-scale), QStringLiteral("From"));
    txtTo = makeBox(this, QStringLiteral("txtTo"), text(scale), QStringLiteral("To"));
    // The step's raw value is a tenth of the scale's: a scale of 10 fills the boxes with -10, 10
    // and 1.
    txtStep = makeBox(this, QStringLiteral("txtStep"), text(kurvo::FixedPoint::fromRaw(scale.raw() / 10)),
                      QStringLiteral("Step"));
    auto *range = new QHBoxLayout;
    const auto addBox = [&](const QString &name, const QString &caption, QLineEdit *box) {
        QLabel *label = ui::makeLabel(this, name, caption, {});
        // The buddy makes the caption's access key, such as Alt+F, move focus to its box.
        label->setBuddy(box);
        range->addWidget(label);
        range->addWidget(box);
    };
    addBox(QStringLiteral("lblFrom"), QStringLiteral("&From:"), txtFrom);
    addBox(QStringLiteral("lblTo"), QStringLiteral("&To:"), txtTo);
    addBox(QStringLiteral("lblStep"), QStringLiteral("&Step:"), txtStep);

    lblRangeError = ui::makeLabel(this, QStringLiteral("lblRangeError"), {}, {});
    lblRangeError->setWordWrap(true);
    ui::setTextColor(lblRangeError, QColor(0xC0, 0x00, 0x00));
    // Hidden until applyRange reports an error.
    lblRangeError->hide();

    // Room for the longest number, "-1.2246467991473532e-16", in every column.
    tblValues = makeListTable(this, QStringLiteral("tblValues"), model_, 140);
    // Ctrl+C in the table copies the selection, where the view would copy one cell.
    tblValues->installEventFilter(this);

    const ListButtons buttons = makeListButtons(
        this, [this] { copySelection(); }, [this] { saveAs(); });
    cmdCopy = buttons.copy;
    cmdSaveAs = buttons.saveAs;

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(range);
    layout->addWidget(lblRangeError);
    layout->addWidget(tblValues);
    layout->addLayout(buttons.row);

    // Any edit to any box reapplies the whole range; the call after the loop makes the table and
    // the buttons match the boxes' initial text.
    for (QLineEdit *box : {txtFrom, txtTo, txtStep})
        connect(box, &QLineEdit::textChanged, this, &TableDialog::applyRange);
    applyRange();
}

bool TableDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the table view that match the platform's Copy sequence are taken;
    // returning true keeps the view from handling them itself.
    if (watched == tblValues && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        copySelection();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TableDialog::applyRange()
{
    // Its messages name the boxes by their captions.
    const std::optional<std::string> error = model_->setRange(txtFrom->text().toStdString(),
                                                              txtTo->text().toStdString(),
                                                              txtStep->text().toStdString(), {"From", "To", "Step"});
    // With no error the text is cleared and the label hidden, so an error that was shown earlier
    // goes away.
    lblRangeError->setText(error ? QString::fromStdString(*error) : QString());
    lblRangeError->setVisible(error.has_value());
    cmdCopy->setEnabled(!error);
    cmdSaveAs->setEnabled(!error);
}

// The selected cells, or the whole table when none is selected.
void TableDialog::copySelection()
{
    // With no table in the model there is nothing to copy.
    if (!model_->table())
        return;
    QItemSelection selection = tblValues->selectionModel()->selection();
    // No selected cell means everything: from the top-left cell to the bottom-right one.
    if (selection.isEmpty())
        selection.select(model_->index(0, 0), model_->index(model_->rowCount() - 1, model_->columnCount() - 1));
    try {
        // If copyText throws, setText is never reached, so the clipboard keeps its old content and
        // the failure is shown as a message.
        QApplication::clipboard()->setText(QString::fromStdString(model_->copyText(selection)));
    } catch (const kurvo::Failure &failure) {
        ui::MsgBox(QString::fromUtf8(failure.what()), ui::vbExclamation, ui::kAppTitle);
    }
}

void TableDialog::saveAs()
{
    plot::ValueTable *table = model_->table();
    if (!table)
        return;
    QString file = ui::getSaveFileName(this,
                                       {QStringLiteral("Save Table As"),
                                        tableFolder.filePath(QStringLiteral("table.csv")),
                                        QStringLiteral("CSV file (*.csv)"), QStringLiteral("csv")});
    if (file.isEmpty())
        return;
    // A name with no suffix gets .csv, so table becomes table.csv; a name with any other suffix is
    // kept as typed.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".csv");

    // A long table shows its progress and can be stopped; the file is then as it was.
    QProgressDialog progress(QStringLiteral("Saving the table..."), QStringLiteral("Stop"), 0,
                             static_cast<int>(table->lineCount()), this);
    // The dialog blocks only this window, and it appears only when saving is expected to take
    // longer than half a second.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    bool stopped = false;
    const std::optional<std::string> failure = kurvo::settings::writeFile(
        QFile::encodeName(file).toStdString(), [&](std::FILE *out) {
            return plot::writeTableCsv(*table, out, [&](std::int64_t lines) {
                progress.setValue(static_cast<int>(lines));
                // The stop is recorded here because writeFile's result alone would not tell a
                // user's stop from a failure; returning false asks the writer to stop.
                stopped = progress.wasCanceled();
                return !stopped;
            });
        });
    // The progress dialog is closed before any message box is shown.
    progress.reset();
    // A stopped save returns quietly, with no message, even though writeFile reported a failure.
    if (stopped)
        return;
    if (failure) {
        // An empty failure text carries no reason, so a general one is given; any other text is
        // decoded from the local 8-bit encoding.
        const QString reason = failure->empty() ? QStringLiteral("The file could not be written in whole.")
                                                : QString::fromLocal8Bit(failure->c_str());
        ui::MsgBox(
            QStringLiteral("The table could not be saved as %1\r\r%2").arg(QDir::toNativeSeparators(file), reason),
            ui::vbExclamation, ui::kAppTitle);
        return;
    }
    // The folder is remembered only after a save that succeeded.
    tableFolder.remember(file);
}
