#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace kurvo::ui {

// For start-up measurements: with KURVO_EXIT_AFTER_FIRST_PAINT=FD in the environment, FD the
// number of an open descriptor other than the standard streams (the write end of the
// measuring program's pipe), as soon as `window` and its controls have been painted for the
// first time the process writes one byte to FD, to mark the moment, and ends at once, with
// nothing torn down. Nothing the program prints can pass for the mark. The start-up
// benchmark uses the same hook in Kurvo and in the minimal window it compares Kurvo with.
inline void exitAfterFirstPaintIfAsked(QWidget &window)
{
    bool isNumber = false;
    const int mark = qEnvironmentVariableIntValue("KURVO_EXIT_AFTER_FIRST_PAINT", &isNumber);
    if (!isNumber || mark <= STDERR_FILENO || fcntl(mark, F_GETFD) == -1)
        return;
    // Programs the window starts do not inherit the mark.
    fcntl(mark, F_SETFD, FD_CLOEXEC);
    class Hook : public QObject {
    public:
        Hook(QWidget *window, int mark) : QObject(window), mark_(mark) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            // The window paints before its children; the queued exit runs once all of
            // them are painted and on the screen.
            if (event->type() == QEvent::Paint)
                QMetaObject::invokeMethod(
                    this,
                    [mark = mark_] {
                        const char byte = '\n';
                        std::_Exit(write(mark, &byte, 1) == 1 ? 0 : 1);
                    },
                    Qt::QueuedConnection);
            return false;
        }

    private:
        int mark_;
    };
    window.installEventFilter(new Hook(&window, mark));
}

} // namespace kurvo::ui
