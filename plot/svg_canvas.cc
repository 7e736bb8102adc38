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

void SvgCanvas::rect(double x, double y, double w, double h, std::string_view attributes) {
  body_ += "<rect x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) + "\" width=\"" +
           coordinate(w) + "\" height=\"" + coordinate(h) + "\" ";
  body_ += attributes;
  body_ += "/>\n";
}

void SvgCanvas::line(double x1, double y1, double x2, double y2, std::string_view attributes) {
  body_ += "<line x1=\"" + coordinate(x1) + "\" y1=\"" + coordinate(y1) + "\" x2=\"" +
           coordinate(x2) + "\" y2=\"" + coordinate(y2) + "\" ";
  body_ += attributes;
  body_ += "/>\n";
}

void SvgCanvas::circle(double cx, double cy, double r, std::string_view attributes) {
  body_ += "<circle cx=\"" + coordinate(cx) + "\" cy=\"" + coordinate(cy) + "\" r=\"" +
           coordinate(r) + "\" ";
  body_ += attributes;
  body_ += "/>\n";
}

void SvgCanvas::path(std::string_view d, std::string_view attributes) {
  body_ += "<path d=\"";
  body_ += d;
  body_ += "\" ";
  body_ += attributes;
  body_ += "/>\n";
}

void SvgCanvas::polygon(std::string_view points, std::string_view attributes) {
  body_ += "<polygon points=\"";
  body_ += points;
  body_ += "\" ";
  body_ += attributes;
  body_ += "/>\n";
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
