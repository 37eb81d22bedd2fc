#pragma once

#include <QPushButton>

namespace kurvo::ui {

// A push button whose caption wraps at blanks to fit its width, as a narrow button with a
// long caption needs.
class CaptionButton : public QPushButton {
    Q_OBJECT
public:
    explicit CaptionButton(const QString &caption, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A picture that reports clicks.
class ClickablePicture : public QWidget {
    Q_OBJECT
public:
    explicit ClickablePicture(const QPixmap &picture, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap picture_;
    bool pressed_ = false;
};

} // namespace kurvo::ui
