#!/usr/bin/python3
# The Calc extension end to end: installed into a private LibreOffice profile,
# its worksheet functions entered into cells of a headless Calc and their
# results compared with the add-in library called directly; the context-menu
# command run on a cell; and the cells' text when the library is missing.
#
#   CalcExtensionTest.py --oxt F --library F --write-notes F --work DIR
import argparse
import ctypes
import os
import shutil
import stat
import subprocess
import sys
import time
import traceback

import office_session

ENCODING = "cp932"
failures = []
checks = 0


def check(ok, what):
    global checks
    checks += 1
    if not ok:
        failures.append(what)
        print("FAIL:", what)


# The library called directly, with a buffer no result of these notes reaches.
class DirectLibrary:
    def __init__(self, path):
        self.lib = ctypes.CDLL(path)

    def dsp(self, file_name, page):
        buf = ctypes.create_string_buffer(1 << 20)
        length = ctypes.c_int32(len(buf))
        rc = self.lib.TabuloGetDsp(file_name.encode(ENCODING), buf, ctypes.byref(length), ctypes.c_int32(page))
        assert length.value <= len(buf)
        return rc, buf.value.decode(ENCODING)

    def ans(self, file_name, var_name):
        buf = ctypes.create_string_buffer(1 << 16)
        length = ctypes.c_int32(len(buf))
        answer = ctypes.c_double(0.0)
        rc = self.lib.TabuloGetAns(file_name.encode(ENCODING), var_name.encode(ENCODING), ctypes.byref(answer), buf,
                                   ctypes.byref(length))
        return rc, (answer.value if rc == 0 else buf.value.decode(ENCODING))


def cell_text(text):
    # Lines in a Calc cell end with LF, and the last line ends without one.
    text = text.replace("\r\n", "\n")
    return text[:-1] if text.endswith("\n") else text


def cell_formula(function, file_name, arg):
    quoted = repr(arg) if isinstance(arg, (int, float)) else '"%s"' % arg
    return '=%s("%s";%s)' % (function, file_name, quoted)


def cell_result(doc, cell, formula):
    cell.setFormula(formula)
    doc.calculateAll()
    return cell


class Folders:
    def __init__(self, work):
        shutil.rmtree(work, ignore_errors=True)
        self.work = work
        for name in ("home", "tmp", "config", "lib", "nolib", "notes", "profile", "editor"):
            path = os.path.join(work, name)
            os.makedirs(path)
            setattr(self, name, path)
        self.record = os.path.join(self.editor, "record.out")
        self.editor_script = os.path.join(self.editor, "record.sh")
        # Stands in for the editor: records the number of its arguments and
        # the arguments, NUL-separated.
        with open(self.editor_script, "w") as f:
            f.write("#!/bin/sh\nprintf '%%s\\0' \"$#\" \"$@\" > '%s.part' && mv '%s.part' '%s'\n" %
                    (self.record, self.record, self.record))
        os.chmod(self.editor_script, stat.S_IRWXU)

    def env(self, system_dir):
        env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "TABULO_", "SAL_", "LD_PRELOAD"))}
        env.update(HOME=self.home, TMPDIR=self.tmp, XDG_CONFIG_HOME=self.config, TABULO_SYSTEM_DIR=system_dir,
                   XDG_RUNTIME_DIR=self.tmp, PYTHONDONTWRITEBYTECODE="1", SAL_USE_VCLPLUGIN="svp")
        return env

    def note(self, name):
        return os.path.join(self.notes, name)


def check_missing_library(session, folders):
    doc = session.new_spreadsheet()
    try:
        cell = doc.Sheets.getByIndex(0).getCellByPosition(0, 0)
        expected_path = os.path.join(folders.nolib, "libTabuloAddin.so")
        for formula in (cell_formula("TABULOANS", folders.note("note.kqd"), "a"),
                        cell_formula("TABULODSP", folders.note("note.kqd"), 0)):
            text = cell_result(doc, cell, formula).getString()
            check(cell.getError() == 0 and expected_path in text and "見つかりません" in text,
                  "missing library named in the cell: %s -> %r" % (formula, text))
    finally:
        doc.close(True)


def check_functions(session, folders, direct):
    doc = session.new_spreadsheet()
    try:
        cell = doc.Sheets.getByIndex(0).getCellByPosition(0, 0)
        note, long_note = folders.note("note.kqd"), folders.note("long.kqd")
        fail, refuse = folders.note("fail.kqd"), folders.note("refuse.kqd")
        missing = folders.note("missing.kqd")
        # (function, file, argument, the library's result code expected)
        cases = [
            ("TABULOANS", note, "a", 0),
            ("TABULOANS", note, "B", 0),
            ("TABULOANS", note, "率", 0),
            ("TABULOANS", note, "zz", -1),  # no such variable
            ("TABULOANS", fail, "a", -1),  # the note fails on a later line
            ("TABULOANS", refuse, "a", -1),  # values refused to the add-in
            ("TABULOANS", missing, "a", -1),
            ("TABULODSP", note, 0, 0),
            ("TABULODSP", note, 1, 0),
            ("TABULODSP", note, 2, 0),
            ("TABULODSP", note, 3, 0),  # past the last page: empty
            ("TABULODSP", note, 2147483648, 0),  # page numbers beyond 32 bits: past the last page
            ("TABULODSP", note, 1E300, 0),
            ("TABULODSP", note, -1E300, 0),  # whole
            ("TABULODSP", long_note, 0, 0),  # longer than the first buffer
            ("TABULODSP", fail, 0, -1),
            ("TABULODSP", refuse, 0, 0),  # the reference text stays allowed
            ("TABULODSP", missing, 0, -1),
        ]
        for function, file_name, arg, expected_rc in cases:
            formula = cell_formula(function, file_name, arg)
            rc, expected = direct.ans(file_name, arg) if function == "TABULOANS" else \
                direct.dsp(file_name, max(min(arg, 3), 0))  # 3: past the note's last page
            check(rc == expected_rc, "library result %s for %s" % (rc, formula))
            cell_result(doc, cell, formula)
            check(cell.getError() == 0, "no cell error for %s (%s)" % (formula, cell.getError()))
            if isinstance(expected, float):
                check(cell.getValue() == expected and cell.getString() != "" and
                      cell.FormulaResultType2 == 1,  # a number
                      "%s gives %r, the library %r" % (formula, cell.getValue(), expected))
            else:
                check(cell.getString() == cell_text(expected),
                      "%s gives %r, the library %r" % (formula, cell.getString()[:200], expected[:200]))
        check(len(direct.dsp(long_note, 0)[1]) > 4096, "the long note is longer than the first buffer")
        # Each line of the library's text ends with CR LF; the cell shows the
        # lines without an empty one after the last.
        expected = direct.dsp(note, 0)[1]
        shown = cell_result(doc, cell, cell_formula("TABULODSP", note, 0)).getString()
        check(expected.endswith("\r\n") and expected.count("\r\n") > 1, "the note's text: %r" % expected)
        check(shown == expected[:-2].replace("\r\n", "\n"), "the reference text in the cell: %r" % shown)
    finally:
        doc.close(True)


def check_wizard_texts(session):
    descriptions = session.create("com.sun.star.sheet.FunctionDescriptions")
    found = {}
    for i in range(descriptions.getCount()):
        d = {p.Name: p.Value for p in descriptions.getByIndex(i)}
        if d["Name"] in ("TABULOANS", "TABULODSP"):
            found[d["Name"]] = (d["Description"], [a.Name for a in d["Arguments"]])
    check(found.get("TABULOANS", ("", []))[1] == ["ファイル名", "変数名"], "TABULOANS in the wizard: %r" % found)
    check(found.get("TABULODSP", ("", []))[1] == ["ファイル名", "ページ"], "TABULODSP in the wizard: %r" % found)
    check(all("データファイル" in desc for desc, _ in found.values()), "Japanese descriptions: %r" % found)


def check_start_command(session, folders):
    doc = session.new_spreadsheet()
    try:
        controller = doc.getCurrentController()
        sheet = doc.Sheets.getByIndex(0)
        note = folders.note("note.kqd")
        sheet.getCellByPosition(1, 2).setString(note)
        sheet.getCellByPosition(3, 5).setString("-x 日本語")
        sheet.getCellByPosition(4, 6).setString("-y 右下")
        helper = session.create("com.sun.star.frame.DispatchHelper")

        def select_cells(cell, *moves):
            def run():
                controller.select(sheet.getCellRangeByName(cell))
                for move in moves:
                    helper.executeDispatch(controller.getFrame(), move, "", 0, ())
            return run

        def current_selection():
            a = controller.getSelection().getRangeAddress()
            return (a.StartColumn, a.StartRow, a.EndColumn, a.EndRow)

        # (selection, the cells selected, the editor's arguments): the library
        # splits the text by the command-line rules
        cases = [(select_cells("B3"), (1, 2, 1, 2), [note]),
                 (select_cells("D6:E7"), (3, 5, 4, 6), ["-x", "日本語"]),  # the cursor on the range's first cell
                 # D6:E7 selected from E7 upward: the cursor stays on E7
                 (select_cells("E7", ".uno:GoLeftSel", ".uno:GoUpSel"), (3, 5, 4, 6), ["-y", "右下"]),
                 (select_cells("A1"), (0, 0, 0, 0), [])]  # an empty cell
        for select, selected, expected in cases:
            if os.path.exists(folders.record):
                os.remove(folders.record)
            select()
            check(current_selection() == selected, "selected %r, not %r" % (current_selection(), selected))
            helper.executeDispatch(controller.getFrame(), "org.tabulo.calc:StartTabulo", "", 0, ())
            deadline = time.monotonic() + 15
            while not os.path.exists(folders.record) and time.monotonic() < deadline:
                time.sleep(0.05)
            args = None
            if os.path.exists(folders.record):
                with open(folders.record, "rb") as f:
                    fields = [a.decode("utf-8") for a in f.read().split(b"\0")]  # native arguments
                    args = fields[1:1 + int(fields[0])]
            check(args == expected, "the editor started with the cell's text: %r, not %r" % (args, expected))
        # No editor where the options say: the library's message goes to a
        # message box (which a headless office does not wait on), and Calc lives on.
        os.rename(folders.editor_script, folders.editor_script + ".gone")
        if os.path.exists(folders.record):
            os.remove(folders.record)
        controller.select(sheet.getCellByPosition(1, 2))
        helper.executeDispatch(controller.getFrame(), "org.tabulo.calc:StartTabulo", "", 0, ())
        time.sleep(0.5)
        check(not os.path.exists(folders.record), "no editor started")
        sheet.getCellByPosition(0, 9).setFormula("=1+2")
        check(sheet.getCellByPosition(0, 9).getValue() == 3, "Calc still answers after a failed start")
    finally:
        doc.close(True)


def install_extension(args, folders, session):
    if os.geteuid() != 0:
        return  # installed with unopkg before the office started
    session.add_extension(args.oxt)
    check("org.tabulo.calc" in session.deployed_extensions(), "the extension is deployed")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--oxt", required=True)
    parser.add_argument("--library", required=True)
    parser.add_argument("--write-notes", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--limit", type=float, default=90, help="seconds for each office session")
    args = parser.parse_args()

    folders = Folders(os.path.abspath(args.work))
    shutil.copy(args.library, os.path.join(folders.lib, "libTabuloAddin.so"))
    env = folders.env(folders.lib)

    subprocess.run([args.write_notes, folders.notes, folders.editor_script], env=env, check=True, timeout=30)
    log = os.path.join(folders.work, "office.log")

    # unopkg refuses to work on a user's profile as root; root installs through
    # the office's extension manager, which is what unopkg drives.
    if os.geteuid() != 0:
        rc, out = office_session.unopkg(["add", "-s", os.path.abspath(args.oxt)], env, folders.profile, args.limit)
        check(rc == 0, "unopkg add: %s" % out)
        rc, out = office_session.unopkg(["list"], env, folders.profile, args.limit)
        check("org.tabulo.calc" in out, "unopkg list names the extension: %s" % out)

    with office_session.OfficeSession(folders.env(folders.nolib), folders.profile, log, args.limit) as session:
        install_extension(args, folders, session)
        check_missing_library(session, folders)

    # A new start: the extension comes from the profile as a user's office finds it.
    with office_session.OfficeSession(env, folders.profile, log, args.limit) as session:
        check_wizard_texts(session)
        check_functions(session, folders, DirectLibrary(os.path.join(folders.lib, "libTabuloAddin.so")))
        check_start_command(session, folders)
        check(not session.timed_out, "the office answered in time")

    if failures:
        print("%d failure(s); office log: %s" % (len(failures), log))
        return 1
    print("all %d checks passed" % checks)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Exception:
        traceback.print_exc()
        sys.exit(1)
