// The plot's menu made from a table: separators between groups, the shortcuts and the
// waiting items, each choice read at its moment, and a choice the file cannot keep.
#include "app/plot_menu.h"
#include "settings/choices.h"
#include "ui/message_box.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>
#include <stdexcept>

using kurvo::settings::Choice;
using Kind = PlotMenuItem::Kind;
using Read = MenuChoice::Read;
using Failed = MenuChoice::FailedWrite;

class PlotMenuTest : public QObject {
    Q_OBJECT

private:
    // A checkable item that notes each call of its handler.
    PlotMenuItem checkable(const char *name, int group, MenuChoice choice)
    {
        return {name, name, {}, group, Kind::Checkable, false, choice, [this, name](bool on) {
                    handled_ << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(on);
                }};
    }
    void setChoices(bool on)
    {
        for (Choice c : {Choice::Grid, Choice::ShowValues, Choice::LegendInCopies})
            QVERIFY(kurvo::settings::setChoice(c, on));
    }
    // Grid at start, Show Values when first needed, Legend in Copies each time; the first
    // holds a tick the file cannot keep, the last two undo it.
    std::unique_ptr<PlotMenu> choicesMenu()
    {
        return std::make_unique<PlotMenu>(
            window_.get(),
            std::vector<PlotMenuItem>{
                checkable("mnuGrid", 0, {Choice::Grid, Read::AtStart, Failed::Holds}),
                checkable("mnuShowValues", 0, {Choice::ShowValues, Read::WhenFirstNeeded, Failed::Undone}),
                checkable("mnuLegendInCopies", 0, {Choice::LegendInCopies, Read::EachTime, Failed::Undone}),
            });
    }

    QTemporaryDir config_;
    std::unique_ptr<QWidget> window_;
    QStringList handled_;
    QStringList boxes_;

private slots:
    void init()
    {
        QVERIFY(config_.isValid());
        QDir(config_.path() + QStringLiteral("/kurvo")).removeRecursively();
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        kurvo::ui::setMsgBoxHandler([this](const kurvo::ui::MsgBoxRequest &r) { boxes_ << r.prompt; });
        window_ = std::make_unique<QWidget>();
        handled_.clear();
        boxes_.clear();
    }
    void cleanup()
    {
        window_.reset();
        kurvo::ui::setMsgBoxHandler({});
    }

    void followsItsTable()
    {
        int copies = 0;
        PlotMenu menu(window_.get(),
                      {
                          {"mnuCopy", "Copy", QKeySequence::Copy, 0, Kind::Command, true, {}, [&](bool) { ++copies; }},
                          {"mnuOther", "Other", {}, 0, Kind::Command, false, {}, {}},
                          {"mnuRecent", "Recent", {}, 1, Kind::Submenu, true, {}, {}},
                          checkable("mnuGrid", 2, {Choice::Grid, Read::AtStart, Failed::Holds}),
                      });
        QStringList entries;
        for (QAction *action : menu.menu()->actions())
            entries << action->text();
        QCOMPARE(entries, QStringList({"Copy", "Other", "", "Recent", "", "mnuGrid"}));
        QCOMPARE(menu.waitingActions(), QList<QAction *>({menu.action("mnuCopy"), menu.action("mnuRecent")}));
        QCOMPARE(menu.submenu("mnuRecent")->objectName(), QStringLiteral("mnuRecent"));
        QVERIFY(menu.action("mnuGrid")->isCheckable());
        QVERIFY(!menu.action("mnuCopy")->isCheckable());
        // Only an item with a shortcut is the window's, so that its shortcut works anywhere.
        QCOMPARE(window_->actions(), QList<QAction *>({menu.action("mnuCopy")}));
        QCOMPARE(menu.action("mnuCopy")->shortcut(), QKeySequence(QKeySequence::Copy));
        QCOMPARE(window_->findChild<QAction *>(QStringLiteral("mnuOther")), menu.action("mnuOther"));
        menu.action("mnuCopy")->trigger();
        QCOMPARE(copies, 1);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, menu.action("mnuNone"));
    }

    // A tick read from the file runs the handler as the user's would; each choice is read at
    // its own moment and no other.
    void readsEachChoiceAtItsMoment()
    {
        setChoices(true);
        const std::unique_ptr<PlotMenu> menu = choicesMenu();
        for (const char *name : {"mnuGrid", "mnuShowValues", "mnuLegendInCopies"})
            QVERIFY(!menu->action(name)->isChecked());
        menu->readChoicesAtStart();
        QCOMPARE(handled_, QStringList({"mnuGrid 1"}));

        setChoices(false);
        QVERIFY(menu->isOn(Choice::Grid));
        QVERIFY(!menu->isOn(Choice::ShowValues));
        QVERIFY(!menu->isOn(Choice::LegendInCopies));
        setChoices(true);
        QVERIFY(!menu->isOn(Choice::ShowValues));
        QVERIFY(menu->isOn(Choice::LegendInCopies));
        QCOMPARE(handled_, QStringList({"mnuGrid 1", "mnuLegendInCopies 1"}));

        // The menu's opening reads what is due, as the items' work does.
        setChoices(false);
        QMetaObject::invokeMethod(menu->menu(), "aboutToShow");
        QCOMPARE(handled_, QStringList({"mnuGrid 1", "mnuLegendInCopies 1", "mnuLegendInCopies 0"}));
        QVERIFY(menu->action("mnuGrid")->isChecked());

        // The user's tick is kept, and is not read over.
        menu->action("mnuShowValues")->trigger();
        QVERIFY(kurvo::settings::choice(Choice::ShowValues));
        QVERIFY(menu->isOn(Choice::ShowValues));
        QVERIFY(boxes_.isEmpty());
    }

    // A choice the file cannot keep says so; it holds or goes back as its line says, and
    // the handler runs only for a tick that holds.
    void aChoiceTheFileCannotKeepHoldsOrGoesBack()
    {
        // A folder where the file would go: no one can write the file there.
        QVERIFY(QDir().mkpath(kurvo::settings::choicesFilePath()));
        const std::unique_ptr<PlotMenu> menu = choicesMenu();
        menu->readChoicesAtStart();
        for (const char *name : {"mnuGrid", "mnuShowValues"})
            menu->action(name)->trigger();
        QVERIFY(menu->action("mnuGrid")->isChecked());
        QVERIFY(!menu->action("mnuShowValues")->isChecked());
        QCOMPARE(handled_, QStringList({"mnuGrid 1"}));
        QCOMPARE(boxes_.size(), 2);
        for (const QString &box : boxes_)
            QVERIFY(box.startsWith("The choice could not be kept in "));
    }
};

QTEST_MAIN(PlotMenuTest)
#include "plot_menu_test.moc"
