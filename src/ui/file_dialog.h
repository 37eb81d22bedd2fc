#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kurvo::ui {

// What the file dialog for saving was asked.
struct SaveFileRequest {
    QString caption;
    QString suggested;     // the file it starts on, with its folder
    QString filter;        // e.g. "PNG image (*.png)", several apart by ";;"
    QString defaultSuffix; // added by the dialog to a name without one; another filter's when picked
};

// Asks for a file to save to in the standard file dialog and waits for the user. The chosen
// file, or an empty text when the user cancelled.
QString getSaveFileName(QWidget *parent, const SaveFileRequest &request);

// Tests answer the dialog here instead of a window: while a handler is set, getSaveFileName
// hands it the request and returns its answer.
using SaveFileNameHandler = std::function<QString(const SaveFileRequest &)>;
void setSaveFileNameHandler(SaveFileNameHandler handler);

// What the file dialog for opening was asked.
struct OpenFileRequest {
    QString caption;
    QString folder; // where it starts
    QString filter; // e.g. "Kurvo rows (*.kurvo)"
};

// Asks for an existing file to open in the standard file dialog and waits for the user. The
// chosen file, or an empty text when the user cancelled.
QString getOpenFileName(QWidget *parent, const OpenFileRequest &request);

// Tests answer the dialog here, as for saving.
using OpenFileNameHandler = std::function<QString(const OpenFileRequest &)>;
void setOpenFileNameHandler(OpenFileNameHandler handler);

} // namespace kurvo::ui
