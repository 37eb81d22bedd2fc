/*
 * Runs the file dialogs for saving and for opening. Each first checks its own function-local
 * handler slot and, when a test has set one, returns that handler's answer without opening a
 * window. The save dialog starts in the suggested file's folder with the file's name filled in. It
 * keeps its default suffix matched to whichever filter the user picks.
 */
#include "ui/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace kurvo::ui {

namespace {

SaveFileNameHandler &saveHandlerSlot()
{
    static SaveFileNameHandler handler;
    return handler;
}

OpenFileNameHandler &openHandlerSlot()
{
    static OpenFileNameHandler handler;
    return handler;
}

} // namespace

QString getSaveFileName(QWidget *parent, const SaveFileRequest &request)
{
    if (const SaveFileNameHandler &handler = saveHandlerSlot())
        return handler(request);
    const QFileInfo suggested(request.suggested);
    // Only the folder goes to the constructor; the suggested file name is selected separately
    // before the dialog runs.
    QFileDialog dialog(parent, request.caption, suggested.absolutePath(), request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // With the suffix the dialog asks about replacing the file that is actually written.
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Another filter picked: its suffix is the one added.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
        // For "PNG image (*.png)" the text after "(*." is "png)", and cutting at the first blank
        // or ")" leaves "png". A filter without "(*." leaves the suffix unchanged.
        const qsizetype star = filter.indexOf(QLatin1String("(*."));
        if (star >= 0)
            dialog.setDefaultSuffix(filter.mid(star + 3).section(QRegularExpression(QStringLiteral("[ )]")), 0, 0));
    });
    dialog.selectFile(suggested.fileName());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty text if no file came back, the same answer as a cancel.
    return dialog.selectedFiles().value(0);
}

void setSaveFileNameHandler(SaveFileNameHandler handler)
{
    saveHandlerSlot() = std::move(handler);
}

QString getOpenFileName(QWidget *parent, const OpenFileRequest &request)
{
    if (const OpenFileNameHandler &handler = openHandlerSlot())
        return handler(request);
    QFileDialog dialog(parent, request.caption, request.folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only a single file that already exists can be accepted.
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

void setOpenFileNameHandler(OpenFileNameHandler handler)
{
    openHandlerSlot() = std::move(handler);
}

} // namespace kurvo::ui
