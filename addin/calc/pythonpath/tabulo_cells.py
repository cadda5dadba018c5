# The cells of a Calc view as the add-in sees them: the texts the worksheet
# functions put into a cell, and the active cell (the one with the cell
# cursor) that the context-menu command reads.


def cell_text(text):
    """A text the library gave, for a cell. Calc breaks lines in a cell at LF;
    the library ends each line with CR LF. After a break at the very end Calc
    would show an empty last line, and a row of default height nothing else:
    that one break goes; empty lines before it stay."""
    text = text.replace("\r\n", "\n")
    return text[:-1] if text.endswith("\n") else text


def cursor_from_view_data(view_data, sheet):
    """(column, row) of the cell cursor on the sheet with index `sheet`, read
    from the text a Calc view gives for its view data, or None.

    The text is "zoom;active sheet;[tw:tab bar width;]sheet 0;sheet 1;...", each
    sheet's part beginning with the cursor's column and row, separated by "/"
    (or "+" where a position is too large for the old form)."""
    if not isinstance(view_data, str):
        return None
    parts = view_data.split(";")[2:]
    if parts and parts[0].startswith("tw:"):
        parts = parts[1:]
    if sheet < 0 or sheet >= len(parts):
        return None
    fields = parts[sheet].replace("+", "/").split("/")
    try:
        column, row = int(fields[0]), int(fields[1])
    except (IndexError, ValueError):
        return None
    return (column, row) if column >= 0 and row >= 0 else None


def _ranges(selection):
    """The addresses of the selected cell ranges; empty for anything else."""
    if selection is None:
        return []
    if selection.supportsService("com.sun.star.sheet.SheetCellRanges"):
        return list(selection.getRangeAddresses())
    if selection.supportsService("com.sun.star.sheet.SheetCell") or \
            selection.supportsService("com.sun.star.sheet.SheetCellRange"):
        return [selection.getRangeAddress()]
    return []


def _contains(address, sheet, column, row):
    return (address.Sheet == sheet and address.StartColumn <= column <= address.EndColumn and
            address.StartRow <= row <= address.EndRow)


def active_cell(controller):
    """The cell with the cell cursor in a spreadsheet view, or None when the
    view shows no cells. The cursor stands inside the selection; where the view
    does not tell it, the first cell of the selection stands in for it."""
    if controller is None or not hasattr(controller, "getSelection"):
        return None
    ranges = _ranges(controller.getSelection())
    if not ranges:
        return None
    sheet = controller.getActiveSheet()
    index = sheet.getRangeAddress().Sheet
    cursor = cursor_from_view_data(controller.getViewData(), index)
    if cursor is not None and any(_contains(a, index, cursor[0], cursor[1]) for a in ranges):
        return sheet.getCellByPosition(cursor[0], cursor[1])
    first = ranges[0]
    return controller.getModel().Sheets.getByIndex(first.Sheet).getCellByPosition(first.StartColumn, first.StartRow)
