#include "app/form1.h"

#include "about/frm_about.h"
#include "eval/script_control.h"
#include "plot/expression_rows.h"
#include "plot/frame.h"
#include "plot/readout.h"
#include "plot/scale_box.h"
#include "settings/accuracy_setting.h"
#include "settings/frm_options.h"
#include "ui/caption_button.h"
#include "ui/expression_box.h"
#include "ui/failure_regimes.h"
#include "ui/look.h"
#include "ui/message_box.h"
#include "ui/plot_surface.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>

using kurvo::plot::FrameForm;
namespace ui = kurvo::ui;

namespace {

constexpr int kRowTop = 280;
constexpr int kRowPitch = 32;

// Text colours of the expression rows, which are also their graphs' colours; row 0 uses
// the desktop's window-text colour.
const QColor kRowColors[kurvo::plot::kRowCount] = {
    QColor(),
    QColor(0x00, 0x00, 0xFF),
    QColor(0x00, 0xC0, 0x00),
    QColor(0xFF, 0x00, 0x00),
    QColor(0xC0, 0x00, 0xC0),
    QColor(0xC0, 0xC0, 0x00),
    QColor(0x80, 0x80, 0xFF),
    QColor(0x00, 0xFF, 0xFF),
};

QString indexed(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    widget->setPalette(p);
}

QLabel *makeAxisLabel(QWidget *canvas, const QString &name, const QPoint &place)
{
    QLabel *label = makeLabel(canvas, name, QStringLiteral("10"), QRect(place, QSize(17, 17)));
    label->setFont(ui::tahoma(8.25, true));
    setTextColor(label, QColor(0x80, 0x00, 0x00));
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setWordWrap(false);
    return label;
}

} // namespace

Form1::Form1(QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                  | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    buildControls();
    Form_Load();
}

Form1::~Form1() = default;

void Form1::buildControls()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ui::kAppTitle);
    setWindowIcon(ui::windowIcon());
    setFont(ui::tahoma(8.25));
    setFixedSize(790, 618);
    setMouseTracking(true);
    controls_.Form1 = this;
    controls_.windowClosed = &windowClosed_;

    auto *picture1 = new ui::PlotSurface(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setGeometry(8, 8, 577, 577);
    picture1->setBackColor(Qt::white);
    picture1->setAccessibleName(QStringLiteral("Plot area"));
    picture1->setAccessibleDescription(
        QStringLiteral("The graphs of the ticked expressions, on axes from minus to plus the scale"));
    controls_.Picture1 = picture1;
    connect(picture1, &ui::PlotSurface::mouseMoved, this, &Form1::Picture1_MouseMove);

    Frame1 = new QGroupBox(QStringLiteral("Controls:"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(592, 8, 193, 577);
    Frame1->setMouseTracking(true);
    Frame1->installEventFilter(this);
    controls_.Frame1 = Frame1;

    QLabel *label1 = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Ready..."), QRect(8, 592, 593, 19));
    label1->setFont(ui::tahoma(9.75, true));
    label1->setMouseTracking(true);
    label1->installEventFilter(this);
    controls_.Label1 = label1;

    QLabel *label8 = makeLabel(this, QStringLiteral("Label8"),
                               QStringLiteral("Kurvo, by Quillon. Free to use and to pass on."),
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

    auto *combo1 = new QComboBox(Frame1);
    combo1->setObjectName(QStringLiteral("Combo1"));
    combo1->setGeometry(8, 72, 177, 21);
    combo1->setAccessibleName(QStringLiteral("Scale"));
    label6->setBuddy(combo1);
    combo1->setEditable(true);
    combo1->setInsertPolicy(QComboBox::NoInsert);
    // No completion, and no picking of a matching entry when the box loses the focus:
    // the box takes exactly what is typed, and only picking from the list is a click.
    combo1->setCompleter(nullptr);
    disconnect(combo1->lineEdit(), &QLineEdit::editingFinished, combo1, nullptr);
    combo1->lineEdit()->setAccessibleName(QStringLiteral("Scale"));
    combo1->setMaxVisibleItems(8);
    {
        const QSignalBlocker quiet(combo1);
        combo1->setEditText(QStringLiteral("Combo1"));
    }
    controls_.Combo1 = combo1;
    connect(combo1, &QComboBox::editTextChanged, this, &Form1::Combo1_Change);
    connect(combo1, &QComboBox::activated, this, &Form1::Combo1_Click);

    QLabel *label3 = makeLabel(Frame1, QStringLiteral("Label3"),
                               QStringLiteral("To set the new scale, you must refresh the graphs!"),
                               QRect(8, 96, 169, 33));
    label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label3->setWordWrap(true);
    setTextColor(label3, QColor(0xC0, 0x00, 0x00));
    label3->hide();
    controls_.Label3 = label3;

    QLabel *label2 = makeLabel(Frame1, QStringLiteral("Label2"), kurvo::plot::readoutResetText(),
                               QRect(8, 128, 169, 41));
    label2->setWordWrap(true);
    controls_.Label2 = label2;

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

    makeLabel(Frame1, QStringLiteral("Label4"), QStringLiteral("Expression(s):"), QRect(8, 256, 89, 17));

    for (int i = 0; i < kurvo::plot::kRowCount; ++i) {
        const int top = kRowTop + kRowPitch * i;
        makeLabel(Frame1, indexed("Label5", i), QStringLiteral("y ="), QRect(8, top, 41, 17));

        auto *text1 = new ui::ExpressionBox(Frame1);
        text1->setObjectName(indexed("Text1", i));
        text1->setGeometry(32, top, 129, 19);
        text1->setForeColor(kRowColors[i]);
        text1->setAccessibleName(QStringLiteral("Expression %1").arg(i + 1));
        controls_.Text1[static_cast<std::size_t>(i)] = text1;

        auto *check1 = new QCheckBox(QStringLiteral("Check1"), Frame1);
        check1->setObjectName(indexed("Check1", i));
        check1->setGeometry(168, top, 17, 21);
        check1->setChecked(i == 0);
        // The caption is hidden by the box's width; say what the tick does instead.
        check1->setAccessibleName(QStringLiteral("Draw expression %1").arg(i + 1));
        controls_.Check1[static_cast<std::size_t>(i)] = check1;
        connect(check1, &QCheckBox::clicked, this, [this, i] { Check1_Click(i); });

        // Row 0 starts active, the others inactive.
        text1->setEnabled(i == 0);
        text1->setBackColorRole(i == 0 ? QPalette::Base : QPalette::Button);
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

    // Inside the plot area.
    QWidget *canvas = picture1->canvas();
    QLabel *label7 = makeLabel(canvas, QStringLiteral("Label7"),
                               QStringLiteral("Rendering and Drawing Graph(s). Please wait...."),
                               QRect(56, 360, 465, 89));
    label7->setFont(ui::tahoma(26.25, true));
    label7->setAlignment(Qt::AlignCenter);
    label7->setWordWrap(true);
    setTextColor(label7, Qt::black);
    label7->setAttribute(Qt::WA_TranslucentBackground);
    label7->hide();
    controls_.Label7 = label7;

    const QPoint dumXp(576, 288), dumXn(8, 272), dumYp(292, 7), dumYn(268, 552);
    for (int k = 1; k <= kurvo::plot::kAxisLabelCount; ++k) {
        const auto at = static_cast<std::size_t>(k - 1);
        controls_.lblMxp.items[at] = makeAxisLabel(canvas, indexed("lblMxp", k), dumXp);
        controls_.lblMxn.items[at] = makeAxisLabel(canvas, indexed("lblMxn", k), dumXn);
        controls_.lblMyp.items[at] = makeAxisLabel(canvas, indexed("lblMyp", k), dumYp);
        controls_.lblMyn.items[at] = makeAxisLabel(canvas, indexed("lblMyn", k), dumYn);
    }
    auto reference = [&](const char *name, const QPoint &place) {
        QLabel *label = makeAxisLabel(canvas, QLatin1String(name), place);
        label->hide();
        return label;
    };
    controls_.dumXp = reference("dumXp", dumXp);
    controls_.dumXn = reference("dumXn", dumXn);
    controls_.dumYp = reference("dumYp", dumYp);
    controls_.dumYn = reference("dumYn", dumYn);

    auto *scriptControl1 = new ScriptControl(this);
    scriptControl1->setObjectName(QStringLiteral("ScriptControl1"));
    controls_.ScriptControl1 = scriptControl1;
    connect(scriptControl1, &ScriptControl::Error, this, &Form1::ScriptControl1_Error);
}

void Form1::Form_Load()
{
    state_.LastScale = QStringLiteral("10");
    state_.OldScale = 10;
    state_.ScaleItem = 0;
    {
        const QSignalBlocker quiet(controls_.Combo1); // filling the list is no change of the text
        while (state_.ScaleItem < 100) {
            ++state_.ScaleItem;
            controls_.Combo1->addItem(QString::number(state_.ScaleItem));
        }
    }
    controls_.Combo1->setEditText(QStringLiteral("10"));

    // From here on a failing step is skipped.
    kurvo::plot::applyBoundsRule(state_, controls_);
    ui::skipOnFailure([&] { Update_Settings(); });
    ui::skipOnFailure([&] { kurvo::plot::Draw_Frame(state_, controls_, FrameForm::StartUp); });
}

void Form1::Update_Settings()
{
    ui::guarded('O', [&] {
        Frame1->setEnabled(false);
        kurvo::settings::applyAccuracySetting(state_.StepSize);
        Frame1->setEnabled(true);
    });
}

void Form1::Draw_Graphs()
{
    renderer_.Draw_Graphs();
}

void Form1::Command1_Click()
{
    Draw_Graphs();
}

void Form1::Command2_Click()
{
    ui::guarded('D', [&] {
        kurvo::plot::zoomScale(controls_, -1);
        Draw_Graphs();
    });
}

void Form1::Command3_Click()
{
    ui::guarded('E', [&] {
        kurvo::plot::zoomScale(controls_, +1);
        Draw_Graphs();
    });
}

void Form1::Command4_Click()
{
    kurvo::settings::openSpeedAccuracyDialog([this] { Update_Settings(); });
}

void Form1::Combo1_Change()
{
    ui::guarded('C', [&] { kurvo::plot::Check_Scale(state_, controls_); });
}

void Form1::Combo1_Click()
{
    ui::guarded('B', [&] { kurvo::plot::Check_Scale(state_, controls_); });
}

void Form1::Check1_Click(int index)
{
    ui::guarded('A', [&] {
        const auto i = static_cast<std::size_t>(index);
        kurvo::plot::applyRowState(controls_.Check1.at(i), controls_.Text1.at(i));
    });
}

void Form1::Picture2_Click()
{
    kurvo::about::showAbout();
}

void Form1::ScriptControl1_Error()
{
    renderer_.ScriptControl1_Error();
}

void Form1::Form_MouseMove()
{
    ui::guarded('F', [&] { controls_.Label2->setText(kurvo::plot::readoutResetText()); });
}

void Form1::Label1_MouseMove()
{
    ui::guarded('G', [&] { controls_.Label2->setText(kurvo::plot::readoutResetText()); });
}

void Form1::Frame1_MouseMove()
{
    ui::guarded('H', [&] { controls_.Label2->setText(kurvo::plot::readoutResetText()); });
}

void Form1::Picture1_MouseMove(int, int, float x, float y)
{
    ui::guarded('I', [&] { controls_.Label2->setText(kurvo::plot::readoutText(x, y)); });
}

void Form1::mouseMoveEvent(QMouseEvent *)
{
    Form_MouseMove();
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        if (watched == controls_.Label1)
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
    QWidget::closeEvent(event);
}
