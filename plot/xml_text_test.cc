#include "plot/xml_text.h"

#include <gtest/gtest.h>

namespace plot {
namespace {

TEST(XmlText, EscapesMarkupAndKeepsTheResultValidUtf8) {
  struct Case {
    std::string text, expected;
  };
  const Case cases[] = {
      {"<script>alert(1)</script> & Co", "&lt;script&gt;alert(1)&lt;/script&gt; &amp; Co"},
      {"a \"b\" 'c'", "a &quot;b&quot; &apos;c&apos;"},
      {"&amp;", "&amp;amp;"},
      {std::string("tab\tnul\0bell\a", 13), "tab nul bell "},  // not XML characters
      {"Estaci\xC3\xB3n 13.8 kV \xE2\x89\xA4", "Estaci\xC3\xB3n 13.8 kV \xE2\x89\xA4"},
      {"Estaci\xF3n", "Estaci\xC3\xB3n"},            // Latin-1
      {"\xE2\x89", "\xC3\xA2\xC2\x89"},              // a sequence cut short
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},              // an overlong form
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},  // a surrogate
      {"\xEF\xBF\xBE", "\xEF\xBF\xBD"},              // U+FFFE is no XML character
      {"\xF0\x9F\x94\x8C", "\xF0\x9F\x94\x8C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(xmlEscape(c.text), c.expected);
  }
}

}  // namespace
}  // namespace plot
