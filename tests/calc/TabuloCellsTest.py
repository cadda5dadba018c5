#!/usr/bin/python3
# The cell side of the Calc extension without an office (tabulo_cells.py): the
# texts the worksheet functions give a cell, the cell cursor read from a view's
# data, and the active cell on a stand-in for a spreadsheet view.
#
#   TabuloCellsTest.py --bridge DIR
import argparse
import sys
import unittest


class CellTextTest(unittest.TestCase):
    def test_line_breaks(self):
        cases = [
            ("", ""),
            ("a", "a"),
            ("a\r\n", "a"),
            ("a\r\nb\r\n", "a\nb"),
            ("a\r\n\r\n", "a\n"),  # an empty last line of the note stays
            ("\r\n", ""),
            ("a\r\n\r\nb\r\n", "a\n\nb"),
        ]
        for text, shown in cases:
            self.assertEqual(tabulo_cells.cell_text(text), shown, repr(text))


class CursorTest(unittest.TestCase):
    def test_view_data(self):
        two = "100/60/0;1;tw:270;3/5/0/0/0/0/2/3/0/0/5;20+70000+0+0+0+0+2+20+0+0+70000"
        cases = [
            ("100/60/0;0;tw:270;4/6/0/0/0/0/2/3/0/0/5", 0, (4, 6)),
            (two, 0, (3, 5)),
            (two, 1, (20, 70000)),  # "+" for a row past the old limit
            (two, 2, None),
            ("100/60/0;0;7/8/0/0", 0, (7, 8)),  # without the tab bar width
            ("100/60/0;0;tw:270;;1/1", 0, None),  # a sheet without view data
            ("100/60/0;0;tw:270;x/1", 0, None),
            ("", 0, None),
            (None, 0, None),
            ("100/60/0;0;1/1", -1, None),
        ]
        for data, sheet, cursor in cases:
            self.assertEqual(tabulo_cells.cursor_from_view_data(data, sheet), cursor, (data, sheet))


class Address:
    def __init__(self, sheet, c0, r0, c1, r1):
        self.Sheet, self.StartColumn, self.StartRow, self.EndColumn, self.EndRow = sheet, c0, r0, c1, r1


class Range:
    def __init__(self, *addresses):
        self.addresses = addresses

    def supportsService(self, name):
        if len(self.addresses) == 1:
            return name == "com.sun.star.sheet.SheetCellRange"
        return name == "com.sun.star.sheet.SheetCellRanges"

    def getRangeAddress(self):
        return self.addresses[0]

    def getRangeAddresses(self):
        return self.addresses


class Sheet:
    def __init__(self, index):
        self.index = index

    def getRangeAddress(self):
        return Address(self.index, 0, 0, 0, 0)

    def getCellByPosition(self, column, row):
        return (self.index, column, row)


class Sheets:
    def getByIndex(self, i):
        return Sheet(i)


class Model:
    Sheets = Sheets()


class View:
    def __init__(self, selection, view_data, sheet=0):
        self.selection, self.view_data, self.sheet = selection, view_data, sheet

    def getSelection(self):
        return self.selection

    def getViewData(self):
        return self.view_data

    def getActiveSheet(self):
        return Sheet(self.sheet)

    def getModel(self):
        return Model()


class ActiveCellTest(unittest.TestCase):
    def test_cursor_inside_the_selection(self):
        d6e7 = Range(Address(0, 3, 5, 4, 6))
        cases = [
            ("cursor on the last cell", View(d6e7, "100;0;tw:1;4/6/0"), (0, 4, 6)),
            ("cursor on the first cell", View(d6e7, "100;0;tw:1;3/5/0"), (0, 3, 5)),
            ("cursor outside: the first cell", View(d6e7, "100;0;tw:1;9/9/0"), (0, 3, 5)),
            ("no view data: the first cell", View(d6e7, ""), (0, 3, 5)),
            ("second sheet", View(Range(Address(1, 0, 0, 2, 2)), "100;1;tw:1;4/6/0;2/1/0", 1), (1, 2, 1)),
            ("several ranges", View(Range(Address(0, 0, 0, 0, 0), Address(0, 5, 5, 6, 6)), "100;0;6/5/0"),
             (0, 6, 5)),
        ]
        for name, view, cell in cases:
            self.assertEqual(tabulo_cells.active_cell(view), cell, name)

    def test_no_cells(self):
        class Shape:
            def supportsService(self, name):
                return False

        self.assertIsNone(tabulo_cells.active_cell(None))
        self.assertIsNone(tabulo_cells.active_cell(object()))
        self.assertIsNone(tabulo_cells.active_cell(View(None, "")))
        self.assertIsNone(tabulo_cells.active_cell(View(Shape(), "")))


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--bridge", required=True)
    args, rest = parser.parse_known_args()
    sys.path.insert(0, args.bridge)
    import tabulo_cells
    unittest.main(argv=[sys.argv[0]] + rest)
