/*
 * Shows the form, then queues the row file named on the command line to open once the event loop
 * runs.
 */
#include "app/window_start.h"

#include "app/form1.h"
#include "ui/first_paint_exit.h"

#include <QFile>
#include <QTimer>

void showMainWindow(Form1 &form, const WindowOptions &options)
{
    kurvo::ui::exitAfterFirstPaintIfAsked(form);
    form.show();
    if (options.rowsFile.empty())
        return;
    const QString file = QFile::decodeName(options.rowsFile.c_str());
    QTimer::singleShot(0, &form, [&form, file] { form.openRowFile(file); });
}
