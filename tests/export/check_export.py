"""Checks the workbook and the CSV files that korvant-export wrote for a
results file against the results file itself, read here on its own terms:
every row, column, number, empty field and count of overflows, the header rows,
the frozen panes and the column widths; the CSV files through pandas with its
default options, the workbook through openpyxl and pandas.

usage: check_export.py RESULTS BOOK.xlsx CSV_PREFIX
Prints "ok" or what differs, and exits 0 or 1.
"""

import math
import sys

import openpyxl
import pandas

COLUMNS = {
    "DAT": ["RAMA", "C uF", "L mHy", "N", "RS ohm", "RP ohm", "U KV", "PERD MW", "Qf MVA",
            "UC p.u.", "UL p.u.", "Qc MVA"],
    "FS": ["i", "ARM", "Y Siemens", "Z ohm"],
    "HFS": ["RAMA", "ROW", "ARM", "Rz ohm", "Xz ohm", "CORR A", "DU V", "DUC V", "DUL V"],
}
INTEGER_COLUMNS = {"RAMA", "i"}
KINDS = ["sum", "root-sum-square", "fundamental", "sum with fundamental",
         "root-sum-square with fundamental"]

problems = []


class Overflow:
    def __repr__(self):
        return "***"


STARS = Overflow()


def value(field):
    field = field.strip()
    if field and set(field) == {"*"}:
        return STARS
    return float(field)


def integer(field):
    field = field.strip()
    if field and set(field) == {"*"}:
        return STARS
    return int(field)


def expected_tables(path):
    """The rows of the three tables, each padded with None to its columns."""
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").replace("\x1a", "").splitlines()
    tables = {"DAT": [], "FS": [], "HFS": []}
    kind = {}  # element -> position in the block
    notes, dat1 = [], None
    for number, line in enumerate(lines):
        line = line.rstrip(" \r")
        fields = line[1:].split(";")
        tag = fields[0]
        if line == " DAT1;RAMA;C uF;L mHy;N;RS ohm;RP ohm;U KV;PERD;Qf MVA;UC;UL;Qc MVA":
            dat1 = number
        if dat1 is None:
            continue
        if fields[-1] == "":
            fields = fields[:-1]
        if tag == "DAT2":
            row = [integer(fields[1])] + [value(f) for f in fields[2:]]
            tables["DAT"].append(row + [None] * (12 - len(row)))
        elif tag == "FS-2":
            point = integer(fields[1])
            if point is STARS:
                point = len(tables["FS"]) + 1
            tables["FS"].append([point] + [value(f) for f in fields[2:]])
        elif tag == "HFS2":
            element = int(fields[1])
            if fields[2] in ("97", "98"):
                position = kind.get(element, -1) + 1
                kind[element] = position
                row = [element, KINDS[position], None, None, None] + [value(f) for f in fields[5:]]
            else:
                if element in kind:
                    position = kind[element] + 1
                    kind[element] = position
                    name = KINDS[position]
                else:
                    name = "harmonic"
                row = [element, name] + [value(f) for f in fields[2:]]
            tables["HFS"].append(row + [None] * (9 - len(row)))
    return tables


def same(got, want):
    if want is None or want is STARS:
        return got is None or (isinstance(got, float) and math.isnan(got))
    if isinstance(want, str):
        return got == want
    return got == want and not isinstance(got, bool)


def check_sheet(book, name, rows):
    sheet = book[name]
    if sheet.freeze_panes != "A2":
        problems.append(f"{name}: frozen panes {sheet.freeze_panes}")
    got = list(sheet.iter_rows())
    header = [c.value for c in got[0]]
    if header != COLUMNS[name]:
        problems.append(f"{name}: header {header}")
    if len(got) - 1 != len(rows):
        problems.append(f"{name}: {len(got) - 1} rows, the results file has {len(rows)}")
    widths = [len(h) for h in COLUMNS[name]]
    for r, (cells, want) in enumerate(zip(got[1:], rows), start=2):
        cells = list(cells) + [None] * (len(want) - len(cells))
        for c, (cell, w) in enumerate(zip(cells, want)):
            v = cell.value if cell is not None else None
            where = f"{name}!{openpyxl.utils.get_column_letter(c + 1)}{r}"
            if not same(v, w):
                problems.append(f"{where}: {v!r}, the results file has {w!r}")
            if cell is not None and cell.comment:
                problems.append(f"{where}: comment {cell.comment.text!r}")
            if COLUMNS[name][c] in INTEGER_COLUMNS and w not in (None, STARS) \
                    and type(v) is not int:
                problems.append(f"{where}: {v!r} is not an integer")
            if v is not None and cell.number_format != "General":
                decimals = len(cell.number_format.partition(".")[2])
                widths[c] = max(widths[c], len(f"{v:.{decimals}f}"))
            elif v is not None:
                widths[c] = max(widths[c], len(str(v)))
    for c, width in enumerate(widths):
        letter = openpyxl.utils.get_column_letter(c + 1)
        if sheet.column_dimensions[letter].width < width:
            problems.append(f"{name}: column {letter} narrower than {width}")


def overflow_remarks(tables):
    """The remarks of the notes sheet that count the fields of asterisks."""
    remarks = []
    for name, rows in tables.items():
        for c, column in enumerate(COLUMNS[name]):
            n = sum(1 for row in rows if row[c] is STARS)
            if n == 1:
                remarks.append(f"1 field of the {name} column {column} did not fit its width "
                               "in the results file (asterisks): its cell is empty")
            elif n > 1:
                remarks.append(f"{n} fields of the {name} column {column} did not fit their "
                               "width in the results file (asterisks): their cells are empty")
    return remarks


def check_notes(book, tables):
    got = [r[1] for r in book["Notes"].values
           if r[0] == "remark" and "(asterisks)" in (r[1] or "")]
    want = overflow_remarks(tables)
    if got != want:
        problems.append(f"Notes: overflow remarks {got}, the results file has {want}")


def check_csv(path, name, rows):
    frame = pandas.read_csv(path)
    if list(frame.columns) != COLUMNS[name]:
        problems.append(f"{path}: columns {list(frame.columns)}")
        return frame
    for column in COLUMNS[name]:
        kind = frame[column].dtype.kind
        if column == "ROW":
            want = "O"
        elif column in INTEGER_COLUMNS:
            want = "i"
        else:
            want = "f"
        if kind != want:
            problems.append(f"{path}: column {column} of dtype {frame[column].dtype}")
    if len(frame) != len(rows):
        problems.append(f"{path}: {len(frame)} rows, the results file has {len(rows)}")
    for r, want in enumerate(rows):
        if r >= len(frame):
            break
        for c, w in enumerate(want):
            got = frame.iat[r, c]
            got = got.item() if hasattr(got, "item") else got
            if not same(got, w):
                problems.append(f"{path}: row {r + 2} column {COLUMNS[name][c]}: {got!r}, "
                                f"the results file has {w!r}")
    return frame


def main(results, book_path, prefix):
    tables = expected_tables(results)
    book = openpyxl.load_workbook(book_path)
    if book.sheetnames != ["DAT", "FS", "HFS", "Notes"]:
        problems.append(f"sheets {book.sheetnames}")
    check_notes(book, tables)
    for name, rows in tables.items():
        check_sheet(book, name, rows)
        frame = check_csv(f"{prefix}.{name}.csv", name, rows)
        # A workbook does not tell 30.000 from 30: a column of whole numbers
        # reads as integers from the sheet.
        sheet = pandas.read_excel(book_path, sheet_name=name)
        try:
            pandas.testing.assert_frame_equal(sheet, frame, check_dtype=False)
        except AssertionError as error:
            problems.append(f"{name}: pandas reads the sheet and the CSV file differently: {error}")
    if problems:
        print("\n".join(problems[:40]))
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
