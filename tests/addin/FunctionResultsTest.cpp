// The add-in's shared table of function results: one table for every call, and
// the exports hand it to the engine, so a note's results outlive its call.
#include "addin/FunctionResults.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "addin/ExportGuard.h"
#include "addin/TabuloDLL.h"
#include "documents/LibINI.h"
#include "documents/LibTabulo.h"
#include "engine/number/RPRoundedFuncs.h"
#include "tests/support/TestSupport.h"

namespace {

// Every call, on whichever thread, hands the same table of function results
// to its engine objects: a note read again finds the results of the calls
// before.
TEST(FunctionResults, EveryCallSharesOneTable) {
  std::vector<const TRPRoundedMemo*> tables(4, nullptr);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < tables.size(); ++t)
    threads.emplace_back([&tables, t] {
      RunExport(nullptr, nullptr, [&] {
        tables[t] = SharedFunctionResults().get();
        return 0;
      });
    });
  for (auto& th : threads) th.join();
  const TRPRoundedMemo* here = nullptr;
  RunExport(nullptr, nullptr, [&] {
    here = SharedFunctionResults().get();
    return 0;
  });
  ASSERT_NE(here, nullptr);
  for (const TRPRoundedMemo* table : tables) EXPECT_EQ(table, here);
}

// The exports themselves (compiled into this program) hand the shared table to
// the engine: after a call on a note of functions the table holds the note's
// results, and a second call finds them all there. Both exports evaluate.
TEST(FunctionResults, TheExportsKeepTheirNotesResultsInTheSharedTable) {
  TINIRec rec;
  TINIDoc doc;
  INIRecToINIDoc(rec, doc);
  const std::string file = MakeTestDir("results") + "/functions.kqd";
  std::string error;
  ASSERT_TRUE(WriteDataFile(file, doc, SJ("ln(3.25) = a\r\nsin(2.5) + exp(a) = b\r\n2.5 ^ 0.75 = c\r\n"), error))
      << U8(error);
  const TRPRoundedMemo& table = *SharedFunctionResults();
  const uint32_t before = table.Count();

  std::string buf(1024, '#');
  int32_t len = static_cast<int32_t>(buf.size());
  double answer = 0;
  ASSERT_EQ(TabuloGetAns(file.c_str(), "c", &answer, buf.data(), &len), 0);
  EXPECT_EQ(table.Count(), before + 4) << "ln, sin, exp and the power";
  const uint64_t lookups = table.Lookups();
  len = static_cast<int32_t>(buf.size());
  ASSERT_EQ(TabuloGetDsp(file.c_str(), buf.data(), &len, 0), 0);
  EXPECT_EQ(table.Count(), before + 4) << "every result found again";
  EXPECT_GE(table.Lookups(), lookups + 4);
}

}  // namespace
