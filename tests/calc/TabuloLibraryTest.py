#!/usr/bin/python3
# The extension's calls into the add-in library (tabulo_library.py) without an
# office: where the library is looked for, the buffer rule, code page 932 at
# the boundary and the messages.
#
#   TabuloLibraryTest.py --bridge DIR --library F --write-notes F --work DIR
import argparse
import ctypes
import os
import shutil
import subprocess
import sys
import unittest

args = None
tabulo_library = None


def setUpModule():
    global tabulo_library
    sys.path.insert(0, args.bridge)
    import tabulo_library as module

    tabulo_library = module
    shutil.rmtree(args.work, ignore_errors=True)
    for sub in ("config", "lib", "notes"):
        os.makedirs(os.path.join(args.work, sub))
    shutil.copy(args.library, os.path.join(args.work, "lib", "libTabuloAddin.so"))
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(args.work, "config"), HOME=args.work)
    subprocess.run([args.write_notes, os.path.join(args.work, "notes")], env=env, check=True, timeout=30)
    # The library reads its options from here as well.
    os.environ["XDG_CONFIG_HOME"] = env["XDG_CONFIG_HOME"]


def note(name):
    return os.path.join(args.work, "notes", name)


def lib_env():
    return {"TABULO_SYSTEM_DIR": os.path.join(args.work, "lib"), "HOME": "/nonexistent"}


def direct_dsp(file_name, page):
    lib = ctypes.CDLL(os.path.join(args.work, "lib", "libTabuloAddin.so"))
    buf = ctypes.create_string_buffer(1 << 20)
    length = ctypes.c_int32(len(buf))
    lib.TabuloGetDsp(file_name.encode("cp932"), buf, ctypes.byref(length), ctypes.c_int32(page))
    return buf.value.decode("cp932")


class LibraryPlace(unittest.TestCase):
    def test_folder_from_the_environment(self):
        cases = [
            ({"TABULO_SYSTEM_DIR": "/opt/tabulo", "HOME": "/home/u"}, "/opt/tabulo/libTabuloAddin.so"),
            ({"HOME": "/home/u"}, "/home/u/.local/lib/libTabuloAddin.so"),
            ({"TABULO_SYSTEM_DIR": "", "HOME": "/home/u"}, None),  # empty: an error, not the home folder
            ({"TABULO_SYSTEM_DIR": "lib", "HOME": "/home/u"}, None),
            ({"TABULO_SYSTEM_DIR": "./lib"}, None),
            ({}, None),  # no home folder either
            ({"HOME": "home/u"}, None),
        ]
        for environ, expected in cases:
            with self.subTest(environ=environ):
                if expected is None:
                    with self.assertRaises(tabulo_library.LibraryError) as raised:
                        tabulo_library.library_path(environ)
                    self.assertTrue(str(raised.exception))
                else:
                    self.assertEqual(tabulo_library.library_path(environ), expected)

    def test_a_bad_place_is_every_calls_message(self):
        missing = os.path.join(args.work, "nowhere")
        for environ, words in (({"TABULO_SYSTEM_DIR": missing}, [missing + "/libTabuloAddin.so", "見つかりません"]),
                               ({"TABULO_SYSTEM_DIR": "rel"}, ["TABULO_SYSTEM_DIR", "絶対パス"])):
            for ok, message in (tabulo_library.get_ans(note("note.kqd"), "a", environ),
                                tabulo_library.get_dsp(note("note.kqd"), 0, environ),
                                tabulo_library.start("x", environ)):
                self.assertFalse(ok)
                for word in words:
                    self.assertIn(word, message)

    def test_a_file_that_is_no_library(self):
        folder = os.path.join(args.work, "broken")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "libTabuloAddin.so"), "w") as f:
            f.write("not a library")
        ok, message = tabulo_library.get_ans(note("note.kqd"), "a", {"TABULO_SYSTEM_DIR": folder})
        self.assertFalse(ok)
        self.assertIn(os.path.join(folder, "libTabuloAddin.so"), message)


class Calls(unittest.TestCase):
    def test_values(self):
        cases = [
            ("note.kqd", "a", (True, 3.0)),
            ("note.kqd", "率", (True, 2.5)),  # a Japanese name crosses as code page 932
            ("note.kqd", "zz", (False, "答えを求める変数が定義されていません。")),
            ("refuse.kqd", "a", (False, "この処理は許可されていません。")),
            ("missing.kqd", "a", (False, "読み込みファイルが見つかりません。")),
            ("note.kqd", "", (False, "答えを求める変数を設定してください。")),
        ]
        for file_name, name, expected in cases:
            for capacity in (tabulo_library.FIRST_CAPACITY, 1, 8):  # messages cut at first must come whole
                with self.subTest(file=file_name, name=name, capacity=capacity):
                    self.assertEqual(tabulo_library.get_ans(note(file_name), name, lib_env(), capacity), expected)

    def test_texts_whole_however_small_the_first_buffer(self):
        for file_name, page in (("long.kqd", 0), ("note.kqd", 0), ("note.kqd", 2), ("note.kqd", 3)):
            whole = direct_dsp(note(file_name), page)
            for capacity in (tabulo_library.FIRST_CAPACITY, 1, 7, len(whole.encode("cp932")),
                             len(whole.encode("cp932")) + 1):
                with self.subTest(file=file_name, page=page, capacity=capacity):
                    self.assertEqual(tabulo_library.get_dsp(note(file_name), page, lib_env(), capacity), (True, whole))
        self.assertGreater(len(direct_dsp(note("long.kqd"), 0)), tabulo_library.FIRST_CAPACITY)
        self.assertEqual(direct_dsp(note("note.kqd"), 2), "3 * 2 = 6\r\n10 / 4 = 2.5\r\n")

    def test_any_page_number(self):
        # Whatever number a cell gives: up to 0 the whole text, a fraction its
        # whole part, past the last page the empty text, however far past.
        whole, page2, past = (direct_dsp(note("note.kqd"), page) for page in (0, 2, 3))
        self.assertEqual(past, "")
        # The library's last page stands in for every larger number: it is the
        # empty text like any page past a note's last.
        self.assertEqual(direct_dsp(note("note.kqd"), tabulo_library.LAST_LIBRARY_PAGE), past)
        cases = [
            (0, whole), (-1, whole), (-1e300, whole), (float("-inf"), whole), (float("nan"), whole), (0.5, whole),
            (2, page2), (2.9, page2), (3, past),
            (2**31 - 1, past), (2**31, past), (2**32 + 2, past),  # cut to 32 bits, the last would be page 2
            (1e300, past), (float("inf"), past),
        ]
        for page, expected in cases:
            with self.subTest(page=page):
                self.assertEqual(tabulo_library.get_dsp(note("note.kqd"), page, lib_env()), (True, expected))

    def test_failures_give_the_librarys_message(self):
        ok, message = tabulo_library.get_dsp(note("fail.kqd"), 0, lib_env(), 4)
        self.assertFalse(ok)
        self.assertEqual(message, direct_dsp(note("fail.kqd"), 0))
        self.assertIn("ゼロ除算", message)

    def test_text_beyond_code_page_932(self):
        for ok, message in (tabulo_library.get_ans(note("note\U0001F600.kqd"), "a", lib_env()),
                            tabulo_library.get_ans(note("note.kqd"), "a\u00e9\u0101", lib_env()),
                            tabulo_library.get_dsp(note("\u0101.kqd"), 0, lib_env())):
            self.assertFalse(ok)
            self.assertIn("Shift_JIS", message)

    def test_start_without_a_known_editor(self):
        ok, message = tabulo_library.start("a b", lib_env(), 4)
        self.assertFalse(ok)
        self.assertIn("タブロの実行ファイルが見つかりませんでした。", message)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--bridge", required=True)
    parser.add_argument("--library", required=True)
    parser.add_argument("--write-notes", required=True)
    parser.add_argument("--work", required=True)
    args, rest = parser.parse_known_args()
    args.work = os.path.abspath(args.work)
    unittest.main(argv=[sys.argv[0]] + rest)
