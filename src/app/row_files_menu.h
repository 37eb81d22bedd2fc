#pragma once

#include "common/row_set.h"
#include "ui/dialog_folder.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QFontMetrics;
class QMenu;
class QWidget;

// An entry of the recent list: its number as the access key and the file's full path,
// shortened in the middle beyond the menu's width.
QString recentEntryText(int number, const QString &file, const QFontMetrics &metrics);

// The plot menu's row-file items: Open Rows..., Save Rows As..., Recent Rows and the choice
// Reopen Last Rows at Start, with their dialogs and messages. The window gives its rows as
// they stand and takes rows as if the user typed them; the plot's menu holds the items.
class RowFilesMenu final : public QObject {
public:
    struct Window {
        // The dialogs' parent.
        QWidget *form = nullptr;
        // The menu the items are shown in: the recent list is read each time it opens.
        QMenu *plotMenu = nullptr;
        QMenu *recentRows = nullptr;
        // Open Rows..., disabled while a drawing runs; the recent list waits with it.
        QAction *openRows = nullptr;
        // The tick of Reopen Last Rows at Start.
        std::function<bool()> reopenLastRows;
        std::function<kurvo::RowSet()> rows;
        std::function<void(const kurvo::RowSet &)> typeIn;
        std::function<void()> draw; // as DRAW GRAPH(S)
    };

    explicit RowFilesMenu(const Window &window);

    // Open Rows...: the file the user chooses, opened.
    void chooseAndOpen();
    // Open Rows... with the file chosen: its rows typed in and drawn, or a message.
    void open(const QString &file);
    // Save Rows As...
    void saveAs();
    // Reopen Last Rows at Start kept as `on`: turned off, the rows kept before are forgotten.
    void setReopenLastRows(bool on);
    // At start, when the choice is on: the rows of the last close, typed in, not drawn.
    void fillLastRows();
    // At close, when the choice is on: the rows kept for the next start.
    void keepLastRows();

private:
    void openRecent(const QString &file);
    void fillRecentMenu();
    void remember(const QString &file);

    Window window_;
    // Where the dialogs start: the documents folder, then the last row file's.
    kurvo::ui::DialogFolder folder_{QStandardPaths::DocumentsLocation};
    QString lastFile_; // the row file last opened or saved, offered again by Save Rows As...
};
