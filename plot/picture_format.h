#pragma once
// The kinds of file a picture is written as: the SVG document itself, or a
// PNG image or a PDF page rendered from it, for reports.

#include <optional>
#include <string>
#include <string_view>

namespace plot {

enum class PictureFormat { kSvg, kPng, kPdf };

// The format named by --format ("svg", "png", "pdf"), or nothing.
std::optional<PictureFormat> formatNamed(std::string_view name);

// The format that a picture's file name asks for by its extension (.png,
// .pdf, in any case); SVG for any other name.
PictureFormat formatOfFile(std::string_view path);

// "svg", "png" or "pdf": the extension of a picture named after the results.
const char* extensionOf(PictureFormat format);

}  // namespace plot
