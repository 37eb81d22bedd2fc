#pragma once

#include <QStandardPaths>
#include <QString>

namespace kurvo::ui {

// Where a file dialog starts: the folder of the file last chosen through it, else the
// user's standard folder for what it saves or opens where that folder exists, else home.
class DialogFolder {
public:
    explicit DialogFolder(QStandardPaths::StandardLocation standard) : standard_(standard) {}

    QString path() const;
    // `name` in that folder, for a dialog that suggests a file.
    QString filePath(const QString &name) const;

    // A file was saved or opened through the dialog: the next one starts beside it.
    void remember(const QString &file);

private:
    QStandardPaths::StandardLocation standard_;
    QString last_;
};

} // namespace kurvo::ui
