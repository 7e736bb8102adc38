#pragma once
// A picture's SVG document rendered as a PNG image or a PDF page, by librsvg
// and cairo, at the document's own size (one pixel a CSS pixel; a PDF point
// three quarters of one). A build without librsvg renders nothing and says
// so.

#include <string>
#include <string_view>

#include "plot/picture_format.h"

namespace plot {

// Whether this build can render PNG and PDF.
bool canRenderSvg();

// The bytes of the rendered file in `bytes`, or false with `error` set. An
// SVG format gives the document itself.
bool renderSvg(std::string_view svg, PictureFormat format, std::string* bytes, std::string* error);

}  // namespace plot
