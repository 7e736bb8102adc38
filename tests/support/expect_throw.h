#pragma once
// The message of the exception an operation throws, for the tests of errors.

#include <gtest/gtest.h>

#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif
#include <string>
#include <string_view>

namespace test_support {

// The message of the `Exception` that `operation` throws: its `name` where it
// has one (the calculator's faults), else its what(); "(nothing thrown)" when
// it returns.
template <class Exception, class Operation>
std::string thrownMessage(Operation&& operation) {
  try {
    operation();
  } catch (const Exception& e) {
    if constexpr (requires { e.name; }) {
      return e.name;
    } else {
      return e.what();
    }
  }
  return "(nothing thrown)";
}

// Expects `operation` to throw an `Exception` with exactly `message`; a
// failure names the line of the call where the library can tell it.
#if defined(__cpp_lib_source_location)
template <class Exception, class Operation>
void expectThrowMessage(Operation&& operation, std::string_view message,
                        std::source_location where = std::source_location::current()) {
  testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()),
                             "expectThrowMessage");
  EXPECT_EQ(thrownMessage<Exception>(operation), message);
}
#else
template <class Exception, class Operation>
void expectThrowMessage(Operation&& operation, std::string_view message) {
  EXPECT_EQ(thrownMessage<Exception>(operation), message);
}
#endif

}  // namespace test_support
