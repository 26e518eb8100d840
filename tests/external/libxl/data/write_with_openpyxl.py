"""Writes a workbook with openpyxl, for the loader to read what another writer produced."""
import sys

import openpyxl
from openpyxl.styles import Alignment, Border, Font, Side

book = openpyxl.Workbook()
sheet = book.active
sheet.title = "Texts"
sheet.append(["id", "English", "Chinese"])
sheet.append([7, "Experiment name", "实验名称"])
sheet.append([29, "No.", "序号"])
sheet["B5"] = 0.1
sheet["B5"].font = Font(bold=True, size=14, underline="single")
sheet["B5"].alignment = Alignment(horizontal="right", vertical="center", wrap_text=True)
sheet["B5"].border = Border(left=Side(style="thin"), bottom=Side(style="medium"))
sheet.merge_cells("C5:E6")
sheet.column_dimensions["B"].width = 20
sheet.row_dimensions[5].height = 33
other = book.create_sheet("Second")
other["A1"] = "second sheet"
book.save(sys.argv[1])
