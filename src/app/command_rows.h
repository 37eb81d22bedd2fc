#pragma once

#include "plot/expression_rows.h"

#include <QString>

#include <array>
#include <string>
#include <variant>
#include <vector>

// The rows of a command line: a row file's rows, if one is given, with the expressions
// over them from row 1 down, ticked.
struct CommandRows {
    std::array<std::string, kurvo::plot::kRowCount> texts;
    std::array<bool, kurvo::plot::kRowCount> ticked{};
    std::string fileScale; // the row file's scale box text; empty without a file
};

// The reason, naming the file, when the row file cannot be used. At most kRowCount
// expressions.
std::variant<CommandRows, QString> commandRows(const std::string &rowsFile,
                                               const std::vector<std::string> &expressions);
