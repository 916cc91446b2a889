// Images of the Linux back ends as cairo image surfaces, and the blending operations that their
// blending library hands out.
#include "gui/platform/image.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "gui/platform/cairo/cairo_backend.h"

namespace QGUI::platform {

namespace cairo_backend {
// Declared here so that creating and deleting images can keep the back end's count of live images
// in step.
ObjectCounts& mutableObjectCounts();
}

namespace {

// cairo refuses larger surfaces; asking for one is a failure, not a crash.
constexpr std::int32_t kMaxSide = 32767;

// Shared by the three create functions. Only the cairo pixel format and the recorded kind differ
// between them, and every failure gives nullptr rather than a half-built image.
Image* makeImage(Image::Kind kind, cairo_format_t format, std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(format, width, height);
  // cairo hands back an error surface instead of null when it cannot allocate, so that surface
  // still has to be destroyed before reporting failure.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  auto* image = new Image;
  image->kind = kind;
  image->surface = s;
  image->width = width;
  image->height = height;
  // Paired with the decrement in deleteImage, so the count rises only for images actually
  // returned.
  ++cairo_backend::mutableObjectCounts().imagesAlive;
  return image;
}

// Where blending may read in src and write in dst; false when the request reaches outside the
// source image, which the blending operations refuse as a whole.
bool blendArea(Surface* dst, std::int32_t dx, std::int32_t dy, std::int32_t w, std::int32_t h,
               Surface* src, std::int32_t sx, std::int32_t sy, CRectangle& target) {
  if (!dst || !src || !dst->image || !src->image || w <= 0 || h <= 0) return false;
  // A8 masks hold only alpha, so they cannot serve as a colour source.
  if (src->image->kind == Image::Kind::mask) return false;
  // Keeps every read inside the source: for example, sx 4 with w 10 needs a source at least 14
  // pixels wide.
  if (sx < 0 || sy < 0 || sx + w > src->image->width || sy + h > src->image->height) return false;
  // The destination rectangle runs from (dx, dy) to (dx + w, dy + h) and is then cut to the
  // drawable part of dst, so it may come out empty even on success.
  target = CRectangle(dx, dy, dx + w, dy + h);
  target.intersect(cairo_backend::drawableArea(dst));
  return true;
}

}  // namespace

Image* createImage(std::int32_t width, std::int32_t height) {
  return makeImage(Image::Kind::pixels, CAIRO_FORMAT_ARGB32, width, height);
}

// The surface argument is ignored; compatible images are always 24-bit RGB, with the top byte of
// each pixel unused.
Image* createCompatibleImage(Surface*, std::int32_t width, std::int32_t height) {
  return makeImage(Image::Kind::compatible, CAIRO_FORMAT_RGB24, width, height);
}

Image* createMaskImage(std::int32_t width, std::int32_t height) {
  return makeImage(Image::Kind::mask, CAIRO_FORMAT_A8, width, height);
}

void deleteImage(Image* image) {
  if (!image) return;
  // Detaches the image from the surface it is selected into, so that surface no longer points at
  // freed memory.
  if (image->selectedIn) image->selectedIn->image = nullptr;
  cairo_surface_destroy(image->surface);
  delete image;
  --cairo_backend::mutableObjectCounts().imagesAlive;
}

bool imageSize(Image* image, std::int32_t& width, std::int32_t& height) {
  if (!image) return false;
  width = image->width;
  height = image->height;
  return true;
}

ImagePixels imagePixels(Image* image) {
  ImagePixels pixels;
  // Only ARGB pixel images expose their memory; other kinds yield a default ImagePixels.
  if (!image || image->kind != Image::Kind::pixels) return pixels;
  // cairo requires a flush before its memory is touched directly. After writing, callers report
  // the change through imagePixelsChanged so cairo stops relying on cached contents.
  cairo_surface_flush(image->surface);
  pixels.topRow = cairo_image_surface_get_data(image->surface);
  pixels.rowStep = cairo_image_surface_get_stride(image->surface);
  pixels.width = image->width;
  pixels.height = image->height;
  return pixels;
}

void imagePixelsChanged(Image* image) {
  if (image) cairo_surface_mark_dirty(image->surface);
}

namespace cairo_backend {

bool alphaBlend(Surface* dst, std::int32_t dx, std::int32_t dy, std::int32_t w, std::int32_t h,
                Surface* src, std::int32_t sx, std::int32_t sy, BlendParams params) {
  CRectangle target;
  if (!blendArea(dst, dx, dy, w, h, src, sx, sy, target)) return false;
  // An area clipped away entirely still counts as success, with nothing to paint.
  if (target.isEmpty()) return true;

  cairo_surface_t* source = src->image->surface;
  cairo_surface_t* opaqueView = nullptr;
  // Without per-pixel alpha, the source is rewrapped over the same memory as RGB24. OVER then
  // treats every pixel as opaque, and only the overall opacity mixes it in. Mask and compatible
  // sources need no such view.
  if (!params.perPixelAlpha && src->image->kind == Image::Kind::pixels) {
    // The same pixels read without their alpha byte.
    cairo_surface_flush(source);
    opaqueView = cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(source), CAIRO_FORMAT_RGB24, src->image->width,
        src->image->height, cairo_image_surface_get_stride(source));
    source = opaqueView;
  }
  cairo_t* cr = cairo_create(dst->image->surface);
  cairo_rectangle(cr, target.left, target.top, target.width(), target.height());
  cairo_clip(cr);
  // Offsetting the source by dx - sx puts source pixel (sx, sy) on (dx, dy); for dx 10 and sx 4,
  // the source origin sits at x 6.
  cairo_set_source_surface(cr, source, dx - sx, dy - sy);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  // opacity runs from 0 to 255, so 128 paints at about 0.502.
  cairo_paint_with_alpha(cr, params.opacity / 255.0);
  cairo_destroy(cr);
  // The view only borrows the source memory, so destroying it after the paint leaves the source
  // image intact.
  if (opaqueView) cairo_surface_destroy(opaqueView);
  return true;
}

bool transparentBlt(Surface* dst, std::int32_t dx, std::int32_t dy, std::int32_t w, std::int32_t h,
                    Surface* src, std::int32_t sx, std::int32_t sy, CRgbaColor key) {
  CRectangle target;
  if (!blendArea(dst, dx, dy, w, h, src, sx, sy, target)) return false;
  // Drawing into a mask destination is accepted but does nothing.
  if (target.isEmpty() || dst->image->kind == Image::Kind::mask) return true;

  cairo_surface_t* from = src->image->surface;
  cairo_surface_t* to = dst->image->surface;
  cairo_surface_flush(from);
  cairo_surface_flush(to);
  // Packs the key as 0x00RRGGBB, the layout of a native 32-bit cairo pixel; red 255, green 0, blue
  // 255 becomes 0xFF00FF.
  const std::uint32_t keyRgb =
      (std::uint32_t(key.red) << 16) | (std::uint32_t(key.green) << 8) | key.blue;
  const bool opaqueTarget = dst->image->kind == Image::Kind::pixels;
  for (std::int32_t y = target.top; y < target.bottom; ++y) {
    // Source rows and columns are shifted by sy - dy and sx - dx, the same mapping alphaBlend
    // uses, so destination (dx, dy) reads source (sx, sy).
    const auto* in = reinterpret_cast<const std::uint32_t*>(
        cairo_image_surface_get_data(from) +
        std::ptrdiff_t(y - dy + sy) * cairo_image_surface_get_stride(from));
    auto* out = reinterpret_cast<std::uint32_t*>(
        cairo_image_surface_get_data(to) + std::ptrdiff_t(y) * cairo_image_surface_get_stride(to));
    for (std::int32_t x = target.left; x < target.right; ++x) {
      const std::uint32_t p = in[x - dx + sx];
      // Only the colour bits are compared, so the key matches whatever the source alpha is;
      // matching pixels leave the destination untouched.
      if ((p & 0xFFFFFFu) == keyRgb) continue;
      // ARGB destinations get full alpha so copied pixels are not translucent; RGB24 destinations
      // ignore the top byte, so it is copied as is.
      out[x] = opaqueTarget ? (p | 0xFF000000u) : p;
    }
  }
  // Tells cairo its memory was written directly, so later drawing uses the new pixels.
  cairo_surface_mark_dirty(to);
  return true;
}

}  // namespace cairo_backend

}  // namespace QGUI::platform
