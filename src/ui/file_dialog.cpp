#include "ui/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace kurvo::ui {

namespace {

SaveFileNameHandler &handlerSlot()
{
    static SaveFileNameHandler handler;
    return handler;
}

} // namespace

QString getSaveFileName(QWidget *parent, const SaveFileRequest &request)
{
    if (const SaveFileNameHandler &handler = handlerSlot())
        return handler(request);
    const QFileInfo suggested(request.suggested);
    QFileDialog dialog(parent, request.caption, suggested.absolutePath(), request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // With the suffix the dialog asks about replacing the file that is actually written.
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.selectFile(suggested.fileName());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

void setSaveFileNameHandler(SaveFileNameHandler handler)
{
    handlerSlot() = std::move(handler);
}

} // namespace kurvo::ui
