#pragma once

// Sheetwright's public interface: the one exported class.
#include "sheetwright/CExcelOffice.h"
