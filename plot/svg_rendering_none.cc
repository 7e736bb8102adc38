#include "plot/svg_rendering.h"

namespace plot {

bool canRenderSvg() { return false; }

bool renderSvg(std::string_view svg, PictureFormat format, std::string* bytes, std::string* error) {
  if (format == PictureFormat::kSvg) {
    bytes->assign(svg);
    return true;
  }
  *error = "this build of korvant-plot writes SVG only (it was built without librsvg)";
  return false;
}

}  // namespace plot
