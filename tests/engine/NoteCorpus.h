#pragma once
// The questions of the engine's recording, without their answers: random and
// structured notes under settings records, and the values whose texts,
// digits and rounding are recorded.
#include "tests/engine/EngineRecording.h"

// Fills Notes, Numbers, Formats and Rounds of Recording with empty answers.
void BuildCorpus(TRecording& recording);
