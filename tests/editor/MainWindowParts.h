#pragma once
// The main window's parts found by their object names (the names the window's
// form gives them), for tests that press its commands or look at its panels.
#include <QAction>
#include <QMenu>
#include <QObject>
#include <QSplitter>
#include <QString>
#include <QWidget>

inline QAction* Action(const QObject* window, const char* name) {
  return window->findChild<QAction*>(QString::fromLatin1(name));
}
inline QMenu* Menu(const QObject* window, const char* name) {
  return window->findChild<QMenu*>(QString::fromLatin1(name));
}
// PnlInp and PnlDsp.
inline QWidget* Panel(const QObject* window, const char* name) {
  return window->findChild<QWidget*>(QString::fromLatin1(name));
}
// PnlMain, the splitter between the two panels.
inline QSplitter* Splitter(const QObject* window) { return window->findChild<QSplitter*>(QStringLiteral("PnlMain")); }
