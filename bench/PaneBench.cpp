// The text pane's two hot paths: the reference pane getting a new 5,000-line
// text and painting it, and one typed character in a 5,000-line note with its
// repaint (the evaluation that follows in the editor is not part of it).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>
#include <string>

#include "editor/pane/TEditor.h"
#include "platform/SysText.h"

namespace {

// A note-like text; `seed` changes the numbers so that two texts differ on every line.
std::string MakeText(int lines, int seed = 0) {
  const std::string pieces[] = {
      JText("長さ"), " L = 12.5 = ", JText("ｍ"), " ", JText("#寸法の確認#"), " sqrt(3) * 1.732050808 = x",
  };
  std::string text;
  for (int i = 0; i < lines; ++i) {
    text += pieces[i % 6];
    text += std::to_string((i + seed) * 7919 % 100000);
    text += " + ";
    text += pieces[(i + 3) % 6];
    text += " = v";
    text += std::to_string(i);
    text += "\r\n";
  }
  return text;
}

editor::TEditor* MakePane() {
  auto* pane = new editor::TEditor;
  QFont f(QStringLiteral("IPAGothic"));
  f.setPixelSize(13);
  pane->setFont(f);
  editor::TEditorView view = pane->View();
  view.Quotation = '#';
  view.ReservedWords = {"sqrt", "round", "abs"};
  view.Colors.Int.Color = QColor(255, 0, 255);
  view.Colors.Reserve.Color = QColor(0, 0, 255);
  view.Colors.Str.Color = QColor(0, 128, 0);
  pane->SetView(view);
  editor::TEditorMarks marks = pane->Marks();
  marks.EofMark.Visible = marks.RetMark.Visible = true;
  pane->SetMarks(marks);
  pane->resize(800, 600);
  pane->show();
  // The first expose arrives through the event loop; before it nothing paints.
  for (int i = 0; i < 10 && !pane->windowHandle()->isExposed(); ++i) QApplication::processEvents();
  QApplication::processEvents();
  return pane;
}

void BM_ReplaceReferenceTextAndPaint(benchmark::State& state) {
  const std::string text = MakeText(5000);
  // The reference text after an edit: same number of lines, other values.
  const std::string other = MakeText(5000, 1);
  editor::TEditor* pane = MakePane();
  pane->SetReadOnly(true);
  long rows = 0;
  pane->OnDrawLine = [&rows](editor::TEditor*, QPainter&, const editor::TEditorDrawLineArgs&) { ++rows; };
  bool flip = false;
  for (auto _ : state) {
    pane->SetText(flip ? other : text);
    QApplication::processEvents();  // the repaint the change asked for
    flip = !flip;
  }
  state.counters["rows painted"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
  delete pane;
}
BENCHMARK(BM_ReplaceReferenceTextAndPaint)->Unit(benchmark::kMillisecond);

void BM_TypeOneCharacterAndRepaint(benchmark::State& state) {
  editor::TEditor* pane = MakePane();
  const std::string text = MakeText(5000);
  pane->SetText(text);
  pane->SetSelStart(static_cast<int>(text.size() / 2));
  QApplication::processEvents();
  long rows = 0;
  pane->OnDrawLine = [&rows](editor::TEditor*, QPainter&, const editor::TEditorDrawLineArgs&) { ++rows; };
  QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  for (auto _ : state) {
    QApplication::sendEvent(pane, &key);
    QApplication::processEvents();  // the repaint the typing asked for
    state.PauseTiming();
    QApplication::sendEvent(pane, &back);
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["rows painted"] =
      benchmark::Counter(static_cast<double>(rows) / 2, benchmark::Counter::kAvgIterations);
  delete pane;
}
BENCHMARK(BM_TypeOneCharacterAndRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
