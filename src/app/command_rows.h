#pragma once

#include "common/row_set.h"

#include <QString>

#include <string>
#include <variant>
#include <vector>

// The rows of a command line: a row file's rows and scale, if one is given, with the
// expressions over them from row 1 down, ticked. The reason, naming the file, when the row
// file cannot be used. At most kRowCount expressions.
std::variant<kurvo::RowSet, QString> commandRows(const std::string &rowsFile,
                                                 const std::vector<std::string> &expressions);
