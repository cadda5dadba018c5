# The calls into libTabuloAddin.so for the Calc extension, through ctypes.
#
# The library takes and gives code page 932 byte strings; Calc works in
# Unicode, so texts are converted here and nowhere else. Every text result
# follows the library's buffer rule: the int32 behind the length pointer holds
# the capacity on entry and the full length plus 1 on return, so a result that
# did not fit is fetched again with a buffer of the reported size.
#
# Nothing here raises to the caller: each call gives (True, result) or
# (False, message), the message in the words the user sees in the cell.
import ctypes
import os

LIBRARY_FILE = "libTabuloAddin.so"
SYSTEM_DIR_VARIABLE = "TABULO_SYSTEM_DIR"
ENCODING = "cp932"

# Large enough for most reference texts; a longer one costs a second call.
FIRST_CAPACITY = 4096
# A file that keeps growing between the calls must not keep us asking.
MAX_ASKS = 4
# The library takes the page as a 32-bit number. A note holds at most 64 MiB,
# so it has far fewer pages than this: any larger page lies past its last one.
LAST_LIBRARY_PAGE = 2**31 - 1


class LibraryError(Exception):
    pass


def system_dir(environ=None):
    """The folder the setup program writes the library to."""
    environ = os.environ if environ is None else environ
    if SYSTEM_DIR_VARIABLE in environ:
        folder = environ[SYSTEM_DIR_VARIABLE]
        if folder == "" or not os.path.isabs(folder):
            raise LibraryError(
                "環境変数 %s には絶対パスを設定してください。(現在の値: \"%s\")" % (SYSTEM_DIR_VARIABLE, folder))
        return folder
    home = environ.get("HOME", "")
    if home == "" or not os.path.isabs(home):
        raise LibraryError("ホームフォルダが分からないため、タブロアドインのライブラリを探せません。")
    return os.path.join(home, ".local", "lib")


def library_path(environ=None):
    return os.path.join(system_dir(environ), LIBRARY_FILE)


_loaded = {}  # absolute path -> ctypes.CDLL; a library stays loaded for the process


def _load(path):
    lib = _loaded.get(path)
    if lib is not None:
        return lib
    if not os.path.isfile(path):
        raise LibraryError("タブロアドインのライブラリが見つかりません: %s" % path)
    try:
        lib = ctypes.CDLL(path, mode=ctypes.RTLD_LOCAL)
        lib.TabuloStart.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_int32)]
        lib.TabuloGetDsp.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_int32), ctypes.c_int32]
        lib.TabuloGetAns.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_double),
                                     ctypes.c_char_p, ctypes.POINTER(ctypes.c_int32)]
        for fn in (lib.TabuloStart, lib.TabuloGetDsp, lib.TabuloGetAns):
            fn.restype = ctypes.c_int32
    except (OSError, AttributeError) as e:
        raise LibraryError("タブロアドインのライブラリを読み込めません: %s (%s)" % (path, e))
    _loaded[path] = lib
    return lib


def _encode(text, what):
    if text is None:
        return b""
    try:
        return str(text).encode(ENCODING)
    except UnicodeEncodeError:
        raise LibraryError("%sに Shift_JIS で表せない文字が含まれています。" % what)


def _decode(data):
    return data.decode(ENCODING, errors="replace")


def _call_for_text(call, first_capacity):
    """Runs call(buffer, length_pointer) by the buffer rule; gives (rc, text)."""
    capacity = max(int(first_capacity), 1)
    for _ in range(MAX_ASKS):
        buf = ctypes.create_string_buffer(capacity)
        length = ctypes.c_int32(capacity)
        rc = call(buf, ctypes.byref(length))
        if length.value <= capacity:
            return rc, _decode(buf.value)
        capacity = length.value
    return rc, _decode(buf.value)


def _guarded(work):
    try:
        return work()
    except LibraryError as e:
        return False, str(e)
    except Exception as e:  # the spreadsheet shows it in the cell instead of failing
        return False, "タブロアドインの呼び出しに失敗しました: %s" % e


def page_number(page):
    """The library's page for any number a cell gives: up to 0 (and anything
    that is no number, NaN among them) the whole text; a fraction counts as its
    whole part; past the library's range a page past the last one, so the text
    is empty as for any page past the last."""
    try:
        value = float(page)
    except (TypeError, ValueError):
        return 0
    if not value >= 1:
        return 0
    return LAST_LIBRARY_PAGE if value >= LAST_LIBRARY_PAGE else int(value)


def get_dsp(file_name, page, environ=None, first_capacity=FIRST_CAPACITY):
    """The reference text of a data file (page <= 0: all of it), or the message."""

    def work():
        lib = _load(library_path(environ))
        name = _encode(file_name, "ファイル名")
        library_page = page_number(page)
        rc, text = _call_for_text(lambda buf, length: lib.TabuloGetDsp(name, buf, length, library_page),
                                  first_capacity)
        return rc == 0, text

    return _guarded(work)


def get_ans(file_name, var_name, environ=None, first_capacity=FIRST_CAPACITY):
    """The value of a variable of a data file as a float, or the message."""

    def work():
        lib = _load(library_path(environ))
        name = _encode(file_name, "ファイル名")
        var = _encode(var_name, "変数名")
        answer = ctypes.c_double(0.0)
        rc, text = _call_for_text(lambda buf, length: lib.TabuloGetAns(name, var, ctypes.byref(answer), buf, length),
                                  first_capacity)
        return (True, answer.value) if rc == 0 else (False, text)

    return _guarded(work)


def start(param, environ=None, first_capacity=FIRST_CAPACITY):
    """Starts the editor with the parameter text; (True, "") or the message."""

    def work():
        lib = _load(library_path(environ))
        text = _encode(param, "セルの内容")
        rc, message = _call_for_text(lambda buf, length: lib.TabuloStart(text, buf, length), first_capacity)
        return (True, "") if rc == 0 else (False, message)

    return _guarded(work)
