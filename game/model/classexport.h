// The class overview as a spreadsheet (CSV) and the writing of an export
// file that never replaces a file unasked.
#pragma once
#include <string>

class TClassFigures;

// One header line, then one row per pupil and operation with at least one
// exercise answered, in the figures' pupil order and operation order.
// Comma separated, CRLF line ends, fields quoted where they must be, names
// in UTF-8.
std::string ClassCsv(const TClassFigures& figures);

// A field as a spreadsheet takes it: quoted when it holds a comma, a quote
// or a line break (quotes doubled). A leading '=', '+', '-' or '@' would
// make a spreadsheet run the name as a formula: such a field gets a
// leading apostrophe.
std::string CsvField(const std::string& utf8);

enum class TExportResult {
    Written,   // the file holds exactly `bytes`
    Exists,    // a file of that name is there and `replace` was not given
    Failed,    // nothing written (an earlier file is untouched); `failure` says why
};
// Writes `bytes` to `path`: only as a new file, or, with `replace`, over
// an existing one whole or not at all.
TExportResult WriteExport(const char* path, const std::string& bytes, bool replace, std::string* failure);
