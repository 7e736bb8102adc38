#pragma once
// Setting and removing an environment variable in a test, on both systems.

#include <cstdlib>

namespace test_support {

inline void setEnvironment(const char* name, const char* value) {
#ifdef _WIN32
  ::_putenv_s(name, value);
#else
  ::setenv(name, value, 1);
#endif
}

inline void unsetEnvironment(const char* name) {
#ifdef _WIN32
  ::_putenv_s(name, "");  // which removes it
#else
  ::unsetenv(name);
#endif
}

}  // namespace test_support
