#include "duty/toml_nesting.h"

#include <gtest/gtest.h>

#include <string>

namespace duty {
namespace {

struct Nesting {
  const char* what;
  std::string text;
  std::int64_t line;  // where it nests deeper than 3; 0: never
};

TEST(TomlNesting, CountsKeyPartsHeadersAndListsOutsideStringsAndComments) {
  const Nesting cases[] = {
      {"a ratings file", R"(standard = "IEEE 18-2012"
[limits]
capacitor_rms_voltage = 110
[[branch]]   # a [[branch]] of a.b.c.d
units_in_series = 1
[envelope]
capacitance_percent = [0, 10.5]
short_circuit_mva = [150, 400]
)",
       0},
      {"three parts", "a.b.c = 1\n", 0},
      {"four parts", "x = 1\na.b.c.d = 1\n", 2},
      {"quoted parts", "\"a\".'b'.c.\"d\" = 1\n", 1},
      {"dots inside a quoted key", "\"a.b.c.d\" = 1\n", 0},
      {"spaces around the dots", "a . b . c . d = 1\n", 1},
      {"a header and its keys", "[a.b]\nc = 1\nc.d = 1\n", 3},
      {"an array of tables is a level more", "[[a]]\nb = 1\n[[a.b]]\nc = 1\n", 4},
      {"a new header starts again", "[a.b]\nc = 1\n[d]\ne.f = 1\n", 0},
      {"floats and dates are values", "x = 1.5\ny = 1979-05-27T07:32:00.999\n", 0},
      {"nested lists", "x = [1, [2]]\ny = [[[1]]]\n", 2},
      {"a list over lines", "x = [\n  1.5,\n  [2],\n]\ny.z.w.v = 1\n", 5},
      {"inline tables", "x = {a = 1, b = {c = 1}}\n", 1},
      {"inline tables within depth", "x = {a = 1, b = 2}\n", 0},
      {"a comment", "# a.b.c.d.e = [[[[[\nx = 1\n", 0},
      {"a string with dots and brackets", "x = \"a.b.c.d [[[[ {{{{\"\n", 0},
      {"an escaped quote", "x = \"a\\\".b.c.d = [[[[\"\n", 0},
      {"a literal string", "x = 'a\\'\ny.z.w.v = 1\n", 2},
      {"a multi-line string", "x = \"\"\"\na.b.c.d.e = 1\n\"\"\"\ny.z.w.v = 1\n", 4},
      {"a multi-line string ending in quotes", "x = \"\"\"a\"\"\"\"\"\ny.z.w.v = 1\n", 2},
      {"a line-end backslash", "x = \"\"\"a \\\nb\"\"\"\ny.z.w.v = 1\n", 3},
      {"a multi-line literal string", "x = '''\n[[[[\n'''\ny.z.w.v = 1\n", 4},
      {"not TOML at all",
       "\x7f"
       "ELF\x02\x01\x01[[[[",
       0},
  };
  for (const Nesting& c : cases) {
    EXPECT_EQ(lineNestedBeyond(c.text, 3), c.line) << c.what;
  }
}

TEST(TomlNesting, TheDottedKeyThatOverflowedTheParser) {
  std::string key = "a";
  for (int i = 1; i < 40000; ++i) key += ".a";
  EXPECT_EQ(lineNestedBeyond("[[branch]]\n" + key + " = 1\n", 64), 2);
  EXPECT_EQ(lineNestedBeyond("x = " + std::string(100000, '['), 64), 1);
}

}  // namespace
}  // namespace duty
