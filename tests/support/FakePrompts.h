#pragma once
// Prompts answered from a script, for tests: each kind of prompt takes the next
// queued answer and records what was asked. Nothing ever waits for a user.
// With no answer queued, a message box answers its default button (or, with
// none given, its escape button: Cancel, else No, else Ok), a file or colour
// dialog answers "cancelled"; such prompts are counted as unanswered.
#include <QColor>
#include <QMessageBox>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "forms/Prompts.h"

namespace forms {

class TFakePrompts : public TPrompts {
 public:
  struct TColorRequest {
    QString Title;
    QColor Initial;
  };

  void QueueMessage(QMessageBox::StandardButton answer) { messageAnswers_.push_back(answer); }
  // A path, or nothing for "cancelled".
  void QueueFile(const std::optional<QString>& answer) {
    fileAnswers_.emplace_back(answer.has_value(), answer.value_or(QString()));
  }
  void QueueColor(std::optional<QColor> answer) { colorAnswers_.push_back(answer); }

  QMessageBox::StandardButton Message(QWidget* parent, const TMessageRequest& request) override;
  std::optional<QString> ChooseFile(QWidget* parent, const TFileRequest& request) override;
  std::optional<QColor> ChooseColor(QWidget* parent, const QString& title, const QColor& initial) override;

  // What was asked, oldest first.
  const std::vector<TMessageRequest>& Messages() const { return messages_; }
  const std::vector<TFileRequest>& Files() const { return files_; }
  const std::vector<TColorRequest>& Colors() const { return colors_; }
  // Prompts that found no queued answer.
  int Unanswered() const { return unanswered_; }
  // Answers queued but not used yet.
  size_t PendingAnswers() const { return messageAnswers_.size() + fileAnswers_.size() + colorAnswers_.size(); }

 private:
  std::deque<QMessageBox::StandardButton> messageAnswers_;
  std::deque<std::pair<bool, QString>> fileAnswers_;
  std::deque<std::optional<QColor>> colorAnswers_;
  std::vector<TMessageRequest> messages_;
  std::vector<TFileRequest> files_;
  std::vector<TColorRequest> colors_;
  int unanswered_ = 0;
};

// Fake prompts that can act while a message box would be open: DuringMessage
// runs once, at the next message.
class TActingPrompts : public TFakePrompts {
 public:
  std::function<void()> DuringMessage;
  QMessageBox::StandardButton Message(QWidget* parent, const TMessageRequest& request) override {
    if (DuringMessage) std::exchange(DuringMessage, nullptr)();
    return TFakePrompts::Message(parent, request);
  }
};

}  // namespace forms
