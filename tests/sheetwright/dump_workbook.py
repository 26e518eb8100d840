# Prints a workbook's content as openpyxl reads it, one line each, for the Sheetwright tests:
#   sheet <name>            in workbook order
#   cell <sheet> <ref> <value>
#   merge <sheet> <range>
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
for sheet in book.worksheets:
    print("sheet\t" + sheet.title)
for sheet in book.worksheets:
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is not None:
                print("cell\t%s\t%s\t%s" % (sheet.title, cell.coordinate, cell.value))
    for merged in sheet.merged_cells.ranges:
        print("merge\t%s\t%s" % (sheet.title, merged.coord))
