// The variable list on a long note in the main window, offscreen: the time
// from the command to the shown and painted popup (the first opening, which
// makes the popup, and the fastest and median of the later ones), and the
// growth of the process's peak resident size from the empty window to the
// opened list (the note's text, its evaluation, both panes and the list),
// per line of the note. Usage: VarListBench [lines] [opens].
#include <QAction>
#include <QApplication>
#include <QAbstractItemModel>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchNotes.h"
#include "bench/ProcStatus.h"
#include "editor/pane/TEditor.h"
#include "editor/main/UnitAutoComp.h"
#include "editor/main/UnitAutoCompView.h"
#include "editor/main/UnitMain.h"

namespace {

// Opens the list as Ctrl+Space does and waits for its paint; milliseconds.
double OpenList(editor::TFrmMain& window) {
  const auto start = std::chrono::steady_clock::now();
  window.findChild<QAction*>(QStringLiteral("MIAutoComp"))->trigger();
  QApplication::processEvents();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int Run(int lines, int opens) {
  auto window = std::make_unique<editor::TFrmMain>();
  window->show();
  window->activateWindow();
  for (int i = 0; i < 20 && !window->windowHandle()->isExposed(); ++i) QApplication::processEvents();
  QApplication::processEvents();
  if (!ResetPeak()) {
    std::fprintf(stderr, "the peak resident size cannot be reset\n");
    return 1;
  }
  const long before = StatusKb("VmRSS");
  window->MemInp->SetText(MakeNote(lines));
  QApplication::processEvents();
  const long noteShown = StatusKb("VmHWM");
  const bool evaluated = window->PanelText(3) == QStringLiteral("解析処理(正常)");
  window->MemInp->setFocus();
  const double first = OpenList(*window);
  const long peak = StatusKb("VmHWM");
  auto* popup = window->findChild<editor::TFrmAutoComp*>();
  const bool shown = popup != nullptr && popup->isVisible();
  const int rows = popup != nullptr ? popup->LstHensu->model()->rowCount() : 0;
  std::vector<double> times;
  for (int i = 0; i < opens; ++i) {
    window->AppEvDeactivate();
    QApplication::processEvents();
    times.push_back(OpenList(*window));
  }
  window->AppEvDeactivate();
  window->MemInp->SetModified(false);
  window->close();

  std::sort(times.begin(), times.end());
  std::printf("%d lines, %d variables listed: first opening %.1f ms", lines, rows, first);
  if (!times.empty()) std::printf(", later ones min %.1f ms, median %.1f ms", times.front(), times[times.size() / 2]);
  std::printf("\npeak growth %ld kB with the note shown, %ld kB with the list open: %.0f bytes per line%s\n",
              noteShown - before, peak - before, (peak - before) * 1024.0 / lines,
              evaluated && shown ? "" : (evaluated ? " (the list did not open)" : " (the note did not evaluate)"));
  return evaluated && shown ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int opens = argc > 2 ? std::atoi(argv[2]) : 5;
  // The window reads and writes the options store: a private one, removed after.
  std::string root = std::filesystem::temp_directory_path().string() + "/tabulo-bench-XXXXXX";
  if (!mkdtemp(root.data())) return 2;
  setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int status;
  {
    QApplication app(argc, argv);
    status = Run(lines, opens);
  }
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return status;
}
