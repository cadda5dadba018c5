# The command "タブロ起動" in Calc's cell context menu: which menu gets it and
# how it is added. Works on the menu's ActionTriggerContainer as handed to a
# context-menu interceptor.

COMMAND_PROTOCOL = "org.tabulo.calc:"
START_COMMAND = COMMAND_PROTOCOL + "StartTabulo"
START_CAPTION = "タブロ起動"
# Commands that only the cell context menu carries among Calc's context menus
# (the cell menu of a sparkline cell is a variant of it).
CELL_MENU_MARKERS = (".uno:InsertCell", ".uno:DeleteCell")


def _command(item):
    try:
        return item.getPropertyValue("CommandURL")
    except Exception:
        return None  # separators have no command


def is_cell_menu(container):
    commands = [_command(container.getByIndex(i)) for i in range(container.getCount())]
    return any(c in CELL_MENU_MARKERS for c in commands) and START_COMMAND not in commands


def add_start_item(container):
    """Appends a separator and "タブロ起動" to the cell menu; True when it did."""
    if not is_cell_menu(container):
        return False
    separator = container.createInstance("com.sun.star.ui.ActionTriggerSeparator")
    separator.setPropertyValue("SeparatorType", 0)  # a line
    item = container.createInstance("com.sun.star.ui.ActionTrigger")
    item.setPropertyValue("Text", START_CAPTION)
    item.setPropertyValue("CommandURL", START_COMMAND)
    container.insertByIndex(container.getCount(), separator)
    container.insertByIndex(container.getCount(), item)
    return True
