# A workbook written by openpyxl that holds what the exports do not model, and what openpyxl
# reads back from one, for the Sheetwright append tests:
#   rich_workbook.py make <file.xlsx>
#   rich_workbook.py make-prefixed <file.xlsx>   the same, the Data sheet's elements prefixed "x:"
#   rich_workbook.py facts <file.xlsx>      one line per fact the workbook holds
#   rich_workbook.py parts <a.xlsx> <b.xlsx> the package parts whose bytes differ, are new or gone
import io
import re
import sys
import zipfile

import openpyxl
from openpyxl.drawing.image import Image as SheetImage
from openpyxl.styles import Alignment, Font
from PIL import Image


def make(path):
    book = openpyxl.Workbook()
    summary = book.active
    summary.title = "Summary"
    for row, value in enumerate((0.125, 0.5, 0.25), start=1):
        summary.cell(row=row, column=2, value=value).number_format = "0.00%"
    summary["A1"] = "Run"
    summary["A1"].font = Font(bold=True)
    summary["B4"] = "=SUM(B1:B3)"
    summary["B4"].number_format = "0.0"
    summary["C1"] = 44197
    summary["C1"].number_format = "yyyy-mm-dd"
    summary.merge_cells("A6:C6")
    summary["A6"] = "merged note"
    summary["A6"].alignment = Alignment(horizontal="center")
    summary.column_dimensions["A"].width = 31.5
    summary.column_dimensions["D"].hidden = True
    picture = io.BytesIO()
    Image.new("RGB", (8, 8), (200, 40, 40)).save(picture, format="PNG")
    summary.add_image(SheetImage(picture), "E2")

    archive = book.create_sheet("Archive")
    archive["A1"] = "kept out of sight"
    archive["B1"] = "=Summary!B4*2"
    archive.sheet_state = "hidden"

    data = book.create_sheet("Data")
    data["A1"] = "earlier reading"
    data["B1"] = 1234.5
    data["B1"].number_format = "#,##0.00"
    data["A2"] = "=B1/2"
    data.column_dimensions["A"].width = 40
    data.column_dimensions["C"].width = 12
    data.merge_cells("C1:D1")
    book.save(path)


def make_prefixed(path):
    """Other writers bind the sheet namespace to a prefix; the XML means the same."""
    make(path)
    with zipfile.ZipFile(path) as source:
        parts = [(info, source.read(info.filename)) for info in source.infolist()]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as target:
        for info, data in parts:
            if info.filename == "xl/worksheets/sheet3.xml":
                text = data.decode("utf-8")
                text = re.sub(r"<(/?)(?![?!])([A-Za-z])", r"<\1x:\2", text)
                text = text.replace("<x:worksheet xmlns=", "<x:worksheet xmlns:x=", 1)
                data = text.encode("utf-8")
            target.writestr(info, data)


def facts(path):
    book = openpyxl.load_workbook(path)
    for sheet in book.worksheets:
        print("sheet\t%s\t%s" % (sheet.title, sheet.sheet_state))
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is not None:
                    print("cell\t%s\t%s\t%r\t%s\tbold=%s\talign=%s" % (
                        sheet.title, cell.coordinate, cell.value, cell.number_format, cell.font.b,
                        cell.alignment.horizontal))
        for letter, dimension in sorted(sheet.column_dimensions.items()):
            if dimension.customWidth or dimension.hidden:
                print("column\t%s\t%s\t%s\thidden=%s" % (sheet.title, letter, dimension.width,
                                                         dimension.hidden))
        for merged in sheet.merged_cells.ranges:
            print("merge\t%s\t%s" % (sheet.title, merged.coord))
        print("images\t%s\t%d" % (sheet.title, len(sheet._images)))


def parts(before, after):
    with zipfile.ZipFile(before) as a, zipfile.ZipFile(after) as b:
        names = set(a.namelist()) | set(b.namelist())
        for name in sorted(names):
            if name not in b.namelist():
                print("gone\t" + name)
            elif name not in a.namelist():
                print("new\t" + name)
            elif a.read(name) != b.read(name):
                print("changed\t" + name)


if __name__ == "__main__":
    {"make": make, "make-prefixed": make_prefixed, "facts": facts, "parts": parts}[sys.argv[1]](*sys.argv[2:])
