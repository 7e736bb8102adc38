#pragma once
// Writes the elements of an SVG document. Every text passes through
// xmlEscape(); attributes are the program's own literals. The document holds
// no script, no event attribute and no reference outside itself.

#include <string>
#include <string_view>

namespace plot {

class SvgCanvas {
 public:
  SvgCanvas(int width, std::string_view title);

  // `attributes` is inserted as written, e.g. R"(fill="#fff")".
  void rect(double x, double y, double w, double h, std::string_view attributes);
  void line(double x1, double y1, double x2, double y2, std::string_view attributes);
  void circle(double cx, double cy, double r, std::string_view attributes);
  void path(std::string_view d, std::string_view attributes);
  void polygon(std::string_view points, std::string_view attributes);
  void text(double x, double y, std::string_view text, std::string_view attributes);

  // The finished document, `height` tall, on a white ground.
  std::string finish(int height);

 private:
  // <tag geometry attributes/>
  void shape(std::string_view tag, std::string_view geometry, std::string_view attributes);

  int width_;
  std::string title_;
  std::string body_;
};

// A picture coordinate as written in the document: at most two decimals.
std::string coordinate(double v);

}  // namespace plot
