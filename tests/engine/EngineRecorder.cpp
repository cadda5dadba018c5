// Writes the engine's recording: builds the corpus (NoteCorpus) and records
// the engine's answers. EngineRecorder FILE; not run by the tests.
//
// The recording in tests/engine/data was made from the engine as it stood
// before its restructuring and is the judge of its results. It was made
// again once when the transcendental functions became correctly rounded:
// only cases with a function result that moved to the nearest value changed. Recording it
// again from today's engine is only for a deliberate change of results (or a
// wider corpus after checking that today's engine still agrees with the old
// recording): it makes the test agree with whatever the engine does now.
#include <cstdio>
#include <string>

#include "tests/engine/EngineAnswers.h"
#include "tests/engine/NoteCorpus.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  TRecording rec;
  BuildCorpus(rec);
  size_t items = 0;
  for (TRecNote& note : rec.Notes) {
    note.Answer = AnswerNote<TCurrentEngine>(note);
    items += note.Items;
  }
  for (TRecNumber& number : rec.Numbers) number.Answer = AnswerNumber<TCurrentEngine>(number.Value);
  size_t texts = 0;
  for (TRecFormat& format : rec.Formats) {
    format.Answer = AnswerFormat<TCurrentEngine>(format, rec);
    texts += format.Answer.size();
  }
  for (TRecRound& round : rec.Rounds) round.Answer = AnswerRound<TCurrentEngine>(round, rec);
  if (!WriteRecording(argv[1], rec)) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%zu notes (%zu with their tokens), %zu values, %zu value texts under %zu settings, %zu roundings\n",
              rec.Notes.size(), items, rec.Numbers.size(), texts, rec.Formats.size(), rec.Rounds.size());
  return 0;
}
