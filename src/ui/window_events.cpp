#include "ui/window_events.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace kurvo::ui {

namespace {

// Calls its function at each event of one type to the widget it watches, until the function
// says it is done. The event goes on to the widget.
class EventWatch final : public QObject {
public:
    EventWatch(QWidget *watched, QEvent::Type type, std::function<bool()> seen)
        : QObject(watched), type_(type), seen_(std::move(seen))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == type_ && seen_())
            watched->removeEventFilter(this);
        return false;
    }

private:
    QEvent::Type type_;
    std::function<bool()> seen_; // true when done watching
};

} // namespace

void onMouseMove(QWidget *control, std::function<void()> moved)
{
    control->setMouseTracking(true);
    new EventWatch(control, QEvent::MouseMove, [moved = std::move(moved)] {
        moved();
        return false;
    });
}

void centreOnFirstShow(QWidget *window)
{
    new EventWatch(window, QEvent::Show, [window] {
        if (!window->screen())
            return false;
        QRect frame = window->frameGeometry();
        frame.moveCenter(window->screen()->availableGeometry().center());
        window->move(frame.topLeft());
        return true;
    });
}

} // namespace kurvo::ui
