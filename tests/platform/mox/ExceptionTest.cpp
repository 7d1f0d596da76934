/*
 * Checks the text and the route of errors: failed assertions, swallowed exceptions and refused
 * null parameters. Assertions throw, so a caller can catch them, while a swallowed exception ends
 * up as a line that the capture object collects.
 */
#include <gmock/gmock.h>

#include "mox/Exception.h"
#include "support/Capture.h"

namespace {

using testing::ElementsAre;

int broken() {
  int const banks = 3;
  // 3 % 2 is 1, so this throws and the return is not reached. The expected message quotes the
  // condition, the function name and the file path, so changing one of them here means changing
  // the test.
  MOX_ASSERT(banks % 2 == 0);
  return banks;
}

TEST(ExceptionTest, AFailedAssertionThrowsACatchableErrorQuotingItsCondition) {
  EXPECT_THAT([] { broken(); }, FailsAssertion("banks % 2 == 0"));
  EXPECT_THAT([] { broken(); }, testing::ThrowsMessage<Mox::Exception>(
                                    "tests/platform/mox/ExceptionTest.cpp: broken: "
                                    "Assertion `banks % 2 == 0' failed."));
}

TEST(ExceptionTest, AnAssertionCanQuoteOtherWordsThanTheCode) {
  EXPECT_THAT([] { MOX_ASSERT_AS(false, "fapResourceStatus(fapId)"); },
              FailsAssertion("fapResourceStatus(fapId)"));
}

TEST(ExceptionTest, ASwallowedExceptionIsReportedWithWhatWasRunning) {
  SwallowedExceptions swallowed;
  try {
    Mox::throwRangeException("bad bank");
  } catch (...) {
    // Called inside the catch block, where the exception is still the current one; the argument
    // only says what was running.
    Mox::reportSwallowedException("a test");
  }
  try {
    // An int carries no message, so the report falls back to "unknown exception".
    throw 5;  // NOLINT(hicpp-exception-baseclass)
  } catch (...) {
    Mox::reportSwallowedException("another test");
  }
  EXPECT_THAT(swallowed.take(), ElementsAre("exception in a test: bad bank",
                                            "exception in another test: unknown exception"));
}

TEST(ExceptionTest, ANullParameterNamesTheAttribute) {
  EXPECT_THAT(
      [] { Mox::throwNullParameter("Space::Type", "member"); },
      RefusesWith("null _member parameter to mutator for Space::Type::member not allowed\""));
}

}  // namespace
