#pragma once

// The main window under test, shared by the window tests: a settings folder and a state
// folder of the test's own, the message boxes, fatal reports and file dialogs caught instead
// of shown, and the window's controls found by their design names.

#include "app/form1.h"
#include "ui/expression_box.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"
#include "ui/plot_surface.h"

#include <QByteArray>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace kurvo::testing {

// A Qt Test class derives from QObject and from this, and calls setUpWindow() and
// tearDownWindow() around each test (or the whole class).
class WindowFixture {
protected:
    // An empty settings folder and state folder, and the boxes, reports and file dialogs
    // caught.
    void setUpWindow();
    // The window closed, and the program's own boxes, reports and dialogs back.
    void tearDownWindow();

    void writeAccuracy(const QByteArray &value);
    void newForm();

    template <typename T>
    static T *control(QWidget *parent, const QString &name)
    {
        T *widget = parent->findChild<T *>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    template <typename T>
    T *control(const QString &name) const
    {
        return control<T>(form_.get(), name);
    }
    QComboBox *combo() const { return control<QComboBox>(QStringLiteral("Combo1")); }
    kurvo::ui::PlotSurface *picture() const { return control<kurvo::ui::PlotSurface>(QStringLiteral("Picture1")); }
    QLabel *label(const QString &name) const { return control<QLabel>(name); }
    QString status() const { return label(QStringLiteral("Label1"))->text(); }
    kurvo::ui::ExpressionBox *text1(int i) const
    {
        return control<kurvo::ui::ExpressionBox>(QStringLiteral("Text1(%1)").arg(i));
    }
    QCheckBox *check1(int i) const { return control<QCheckBox>(QStringLiteral("Check1(%1)").arg(i)); }
    QGroupBox *frame() const { return control<QGroupBox>(QStringLiteral("Frame1")); }

    enum class Entry { Typed, Pasted };
    // Ticks exactly the given rows (numbered from 0) and enters their expressions.
    void setRows(const QMap<int, QString> &rows, Entry entry = Entry::Typed);
    // Row 0 ticked and empty, to be typed into, and rows 1 to 7 with the drawing benchmark's
    // rows, pasted, at `scale`: the longest redraws the window makes.
    void tickBenchmarkRowsBelowRow0(const QString &scale);
    void draw();
    // Replaces the scale box's whole text in one change, as pasting does.
    void paste(const QString &text);
    // Pastes through the clipboard into the widget, as the user's Ctrl+V does.
    static void paste(QWidget *target, const QString &text);

    // The captions of a label array, "lblMxp" for lblMxp(1) to lblMxp(10).
    QStringList captions(const char *array) const;
    int pixelsOf(const QColor &color) const;
    QColor colourAt(double x, double y) const;

    QTemporaryDir configDir_;
    QTemporaryDir stateDir_; // XDG_STATE_HOME
    std::unique_ptr<Form1> form_;
    QList<kurvo::ui::MsgBoxRequest> boxes_;
    QStringList fatalReports_;
    QList<kurvo::ui::SaveFileRequest> saveRequests_;
    QString saveAnswer_; // the file dialog's answer; empty is Cancel
    QList<kurvo::ui::OpenFileRequest> openRequests_;
    QString openAnswer_; // the same for opening
};

} // namespace kurvo::testing
