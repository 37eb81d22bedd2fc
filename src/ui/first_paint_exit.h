#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace kurvo::ui {

// For start-up measurements: with KURVO_EXIT_AFTER_FIRST_PAINT=1 in the environment, as soon
// as `window` and its controls have been painted for the first time the process writes a
// line feed to standard output, to mark the moment, and ends at once, with nothing torn
// down. The start-up benchmark uses the same hook in Kurvo and in the minimal window it
// compares Kurvo with.
inline void exitAfterFirstPaintIfAsked(QWidget &window)
{
    if (qEnvironmentVariableIntValue("KURVO_EXIT_AFTER_FIRST_PAINT") != 1)
        return;
    class Hook : public QObject {
    public:
        using QObject::QObject;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // The window paints before its children; the queued exit runs once all of
            // them are painted and on the screen.
            if (event->type() == QEvent::Paint)
                QMetaObject::invokeMethod(
                    this,
                    [] {
                        std::fputc('\n', stdout);
                        std::fflush(stdout);
                        std::_Exit(0);
                    },
                    Qt::QueuedConnection);
            return false;
        }
    };
    window.installEventFilter(new Hook(&window));
}

} // namespace kurvo::ui
