#!/usr/bin/env python3
"""The add-in benchmark's note worked out with Python's decimal, to set
beside AddinCall (see README.md):

    decimal_note.py dsp FILE        each line with its values, to standard output
    decimal_note.py ans FILE NAME   the value of the variable NAME
    decimal_note.py time dsp FILE | time ans FILE NAME
        the seconds decimal takes for the note's operations alone: the note
        is read and worked out once while each decimal operation is noted
        with its operands (+ - * / with the operands rounded to 18 digits and
        the result cut, comparisons, signs, sqrt, round, and for dsp the texts
        of the values shown); then only those operations are done again, on
        the operands noted, and timed

FILE is a data file AddinCall wrote. The arithmetic is the engine's decimal
mode: + - * / exact on operands of 18 significant digits, cut to 20 decimals;
the functions on 19 digits; values shown with up to 18 decimals. Only what the
benchmark's note uses is understood: numbers, names, + - * /, comparisons,
brackets, round, sqrt, if, "$ name = ...", comments and printed notes.
"""
import html
import re
import sys
import time
import zlib
from decimal import ROUND_DOWN, ROUND_HALF_UP, Context, Decimal

EXACT = Context(prec=61)  # 41 integer and 20 fraction digits
OPERAND = Context(prec=18, rounding=ROUND_HALF_UP)
FUNCTION = Context(prec=19, rounding=ROUND_HALF_UP)
CUT = Decimal("1e-20")
SHOWN = Decimal("1e-18")
TOKEN = re.compile(r"\s*(?:(\d+(?:\.\d*)?)|([A-Za-z_%][A-Za-z0-9_]*)|(<>|<=|>=|\S))")
SKIPPED = re.compile("#[^#]*#|\u201c[^\u201d]*\u201d")


def note_lines(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] == b"PXML":
        data = zlib.decompress(data[16:])
    xml = data.decode("cp932")
    start = xml.index("<Sansiki>") + len("<Sansiki>")
    return html.unescape(xml[start : xml.index("</Sansiki>", start)]).split("\r\n")


def operand(x):
    return OPERAND.plus(x).quantize(SHOWN, rounding=ROUND_HALF_UP, context=EXACT) if x.adjusted() < 18 else x


ARITHMETIC = {"+": EXACT.add, "-": EXACT.subtract, "*": EXACT.multiply, "/": EXACT.divide}


def exact(operation, a, b):
    return operation(operand(a), operand(b)).quantize(CUT, rounding=ROUND_DOWN, context=EXACT)


def rounded(x, digits):
    return x.quantize(Decimal(1).scaleb(-digits), rounding=ROUND_HALF_UP, context=EXACT)


# The decimal operations done, each as (function, operands), while one is
# being noted (see main's "time").
noted = None


def do(function, *operands):
    if noted is not None:
        noted.append((function, operands))
    return function(*operands)


def arithmetic(op, a, b):
    return do(exact, ARITHMETIC[op], a, b)


def text(x):
    s = format(OPERAND.plus(x).quantize(SHOWN, rounding=ROUND_HALF_UP, context=EXACT), "f")
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


COMPARE = {">": Decimal.__gt__, "<": Decimal.__lt__, ">=": Decimal.__ge__, "<=": Decimal.__le__, "<>": Decimal.__ne__}


class Statement:
    """One line's expression, read by recursive descent; names are replaced by
    their values in the shown text as they are read."""

    def __init__(self, tokens, variables, texts_noted):
        self.tokens, self.at, self.variables, self.shown = tokens, 0, variables, []
        self.texts_noted = texts_noted

    def peek(self):
        return self.tokens[self.at][2] if self.at < len(self.tokens) else ""

    def take(self):
        token = self.tokens[self.at]
        self.at += 1
        return token

    def expression(self):
        left = self.sum()
        while self.peek() in COMPARE:
            op = self.take()[2]
            self.shown.append(op)
            left = Decimal(1) if do(COMPARE[op], left, self.sum()) else Decimal(0)
        return left

    def sum(self):
        left = self.product()
        while self.peek() in ("+", "-"):
            op = self.take()[2]
            self.shown.append(op)
            left = arithmetic(op, left, self.product())
        return left

    def product(self):
        left = self.factor()
        while self.peek() in ("*", "/"):
            op = self.take()[2]
            self.shown.append(op)
            left = arithmetic(op, left, self.factor())
        return left

    def factor(self):
        number, name, mark = self.take()
        if number:
            self.shown.append(number)
            return Decimal(number)
        if mark == "-":
            self.shown.append("-")
            return do(Decimal.__neg__, self.factor())
        if mark == "(":
            self.shown.append("(")
            value = self.expression()
            self.take()
            self.shown.append(")")
            return value
        if self.peek() == "(":
            return self.function(name)
        value = self.variables[name]
        self.shown.append(self.text(value))
        return value

    def text(self, value):
        return do(text, value) if self.texts_noted else text(value)

    def function(self, name):
        self.take()
        self.shown.append(name + "(")
        args = [self.expression()]
        while self.peek() == ",":
            self.take()
            self.shown.append(",")
            args.append(self.expression())
        self.take()
        self.shown.append(")")
        if name == "sqrt":
            return do(FUNCTION.sqrt, args[0])
        if name == "round":
            return do(rounded, args[0], int(args[1]))
        if name == "if":
            return args[1] if do(Decimal.__ne__, args[0], 0) else args[2]
        raise ValueError("unknown function " + name)


def evaluate(lines, texts_noted=False):
    """The variables and the shown lines; with texts_noted, the texts of the
    values shown are noted among the operations."""
    variables, shown = {}, []
    for line in lines:
        tokens = TOKEN.findall(SKIPPED.sub(" ", line))
        if not tokens:
            if not line.strip():
                shown.append("")
            continue
        if tokens[0][2] == "$":
            # "$ name = expression" is "expression = name".
            tokens = tokens[3:] + [("", "", "=")] + [tokens[1]]
        statement = Statement(tokens[:-2], variables, texts_noted)
        value = statement.expression()
        variables[tokens[-1][1]] = value
        shown.append(" ".join(statement.shown) + " = " + statement.text(value))
    return variables, shown


def operations_seconds(lines, texts):
    """Notes the note's decimal operations, then times doing them again."""
    global noted
    noted = []
    evaluate(lines, texts)
    operations, noted = noted, None
    start = time.perf_counter()
    for function, operands in operations:
        function(*operands)
    return time.perf_counter() - start


def main(argv):
    timed = len(argv) > 1 and argv[1] == "time"
    if timed:
        argv = argv[1:]
    if len(argv) < 3 or argv[1] not in ("dsp", "ans") or (argv[1] == "ans") != (len(argv) == 4):
        sys.stderr.write(__doc__)
        return 2
    if timed:
        sys.stdout.write("%.9f\n" % operations_seconds(note_lines(argv[2]), argv[1] == "dsp"))
        return 0
    variables, shown = evaluate(note_lines(argv[2]))
    if argv[1] == "dsp":
        sys.stdout.write("\r\n".join(shown) + "\r\n")
    else:
        sys.stdout.write("%s = %s\n" % (argv[3], text(variables[argv[3]])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
