// TFakePrompts: each prompt recorded and answered from its queue, else by its default or escape button.
#include "tests/support/FakePrompts.h"

namespace forms {

// Every request is recorded before answering, so Messages() lists all prompts. Only prompts that
// find the queue empty add to Unanswered().
QMessageBox::StandardButton TFakePrompts::Message(QWidget*, const TMessageRequest& request) {
  messages_.push_back(request);
  if (!messageAnswers_.empty()) {
    QMessageBox::StandardButton answer = messageAnswers_.front();
    messageAnswers_.pop_front();
    return answer;
  }
  ++unanswered_;
  if (request.DefaultButton != QMessageBox::NoButton) return request.DefaultButton;
  // With no default given, the first of Cancel, No, Ok among the buttons wins. For example, Yes|No
  // answers No, while Yes alone gives NoButton.
  for (QMessageBox::StandardButton escape : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Ok}) {
    if (request.Buttons.testFlag(escape)) return escape;
  }
  return QMessageBox::NoButton;
}

std::optional<QString> TFakePrompts::ChooseFile(QWidget*, const TFileRequest& request) {
  files_.push_back(request);
  if (fileAnswers_.empty()) {
    ++unanswered_;
    return std::nullopt;
  }
  // The bool marks a queued cancel (false), which returns nullopt without counting as unanswered,
  // unlike an empty queue.
  const auto [chosen, path] = fileAnswers_.front();
  fileAnswers_.pop_front();
  if (!chosen) return std::nullopt;
  return path;
}

std::optional<QColor> TFakePrompts::ChooseColor(QWidget*, const QString& title, const QColor& initial) {
  colors_.push_back({title, initial});
  if (colorAnswers_.empty()) {
    ++unanswered_;
    return std::nullopt;
  }
  // A queued nullopt is passed through as "cancelled" and is not counted as unanswered.
  std::optional<QColor> answer = colorAnswers_.front();
  colorAnswers_.pop_front();
  return answer;
}

}  // namespace forms
