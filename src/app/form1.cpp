#include "app/form1.h"

#include "about/frm_about.h"
#include "app/plot_area.h"
#include "app/plot_copy.h"
#include "app/plot_view.h"
#include "app/row_files_menu.h"
#include "app/table_dialog.h"
#include "app/values_at_pointer.h"
#include "common/step_skipping.h"
#include "eval/script_control.h"
#include "kurvo/identity.h"
#include "plot/expression_rows.h"
#include "plot/frame.h"
#include "plot/readout.h"
#include "plot/scale_box.h"
#include "settings/accuracy_setting.h"
#include "settings/choices.h"
#include "settings/frm_options.h"
#include "settings/keep_choice.h"
#include "ui/caption_button.h"
#include "ui/expression_box.h"
#include "ui/failure_regimes.h"
#include "ui/file_dialog.h"
#include "ui/focus_keeper.h"
#include "ui/image_file.h"
#include "ui/label.h"
#include "ui/look.h"
#include "ui/message_box.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <QWheelEvent>

#include <optional>

namespace plot = kurvo::plot;
namespace ui = kurvo::ui;
using ui::makeLabel;

namespace {

constexpr int kRowTop = 280;
constexpr int kRowPitch = 32;

QString indexed(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

void applyRowLook(ui::ExpressionBox *box, const plot::RowLook &look)
{
    box->setEnabled(look.enabled);
    box->setBackColorRole(look.background);
}

} // namespace

Form1::Form1(QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                  | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    buildControls();
    Form_Load();
    rowFiles_->fillLastRows();
}

Form1::~Form1() = default;

void Form1::buildControls()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ui::kAppTitle);
    setFont(ui::tahoma(8.25));
    setFixedSize(790, 618);
    setMouseTracking(true);

    Picture1 = new PlotArea(this);
    Picture1->setGeometry(8, 8, 577, 577);
    connect(Picture1, &ui::PlotSurface::mouseMoved, this, &Form1::Picture1_MouseMove);
    Picture1->installEventFilter(this);

    Frame1 = new QGroupBox(QStringLiteral("Controls:"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(592, 8, 193, 577);
    Frame1->setMouseTracking(true);
    Frame1->installEventFilter(this);

    Label1 = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Ready..."), QRect(8, 592, 593, 19));
    Label1->setFont(ui::tahoma(9.75, true));
    Label1->setMouseTracking(true);
    Label1->installEventFilter(this);

    QLabel *label8 = makeLabel(this, QStringLiteral("Label8"),
                               QStringLiteral("%1, by %2. Free to use and to pass on.")
                                   .arg(ui::kAppTitle, QString::fromUtf8(kurvo::identity::kAuthor)),
                               QRect(592, 592, 193, 41));
    label8->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label8->setWordWrap(true);

    // The controls frame.
    Command1 = new ui::CaptionButton(QStringLiteral("DRAW &GRAPH(S)"), Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(8, 16, 81, 33);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);

    Command4 = new ui::CaptionButton(QStringLiteral("&ACCURACY/ SPEED"), Frame1);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setGeometry(104, 16, 81, 33);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);

    QLabel *label6 = makeLabel(Frame1, QStringLiteral("Label6"), QStringLiteral("Scale:"), QRect(8, 56, 41, 17));

    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(8, 72, 177, 21);
    Combo1->setAccessibleName(QStringLiteral("Scale"));
    label6->setBuddy(Combo1);
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    // No completion, and no picking of a matching entry when the box loses the focus:
    // the box takes exactly what is typed, and only picking from the list is a click.
    Combo1->setCompleter(nullptr);
    disconnect(Combo1->lineEdit(), &QLineEdit::editingFinished, Combo1, nullptr);
    Combo1->lineEdit()->setAccessibleName(QStringLiteral("Scale"));
    Combo1->setMaxVisibleItems(8);
    {
        const QSignalBlocker quiet(Combo1);
        Combo1->setEditText(QStringLiteral("Combo1"));
    }
    connect(Combo1, &QComboBox::editTextChanged, this, &Form1::Combo1_Change);
    connect(Combo1, &QComboBox::activated, this, &Form1::Combo1_Click);

    Label3 = makeLabel(Frame1, QStringLiteral("Label3"),
                       QStringLiteral("To set the new scale, you must refresh the graphs!"), QRect(8, 96, 169, 33));
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label3->setWordWrap(true);
    ui::setTextColor(Label3, QColor(0xC0, 0x00, 0x00));
    Label3->hide();

    Label2 = makeLabel(Frame1, QStringLiteral("Label2"), plot::readoutResetText(), QRect(8, 128, 169, 41));
    Label2->setWordWrap(true);

    auto makeZoomButton = [&](const QString &name, const QString &caption, const QPixmap &picture, int left) {
        auto *button = new QToolButton(Frame1);
        button->setObjectName(name);
        button->setText(caption);
        button->setIcon(QIcon(picture));
        button->setIconSize(QSize(40, 40));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setGeometry(left, 176, 57, 65);
        return button;
    };
    Command2 = makeZoomButton(QStringLiteral("Command2"), QStringLiteral("Zoom In"), ui::zoomInPixmap(), 8);
    Command3 = makeZoomButton(QStringLiteral("Command3"), QStringLiteral("Zoom Out"), ui::zoomOutPixmap(), 128);
    connect(Command2, &QToolButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QToolButton::clicked, this, &Form1::Command3_Click);
    // The zoom keys, anywhere in the window. Ctrl+= is Ctrl++ without the Shift that many
    // keyboards need for +.
    const auto addZoomKeys = [this](std::initializer_list<QKeyCombination> keys, int notches) {
        for (const QKeyCombination key : keys) {
            auto *shortcut = new QShortcut(QKeySequence(key), this);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, [this, notches] { zoomNotches(notches); });
        }
    };
    addZoomKeys({Qt::ControlModifier | Qt::Key_Plus, Qt::ControlModifier | Qt::Key_Equal,
                 Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus},
                +1);
    addZoomKeys({Qt::ControlModifier | Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus}, -1);

    makeLabel(Frame1, QStringLiteral("Label4"), QStringLiteral("Expression(s):"), QRect(8, 256, 89, 17));

    for (int i = 0; i < kurvo::kRowCount; ++i) {
        const int top = kRowTop + kRowPitch * i;
        makeLabel(Frame1, indexed("Label5", i), QStringLiteral("y ="), QRect(8, top, 41, 17));

        auto *text1 = new ui::ExpressionBox(Frame1);
        text1->setObjectName(indexed("Text1", i));
        text1->setGeometry(32, top, 129, 19);
        text1->setForeColor(plot::rowColor(i));
        text1->setAccessibleName(QStringLiteral("Expression %1").arg(i + 1));
        Text1[static_cast<std::size_t>(i)] = text1;

        auto *check1 = new QCheckBox(QStringLiteral("Check1"), Frame1);
        check1->setObjectName(indexed("Check1", i));
        check1->setGeometry(168, top, 17, 21);
        check1->setChecked(i == 0);
        // The caption is hidden by the box's width; say what the tick does instead.
        check1->setAccessibleName(QStringLiteral("Draw expression %1").arg(i + 1));
        Check1[static_cast<std::size_t>(i)] = check1;
        connect(check1, &QCheckBox::clicked, this, [this, i] { Check1_Click(i); });

        // Row 0 starts active, the others inactive.
        applyRowLook(text1, plot::rowLook(check1->checkState()));
    }

    Picture2 = new ui::ClickablePicture(ui::bannerPixmap(), Frame1);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(21, 528, 153, 41);
    Picture2->setAccessibleName(QStringLiteral("About Kurvo"));
    connect(Picture2, &ui::ClickablePicture::clicked, this, &Form1::Picture2_Click);

    // Only the window's background, the frame and the status line reset the read-out:
    // movement over any other control stays with that control.
    for (QWidget *child : Frame1->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->setAttribute(Qt::WA_NoMousePropagation);
    label8->setAttribute(Qt::WA_NoMousePropagation);

    ScriptControl1 = new ScriptControl(this);
    ScriptControl1->setObjectName(QStringLiteral("ScriptControl1"));

    valuesAtPointer_ = new ValuesAtPointer(this, [this] { return rowSet(); });
    // Their programs are compiled again when next needed.
    for (std::size_t i = 0; i < Text1.size(); ++i) {
        connect(Text1[i], &QLineEdit::textChanged, valuesAtPointer_, &ValuesAtPointer::rowsChanged);
        connect(Check1[i], &QCheckBox::toggled, valuesAtPointer_, &ValuesAtPointer::rowsChanged);
    }

    buildPlotMenu();

    view_ = std::make_unique<PlotView>(
        PlotView::Controls{this, Frame1, Label1, Label3, Picture1, &windowClosed_,
                           QList<QAction *>{mnuCopyPlot, mnuSavePlotAs, mnuCopyValues, mnuTableOfValues, mnuJoinPoints}
                               + rowFiles_->waitingActions()});
}

void Form1::buildPlotMenu()
{
    auto makeAction = [&](const QString &name, const QString &caption, QKeySequence::StandardKey key) {
        auto *action = new QAction(caption, this);
        action->setObjectName(name);
        action->setShortcut(key);
        // Anywhere in the window; a text box with the focus keeps Ctrl+C for its own text.
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        return action;
    };
    mnuCopyPlot = makeAction(QStringLiteral("mnuCopyPlot"), QStringLiteral("Copy Plot"), QKeySequence::Copy);
    mnuSavePlotAs = makeAction(QStringLiteral("mnuSavePlotAs"), QStringLiteral("Save Plot As..."), QKeySequence::Save);
    connect(mnuCopyPlot, &QAction::triggered, this, &Form1::mnuCopyPlot_Click);
    connect(mnuSavePlotAs, &QAction::triggered, this, &Form1::mnuSavePlotAs_Click);

    mnuPlot = new QMenu(this);
    mnuPlot->setObjectName(QStringLiteral("mnuPlot"));
    mnuPlot->addAction(mnuCopyPlot);
    mnuPlot->addAction(mnuSavePlotAs);
    rowFiles_ = new RowFilesMenu({this, mnuPlot, [this] { return rowSet(); },
                                  [this](const kurvo::RowSet &rows) { typeRows(rows); }, [this] { Command1_Click(); }});
    mnuPlot->addSeparator();
    mnuPlot->addAction(rowFiles_->openRows());
    mnuPlot->addAction(rowFiles_->saveRowsAs());
    mnuPlot->addMenu(rowFiles_->recentRows());
    addValuesItems();
    addDrawingChoices();
    buildLegendItem();
    mnuPlot->addSeparator();
    mnuPlot->addAction(rowFiles_->reopenLastRows());
    // Opened without a loop of its own, so a drawing that lets events run goes on meanwhile.
    Picture1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Picture1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &place) { mnuPlot->popup(Picture1->mapToGlobal(place)); });
}

// Show Values, Copy Values and Table of Values..., after a separator.
void Form1::addValuesItems()
{
    mnuShowValues = new QAction(QStringLiteral("Show Values"), this);
    mnuShowValues->setObjectName(QStringLiteral("mnuShowValues"));
    mnuShowValues->setCheckable(true);
    connect(mnuShowValues, &QAction::triggered, this, &Form1::mnuShowValues_Click);
    mnuCopyValues = new QAction(QStringLiteral("Copy Values"), this);
    mnuCopyValues->setObjectName(QStringLiteral("mnuCopyValues"));
    connect(mnuCopyValues, &QAction::triggered, this, &Form1::mnuCopyValues_Click);
    mnuTableOfValues = new QAction(QStringLiteral("Table of Values..."), this);
    mnuTableOfValues->setObjectName(QStringLiteral("mnuTableOfValues"));
    connect(mnuTableOfValues, &QAction::triggered, this, &Form1::mnuTableOfValues_Click);

    mnuPlot->addSeparator();
    mnuPlot->addAction(mnuShowValues);
    mnuPlot->addAction(mnuCopyValues);
    mnuPlot->addAction(mnuTableOfValues);
    connect(mnuPlot, &QMenu::aboutToShow, this, &Form1::readShowValues);
}

void Form1::readShowValues()
{
    if (showValuesRead_)
        return;
    showValuesRead_ = true;
    const bool on = kurvo::settings::choice(kurvo::settings::Choice::ShowValues);
    mnuShowValues->setChecked(on);
    valuesAtPointer_->setShown(on);
}

// The choice is read when the menu opens and at each copy, not at start-up.
void Form1::buildLegendItem()
{
    mnuLegendInCopies = new QAction(QStringLiteral("Legend in Copies"), this);
    mnuLegendInCopies->setObjectName(QStringLiteral("mnuLegendInCopies"));
    mnuLegendInCopies->setCheckable(true);
    mnuPlot->addAction(mnuLegendInCopies);
    connect(mnuPlot, &QMenu::aboutToShow, this, [this] {
        mnuLegendInCopies->setChecked(kurvo::settings::choice(kurvo::settings::Choice::LegendInCopies));
    });
    connect(mnuLegendInCopies, &QAction::triggered, this, &Form1::mnuLegendInCopies_Click);
}

// Join Points and Grid: checkable, kept as Kurvo's own choices.
void Form1::addDrawingChoices()
{
    auto makeChoice = [&](const QString &name, const QString &caption, kurvo::settings::Choice choice) {
        auto *action = new QAction(caption, this);
        action->setObjectName(name);
        action->setCheckable(true);
        action->setChecked(kurvo::settings::choice(choice));
        mnuPlot->addAction(action);
        return action;
    };
    mnuPlot->addSeparator();
    mnuJoinPoints = makeChoice(QStringLiteral("mnuJoinPoints"), QStringLiteral("Join Points"),
                               kurvo::settings::Choice::JoinPoints);
    mnuGrid = makeChoice(QStringLiteral("mnuGrid"), QStringLiteral("Grid"), kurvo::settings::Choice::Grid);
    Picture1->setGrid(mnuGrid->isChecked());
    connect(mnuJoinPoints, &QAction::toggled, this, &Form1::mnuJoinPoints_Click);
    connect(mnuGrid, &QAction::toggled, this, &Form1::mnuGrid_Click);
}

// The graphs on the plot are drawn again at once, joined or not; before the first drawing
// the choice waits for it.
void Form1::mnuJoinPoints_Click(bool on)
{
    // A choice that cannot be kept still holds until the window closes.
    kurvo::settings::keepChoice(kurvo::settings::Choice::JoinPoints, on);
    if (drawn_)
        Draw_Graphs();
}

// Shown or hidden at once, under the graphs already drawn.
void Form1::mnuGrid_Click(bool on)
{
    kurvo::settings::keepChoice(kurvo::settings::Choice::Grid, on);
    Picture1->setGrid(on);
}

void Form1::Form_Load()
{
    plot::setStartScale(state_);
    state_.ScaleItem = 0;
    QStringList items;
    while (state_.ScaleItem < 100) {
        ++state_.ScaleItem;
        items << QString::number(state_.ScaleItem);
    }
    {
        // One insertion for the whole list; filling it is no change of the text.
        const QSignalBlocker quiet(Combo1);
        Combo1->addItems(items);
    }
    Combo1->setEditText(QStringLiteral("10"));

    // From here on a failing step is skipped.
    plot::applyBoundsRule(state_);
    kurvo::skipOnFailure([&] { Update_Settings(); });
    kurvo::skipOnFailure([&] { Picture1->Draw_Frame(state_, plot::FrameForm::StartUp); });
}

void Form1::openRowFile(const QString &file)
{
    rowFiles_->open(file);
}

// A row is ticked only when its tick state is exactly "ticked".
kurvo::RowSet Form1::rowSet() const
{
    kurvo::RowSet rows;
    rows.scale = Combo1->currentText().toStdString();
    for (std::size_t i = 0; i < rows.rows.size(); ++i)
        rows.rows[i] = {Text1[i]->text().toStdString(), Check1[i]->checkState() == Qt::Checked};
    return rows;
}

// Each tick as a click on the box, each text as typed, the scale checked as the box checks
// what is typed into it.
void Form1::typeRows(const kurvo::RowSet &rows)
{
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
        if (Check1[i]->isChecked() != rows.rows[i].ticked) {
            Check1[i]->setChecked(rows.rows[i].ticked);
            Check1_Click(static_cast<int>(i));
        }
        Text1[i]->setText(QString::fromStdString(rows.rows[i].text));
    }
    Combo1->setEditText(QString::fromStdString(rows.scale));
}

void Form1::Update_Settings()
{
    ui::guarded('O', [&] {
        ui::FocusKeeper frame1Focus;
        frame1Focus.disable(Frame1);
        kurvo::settings::applyAccuracySetting(state_.StepSize);
        frame1Focus.enable(Frame1);
    });
}

// Notches of the wheel or the zoom keys that arrive while a drawing runs are kept, and its end
// makes one more drawing at the scale they add up to.
void Form1::Draw_Graphs()
{
    const QPointer<Form1> alive(this);
    // Nothing is worked out at the pointer while a drawing runs; afterwards the rows are
    // compiled anew.
    valuesAtPointer_->hidePanel();
    valuesAtPointer_->rowsChanged();
    drawn_ = true;
    for (;;) {
        drawing_ = true;
        try {
            view_->draw(rowSet(), mnuJoinPoints->isChecked(), state_, *ScriptControl1);
        } catch (...) {
            if (alive)
                drawing_ = false;
            throw;
        }
        // The window may be gone.
        if (!alive)
            return;
        drawing_ = false;
        // Taken even when the user closed the window meanwhile, so that they are dropped.
        const std::optional<int> kept = wheelZoom_.takeKeptScale(state_.OldScale);
        if (!kept || windowClosed_)
            return;
        // Checked, nested, like a zoom button's text.
        Combo1->setEditText(QString::number(*kept));
    }
}

void Form1::Check_Scale()
{
    const plot::ScaleCheck check = plot::Check_Scale(state_, Combo1->currentText(), ui::userDecimalSeparatorUtf8());
    if (check.showHint)
        Label3->show();
    // A different text runs the box's change handling again, nested, which takes it as it is.
    Combo1->setEditText(check.shown);
    // The list follows, so that the arrow keys, the wheel and the opened list start from the
    // accepted entry. The entry's text is the box's text already, so setting it raises nothing;
    // no entry at all would empty the box.
    if (const int entry = Combo1->findText(check.shown); entry >= 0)
        Combo1->setCurrentIndex(entry);
    if (check.rejected)
        Picture1->setFocus();
}

// The new text is checked, nested, before the drawing.
void Form1::zoom(int step)
{
    Combo1->setEditText(plot::zoomedScaleText(state_, step));
    Draw_Graphs();
}

// A notch (positive in) goes to its zoom button's handler. Notches while a drawing runs wait
// for its end, and so do the notches after the first of a turn that makes several at once.
void Form1::zoomNotches(int notches)
{
    if (notches == 0)
        return;
    if (drawing_) {
        wheelZoom_.keep(notches);
        return;
    }
    if (notches > 0) {
        if (notches > 1)
            wheelZoom_.keep(notches - 1);
        Command2_Click();
    } else {
        if (notches < -1)
            wheelZoom_.keep(notches + 1);
        Command3_Click();
    }
}

void Form1::Command1_Click()
{
    Draw_Graphs();
}

void Form1::Command2_Click()
{
    ui::guarded('D', [&] { zoom(-1); });
}

void Form1::Command3_Click()
{
    ui::guarded('E', [&] { zoom(+1); });
}

void Form1::Command4_Click()
{
    kurvo::settings::openSpeedAccuracyDialog([this] { Update_Settings(); });
}

void Form1::Combo1_Change()
{
    ui::guarded('C', [&] { Check_Scale(); });
}

void Form1::Combo1_Click()
{
    ui::guarded('B', [&] { Check_Scale(); });
}

void Form1::Check1_Click(int index)
{
    ui::guarded('A', [&] {
        const auto i = static_cast<std::size_t>(index);
        applyRowLook(Text1.at(i), plot::rowLook(Check1.at(i)->checkState()));
    });
}

void Form1::Picture2_Click()
{
    kurvo::about::showAbout();
}

void Form1::Form_MouseMove()
{
    ui::guarded('F', [&] { Label2->setText(plot::readoutResetText()); });
}

void Form1::Label1_MouseMove()
{
    ui::guarded('G', [&] { Label2->setText(plot::readoutResetText()); });
}

void Form1::Frame1_MouseMove()
{
    ui::guarded('H', [&] { Label2->setText(plot::readoutResetText()); });
}

void Form1::Picture1_MouseMove(int, int, float x, float y)
{
    ui::guarded('I', [&] { Label2->setText(plot::readoutText(x, y, ui::userDecimalSeparatorUtf8())); });
    showValuesAt(x, y);
}

// At the read-out's x, beside the pointer.
void Form1::showValuesAt(float x, float y)
{
    if (drawing_) {
        valuesAtPointer_->hidePanel();
        return;
    }
    readShowValues();
    const QPoint place = Picture1->canvas()->mapTo(this, QPoint(Picture1->pixelX(x), Picture1->pixelY(y)));
    valuesAtPointer_->pointerMoved(kurvo::FixedPoint::fromDouble(x), place);
}

void Form1::mnuShowValues_Click(bool on)
{
    showValuesRead_ = true;
    valuesAtPointer_->setShown(on);
    kurvo::settings::keepChoice(kurvo::settings::Choice::ShowValues, on);
}

void Form1::mnuCopyValues_Click()
{
    if (drawing_)
        return;
    if (const std::optional<QString> line = valuesAtPointer_->valuesLine())
        QGuiApplication::clipboard()->setText(*line);
}

void Form1::mnuTableOfValues_Click()
{
    if (drawing_)
        return;
    auto *dialog = new TableDialog(this, rowSet(), boxRowColours(), state_.XMax);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void Form1::mnuCopyPlot_Click()
{
    QGuiApplication::clipboard()->setImage(
        plotCopyImage(*Picture1, kurvo::settings::choice(kurvo::settings::Choice::LegendInCopies)));
}

void Form1::mnuSavePlotAs_Click()
{
    const QString chosen = ui::getSaveFileName(
        this,
        {QStringLiteral("Save Plot As"), plotFolder_.filePath(QStringLiteral("plot.png")),
         QStringLiteral("PNG image (*.png);;SVG image (*.svg);;PDF document (*.pdf)"), QStringLiteral("png")});
    if (chosen.isEmpty())
        return;
    const QString file = ui::withPngSuffix(chosen);
    // A suffix of no known format is refused like a file that cannot be written.
    const std::optional<ui::ImageFormat> format = ui::imageFormatOf(file);
    const std::optional<QString> reason = format
        ? writePlotCopy(*Picture1, kurvo::settings::choice(kurvo::settings::Choice::LegendInCopies), *format, file)
        : ui::imageSuffixRule();
    if (reason) {
        ui::MsgBox(
            QStringLiteral("The plot could not be saved as %1\r\r%2").arg(QDir::toNativeSeparators(file), *reason),
            ui::vbExclamation, ui::kAppTitle);
        return;
    }
    plotFolder_.remember(file);
}

void Form1::mnuLegendInCopies_Click(bool on)
{
    // Copies follow the choices file, so a choice it cannot keep is undone.
    if (!kurvo::settings::keepChoice(kurvo::settings::Choice::LegendInCopies, on))
        mnuLegendInCopies->setChecked(!on);
}

void Form1::mouseMoveEvent(QMouseEvent *)
{
    Form_MouseMove();
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel over the plot zooms, over its labels too: they pass the wheel up to it.
    if (watched == Picture1 && event->type() == QEvent::Wheel) {
        zoomNotches(wheelZoom_.addTurn(static_cast<QWheelEvent *>(event)->angleDelta().y()));
        return true;
    }
    if (watched == Picture1 && event->type() == QEvent::Leave)
        valuesAtPointer_->hidePanel();
    if (event->type() == QEvent::MouseMove) {
        if (watched == Label1)
            Label1_MouseMove();
        else if (watched == Frame1)
            Frame1_MouseMove();
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    windowClosed_ = false;
    if (!centred_ && screen()) {
        centred_ = true;
        QRect frame = frameGeometry();
        frame.moveCenter(screen()->availableGeometry().center());
        move(frame.topLeft());
    }
}

void Form1::closeEvent(QCloseEvent *event)
{
    windowClosed_ = true;
    rowFiles_->keepLastRows();
    QWidget::closeEvent(event);
}
