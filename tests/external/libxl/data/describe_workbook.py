"""Prints what an independent reader sees in a workbook, one fact per line, for the tests to compare."""
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def text(value):
    return "-" if value is None else str(value)


def describe(path):
    book = openpyxl.load_workbook(path)
    for sheet in book.worksheets:
        name = sheet.title
        gridlines = 0 if sheet.sheet_view.showGridLines is False else 1
        print(f"sheet {name} gridlines={gridlines}")
        for merged in sorted(str(r) for r in sheet.merged_cells.ranges):
            print(f"merge {name}!{merged}")
        for key, dim in sorted(sheet.column_dimensions.items()):
            if dim.width and dim.customWidth:
                span = get_column_letter(dim.min) + (":" + get_column_letter(dim.max) if dim.max != dim.min else "")
                print(f"width {name}!{span} {dim.width:.2f}")
        for key, dim in sorted(sheet.row_dimensions.items()):
            if dim.ht is not None:
                print(f"height {name}!{key} {dim.ht:g}")
        for row in sheet.iter_rows():
            for cell in row:
                where = f"{name}!{cell.coordinate}"
                if isinstance(cell.value, str):
                    print(f"cell {where} s {cell.value}")
                elif cell.value is not None:
                    print(f"cell {where} n {float(cell.value):.15g}")
                if not cell.has_style:
                    continue
                font = cell.font
                print(f"font {where} bold={int(bool(font.b))} size={font.sz:g} underline={text(font.u)}")
                align = cell.alignment
                print(f"align {where} h={text(align.horizontal)} v={text(align.vertical)} wrap={int(bool(align.wrap_text))}")
                b = cell.border
                print(f"border {where} l={text(b.left.style)} r={text(b.right.style)} t={text(b.top.style)} b={text(b.bottom.style)}")


if __name__ == "__main__":
    describe(sys.argv[1])
