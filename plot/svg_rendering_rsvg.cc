#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>

#include "plot/svg_rendering.h"

namespace plot {
namespace {

struct HandleRelease {
  void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct SurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextRelease {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleRelease>;
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using Context = std::unique_ptr<cairo_t, ContextRelease>;

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

Handle parsed(std::string_view svg, std::string* error) {
  GError* failure = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &failure);
  if (handle == nullptr) {
    *error = std::string("the picture cannot be rendered: ") +
             (failure != nullptr ? failure->message : "librsvg refused it");
    if (failure != nullptr) g_error_free(failure);
  }
  return Handle(handle);
}

// Draws the document on the surface, `scale` surface units a CSS pixel.
bool drawOn(RsvgHandle* handle, cairo_surface_t* surface, double width, double height, double scale,
            std::string* error) {
  const Context context(cairo_create(surface));
  cairo_scale(context.get(), scale, scale);
  const RsvgRectangle viewport{0, 0, width, height};
  GError* failure = nullptr;
  const bool drawn = rsvg_handle_render_document(handle, context.get(), &viewport, &failure);
  if (!drawn) {
    *error = std::string("the picture cannot be rendered: ") +
             (failure != nullptr ? failure->message : "librsvg failed");
    if (failure != nullptr) g_error_free(failure);
  }
  return drawn && cairo_status(context.get()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool canRenderSvg() { return true; }

bool renderSvg(std::string_view svg, PictureFormat format, std::string* bytes, std::string* error) {
  bytes->clear();
  if (format == PictureFormat::kSvg) {
    bytes->assign(svg);
    return true;
  }
  const Handle handle = parsed(svg, error);
  if (!handle) return false;
  double width = 0, height = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height)) {
    *error = "the picture cannot be rendered: it has no size";
    return false;
  }
  if (format == PictureFormat::kPng) {
    const Surface surface(cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(width + 0.5), static_cast<int>(height + 0.5)));
    return drawOn(handle.get(), surface.get(), width, height, 1.0, error) &&
           cairo_surface_write_to_png_stream(surface.get(), appendBytes, bytes) ==
               CAIRO_STATUS_SUCCESS;
  }
  // A PDF's unit is the point, 1/72 inch; a CSS pixel is 1/96 inch.
  constexpr double kPointsPerPixel = 72.0 / 96.0;
  const Surface surface(cairo_pdf_surface_create_for_stream(
      appendBytes, bytes, width * kPointsPerPixel, height * kPointsPerPixel));
  if (!drawOn(handle.get(), surface.get(), width, height, kPointsPerPixel, error)) return false;
  cairo_surface_finish(surface.get());
  return cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace plot
