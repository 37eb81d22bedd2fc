#include "app/plot_controller.h"

#include "app/plot_area.h"
#include "app/plot_copy.h"
#include "app/plot_menu.h"
#include "app/plot_view.h"
#include "app/points_room.h"
#include "app/row_files_menu.h"
#include "app/table_dialog.h"
#include "app/values_at_pointer.h"
#include "common/fixed_point.h"
#include "ui/expression_box.h"
#include "ui/file_dialog.h"
#include "ui/image_file.h"
#include "ui/message_box.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QWheelEvent>

namespace ui = kurvo::ui;
using kurvo::settings::Choice;

PlotController::PlotController(const Window &window) : QObject(window.form), window_(window)
{
    values_ = new ValuesAtPointer(window_.form, window_.rows);
    points_ = new PointsRoom(window_.form, window_.Picture1, window_.state);
    // Their programs are compiled again when next needed.
    for (std::size_t i = 0; i < window_.Text1.size(); ++i) {
        connect(window_.Text1[i], &QLineEdit::textChanged, values_, &ValuesAtPointer::rowsChanged);
        connect(window_.Check1[i], &QCheckBox::toggled, values_, &ValuesAtPointer::rowsChanged);
    }
    using enum PlotMenuItem::Kind;
    using enum MenuChoice::Read;
    using enum MenuChoice::FailedWrite;
    // The menu, top to bottom. Copies and the next start read the choices file, not a tick,
    // so their ticks that the file cannot keep are undone.
    // clang-format off
    menu_ = new PlotMenu(window_.form, {
        // name, caption, shortcut, group, kind, whether it waits for a drawing;
        //     the choice it keeps: key, when read, a failed write; its handler
        {"mnuCopyPlot", "Copy Plot", QKeySequence::Copy, 0, Command, true,
            {}, [this](bool) { mnuCopyPlot_Click(); }},
        {"mnuSavePlotAs", "Save Plot As...", QKeySequence::Save, 0, Command, true,
            {}, [this](bool) { mnuSavePlotAs_Click(); }},
        {"mnuOpenRows", "Open Rows...", Qt::CTRL | Qt::Key_O, 1, Command, true,
            {}, [this](bool) { rowFiles_->chooseAndOpen(); }},
        {"mnuSaveRowsAs", "Save Rows As...", Qt::CTRL | Qt::SHIFT | Qt::Key_S, 1, Command, true,
            {}, [this](bool) { rowFiles_->saveAs(); }},
        {"mnuRecentRows", "Recent Rows", {}, 1, Submenu, true, {}, {}},
        {"mnuShowValues", "Show Values", {}, 2, Checkable, false,
            MenuChoice{Choice::ShowValues, WhenFirstNeeded, Holds}, [this](bool on) { values_->setShown(on); }},
        {"mnuCopyValues", "Copy Values", {}, 2, Command, true,
            {}, [this](bool) { mnuCopyValues_Click(); }},
        {"mnuTableOfValues", "Table of Values...", {}, 2, Command, true,
            {}, [this](bool) { mnuTableOfValues_Click(); }},
        {"mnuPointsOfInterest", "Points of Interest", {}, 3, Checkable, false,
            MenuChoice{Choice::PointsOfInterest, AtStart, Holds}, [this](bool on) { points_->setShown(on); }},
        {"mnuPointsList", "Points of Interest...", {}, 3, Command, true,
            {}, [this](bool) { points_->openList(); }},
        {"mnuArea", "Area...", {}, 3, Command, true,
            {}, [this](bool) { points_->openArea(); }},
        {"mnuJoinPoints", "Join Points", {}, 4, Checkable, true,
            MenuChoice{Choice::JoinPoints, AtStart, Holds}, [this](bool) { mnuJoinPoints_Click(); }},
        {"mnuGrid", "Grid", {}, 4, Checkable, false,
            MenuChoice{Choice::Grid, AtStart, Holds}, [this](bool on) { window_.Picture1->setGrid(on); }},
        {"mnuLegendInCopies", "Legend in Copies", {}, 4, Checkable, false,
            MenuChoice{Choice::LegendInCopies, EachTime, Undone}, {}},
        {"mnuDrawAsYouType", "Draw as You Type", {}, 4, Checkable, false,
            MenuChoice{Choice::DrawAsYouType, AtStart, Holds}, [this](bool on) { emit drawAsYouTypeChanged(on); }},
        {"mnuReopenLastRows", "Reopen Last Rows at Start", {}, 5, Checkable, false,
            MenuChoice{Choice::ReopenLastRows, AtStart, Undone}, [this](bool on) { rowFiles_->setReopenLastRows(on); }},
    });
    // clang-format on
    rowFiles_ = new RowFilesMenu({window_.form, menu_->menu(), menu_->submenu("mnuRecentRows"),
                                  menu_->action("mnuOpenRows"), [this] { return menu_->isOn(Choice::ReopenLastRows); },
                                  window_.rows, window_.typeIn, window_.draw});
    menu_->readChoicesAtStart();

    // Opened without a loop of its own, so a drawing that lets events run goes on meanwhile.
    window_.Picture1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(window_.Picture1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &place) { menu_->menu()->popup(window_.Picture1->mapToGlobal(place)); });
    connect(window_.Picture1, &ui::PlotSurface::mouseMoved, this, [this](int button, int shift, float x, float y) {
        emit pointerMoved(button, shift, x, y);
        showValuesAt(x, y);
        points_->pointerMoved(x, y);
    });
    window_.Picture1->installEventFilter(this);
    addZoomKeys();
}

PlotController::~PlotController() = default;

QList<QAction *> PlotController::waitingActions() const
{
    return menu_->waitingActions();
}

bool PlotController::joinPoints() const
{
    return menu_->action("mnuJoinPoints")->isChecked();
}

bool PlotController::drawAsYouType() const
{
    return menu_->action("mnuDrawAsYouType")->isChecked();
}

// The zoom keys, anywhere in the window. Ctrl+= is Ctrl++ without the Shift that many
// keyboards need for +.
void PlotController::addZoomKeys()
{
    const auto add = [this](std::initializer_list<QKeyCombination> keys, int notches) {
        for (const QKeyCombination key : keys) {
            auto *shortcut = new QShortcut(QKeySequence(key), window_.form);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, [this, notches] { zoomNotches(notches); });
        }
    };
    add({Qt::ControlModifier | Qt::Key_Plus, Qt::ControlModifier | Qt::Key_Equal,
         Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus},
        +1);
    add({Qt::ControlModifier | Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus}, -1);
}

void PlotController::zoomNotches(int notches)
{
    const int now = wheelZoom_.zoomNow(notches, *window_.drawing);
    if (now > 0)
        emit zoomIn();
    else if (now < 0)
        emit zoomOut();
}

std::optional<int> PlotController::takeKeptScale(int scale)
{
    return wheelZoom_.takeKeptScale(scale);
}

void PlotController::drawingBegins()
{
    // Nothing is worked out at the pointer while a drawing runs; afterwards the rows are
    // compiled anew.
    values_->hidePanel();
    values_->rowsChanged();
    points_->drawingBegins();
    drawn_ = true;
}

void PlotController::drawingEnded()
{
    points_->drawingEnded();
}

bool PlotController::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel over the plot zooms, over its labels too: they pass the wheel up to it.
    if (watched == window_.Picture1 && event->type() == QEvent::Wheel) {
        zoomNotches(wheelZoom_.addTurn(static_cast<QWheelEvent *>(event)->angleDelta().y()));
        return true;
    }
    if (watched == window_.Picture1 && event->type() == QEvent::Leave) {
        values_->hidePanel();
        points_->pointerLeft();
    }
    return QObject::eventFilter(watched, event);
}

// At the read-out's x, beside the pointer.
void PlotController::showValuesAt(float x, float y)
{
    if (*window_.drawing) {
        values_->hidePanel();
        return;
    }
    values_->setShown(menu_->isOn(Choice::ShowValues));
    PlotArea *area = window_.Picture1;
    const QPoint place = area->canvas()->mapTo(window_.form, QPoint(area->pixelX(x), area->pixelY(y)));
    values_->pointerMoved(kurvo::FixedPoint::fromDouble(x), place);
}

void PlotController::mnuCopyValues_Click()
{
    if (*window_.drawing)
        return;
    if (const std::optional<QString> line = values_->valuesLine())
        QGuiApplication::clipboard()->setText(*line);
}

void PlotController::mnuTableOfValues_Click()
{
    if (*window_.drawing)
        return;
    auto *dialog = new TableDialog(window_.form, window_.rows(), boxRowColours(), window_.state->XMax);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// The graphs on the plot are drawn again at once, joined or not; before the first drawing
// the choice waits for it.
void PlotController::mnuJoinPoints_Click()
{
    if (drawn_)
        window_.draw();
}

void PlotController::mnuCopyPlot_Click()
{
    QGuiApplication::clipboard()->setImage(plotCopyImage(*window_.Picture1, menu_->isOn(Choice::LegendInCopies)));
}

void PlotController::mnuSavePlotAs_Click()
{
    const QString chosen = ui::getSaveFileName(
        window_.form,
        {QStringLiteral("Save Plot As"), plotFolder_.filePath(QStringLiteral("plot.png")),
         QStringLiteral("PNG image (*.png);;SVG image (*.svg);;PDF document (*.pdf)"), QStringLiteral("png")});
    if (chosen.isEmpty())
        return;
    const QString file = ui::withPngSuffix(chosen);
    // A suffix of no known format is refused like a file that cannot be written.
    const std::optional<ui::ImageFormat> format = ui::imageFormatOf(file);
    const std::optional<QString> reason = format
        ? writePlotCopy(*window_.Picture1, menu_->isOn(Choice::LegendInCopies), *format, file)
        : ui::imageSuffixRule();
    if (reason) {
        ui::MsgBox(
            QStringLiteral("The plot could not be saved as %1\r\r%2").arg(QDir::toNativeSeparators(file), *reason),
            ui::vbExclamation, ui::kAppTitle);
        return;
    }
    plotFolder_.remember(file);
}
