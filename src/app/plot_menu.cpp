/*
 * Builds the plot's context menu from a table, one action per line, and keeps each choice's tick
 * in step with the choices file. A tick is read from the file at start, as the menu opens, or when
 * isOn asks, as each line's Read rule says. A tick changed by the file runs the item's handler as
 * a click would. A user's tick is written to the file before its handler runs.
 */
#include "app/plot_menu.h"

#include "settings/keep_choice.h"

#include <QAction>
#include <QMenu>
#include <QSignalBlocker>
#include <QWidget>

#include <cstring>
#include <stdexcept>

namespace settings = kurvo::settings;
using Kind = PlotMenuItem::Kind;
using Read = MenuChoice::Read;

PlotMenu::PlotMenu(QWidget *window, std::vector<PlotMenuItem> items) : QObject(window)
{
    menu_ = new QMenu(window);
    menu_->setObjectName(QStringLiteral("mnuPlot"));
    // Every entry is pushed before any addItem runs, so the vector stops growing before entry
    // addresses are taken there.
    entries_.reserve(items.size());
    for (PlotMenuItem &item : items)
        entries_.push_back({std::move(item)});
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // A separator goes wherever the group changes from the line before: for groups 1, 1, 2 it
        // falls before the third item.
        if (i > 0 && entries_[i].item.group != entries_[i - 1].item.group)
            menu_->addSeparator();
        addItem(entries_[i], window);
    }
    connect(menu_, &QMenu::aboutToShow, this, &PlotMenu::readAsTheMenuOpens);
}

void PlotMenu::addItem(Entry &entry, QWidget *window)
{
    const PlotMenuItem &item = entry.item;
    const QString name = QLatin1String(item.name);
    const QString caption = QLatin1String(item.caption);
    // A submenu's own menuAction stands for the entry; it gets no shortcut, no check state and no
    // click handler.
    if (item.kind == Kind::Submenu) {
        QMenu *submenu = new QMenu(caption, window);
        submenu->setObjectName(name);
        entry.action = submenu->menuAction();
        entry.action->setObjectName(name);
        menu_->addMenu(submenu);
        return;
    }
    entry.action = new QAction(caption, window);
    entry.action->setObjectName(name);
    menu_->addAction(entry.action);
    if (!item.shortcut.isEmpty()) {
        entry.action->setShortcut(item.shortcut);
        // Anywhere in the window; a text box with the focus keeps Ctrl+C for its own text.
        entry.action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(entry.action);
    }
    entry.action->setCheckable(item.kind == Kind::Checkable);
    // The entry's position is computed from its address, and the lambda keeps that index rather
    // than the reference.
    const std::size_t index = static_cast<std::size_t>(&entry - entries_.data());
    connect(entry.action, &QAction::triggered, this, [this, index](bool on) {
        Entry &clicked = entries_[index];
        // An item with a choice goes through userTicked, which keeps the tick in the file first;
        // other items call their handler directly.
        if (clicked.item.choice)
            userTicked(clicked, on);
        else if (clicked.item.handler)
            clicked.item.handler(on);
    });
}

const PlotMenu::Entry &PlotMenu::entry(const char *name) const
{
    for (const Entry &e : entries_) {
        if (std::strcmp(e.item.name, name) == 0)
            return e;
    }
    // A name the table lacks is a programming error and throws.
    throw std::logic_error(std::string("The plot menu has no item ") + name);
}

QAction *PlotMenu::action(const char *name) const
{
    return entry(name).action;
}

QMenu *PlotMenu::submenu(const char *name) const
{
    // For an item that is no submenu, QAction::menu gives null.
    return entry(name).action->menu();
}

QList<QAction *> PlotMenu::waitingActions() const
{
    QList<QAction *> waiting;
    for (const Entry &e : entries_) {
        if (e.item.waits)
            waiting << e.action;
    }
    return waiting;
}

void PlotMenu::readChoicesAtStart()
{
    for (Entry &e : entries_) {
        if (e.item.choice && e.item.choice->read == Read::AtStart)
            readChoice(e);
    }
}

bool PlotMenu::isOn(settings::Choice which)
{
    for (Entry &e : entries_) {
        if (e.item.choice && e.item.choice->key == which) {
            // EachTime reads on every call; the other rules read only while the entry has not yet
            // been read or ticked.
            if (e.item.choice->read == Read::EachTime || !e.read)
                readChoice(e);
            return e.action->isChecked();
        }
    }
    throw std::logic_error("The plot menu keeps no such choice");
}

// A tick that the file changes runs the item's handler, as the user's would.
void PlotMenu::readChoice(Entry &entry)
{
    entry.read = true;
    const bool on = settings::choice(entry.item.choice->key);
    // A tick the file leaves unchanged runs no handler.
    if (on == entry.action->isChecked())
        return;
    entry.action->setChecked(on);
    if (entry.item.handler)
        entry.item.handler(on);
}

void PlotMenu::readAsTheMenuOpens()
{
    for (Entry &e : entries_) {
        if (e.item.choice && (e.item.choice->read == Read::EachTime || !e.read))
            readChoice(e);
    }
}

void PlotMenu::userTicked(Entry &entry, bool on)
{
    // The user's tick stands, whatever the file said before.
    entry.read = true;
    // When the file cannot keep the choice and the line says Undone, the tick is reverted with
    // signals blocked and the handler does not run; with Holds the tick stays and the handler runs
    // as usual.
    if (!settings::keepChoice(entry.item.choice->key, on)
        && entry.item.choice->failed == MenuChoice::FailedWrite::Undone) {
        const QSignalBlocker quiet(entry.action);
        entry.action->setChecked(!on);
        return;
    }
    if (entry.item.handler)
        entry.item.handler(on);
}
