#include "app/form1.h"

#include "about/frm_about.h"
#include "app/live_drawing.h"
#include "app/plot_area.h"
#include "app/plot_controller.h"
#include "app/plot_view.h"
#include "app/row_files_menu.h"
#include "common/step_skipping.h"
#include "eval/script_control.h"
#include "kurvo/identity.h"
#include "plot/frame.h"
#include "plot/readout.h"
#include "plot/scale_box.h"
#include "settings/accuracy_setting.h"
#include "settings/frm_options.h"
#include "ui/caption_button.h"
#include "ui/drop_down_list.h"
#include "ui/expression_box.h"
#include "ui/failure_regimes.h"
#include "ui/focus_keeper.h"
#include "ui/label.h"
#include "ui/look.h"
#include "ui/message_box.h"
#include "ui/window_events.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

#include <optional>
#include <utility>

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

// A control of the design, named and placed in its parent.
template <typename Control, typename... Arguments>
Control *make(QWidget *parent, const QString &name, const QRect &place, Arguments &&...arguments)
{
    auto *control = new Control(std::forward<Arguments>(arguments)..., parent);
    control->setObjectName(name);
    control->setGeometry(place);
    return control;
}

} // namespace

Form1::Form1(QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                  | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    buildControls();
    Form_Load();
    plotController_->rowFiles().fillLastRows();
    // Only the user's changes redraw: the start's own and the last rows reopened stay undrawn.
    live_->setOn(plotController_->drawAsYouType());
    connect(plotController_, &PlotController::drawAsYouTypeChanged, this, [this](bool on) { live_->setOn(on); });
}

Form1::~Form1() = default;

// The design's layout, each control in its tab order.
void Form1::buildControls()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ui::kAppTitle);
    setFont(ui::tahoma(8.25));
    setFixedSize(790, 618);
    ui::centreOnFirstShow(this);

    Picture1 = make<PlotArea>(this, QStringLiteral("Picture1"), QRect(8, 8, 577, 577));
    Frame1 = make<QGroupBox>(this, QStringLiteral("Frame1"), QRect(592, 8, 193, 577), QStringLiteral("Controls:"));
    Label1 = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Ready..."), QRect(8, 592, 593, 19));
    Label1->setFont(ui::tahoma(9.75, true));
    QLabel *label8 = makeLabel(this, QStringLiteral("Label8"),
                               QStringLiteral("%1, by %2. Free to use and to pass on.")
                                   .arg(ui::kAppTitle, QString::fromUtf8(kurvo::identity::kAuthor)),
                               QRect(592, 592, 193, 41));
    label8->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label8->setWordWrap(true);

    buildFrame();
    // Only the window's background, the frame and the status line reset the read-out:
    // movement over any other control stays with that control.
    ui::onMouseMove(this, [this] { Form_MouseMove(); });
    ui::onMouseMove(Frame1, [this] { Frame1_MouseMove(); });
    ui::onMouseMove(Label1, [this] { Label1_MouseMove(); });
    for (QWidget *child : Frame1->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->setAttribute(Qt::WA_NoMousePropagation);
    label8->setAttribute(Qt::WA_NoMousePropagation);

    ScriptControl1 = new ScriptControl(this);
    ScriptControl1->setObjectName(QStringLiteral("ScriptControl1"));

    // The plot's own room, and the drawing's side of the window, whose waiting items are the
    // room's.
    plotController_ = new PlotController(
        {this, Picture1, Text1, Check1, &state_, &drawing_, [this] { return rowSet(); },
         [this](const kurvo::RowSet &rows) { typeRows(rows); }, [this] { Command1_Click(); }});
    connect(plotController_, &PlotController::zoomIn, this, &Form1::Command2_Click);
    connect(plotController_, &PlotController::zoomOut, this, &Form1::Command3_Click);
    connect(plotController_, &PlotController::pointerMoved, this, &Form1::Picture1_MouseMove);

    view_ = std::make_unique<PlotView>(
        PlotView::Controls{this, Frame1, Label1, Label3, Picture1, &windowClosed_, plotController_->waitingActions()});

    live_ = std::make_unique<LiveDrawing>(
        LiveDrawing::Window{Picture1, Label1, Label3, Text1, Check1, Combo1, &state_, ScriptControl1,
                            [this] {
                                return plot::LiveInput{rowSet(), plotController_->joinPoints(), state_.StepSize};
                            },
                            [this] { plotController_->drawingBegins(); }, [this] { plotController_->drawingEnded(); }});
}

void Form1::buildFrame()
{
    connect(make<ui::CaptionButton>(Frame1, QStringLiteral("Command1"), QRect(8, 16, 81, 33),
                                    QStringLiteral("DRAW &GRAPH(S)")),
            &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(make<ui::CaptionButton>(Frame1, QStringLiteral("Command4"), QRect(104, 16, 81, 33),
                                    QStringLiteral("&ACCURACY/ SPEED")),
            &QPushButton::clicked, this, &Form1::Command4_Click);

    QLabel *label6 = makeLabel(Frame1, QStringLiteral("Label6"), QStringLiteral("Scale:"), QRect(8, 56, 41, 17));
    Combo1 = make<ui::DropDownList>(Frame1, QStringLiteral("Combo1"), QRect(8, 72, 177, 21), QStringLiteral("Scale"));
    label6->setBuddy(Combo1);
    Combo1->setMaxVisibleItems(8);
    Combo1->setEditText(QStringLiteral("Combo1")); // before its handlers listen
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

    connect(make<ui::PictureButton>(Frame1, QStringLiteral("Command2"), QRect(8, 176, 57, 65),
                                    QStringLiteral("Zoom In"), ui::zoomInPixmap()),
            &QToolButton::clicked, this, &Form1::Command2_Click);
    connect(make<ui::PictureButton>(Frame1, QStringLiteral("Command3"), QRect(128, 176, 57, 65),
                                    QStringLiteral("Zoom Out"), ui::zoomOutPixmap()),
            &QToolButton::clicked, this, &Form1::Command3_Click);

    makeLabel(Frame1, QStringLiteral("Label4"), QStringLiteral("Expression(s):"), QRect(8, 256, 89, 17));
    for (int i = 0; i < kurvo::kRowCount; ++i) {
        const auto row = static_cast<std::size_t>(i);
        const int top = kRowTop + kRowPitch * i;
        makeLabel(Frame1, indexed("Label5", i), QStringLiteral("y ="), QRect(8, top, 41, 17));
        Text1[row] = make<ui::ExpressionBox>(Frame1, indexed("Text1", i), QRect(32, top, 129, 19));
        Text1[row]->setForeColor(plot::rowColor(i));
        Text1[row]->setAccessibleName(QStringLiteral("Expression %1").arg(i + 1));
        Check1[row] = make<QCheckBox>(Frame1, indexed("Check1", i), QRect(168, top, 17, 21), QStringLiteral("Check1"));
        Check1[row]->setChecked(i == 0);
        // The caption is hidden by the box's width; say what the tick does instead.
        Check1[row]->setAccessibleName(QStringLiteral("Draw expression %1").arg(i + 1));
        connect(Check1[row], &QCheckBox::clicked, this, [this, i] { Check1_Click(i); });
        // Row 0 starts active, the others inactive.
        Check1_Click(i);
    }

    auto *picture2 = make<ui::ClickablePicture>(Frame1, QStringLiteral("Picture2"), QRect(21, 528, 153, 41),
                                                ui::bannerPixmap());
    picture2->setAccessibleName(QStringLiteral("About Kurvo"));
    connect(picture2, &ui::ClickablePicture::clicked, this, &Form1::Picture2_Click);
}

void Form1::Form_Load()
{
    plot::setStartScale(state_);
    {
        // One insertion for the whole list; filling it is no change of the text.
        const QSignalBlocker quiet(Combo1);
        Combo1->addItems(plot::scaleItems(state_));
    }
    Combo1->setEditText(QStringLiteral("10"));

    // From here on a failing step is skipped.
    plot::applyBoundsRule(state_);
    kurvo::skipOnFailure([&] { Update_Settings(); });
    kurvo::skipOnFailure([&] { Picture1->Draw_Frame(state_, plot::FrameForm::StartUp); });
}

void Form1::openRowFile(const QString &file)
{
    plotController_->rowFiles().open(file);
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
    plotController_->drawingBegins();
    for (;;) {
        // This drawing replaces any live redraw, and its rows are read now.
        live_->cancel();
        drawing_ = true;
        try {
            view_->draw(rowSet(), plotController_->joinPoints(), state_, *ScriptControl1);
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
        const std::optional<int> kept = plotController_->takeKeptScale(state_.OldScale);
        if (windowClosed_)
            return;
        if (!kept) {
            plotController_->drawingEnded();
            return;
        }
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
        const plot::RowLook look = plot::rowLook(Check1.at(i)->checkState());
        Text1.at(i)->setEnabled(look.enabled);
        Text1.at(i)->setBackColorRole(look.background);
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
}

void Form1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    windowClosed_ = false;
}

void Form1::closeEvent(QCloseEvent *event)
{
    windowClosed_ = true;
    live_->cancel();
    plotController_->rowFiles().keepLastRows();
    QWidget::closeEvent(event);
}
