#pragma once

#include "settings/choices.h"

#include <QKeySequence>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

// What a checkable item keeps in Kurvo's own choices file.
struct MenuChoice {
    enum class Read {
        AtStart,         // as the window is made
        WhenFirstNeeded, // as the menu first opens, or as the item's work first asks
        EachTime,        // each time the menu opens and each time the item's work asks
    };
    // What a choice the file cannot keep does, after the message that says why.
    enum class FailedWrite {
        Holds,  // the tick stays until the window closes
        Undone, // the tick goes back: something reads the file, not the tick
    };
    kurvo::settings::Choice key;
    Read read;
    FailedWrite failed;
};

// One line of the plot menu's table.
struct PlotMenuItem {
    enum class Kind { Command, Checkable, Submenu };
    const char *name; // the action's objectName
    const char *caption;
    QKeySequence shortcut; // works anywhere in the window; none when empty
    int group;             // a separator comes between two groups
    Kind kind;
    bool waits; // disabled while a drawing runs
    std::optional<MenuChoice> choice;
    // A command's click, or a checkable item's new tick: by the user, or read from the file.
    std::function<void(bool on)> handler;
};

// The plot's context menu made from its table, in the table's order: its items and their
// shortcuts, the items that wait while a drawing runs, and the ticks of the choices, read
// and kept as each line says.
class PlotMenu final : public QObject {
public:
    // The actions are the window's, found by their names.
    PlotMenu(QWidget *window, std::vector<PlotMenuItem> items);

    // Reads the choices read at start, once all their handlers need is made.
    void readChoicesAtStart();

    QMenu *menu() const { return menu_; }
    // The item of a name the table holds; a submenu's own menu.
    QAction *action(const char *name) const;
    QMenu *submenu(const char *name) const;
    QList<QAction *> waitingActions() const;

    // The tick of the item that keeps the choice, read from the file first when its line
    // says so.
    bool isOn(kurvo::settings::Choice which);

private:
    struct Entry {
        PlotMenuItem item;
        QAction *action = nullptr;
        bool read = false; // the choice has been read, or set by the user
    };

    void addItem(Entry &entry, QWidget *window);
    const Entry &entry(const char *name) const;
    void readChoice(Entry &entry);
    void readAsTheMenuOpens();
    void userTicked(Entry &entry, bool on);

    QMenu *menu_ = nullptr;
    std::vector<Entry> entries_;
};
