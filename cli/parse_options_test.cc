#include "cli/parse_options.h"

#include <gtest/gtest.h>

#include <sstream>

namespace cli {
namespace {

const Usage kUsage{"korvant-tool", "usage: korvant-tool FILE [-o OUT]",
                   "usage: korvant-tool FILE [-o OUT]\n\nThe whole help.\n"};

struct Parsed {
  std::optional<int> status;
  std::string file, out, console, errors;
};

Parsed parse(const std::vector<std::string>& args) {
  CLI::App app;
  Parsed p;
  app.add_option("FILE", p.file)->required();
  app.add_option("-o", p.out);
  std::ostringstream out, err;
  p.status = parseOptions(app, args, kUsage, out, err);
  p.console = out.str();
  p.errors = err.str();
  return p;
}

TEST(ParseOptions, ValuesInEitherSpelling) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"a.res", "-o", "x"}, {"-o", "x", "a.res"}, {"a.res", "-ox"}}) {
    const Parsed p = parse(args);
    EXPECT_FALSE(p.status);
    EXPECT_EQ(p.file, "a.res");
    EXPECT_EQ(p.out, "x");
  }
}

TEST(ParseOptions, HelpVersionAndUsageErrors) {
  Parsed p = parse({"-h"});
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.console, kUsage.help);
  EXPECT_EQ(parse({"a.res", "--help"}).console, kUsage.help);
  p = parse({"--version"});
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.console, "korvant-tool " KORVANT_VERSION "\n");

  const std::string tail =
      "\nusage: korvant-tool FILE [-o OUT]\nRun \"korvant-tool --help\" for the options.\n";
  p = parse({"a.res", "--colour"});
  EXPECT_EQ(p.status, 1);
  EXPECT_EQ(p.errors, "korvant-tool: The following argument was not expected: --colour" + tail);
  EXPECT_EQ(parse({}).errors, "korvant-tool: FILE is required" + tail);
  EXPECT_EQ(parse({"a.res", "-o"}).errors, "korvant-tool: -o: 1 required TEXT missing" + tail);
}

}  // namespace
}  // namespace cli
