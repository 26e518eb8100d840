"""Writes the hand-made workbooks under damaged/ and foreign/ that the loader tests read.

Run once with /usr/bin/python3 when a case is added; the outputs are kept in the repository.
"""
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
</Types>"""
PACKAGE_RELS = """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>"""
WORKBOOK = """<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets>
</workbook>"""
WORKBOOK_RELS = """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>"""
STRINGS = """<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="1" uniqueCount="1"><si><t>Cycle</t></si></sst>"""


def sheet(data, extra=""):
    return ("""<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>"""
            + data + "</sheetData>" + extra + "</worksheet>")


GOOD_SHEET = sheet('<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>1.5</v></c></row>')


def package(**overrides):
    parts = {
        "[Content_Types].xml": CONTENT_TYPES,
        "_rels/.rels": PACKAGE_RELS,
        "xl/workbook.xml": WORKBOOK,
        "xl/_rels/workbook.xml.rels": WORKBOOK_RELS,
        "xl/sharedStrings.xml": STRINGS,
        "xl/worksheets/sheet1.xml": GOOD_SHEET,
    }
    for name, text in overrides.items():
        name = name.replace("__", "/").replace("_dot_", ".")
        if text is None:
            parts.pop(name, None)
        else:
            parts[name] = text
    return parts


def write(folder, name, parts, stored=False):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    path = os.path.join(HERE, folder, name)
    method = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
    with zipfile.ZipFile(path, "w", method) as z:
        for part, text in parts.items():
            info = zipfile.ZipInfo(part, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = method
            z.writestr(info, text)
    return path


def damaged():
    write("damaged", "no_workbook_part.xlsx", {"readme.txt": "not a workbook"})
    write("damaged", "truncated_workbook_xml.xlsx", package(xl__workbook_dot_xml=WORKBOOK[:200]))
    write("damaged", "truncated_sheet_xml.xlsx", package(xl__worksheets__sheet1_dot_xml=GOOD_SHEET[:-40]))
    write("damaged", "missing_sheet_part.xlsx", package(xl__worksheets__sheet1_dot_xml=None))
    write("damaged", "missing_workbook_rels.xlsx", package(xl___rels__workbook_dot_xml_dot_rels=None))
    write("damaged", "row_beyond_limit.xlsx",
          package(xl__worksheets__sheet1_dot_xml=sheet('<row r="1048577"><c><v>1</v></c></row>')))
    write("damaged", "huge_row_number.xlsx",
          package(xl__worksheets__sheet1_dot_xml=sheet('<row r="99999999999999999999"><c><v>1</v></c></row>')))
    write("damaged", "cell_beyond_limit.xlsx",
          package(xl__worksheets__sheet1_dot_xml=sheet('<row r="1"><c r="XFE1"><v>1</v></c></row>')))
    write("damaged", "merge_beyond_limit.xlsx",
          package(xl__worksheets__sheet1_dot_xml=sheet('<row r="1"><c r="A1"><v>1</v></c></row>',
                                                       '<mergeCells><mergeCell ref="A1:A1048577"/></mergeCells>')))
    write("damaged", "shared_string_out_of_range.xlsx",
          package(xl__worksheets__sheet1_dot_xml=sheet('<row r="1"><c r="A1" t="s"><v>7</v></c></row>')))
    write("damaged", "bad_number.xlsx",
          package(xl__worksheets__sheet1_dot_xml=sheet('<row r="1"><c r="A1"><v>12abc</v></c></row>')))
    bomb = ('<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY a "aaaaaaaaaa">'
            + "".join(f'<!ENTITY {chr(98 + i)} "{("&" + chr(97 + i) + ";") * 10}">' for i in range(8))
            + ']><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>&i;</t></si></sst>')
    write("damaged", "entity_expansion.xlsx", package(xl__sharedStrings_dot_xml=bomb))
    # A stored part whose bytes no longer match the checksum in the archive.
    path = write("damaged", "checksum_mismatch.xlsx", package(), stored=True)
    with open(path, "r+b") as f:
        data = f.read()
        spot = data.index(b"<c r=\"B1\"><v>1.5")
        f.seek(spot + 13)
        f.write(b"9")


def foreign():
    """Valid workbooks in shapes our writer never produces but other programs do."""
    prefixed = ("""<?xml version="1.0" encoding="UTF-8"?>
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetViews><x:sheetView showGridLines="false"/></x:sheetViews>
<x:cols><x:col min="1" max="16384" width="12.7109375" customWidth="1"/></x:cols>
<x:sheetData>
<x:row><x:c t="inlineStr"><x:is><x:t xml:space="preserve"> inline </x:t></x:is></x:c><x:c t="b"><x:v>1</x:v></x:c><x:c t="str"><x:f>A1</x:f><x:v>cached</x:v></x:c></x:row>
<x:row r="3" ht="30" customHeight="1"><x:c r="C3" t="s"><x:v>0</x:v></x:c><x:c t="e"><x:v>#DIV/0!</x:v></x:c><x:c><x:v>-1.25E-3</x:v></x:c></x:row>
</x:sheetData></x:worksheet>""")
    rich = """<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><r><t>Ct </t></r><r><rPr><b/></rPr><t>值_x0009_</t></r><rPh sb="0" eb="1"><t>zhi</t></rPh></si></sst>"""
    workbook = WORKBOOK.replace('<sheet name="Data" sheetId="1" r:id="rId1"/>',
                                '<sheet name="Chart" sheetId="2" r:id="rId3"/><sheet name="Data" sheetId="1" r:id="rId1"/>')
    rels = WORKBOOK_RELS.replace(
        "</Relationships>",
        '<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="/xl/chartsheets/sheet1.xml"/></Relationships>')
    write("foreign", "prefixed_inline_rich.xlsx",
          package(xl__worksheets__sheet1_dot_xml=prefixed, xl__sharedStrings_dot_xml=rich, xl__workbook_dot_xml=workbook,
                  xl___rels__workbook_dot_xml_dot_rels=rels))


if __name__ == "__main__":
    damaged()
    foreign()
