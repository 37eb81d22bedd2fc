/*
 * Builds the rows a command-line form works on: a row file's rows and scale when one is named,
 * then the expressions written over them, ticked; an unreadable file returns its error instead.
 */
#include "app/command_rows.h"

#include "settings/row_file.h"

#include <QFile>

std::variant<kurvo::RowSet, QString> commandRows(const std::string &rowsFile,
                                                 const std::vector<std::string> &expressions)
{
    kurvo::RowSet rows;
    if (!rowsFile.empty()) {
        const kurvo::settings::RowFileRead read = kurvo::settings::readRowFile(QFile::decodeName(rowsFile.c_str()));
        if (!read.rows)
            return read.error;
        rows = *read.rows;
    }
    for (std::size_t i = 0; i < expressions.size(); ++i)
        rows.rows.at(i) = {expressions[i], true};
    return rows;
}
