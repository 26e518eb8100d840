# Reads exported files with readers that share no code with the program, one fact per line:
#   sheet <book> <name>                     in workbook order
#   cell <book> <sheet> <ref> <n|s> <json value>
#   merge <book> <sheet> <range>
#   font <book> <sheet> <ref> <bold 0|1> <underline>
#   wrap <book> <sheet> <ref>               a cell with text whose lines wrap
#   csv <row> <json list of fields>         (Python's csv module)
#   csvbytes bom=<0|1> crlf=<0|1>
# Arguments: workbook paths, then optionally --csv <path>.
import csv
import json
import sys

import openpyxl

args = sys.argv[1:]
csv_path = None
if "--csv" in args:
    at = args.index("--csv")
    csv_path = args[at + 1]
    args = args[:at]

for path in args:
    name = path.rsplit("/", 1)[-1]
    book = openpyxl.load_workbook(path)
    for sheet in book.worksheets:
        print("sheet\t%s\t%s" % (name, sheet.title))
    for sheet in book.worksheets:
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                kind = "n" if isinstance(cell.value, (int, float)) else "s"
                print("cell\t%s\t%s\t%s\t%s\t%s" % (name, sheet.title, cell.coordinate, kind,
                                                 json.dumps(cell.value, ensure_ascii=False)))
                print("font\t%s\t%s\t%s\t%d\t%s" % (name, sheet.title, cell.coordinate,
                                                  1 if cell.font.b else 0, cell.font.u or "-"))
                if cell.alignment.wrap_text:
                    print("wrap\t%s\t%s\t%s" % (name, sheet.title, cell.coordinate))
        for merged in sheet.merged_cells.ranges:
            print("merge\t%s\t%s\t%s" % (name, sheet.title, merged.coord))

if csv_path:
    raw = open(csv_path, "rb").read()
    lines = raw.split(b"\n")[:-1]
    crlf = all(line.endswith(b"\r") for line in lines)
    print("csvbytes\tbom=%d\tcrlf=%d" % (1 if raw.startswith(b"\xef\xbb\xbf") else 0, 1 if crlf else 0))
    with open(csv_path, encoding="utf-8-sig", newline="") as f:
        for number, fields in enumerate(csv.reader(f)):
            print("csv\t%d\t%s" % (number, json.dumps(fields, ensure_ascii=False)))
