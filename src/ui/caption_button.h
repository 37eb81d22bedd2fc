#pragma once

#include <QPushButton>
#include <QToolButton>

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

// A push button with a picture above its caption, the picture at its own size.
class PictureButton : public QToolButton {
    Q_OBJECT
public:
    PictureButton(const QString &caption, const QPixmap &picture, QWidget *parent = nullptr);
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
