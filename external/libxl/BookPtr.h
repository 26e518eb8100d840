#pragma once

#include "external/libxl/Book.h"

#include <memory>

namespace libxl {

// A workbook is released, never deleted: every owner holds it through this.
struct BookRelease
{
    void operator()(Book* book) const { book->release(); }
};
using BookPtr = std::unique_ptr<Book, BookRelease>;

} // namespace libxl
