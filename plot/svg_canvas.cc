#include "plot/svg_canvas.h"

#include <cmath>
#include <cstdio>

#include "plot/xml_text.h"

namespace plot {

std::string coordinate(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", std::round(v * 100) / 100 + 0.0);
  std::string s = buffer;
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

SvgCanvas::SvgCanvas(int width, std::string_view title) : width_(width), title_(title) {}

namespace {

// name="value", for the geometry of an element.
std::string attribute(std::string_view name, std::string_view value) {
  std::string text(name);
  text += "=\"";
  text += value;
  text += '"';
  return text;
}

}  // namespace

void SvgCanvas::shape(std::string_view tag, std::string_view geometry,
                      std::string_view attributes) {
  body_ += '<';
  body_ += tag;
  body_ += ' ';
  body_ += geometry;
  body_ += ' ';
  body_ += attributes;
  body_ += "/>\n";
}

void SvgCanvas::rect(double x, double y, double w, double h, std::string_view attributes) {
  shape("rect",
        attribute("x", coordinate(x)) + " " + attribute("y", coordinate(y)) + " " +
            attribute("width", coordinate(w)) + " " + attribute("height", coordinate(h)),
        attributes);
}

void SvgCanvas::line(double x1, double y1, double x2, double y2, std::string_view attributes) {
  shape("line",
        attribute("x1", coordinate(x1)) + " " + attribute("y1", coordinate(y1)) + " " +
            attribute("x2", coordinate(x2)) + " " + attribute("y2", coordinate(y2)),
        attributes);
}

void SvgCanvas::circle(double cx, double cy, double r, std::string_view attributes) {
  shape("circle",
        attribute("cx", coordinate(cx)) + " " + attribute("cy", coordinate(cy)) + " " +
            attribute("r", coordinate(r)),
        attributes);
}

void SvgCanvas::path(std::string_view d, std::string_view attributes) {
  shape("path", attribute("d", d), attributes);
}

void SvgCanvas::polygon(std::string_view points, std::string_view attributes) {
  shape("polygon", attribute("points", points), attributes);
}

void SvgCanvas::text(double x, double y, std::string_view text, std::string_view attributes) {
  body_ += "<text x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) + "\" ";
  body_ += attributes;
  body_ += ">" + xmlEscape(text) + "</text>\n";
}

std::string SvgCanvas::finish(int height) {
  const std::string w = std::to_string(width_), h = std::to_string(height);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
         "\" viewBox=\"0 0 " + w + " " + h +
         "\" font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\" font-size=\"12\">\n";
  out += "<title>" + xmlEscape(title_) + "</title>\n";
  out += "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
  out += body_;
  out += "</svg>\n";
  return out;
}

}  // namespace plot
