#include "results/table_line.h"

#include <gtest/gtest.h>

#include <cmath>

namespace results {
namespace {

TEST(TableLine, SplitsAtEverySemicolonAfterTheTag) {
  const TableLine t = splitTableLine(" HFS2;  1;97;suma;;    25.000;    26.829;");
  EXPECT_EQ(t.tag, Tag::kHfs2);
  ASSERT_EQ(t.fields.size(), 7u);
  EXPECT_EQ(t.fields[0], "  1");
  EXPECT_EQ(t.fields[3], "");
  EXPECT_EQ(t.fields[6], "");

  // The carriage-control blank comes first; other tags are no table.
  EXPECT_EQ(splitTableLine("HFS2;  1;     5.000").tag, Tag::kNone);
  EXPECT_EQ(splitTableLine(" HFS3;  1;     5.000").tag, Tag::kNone);
  EXPECT_EQ(splitTableLine(" DAT2  1").tag, Tag::kNone);
  EXPECT_EQ(splitTableLine(" FS-2;").tag, Tag::kFs2);
}

TEST(TableLine, ReadsFixedFieldsAsTheReportWritesThem) {
  struct Case {
    const char* field;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"   .041250", true, 0.04125},  {"     -.598", true, -0.598}, {"    13.200", true, 13.2},
      {"  -304.520", true, -304.52},  {"      .000", true, 0},      {"     -.000", true, 0},
      {"123456.700", true, 123456.7}, {"**********", true, NAN},    {"", false, 0},
      {"          ", false, 0},       {"        12", false, 0},     {"     1.2.3", false, 0},
      {"       1e5", false, 0},       {"       nan", false, 0},     {"        -.", false, 0},
      {"   +13.200", false, 0},       {"  13.2 00", false, 0},      {"suma", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    double v = -7;
    ASSERT_EQ(readFixedField(c.field, &v), c.ok);
    if (!c.ok) continue;
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(v));
    } else {
      EXPECT_DOUBLE_EQ(v, c.value);
    }
  }
}

TEST(TableLine, ReadsIntegerFields) {
  int v = 0;
  EXPECT_TRUE(readIntegerField("  3", &v));
  EXPECT_EQ(v, 3);
  EXPECT_TRUE(readIntegerField("***", &v));  // a point number above 999
  EXPECT_EQ(v, -1);
  EXPECT_FALSE(readIntegerField("   ", &v));
  EXPECT_FALSE(readIntegerField(" 3a", &v));
  EXPECT_FALSE(readIntegerField("1.0", &v));
}

}  // namespace
}  // namespace results
