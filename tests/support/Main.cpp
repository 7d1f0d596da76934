#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mox/Exception.h"

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  // A test that expects such an exception catches the report with a SwallowedExceptions.
  Mox::exceptionSinkIs([](Mox::String8 const& report) { ADD_FAILURE() << report; });
  return RUN_ALL_TESTS();
}
