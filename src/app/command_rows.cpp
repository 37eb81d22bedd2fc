#include "app/command_rows.h"

#include "settings/row_file.h"

#include <QFile>

std::variant<CommandRows, QString> commandRows(const std::string &rowsFile, const std::vector<std::string> &expressions)
{
    CommandRows rows;
    if (!rowsFile.empty()) {
        const kurvo::settings::RowFileRead read = kurvo::settings::readRowFile(QFile::decodeName(rowsFile.c_str()));
        if (!read.rows)
            return read.error;
        for (std::size_t i = 0; i < rows.texts.size(); ++i) {
            rows.texts[i] = read.rows->rows[i].text.toStdString();
            rows.ticked[i] = read.rows->rows[i].ticked;
        }
        rows.fileScale = read.rows->scale.toStdString();
    }
    for (std::size_t i = 0; i < expressions.size(); ++i) {
        rows.texts.at(i) = expressions[i];
        rows.ticked.at(i) = true;
    }
    return rows;
}
