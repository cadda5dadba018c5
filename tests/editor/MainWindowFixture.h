#pragma once
// The main window under test, offscreen on one 1600 x 1000 screen: started
// from an options store the test fills, closed to read what it stored.
#include <QAction>
#include <QScreen>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "documents/LibINI.h"
#include "editor/main/UnitMain.h"
#include "tests/editor/MainWindowParts.h"
#include "tests/support/TestSupport.h"

// A note of `lines` lines "n = vn".
inline std::string Note(int lines) {
  std::string text;
  for (int i = 1; i <= lines; ++i) text += std::to_string(i) + " = v" + std::to_string(i) + "\r\n";
  return text;
}

class TMainWindowFixture : public QObject {
 protected:
  std::unique_ptr<editor::TFrmMain> window_;

  // The options store as a first start finds it: empty, or with the values
  // `fill` puts in.
  static void SetStore(const std::function<void(TINIRec&)>& fill) {
    std::error_code ec;
    std::filesystem::remove_all(TestRoot() + "/config/Tabulo", ec);
    if (!fill) return;
    TINIRec rec;
    LoadOptions(rec);
    fill(rec);
    std::string error;
    QVERIFY2(SaveOptions(rec, error), error.c_str());
  }

  editor::TFrmMain* Start(const std::function<void(TINIRec&)>& fill = {}) {
    window_.reset();
    SetStore(fill);
    INIRec = TINIRec{};
    window_ = std::make_unique<editor::TFrmMain>();
    window_->show();
    window_->activateWindow();
    if (!QTest::qWaitForWindowExposed(window_.get())) return nullptr;
    QTest::qWait(20);  // the idle pass and the queued split
    return window_.get();
  }

  // Closes and destroys the window, which stores the options; returns them.
  TINIRec Stop() {
    window_->close();
    window_.reset();
    TINIRec stored;
    LoadOptions(stored);
    return stored;
  }

  static QRect Frame(editor::TFrmMain* w) { return w->frameGeometry(); }
  static bool OnTheTestScreen() {
    return QGuiApplication::primaryScreen()->availableGeometry() == QRect(0, 0, 1600, 1000);
  }
};
