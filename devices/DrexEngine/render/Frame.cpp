#include "devices/DrexEngine/render/Frame.h"

#include <algorithm>
#include <vector>

#include "devices/DrexEngine/render/Blend.h"
#include "devices/DrexEngine/render/BlendRows.h"

namespace nvx::drex {
namespace {

// Source column (or row) for each destination column of the visible part.
void MapAxis(int srcStart, int srcSize, int dstStart, int dstSize, int visibleFrom, int visibleTo,
             std::vector<int>& out) {
  out.resize(size_t(visibleTo - visibleFrom + 1));
  for (int d = visibleFrom; d <= visibleTo; ++d)
    out[size_t(d - visibleFrom)] = srcStart + int(int64_t(d - dstStart) * srcSize / dstSize);
}

void CopyRow(uint32_t* dst, const uint32_t* src, const int* columns, int count) {
  for (int i = 0; i < count; ++i) dst[i] = src[columns[i]] & 0xFFFFFF;
}

// The texels of the row are gathered first, so the blend runs on whole rows.
void AlphaRow(uint32_t* dst, const uint32_t* src, const int* columns, int count) {
  thread_local std::vector<uint32_t> texels;
  texels.resize(size_t(count));
  for (int i = 0; i < count; ++i) texels[size_t(i)] = src[columns[i]];
  BlendRowOver(dst, texels.data(), count);
}

void TintRow(uint32_t* dst, const uint32_t* src, const int* columns, int count, uint32_t tint) {
  for (int i = 0; i < count; ++i) {
    uint32_t texel = src[columns[i]];
    if ((texel >> 24) == 0) continue;
    uint32_t tinted = TintPixel(texel, tint);
    dst[i] = BlendPixel(dst[i], tinted, tinted >> 24);
  }
}

}  // namespace

Frame::Frame(int width, int height) : width_(width), height_(height) { clip_ = Screen(); }

void Frame::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  pixels_ = platform::Bitmap();
  clip_ = Screen();
  drawn_ = {};
  stale_ = {};
}

void Frame::WillDraw(const PixelRect& area, bool opaque) {
  if (pixels_.pixels.empty()) pixels_ = platform::Bitmap(width_, height_, 0);
  if (!stale_.Empty()) {
    if (!(opaque && area.Contains(stale_)) && repair_) repair_(stale_, pixels_);
    stale_ = {};
  }
  drawn_ = drawn_.Union(area);
}

PixelRect Frame::TakeDrawn() {
  PixelRect drawn = drawn_;
  drawn_ = {};
  return drawn;
}

void Frame::SetClip(const PixelRect* clip) { clip_ = clip ? clip->Intersect(Screen()) : Screen(); }

void Frame::BlendRow(uint32_t* row, int x1, int x2, uint32_t rgb, uint32_t alpha) {
  if (alpha >= 255) {
    std::fill(row + x1, row + x2 + 1, rgb);
    return;
  }
  FillRowOver(row + x1, x2 - x1 + 1, rgb, alpha);
}

void Frame::Fill(const PixelRect& area, uint32_t rgb, uint32_t alpha) {
  PixelRect r = area.Intersect(clip_);
  if (r.Empty() || alpha == 0) return;
  WillDraw(r, alpha >= 255);
  for (int y = r.y1; y <= r.y2; ++y) BlendRow(pixels_.Row(y), r.x1, r.x2, rgb, alpha);
}

void Frame::Outline(const PixelRect& area, uint32_t rgb, uint32_t alpha) {
  if (area.Empty()) return;
  Fill({area.x1, area.y1, area.x2, area.y1}, rgb, alpha);
  if (area.y2 != area.y1) Fill({area.x1, area.y2, area.x2, area.y2}, rgb, alpha);
  if (area.Height() <= 2) return;
  Fill({area.x1, area.y1 + 1, area.x1, area.y2 - 1}, rgb, alpha);
  if (area.x2 != area.x1) Fill({area.x2, area.y1 + 1, area.x2, area.y2 - 1}, rgb, alpha);
}

// Unscaled draws take their rows straight from the source.
void Frame::DrawUnscaled(const ImageDraw& d, const PixelRect& visible) {
  const int count = visible.Width();
  const int dx = d.source.x1 - d.target.x1, dy = d.source.y1 - d.target.y1;
  for (int y = visible.y1; y <= visible.y2; ++y) {
    const uint32_t* src = d.level->pixels + size_t(y + dy) * size_t(d.level->width) + size_t(visible.x1 + dx);
    uint32_t* dst = pixels_.Row(y) + visible.x1;
    if (d.mode == DrawMode::Opaque) {
      CopyRowOpaque(dst, src, count);
    } else if (d.mode == DrawMode::Alpha) {
      BlendRowOver(dst, src, count);
    } else {
      TintRowOver(dst, src, count, d.tint);
    }
  }
}

void Frame::DrawImage(const ImageDraw& d) {
  PixelRect visible = d.target.Intersect(clip_);
  if (visible.Empty() || d.source.Empty() || !d.level) return;
  WillDraw(visible, d.mode == DrawMode::Opaque);
  if (d.source.Width() == d.target.Width() && d.source.Height() == d.target.Height()) return DrawUnscaled(d, visible);
  thread_local std::vector<int> columns;
  thread_local std::vector<int> rows;
  MapAxis(d.source.x1, d.source.Width(), d.target.x1, d.target.Width(), visible.x1, visible.x2, columns);
  MapAxis(d.source.y1, d.source.Height(), d.target.y1, d.target.Height(), visible.y1, visible.y2, rows);
  const int count = visible.Width();
  for (int y = visible.y1; y <= visible.y2; ++y) {
    const int row = rows[size_t(y - visible.y1)];
    const uint32_t* src = d.level->pixels + size_t(row) * size_t(d.level->width);
    uint32_t* dst = pixels_.Row(y) + visible.x1;
    // Stretched downwards, an opaque row repeats the one above it.
    if (d.mode == DrawMode::Opaque && y > visible.y1 && rows[size_t(y - visible.y1 - 1)] == row) {
      std::copy(pixels_.Row(y - 1) + visible.x1, pixels_.Row(y - 1) + visible.x1 + count, dst);
      continue;
    }
    if (d.mode == DrawMode::Opaque) CopyRow(dst, src, columns.data(), count);
    else if (d.mode == DrawMode::Alpha) AlphaRow(dst, src, columns.data(), count);
    else TintRow(dst, src, columns.data(), count, d.tint);
  }
}

}  // namespace nvx::drex
