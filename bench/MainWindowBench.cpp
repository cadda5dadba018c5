// One keystroke in the main window, offscreen: from the key event through the
// whole note's evaluation and the reference pane's new text to the end of the
// repaint of both panes, for notes of 1,000, 5,000 and 20,000 lines. And
// 置き換え → すべて置換 over every fourth line of a function note, beside a
// keystroke on the same note.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchNotes.h"
#include "editor/dialogs/SearchDialogParts.h"
#include "editor/pane/TEditor.h"
#include "editor/main/UnitMain.h"
#include "engine/LibTabuloCalc.h"
#include "forms/Prompts.h"
#include "platform/SysText.h"

namespace {

// A note that evaluates without an error: numbers, variables of the lines
// above, a function and comments.
std::string MakeKeyNote(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    const std::string v = "v" + std::to_string(i);
    const std::string prev = "v" + std::to_string(i > 0 ? i - 1 : 0);
    switch (i % 3) {
      case 0:
        text += std::to_string(i) + " * 1.5 + 2 = " + v;
        break;
      case 1:
        text += prev + " / 3 + sqrt(2) = " + v;
        break;
      default:
        text += JText("#寸法の確認# ") + prev + " * 2 - 1 = " + v;
        break;
    }
    text += "\r\n";
  }
  return text;
}

// Counts the paints of a widget.
class TPaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// The main window, shown.
std::unique_ptr<editor::TFrmMain> ShownWindow() {
  auto window = std::make_unique<editor::TFrmMain>();
  window->show();
  for (int i = 0; i < 20 && !window->windowHandle()->isExposed(); ++i) QApplication::processEvents();
  return window;
}

// The caret at the end of the middle line of the pane's note of Lines lines.
void CaretToMiddleLine(editor::TEditor* inp, int lines) {
  const std::string note = inp->Text();
  size_t at = 0;
  for (int i = 0; i < lines / 2 + 1; ++i) at = note.find("\r\n", at) + 2;
  inp->SetSelStart(static_cast<int>(at - 2));
  inp->ScrollCaret();
}

// One key of the measured pair: a digit when Type, else a back space, so
// that the note keeps its size; then the repaint the key asked for, as the
// event loop's next pass does it. Type flips for the next key.
void TypeOrErase(editor::TEditor* inp, bool& type) {
  QKeyEvent press(QEvent::KeyPress, type ? Qt::Key_1 : Qt::Key_Backspace, Qt::NoModifier,
                  type ? QStringLiteral("1") : QString());
  QApplication::sendEvent(inp, &press);
  QApplication::processEvents();
  type = !type;
}

void BM_KeystrokeToReferencePaint(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  auto window = ShownWindow();
  editor::TEditor* inp = window->MemInp;
  editor::TEditor* dsp = window->MemDsp;
  inp->SetText(MakeKeyNote(lines));
  if (window->PanelText(3) != QStringLiteral("解析処理(正常)")) {
    state.SkipWithError(("the note does not evaluate: " + window->PanelText(3).toStdString()).c_str());
    return;
  }
  // Type at the end of the middle line, both panes showing it.
  inp->setFocus();
  CaretToMiddleLine(inp, lines);
  inp->SetTopRow(std::max(0, lines / 2 - 10));
  dsp->SetTopRow(std::max(0, lines / 2 - 10));
  QApplication::processEvents();

  TPaintCounter counter;
  dsp->viewport()->installEventFilter(&counter);
  bool type = true;
  for (auto _ : state) TypeOrErase(inp, type);
  dsp->viewport()->removeEventFilter(&counter);
  state.counters["reference_paints_per_key"] =
      benchmark::Counter(static_cast<double>(counter.paints) / static_cast<double>(state.iterations()));
  // The typed note is not to be saved: closing must not ask.
  inp->SetModified(false);
  window->close();
}
BENCHMARK(BM_KeystrokeToReferencePaint)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The parts of one keystroke on their own: the evaluation, and the reference
// pane taking the new text.
void BM_PartEvaluate(benchmark::State& state) {
  const std::string note = MakeKeyNote(static_cast<int>(state.range(0)));
  CreateCalcEngine();
  std::string result, error;
  for (auto _ : state) CalcText(note, result, error, false, 1000);
  FreeCalcEngine();
}
BENCHMARK(BM_PartEvaluate)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_PartReferenceText(benchmark::State& state) {
  const std::string note = MakeKeyNote(static_cast<int>(state.range(0)));
  CreateCalcEngine();
  std::string result, error;
  CalcText(note, result, error, false, 1000);
  FreeCalcEngine();
  editor::TEditor pane;
  pane.resize(400, 500);
  pane.show();
  QApplication::processEvents();
  for (auto _ : state) {
    pane.SetText(result);
    pane.SetSelStart(0);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_PartReferenceText)->Arg(5000)->Unit(benchmark::kMillisecond);

// The function note with every fourth line's divisor written "1000.0": one
// hit of "1000.0" on each of those lines (999 in 4,000 lines, 24,999 in
// 100,000), whose replacement "1000.00" keeps every value.
std::string MakeReplaceNote(int lines) {
  std::string text = MakeFunctionNote(lines);
  std::string out;
  out.reserve(text.size() + static_cast<size_t>(lines));
  size_t at = 0;
  for (int i = 0; at < text.size(); ++i) {
    const size_t end = text.find("\r\n", at) + 2;
    std::string line = text.substr(at, end - at);
    if (i > 0 && i % 4 == 0) line.replace(line.find(" / 1000 = "), 10, " / 1000.0 = ");
    out += line;
    at = end;
  }
  return out;
}
int ReplaceHits(int lines) { return (lines - 1) / 4; }

// Answers every message with its default button, and counts them.
class TBenchPrompts : public forms::TPrompts {
 public:
  int messages = 0;
  QMessageBox::StandardButton Message(QWidget*, const forms::TMessageRequest& request) override {
    ++messages;
    return request.DefaultButton == QMessageBox::NoButton ? QMessageBox::Ok : request.DefaultButton;
  }
  std::optional<QString> ChooseFile(QWidget*, const forms::TFileRequest&) override { return std::nullopt; }
  std::optional<QColor> ChooseColor(QWidget*, const QString&, const QColor&) override { return std::nullopt; }
};

// The main window shown with a note, the input pane focused.
std::unique_ptr<editor::TFrmMain> WindowWithNote(const std::string& note) {
  auto window = ShownWindow();
  window->activateWindow();
  window->MemInp->setFocus();
  window->MemInp->SetText(note);
  QApplication::processEvents();
  return window;
}

// 置き換え → すべて置換 without confirmation, "1000.0" by "1000.00", from the
// start of the note to the closing "not found" box (process CPU time).
void BM_ReplaceAll(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::string note = MakeReplaceNote(lines);
  TBenchPrompts prompts;
  forms::TScopedPrompts scoped(prompts);
  editor::SetSearchDialogRunner([](QDialog& dialog) {
    auto set = [&dialog](const char* name, const char* text) {
      QLineEdit* edit = dialog.findChild<QComboBox*>(name)->lineEdit();
      edit->selectAll();
      edit->insert(QString::fromLatin1(text));
    };
    dialog.setResult(QDialog::Rejected);
    dialog.show();  // sets the dialog's fields up
    dialog.findChild<QAbstractButton*>("GrpDirectionItem1")->setChecked(true);
    dialog.findChild<QAbstractButton*>("chkReplaceConfirm")->setChecked(false);
    set("CmbFindItem", "1000.0");
    set("CmbRepItem", "1000.00");
    dialog.findChild<QPushButton*>("btnAll")->click();
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
  });
  auto window = WindowWithNote(note);
  if (window->PanelText(3) != QStringLiteral("解析処理(正常)")) {
    state.SkipWithError(("the note does not evaluate: " + window->PanelText(3).toStdString()).c_str());
    return;
  }
  QAction* replace = window->findChild<QAction*>(QStringLiteral("MIReplace"));
  std::string expected = note;
  for (size_t at = 0; (at = expected.find("1000.0", at)) != std::string::npos; at += 7) expected.insert(at + 6, "0");
  for (auto _ : state) {
    state.PauseTiming();
    window->MemInp->SetText(note);
    window->MemInp->SetSelStart(0);
    QApplication::processEvents();
    prompts.messages = 0;
    state.ResumeTiming();
    replace->trigger();
    QApplication::processEvents();
    state.PauseTiming();
    if (window->MemInp->Text() != expected || prompts.messages != 1) {
      const std::string got = window->MemInp->Text();
      size_t diff = 0;
      while (diff < got.size() && diff < expected.size() && got[diff] == expected[diff]) ++diff;
      const std::string why = "the replacement went wrong: " + std::to_string(prompts.messages) + " messages, " +
                              std::to_string(got.size()) + " of " + std::to_string(expected.size()) + " bytes, from " +
                              std::to_string(diff) + ": " + got.substr(diff, 40);
      state.SkipWithError(why.c_str());
      break;
    }
    state.ResumeTiming();
  }
  state.counters["hits"] = ReplaceHits(lines);
  editor::SetSearchDialogRunner({});
  window->MemInp->SetModified(false);
  window->close();
}
BENCHMARK(BM_ReplaceAll)
    ->Arg(4000)
    ->Arg(100000)
    ->Iterations(1)
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// A typed digit and its back space, on the note of BM_ReplaceAll: the
// keystroke's worth of CPU (process CPU time per key).
void BM_KeystrokeReplaceNote(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  auto window = WindowWithNote(MakeReplaceNote(lines));
  editor::TEditor* inp = window->MemInp;
  CaretToMiddleLine(inp, lines);
  QApplication::processEvents();
  bool type = true;
  for (auto _ : state) TypeOrErase(inp, type);
  inp->SetModified(false);
  window->close();
}
BENCHMARK(BM_KeystrokeReplaceNote)
    ->Arg(4000)
    ->Arg(100000)
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  // The window reads and writes the options store: a private one, removed after.
  std::string root = std::filesystem::temp_directory_path().string() + "/tabulo-bench-XXXXXX";
  if (!mkdtemp(root.data())) return 2;
  setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int status = 0;
  {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return status;
}
