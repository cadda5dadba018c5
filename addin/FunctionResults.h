#pragma once
// The table of function results the add-in's calls share.
#include <memory>

class TRPRoundedMemo;

// The table every call hands to the engine objects it makes: a function and
// its operands' bits give the result, so it holds nothing of any note, and a
// note read again finds its results. Its keyed hash and bounded walk keep any
// one file from slowing the calls on others. Made at the first call; bounded
// by the table's own rule; freed when the process ends (the library stays
// loaded until then). Only inside an ExportScope, whose lock the calls share.
std::shared_ptr<TRPRoundedMemo> SharedFunctionResults();
