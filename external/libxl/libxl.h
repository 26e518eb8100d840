#pragma once

// The workbook calls the program makes: include this one header.
#include "external/libxl/Book.h"
#include "external/libxl/Font.h"
#include "external/libxl/Format.h"
#include "external/libxl/Sheet.h"
#include "external/libxl/XlEnums.h"

// A new empty .xlsx workbook, or null when it cannot be made. Free it with Book::release().
libxl::Book* xlCreateXMLBookW();
