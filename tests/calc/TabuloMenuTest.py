#!/usr/bin/python3
# Which of Calc's context menus gets "タブロ起動", and how (tabulo_menu.py), on
# a stand-in for the menu container an interceptor is handed.
#
#   TabuloMenuTest.py --bridge DIR
import argparse
import sys
import unittest


class Item:
    def __init__(self, kind, command=None):
        self.kind = kind
        self.props = {} if command is None else {"CommandURL": command}

    def setPropertyValue(self, name, value):
        self.props[name] = value

    def getPropertyValue(self, name):
        if self.kind == "com.sun.star.ui.ActionTriggerSeparator" and name == "CommandURL":
            raise KeyError(name)  # as UNO's separators: no such property
        return self.props[name]


class Menu:
    def __init__(self, *commands):
        self.items = [Item("com.sun.star.ui.ActionTriggerSeparator") if c is None else
                      Item("com.sun.star.ui.ActionTrigger", c) for c in commands]

    def getCount(self):
        return len(self.items)

    def getByIndex(self, i):
        return self.items[i]

    def createInstance(self, kind):
        return Item(kind)

    def insertByIndex(self, i, item):
        self.items.insert(i, item)

    def shape(self):
        return [(i.kind.rsplit(".", 1)[1], dict(i.props)) for i in self.items]


class CellMenu(unittest.TestCase):
    def test_only_the_cell_menu_gets_the_command_once(self):
        cases = [
            ("cell", (".uno:Cut", None, ".uno:InsertCell", ".uno:DeleteCell"), True),
            ("sparkline cell", (".uno:DeleteCell",), True),
            ("row header", (".uno:InsertRowsBefore", ".uno:Cut", None, ".uno:Paste"), False),
            ("sheet tab", (".uno:Insert", ".uno:Remove"), False),
            ("empty", (), False),
            ("cell, already added", (".uno:InsertCell", None, tabulo_menu.START_COMMAND), False),
        ]
        for name, commands, added in cases:
            with self.subTest(menu=name):
                menu = Menu(*commands)
                before = menu.shape()
                self.assertEqual(tabulo_menu.add_start_item(menu), added)
                if not added:
                    self.assertEqual(menu.shape(), before)
                    continue
                self.assertEqual(menu.shape()[:len(before)], before)
                self.assertEqual(menu.shape()[len(before):], [
                    ("ActionTriggerSeparator", {"SeparatorType": 0}),
                    ("ActionTrigger", {"Text": "タブロ起動", "CommandURL": "org.tabulo.calc:StartTabulo"}),
                ])


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--bridge", required=True)
    args, rest = parser.parse_known_args()
    sys.path.insert(0, args.bridge)
    import tabulo_menu
    unittest.main(argv=[sys.argv[0]] + rest)
