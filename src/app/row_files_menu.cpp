#include "app/row_files_menu.h"

#include "settings/last_rows.h"
#include "settings/recent_row_files.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QStandardPaths>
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

QString recentEntryText(int number, const QString &file, const QFontMetrics &metrics)
{
    QString shown = metrics.elidedText(QDir::toNativeSeparators(file), Qt::ElideMiddle, kRecentEntryWidth);
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(number).arg(shown);
}

RowFilesMenu::RowFilesMenu(const Window &window) : QObject(window.form), window_(window)
{
    connect(window_.plotMenu, &QMenu::aboutToShow, this, &RowFilesMenu::fillRecentMenu);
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
    if (!window_.openRows->isEnabled())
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
    window_.recentRows->clear();
    const QStringList files = settings::readRecentRowFiles();
    const QFontMetrics metrics(window_.recentRows->font());
    for (qsizetype i = 0; i < files.size(); ++i) {
        QAction *entry = window_.recentRows->addAction(recentEntryText(static_cast<int>(i) + 1, files[i], metrics));
        const QString file = files[i];
        connect(entry, &QAction::triggered, this, [this, file] { openRecent(file); });
    }
    // While a drawing runs the list waits, like opening.
    window_.recentRows->menuAction()->setEnabled(!files.isEmpty() && window_.openRows->isEnabled());
}

void RowFilesMenu::setReopenLastRows(bool on)
{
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
    if (!window_.reopenLastRows())
        return;
    if (const std::optional<kurvo::RowSet> rows = settings::readLastRows())
        window_.typeIn(*rows);
}

void RowFilesMenu::keepLastRows()
{
    if (!window_.reopenLastRows())
        return;
    if (const std::optional<QString> error = settings::keepLastRows(window_.rows()))
        qWarning("%s", qUtf8Printable(*error));
}
