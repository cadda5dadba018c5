# The Tabulo add-in for LibreOffice Calc: the worksheet functions TABULOANS and
# TABULODSP, and the cell context-menu command "タブロ起動" that starts the
# editor with the text of the active cell. All three go through
# libTabuloAddin.so (tabulo_library.py; the cells in tabulo_cells.py, the menu
# in tabulo_menu.py; all found through the extension's pythonpath folder).
#
# Nothing may escape into Calc: a failure becomes the cell's text (the
# library's own message) or, for the menu command, a message box.
import uno
import unohelper

from com.sun.star.frame import XDispatch, XDispatchProvider
from com.sun.star.lang import XInitialization, XServiceInfo
from com.sun.star.task import XJob
from com.sun.star.ui import XContextMenuInterceptor
from org.tabulo.calc import XTabuloFunctions

import tabulo_library
from tabulo_cells import active_cell, cell_text
from tabulo_menu import START_COMMAND, add_start_item

FUNCTIONS_IMPL = "org.tabulo.calc.TabuloFunctions"
COMMAND_IMPL = "org.tabulo.calc.StartCommand"
MENU_JOB_IMPL = "org.tabulo.calc.CellMenuJob"

MESSAGE_CAPTION = "タブロ"


class TabuloFunctions(unohelper.Base, XTabuloFunctions, XServiceInfo):
    """The worksheet functions; names and help for the function wizard are in CalcAddIns.xcu."""

    def __init__(self, ctx):
        self.ctx = ctx

    def TabuloAns(self, file_name, var_name):
        try:
            ok, result = tabulo_library.get_ans(file_name, var_name)
            return float(result) if ok else cell_text(result)
        except Exception as e:
            return "タブロアドインの呼び出しに失敗しました: %s" % e

    def TabuloDsp(self, file_name, page):
        try:
            ok, result = tabulo_library.get_dsp(file_name, page)
            return cell_text(result)
        except Exception as e:
            return "タブロアドインの呼び出しに失敗しました: %s" % e

    def getImplementationName(self):
        return FUNCTIONS_IMPL

    def supportsService(self, name):
        return name in self.getSupportedServiceNames()

    def getSupportedServiceNames(self):
        return ("com.sun.star.sheet.AddIn",)


def show_message(ctx, frame, message):
    try:
        toolkit = ctx.ServiceManager.createInstanceWithContext("com.sun.star.awt.Toolkit", ctx)
        parent = frame.getContainerWindow() if frame is not None else None
        box = toolkit.createMessageBox(
            parent, uno.Enum("com.sun.star.awt.MessageBoxType", "ERRORBOX"), 1, MESSAGE_CAPTION, message)
        box.execute()
    except Exception:
        pass  # no window to show it in: nothing more can be done


def active_cell_text(frame):
    """The text of the active cell; None when the view shows no cells."""
    cell = active_cell(frame.getController() if frame is not None else None)
    return cell.getString() if cell is not None else None


class StartCommand(unohelper.Base, XDispatchProvider, XDispatch, XInitialization, XServiceInfo):
    """The handler of org.tabulo.calc:StartTabulo, the context-menu command."""

    def __init__(self, ctx):
        self.ctx = ctx
        self.frame = None

    def initialize(self, args):
        if args:
            self.frame = args[0]

    def queryDispatch(self, url, target_frame_name, search_flags):
        return self if url.Complete == START_COMMAND else None

    def queryDispatches(self, requests):
        return tuple(self.queryDispatch(r.FeatureURL, r.FrameName, r.SearchFlags) for r in requests)

    def dispatch(self, url, args):
        try:
            text = active_cell_text(self.frame)
            ok, message = tabulo_library.start(text if text is not None else "")
        except Exception as e:
            ok, message = False, "タブロを起動できませんでした: %s" % e
        if not ok:
            show_message(self.ctx, self.frame, message)

    def addStatusListener(self, listener, url):
        pass

    def removeStatusListener(self, listener, url):
        pass

    def getImplementationName(self):
        return COMMAND_IMPL

    def supportsService(self, name):
        return name in self.getSupportedServiceNames()

    def getSupportedServiceNames(self):
        return ("com.sun.star.frame.ProtocolHandler",)


class CellMenuInterceptor(unohelper.Base, XContextMenuInterceptor):
    def notifyContextMenuExecute(self, event):
        ignored = uno.Enum("com.sun.star.ui.ContextMenuInterceptorAction", "IGNORED")
        try:
            if add_start_item(event.ActionTriggerContainer):
                return uno.Enum("com.sun.star.ui.ContextMenuInterceptorAction", "EXECUTE_MODIFIED")
        except Exception:
            pass  # the menu opens as Calc made it
        return ignored


class CellMenuJob(unohelper.Base, XJob, XServiceInfo):
    """Run for every new document view: puts the command into the cell context
    menu of spreadsheet views. The interceptor lives as long as the view, so the
    command goes away with the view (and with the extension)."""

    def __init__(self, ctx):
        self.ctx = ctx

    def execute(self, args):
        try:
            model = None
            for arg in args:
                if arg.Name == "Environment":
                    for value in arg.Value:
                        if value.Name == "Model":
                            model = value.Value
            if model is not None and model.supportsService("com.sun.star.sheet.SpreadsheetDocument"):
                controller = model.getCurrentController()
                if controller is not None:
                    controller.registerContextMenuInterceptor(CellMenuInterceptor())
        except Exception:
            pass  # a view without the command is better than a failed view
        return ()

    def getImplementationName(self):
        return MENU_JOB_IMPL

    def supportsService(self, name):
        return name in self.getSupportedServiceNames()

    def getSupportedServiceNames(self):
        return ("com.sun.star.task.Job",)


g_ImplementationHelper = unohelper.ImplementationHelper()
g_ImplementationHelper.addImplementation(TabuloFunctions, FUNCTIONS_IMPL, ("com.sun.star.sheet.AddIn",))
g_ImplementationHelper.addImplementation(StartCommand, COMMAND_IMPL, ("com.sun.star.frame.ProtocolHandler",))
g_ImplementationHelper.addImplementation(CellMenuJob, MENU_JOB_IMPL, ("com.sun.star.task.Job",))
