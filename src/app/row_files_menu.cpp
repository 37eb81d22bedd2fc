#include "app/row_files_menu.h"

#include "settings/choices.h"
#include "settings/keep_choice.h"
#include "settings/last_rows.h"
#include "settings/recent_row_files.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QSignalBlocker>
#include <QWidget>

namespace settings = kurvo::settings;
namespace ui = kurvo::ui;

namespace {

const QString kFilter = QStringLiteral("Kurvo rows (*.kurvo)");
// The recent list's entries are full paths, shortened in the middle beyond this width.
constexpr int kRecentEntryWidth = 420;

void showMessage(const QString &text)
{
    ui::MsgBox(text, ui::vbExclamation, ui::kAppTitle);
}

} // namespace

RowFilesMenu::RowFilesMenu(const Window &window) : QObject(window.form), window_(window)
{
    const auto makeAction = [this](const QString &name, const QString &caption, const QKeySequence &key) {
        auto *action = new QAction(caption, window_.form);
        action->setObjectName(name);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        window_.form->addAction(action);
        return action;
    };
    openRows_ = makeAction(QStringLiteral("mnuOpenRows"), QStringLiteral("Open Rows..."),
                           QKeySequence(Qt::ControlModifier | Qt::Key_O));
    saveRowsAs_ = makeAction(QStringLiteral("mnuSaveRowsAs"), QStringLiteral("Save Rows As..."),
                             QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_S));
    connect(openRows_, &QAction::triggered, this, &RowFilesMenu::chooseAndOpen);
    connect(saveRowsAs_, &QAction::triggered, this, &RowFilesMenu::saveAs);

    recentRows_ = new QMenu(QStringLiteral("Recent Rows"), window_.form);
    recentRows_->setObjectName(QStringLiteral("mnuRecentRows"));
    recentRows_->menuAction()->setObjectName(QStringLiteral("mnuRecentRows"));
    connect(window_.plotMenu, &QMenu::aboutToShow, this, &RowFilesMenu::fillRecentMenu);

    reopenLastRows_ = new QAction(QStringLiteral("Reopen Last Rows at Start"), window_.form);
    reopenLastRows_->setObjectName(QStringLiteral("mnuReopenLastRows"));
    reopenLastRows_->setCheckable(true);
    reopenLastRows_->setChecked(settings::choice(settings::Choice::ReopenLastRows));
    connect(reopenLastRows_, &QAction::triggered, this, &RowFilesMenu::setReopenLastRows);
}

QList<QAction *> RowFilesMenu::waitingActions() const
{
    return {openRows_, saveRowsAs_, recentRows_->menuAction()};
}

void RowFilesMenu::chooseAndOpen()
{
    const QString file = ui::getOpenFileName(window_.form, {QStringLiteral("Open Rows"), folder_.path(), kFilter});
    if (!file.isEmpty())
        open(file);
}

void RowFilesMenu::open(const QString &file)
{
    const settings::RowFileRead read = settings::readRowFile(file);
    if (!read.rows) {
        showMessage(read.error);
        return;
    }
    remember(file);
    window_.typeIn(*read.rows);
    window_.draw();
}

void RowFilesMenu::saveAs()
{
    const QString name = lastFile_.isEmpty() ? QStringLiteral("rows.kurvo") : QFileInfo(lastFile_).fileName();
    const QString chosen = ui::getSaveFileName(
        window_.form,
        {QStringLiteral("Save Rows As"), folder_.filePath(name), kFilter, QLatin1StringView(settings::kRowFileSuffix)});
    if (chosen.isEmpty())
        return;
    const QString file = settings::withRowFileSuffix(chosen);
    if (const std::optional<QString> error = settings::writeRowFile(window_.rows(), file)) {
        showMessage(*error);
        return;
    }
    remember(file);
}

// A file picked from the list that is gone leaves the list; any other refusal keeps it there,
// as the file may be mended.
void RowFilesMenu::openRecent(const QString &file)
{
    // A list opened before a drawing began may be picked from during it.
    if (!openRows_->isEnabled())
        return;
    if (QFileInfo::exists(file)) {
        open(file);
        return;
    }
    QStringList files = settings::readRecentRowFiles();
    files.removeAll(file);
    settings::writeRecentRowFiles(files);
    showMessage(settings::readRowFile(file).error + QStringLiteral("\r\rIt is taken off the Recent Rows list."));
}

void RowFilesMenu::fillRecentMenu()
{
    recentRows_->clear();
    const QStringList files = settings::readRecentRowFiles();
    const QFontMetrics metrics(recentRows_->font());
    for (qsizetype i = 0; i < files.size(); ++i) {
        QString shown = metrics.elidedText(QDir::toNativeSeparators(files[i]), Qt::ElideMiddle, kRecentEntryWidth);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *entry = recentRows_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        const QString file = files[i];
        connect(entry, &QAction::triggered, this, [this, file] { openRecent(file); });
    }
    // While a drawing runs the list waits, like opening.
    recentRows_->menuAction()->setEnabled(!files.isEmpty() && openRows_->isEnabled());
}

void RowFilesMenu::setReopenLastRows(bool on)
{
    // The next start reads the choices file, so a choice it cannot keep is undone.
    if (!settings::keepChoice(settings::Choice::ReopenLastRows, on)) {
        const QSignalBlocker quiet(reopenLastRows_);
        reopenLastRows_->setChecked(!on);
        return;
    }
    // Rows kept before are not shown again, and not kept any longer.
    if (!on)
        settings::forgetLastRows();
}

void RowFilesMenu::remember(const QString &file)
{
    lastFile_ = QFileInfo(file).absoluteFilePath();
    folder_.remember(file);
    // The list is a convenience: a list that cannot be written is no reason for a message.
    settings::writeRecentRowFiles(settings::withRecentRowFile(settings::readRecentRowFiles(), file));
}

void RowFilesMenu::fillLastRows()
{
    if (!reopenLastRows_->isChecked())
        return;
    if (const std::optional<kurvo::RowSet> rows = settings::readLastRows())
        window_.typeIn(*rows);
}

void RowFilesMenu::keepLastRows()
{
    if (!reopenLastRows_->isChecked())
        return;
    if (const std::optional<QString> error = settings::keepLastRows(window_.rows()))
        qWarning("%s", qUtf8Printable(*error));
}
