#pragma once
// The engine's recorded answers: notes and values with the settings they ran
// under, and every output a caller of the engine can see, kept in one
// zlib-compressed file (tests/engine/data). The recording is the judge of the
// engine's results; EngineRecorder writes it, EngineRecordingTest replays it.
#include <cstdint>
#include <string>
#include <vector>

#include "documents/LibINI.h"

// One output: what was asked (a short label) and the engine's answer. Texts
// are code page 932 bytes as the engine gives them; values are their ten
// bytes in hexadecimal.
struct TRecField {
  std::string Label;
  std::string Value;
  bool operator==(const TRecField&) const = default;
};
using TRecAnswer = std::vector<TRecField>;

// A note run through CalcText (or EvaluateNote) under a settings record.
struct TRecNote {
  TINIDoc Settings;
  std::string Text;
  bool Print = false;
  int32_t Width = 1000;
  bool AnswerOnly = false;  // EvaluateNote, as the add-in asks for an answer
  bool Items = false;       // the tokens and statements are part of the answer
  TRecAnswer Answer;
};

// The value texts and digits of one value.
struct TRecNumber {
  long double Value = 0;
  TRecAnswer Answer;
};

// The note engine's value texts of some of the values under one display
// settings record.
struct TRecFormat {
  TINIDoc Settings;
  std::vector<uint32_t> Values;  // indexes into TRecording::Numbers
  TRecAnswer Answer;
};

// RoundValue of one value at one digit count and mode.
struct TRecRound {
  uint32_t Value = 0;  // index into TRecording::Numbers
  int16_t Digits = 0;
  int16_t Mode = 0;
  TRecAnswer Answer;
};

struct TRecording {
  std::vector<TRecNote> Notes;
  std::vector<TRecNumber> Numbers;
  std::vector<TRecFormat> Formats;
  std::vector<TRecRound> Rounds;
};

// Writes Recording to Path; false when the file cannot be written.
bool WriteRecording(const std::string& path, const TRecording& recording);
// Reads a file WriteRecording wrote; false with Error when it cannot.
bool ReadRecording(const std::string& path, TRecording& recording, std::string& error);

// The ten bytes of an 80-bit value in hexadecimal, most significant first.
std::string ValueHex(long double value);
