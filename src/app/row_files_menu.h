#pragma once

#include "settings/row_file.h"
#include "ui/dialog_folder.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

// The plot menu's row-file items: Open Rows..., Save Rows As..., Recent Rows and the choice
// Reopen Last Rows at Start, with their dialogs and messages. The window gives its rows as
// they stand and takes rows as if the user typed them.
class RowFilesMenu final : public QObject {
public:
    struct Window {
        // The dialogs' parent; the actions' shortcuts work anywhere in it.
        QWidget *form = nullptr;
        // The menu the items are shown in: the recent list is read each time it opens.
        QMenu *plotMenu = nullptr;
        std::function<kurvo::RowSet()> rows;
        std::function<void(const kurvo::RowSet &)> typeIn;
        std::function<void()> draw; // as DRAW GRAPH(S)
    };

    // Reads the choice: it decides the item's tick and what the start and the close do.
    explicit RowFilesMenu(const Window &window);

    QAction *openRows() const { return openRows_; }
    QAction *saveRowsAs() const { return saveRowsAs_; }
    QMenu *recentRows() const { return recentRows_; }
    QAction *reopenLastRows() const { return reopenLastRows_; }
    // Opening, saving and the recent list wait while a drawing runs.
    QList<QAction *> waitingActions() const;

    // Open Rows... with the file chosen: its rows typed in and drawn, or a message.
    void open(const QString &file);
    // At start, when the choice is on: the rows of the last close, typed in, not drawn.
    void fillLastRows();
    // At close, when the choice is on: the rows kept for the next start.
    void keepLastRows();

private:
    void chooseAndOpen();
    void saveAs();
    void openRecent(const QString &file);
    void fillRecentMenu();
    void setReopenLastRows(bool on);
    void remember(const QString &file);

    Window window_;
    QAction *openRows_ = nullptr;
    QAction *saveRowsAs_ = nullptr;
    QMenu *recentRows_ = nullptr;
    QAction *reopenLastRows_ = nullptr;
    // Where the dialogs start: the documents folder, then the last row file's.
    kurvo::ui::DialogFolder folder_{QStandardPaths::DocumentsLocation};
    QString lastFile_; // the row file last opened or saved, offered again by Save Rows As...
};
