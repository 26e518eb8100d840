#pragma once

// Sheetwright is built with hidden symbols; CExcelOffice is exported whole.
#define SHEETWRIGHT_API __attribute__((visibility("default")))
