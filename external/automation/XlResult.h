#pragma once

// Result codes of the spreadsheet automation stand-in: every call reports its failure here
// instead of raising, and the caller decides what a failure means.

namespace automation {

enum XlResult : int
{
    xlOk = 0,
    xlNotAWorkbook = -1, // Open: missing, empty or damaged file
    xlNoSuchSheet = -2,  // Item: no sheet by that name or number
    xlSaveFailed = -3,   // SaveAs: the file could not be written
    xlBadRange = -4,     // Range: a cell name that names no cell, or an object without a sheet
    xlBadName = -5,      // Name: not a valid sheet name, or another sheet has it
    xlBadValue = -6,     // Value2: an array that does not match the range, a text that does not fit
    xlNoWorkbook = -7,   // a call on a workbook that is closed
};

} // namespace automation
