#include "plot/picture_format.h"

#include <cctype>

namespace plot {
namespace {

bool endsWithNoCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  text.remove_prefix(text.size() - end.size());
  for (std::size_t i = 0; i < end.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != end[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<PictureFormat> formatNamed(std::string_view name) {
  if (name == "svg") return PictureFormat::kSvg;
  if (name == "png") return PictureFormat::kPng;
  if (name == "pdf") return PictureFormat::kPdf;
  return std::nullopt;
}

PictureFormat formatOfFile(std::string_view path) {
  if (endsWithNoCase(path, ".png")) return PictureFormat::kPng;
  if (endsWithNoCase(path, ".pdf")) return PictureFormat::kPdf;
  return PictureFormat::kSvg;
}

const char* extensionOf(PictureFormat format) {
  switch (format) {
    case PictureFormat::kPng:
      return ".png";
    case PictureFormat::kPdf:
      return ".pdf";
    case PictureFormat::kSvg:
      break;
  }
  return ".svg";
}

}  // namespace plot
