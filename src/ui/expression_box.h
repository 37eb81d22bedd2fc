#pragma once

#include <QLineEdit>

class QAction;

namespace kurvo::ui {

// A single-line text box with no length limit of its own, whose text colour is a fixed
// colour (or the desktop's text colour) and whose background is one of the desktop's
// colour roles, resolved from the current palette whenever it is drawn.
class ExpressionBox : public QLineEdit {
    Q_OBJECT
public:
    explicit ExpressionBox(QWidget *parent = nullptr);

    // An invalid colour means the desktop's window-text colour.
    void setForeColor(const QColor &color);
    QColor foreColor() const;
    // The colour a box given this text colour writes in, without a box.
    static QColor foreColorFor(const QColor &color);

    void setBackColorRole(QPalette::ColorRole role);
    QPalette::ColorRole backColorRole() const { return backRole_; }

    // A mark at the box's end that its text fails, and what fails as the tip for the pointer
    // and the description for a screen reader; none when `why` is empty. The text, the caret
    // and the selection stay.
    void setFailureMark(const QString &why);
    bool showsFailureMark() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyColors();

    QAction *failureMark_ = nullptr; // made when first shown
    QColor foreColor_;
    QPalette::ColorRole backRole_ = QPalette::Base;
    bool applying_ = false;
};

} // namespace kurvo::ui
