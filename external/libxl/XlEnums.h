#pragma once

namespace libxl {

enum CellType
{
    CELLTYPE_EMPTY,
    CELLTYPE_NUMBER,
    CELLTYPE_STRING,
    CELLTYPE_BOOLEAN,
    CELLTYPE_BLANK,
    CELLTYPE_ERROR
};

enum AlignH
{
    ALIGNH_GENERAL,
    ALIGNH_LEFT,
    ALIGNH_CENTER,
    ALIGNH_RIGHT
};

enum AlignV
{
    ALIGNV_TOP,
    ALIGNV_CENTER,
    ALIGNV_BOTTOM
};

// The callers pass the thin style as 1 and single underline as 1.
enum BorderStyle
{
    BORDERSTYLE_NONE = 0,
    BORDERSTYLE_THIN = 1
};

enum Underline
{
    UNDERLINE_NONE = 0,
    UNDERLINE_SINGLE = 1
};

// Sheet limits of the .xlsx format.
constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;

} // namespace libxl
