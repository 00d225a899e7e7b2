#!/usr/bin/python3
"""Prints a workbook as a reader other than the program sees it, as JSON on stdout.

For each sheet in order: its name, the cell below the frozen panes, each column's width and
every row, each cell as [kind, value, number format]: kind "s" text, "n" number, "d" date
(YYYY-MM-DD), "t" time (HH:MM), "dt" date and time (YYYY-MM-DD HH:MM), or null when empty.
"""
import datetime
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def cell_value(cell):
    value = cell.value
    if value is None:
        return None
    if isinstance(value, str):
        return ["s", value, cell.number_format]
    if isinstance(value, bool):
        return ["b", value, cell.number_format]
    if isinstance(value, (int, float)):
        return ["n", value, cell.number_format]
    if isinstance(value, datetime.datetime):
        if value.time() == datetime.time(0, 0) and "h" not in cell.number_format:
            return ["d", value.strftime("%Y-%m-%d"), cell.number_format]
        return ["dt", value.strftime("%Y-%m-%d %H:%M"), cell.number_format]
    if isinstance(value, datetime.time):
        return ["t", value.strftime("%H:%M"), cell.number_format]
    if isinstance(value, datetime.date):
        return ["d", value.strftime("%Y-%m-%d"), cell.number_format]
    return ["?", str(value), cell.number_format]


def main(path):
    book = openpyxl.load_workbook(path)
    sheets = []
    for sheet in book.worksheets:
        widths = {}
        for column in range(1, sheet.max_column + 1):
            letter = get_column_letter(column)
            dimension = sheet.column_dimensions.get(letter)
            widths[letter] = dimension.width if dimension is not None else None
        sheets.append({
            "name": sheet.title,
            "frozen": sheet.freeze_panes,
            "widths": widths,
            "rows": [[cell_value(cell) for cell in row] for row in sheet.iter_rows()],
        })
    json.dump(sheets, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
