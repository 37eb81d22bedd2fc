#pragma once

#include <QRadioButton>

namespace kurvo::ui {

// An option button whose caption wraps at blanks to fit its width, on as many lines as its
// height holds, and which takes a click anywhere on it.
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(const QString &caption, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};

} // namespace kurvo::ui
