// The add-in's shared table of function results.
#include "addin/FunctionResults.h"

#include "engine/number/RPRoundedFuncs.h"

std::shared_ptr<TRPRoundedMemo> SharedFunctionResults() {
  static const std::shared_ptr<TRPRoundedMemo> results = std::make_shared<TRPRoundedMemo>();
  return results;
}
