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

void GatherRow(uint32_t* out, const uint32_t* src, const int* columns, int count) {
  for (int i = 0; i < count; ++i) out[i] = src[columns[i]];
}

void TintRow(uint32_t* dst, const uint32_t* src, const int* columns, int count, uint32_t tint) {
  for (int i = 0; i < count; ++i) {
    uint32_t texel = src[columns[i]];
    if ((texel >> 24) == 0) continue;
    uint32_t tinted = TintPixel(texel, tint);
    dst[i] = BlendPixel(dst[i], tinted, tinted >> 24);
  }
}

constexpr size_t kMostCalls = 1 << 16;
constexpr int64_t kSpanGain = 4;                // stretched this many times sideways, a row is drawn as spans
constexpr int64_t kMostScaledTexels = 1 << 20;  // kept stretched texels, all draws together
constexpr size_t kMostScaled = 16;
constexpr uint64_t kScaledFrames = 2;         // flushes a stretched draw is kept without being drawn
constexpr int64_t kMostLaidTexels = 1 << 19;  // kept texts, all together
constexpr size_t kMostLaid = 512;
constexpr size_t kMostCovers = 32;
constexpr size_t kMostPieces = 32;
constexpr int64_t kSmallestCover = 1024;  // pixels: smaller opaque calls cover nothing
constexpr int64_t kSmallestCut = 256;     // pixels: smaller calls are drawn whole

int64_t Area(const PixelRect& r) { return r.Empty() ? 0 : int64_t(r.Width()) * r.Height(); }

bool Meet(const PixelRect& a, const PixelRect& b) { return !a.Intersect(b).Empty(); }

// What is left of p outside o (which it meets): up to four bands.
void CutAway(const PixelRect& p, const PixelRect& o, std::vector<PixelRect>& out) {
  const PixelRect in = p.Intersect(o);
  if (p.y1 < in.y1) out.push_back({p.x1, p.y1, p.x2, in.y1 - 1});
  if (in.y2 < p.y2) out.push_back({p.x1, in.y2 + 1, p.x2, p.y2});
  if (p.x1 < in.x1) out.push_back({p.x1, in.y1, in.x1 - 1, in.y2});
  if (in.x2 < p.x2) out.push_back({in.x2 + 1, in.y1, p.x2, in.y2});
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
  calls_.clear();  // they were drawing into the buffer the new size replaces
  scaled_.clear();
  glyphs_.clear();
  laid_.clear();
  laidTexels_ = 0;
}

void Frame::WillDraw(const PixelRect& area, bool opaque) {
  if (stale_.Empty()) return;
  if (!(opaque && area.Contains(stale_)) && repair_) repair_(stale_, pixels_);
  stale_ = {};
}

PixelRect Frame::TakeDrawn() {
  PixelRect drawn = drawn_;
  drawn_ = {};
  return drawn;
}

void Frame::SetClip(const PixelRect* clip) { clip_ = clip ? clip->Intersect(Screen()) : Screen(); }

void Frame::BlendRow(uint32_t* row, int x1, int x2, uint32_t rgb, uint32_t alpha) {
  if (alpha >= 255) return FillRowOpaque(row + x1, x2 - x1 + 1, rgb);
  FillRowOver(row + x1, x2 - x1 + 1, rgb, alpha);
}

void Frame::Fill(const PixelRect& area, uint32_t rgb, uint32_t alpha) {
  PixelRect r = area.Intersect(clip_);
  if (r.Empty() || alpha == 0) return;
  Call call;
  call.visible = r;
  call.opaque = alpha >= 255;
  call.rgb = rgb;
  call.alpha = alpha;
  Keep(std::move(call));
}

void Frame::Outline(const PixelRect& area, uint32_t rgb, uint32_t alpha) {
  if (area.Empty()) return;
  Fill({area.x1, area.y1, area.x2, area.y1}, rgb, alpha);
  if (area.y2 != area.y1) Fill({area.x1, area.y2, area.x2, area.y2}, rgb, alpha);
  if (area.Height() <= 2) return;
  Fill({area.x1, area.y1 + 1, area.x1, area.y2 - 1}, rgb, alpha);
  if (area.x2 != area.x1) Fill({area.x2, area.y1 + 1, area.x2, area.y2 - 1}, rgb, alpha);
}

void Frame::Keep(Call call) {
  drawn_ = drawn_.Union(call.visible);
  calls_.push_back(std::move(call));
  // A client that never ends its frame still has its calls drawn.
  if (calls_.size() >= kMostCalls) Flush();
}

void Frame::FindPieces(Call& call) {
  call.firstPiece = pieces_.size();
  // A small call is drawn whole; so is one that no cover meets.
  size_t first = covers_.size();
  if (Area(call.visible) >= kSmallestCut)
    for (size_t c = 0; c < covers_.size() && first == covers_.size(); ++c)
      if (Meet(call.visible, covers_[c])) first = c;
  if (first == covers_.size()) {
    pieces_.push_back(call.visible);
  } else {
    left_.assign(1, call.visible);
    for (size_t c = first; c < covers_.size(); ++c) {
      next_.clear();
      for (const PixelRect& piece : left_) {
        if (Meet(piece, covers_[c])) CutAway(piece, covers_[c], next_);
        else next_.push_back(piece);
      }
      left_.swap(next_);
      if (left_.empty() || left_.size() > kMostPieces) break;
    }
    pieces_.insert(pieces_.end(), left_.begin(), left_.end());
  }
  call.endPiece = pieces_.size();
  // The covers stay largest first: they leave the fewest pieces.
  const int64_t area = Area(call.visible);
  if (!call.opaque || area < kSmallestCover) return;
  if (covers_.size() == kMostCovers) {
    if (Area(covers_.back()) >= area) return;
    covers_.pop_back();
  }
  auto at = std::find_if(covers_.begin(), covers_.end(), [area](const PixelRect& c) { return Area(c) < area; });
  covers_.insert(at, call.visible);
}

void Frame::Flush() {
  if (calls_.empty()) return;
  if (pixels_.pixels.empty()) pixels_ = platform::Bitmap(width_, height_, 0);
  // A stale area that some opaque call covers whole is all drawn over.
  for (const Call& call : calls_)
    if (call.opaque && call.visible.Contains(stale_)) stale_ = {};
  // Back to front, each call is cut by the opaque calls after it.
  covers_.clear();
  pieces_.clear();
  for (size_t i = calls_.size(); i-- > 0;) FindPieces(calls_[i]);
  for (const Call& call : calls_)
    for (size_t p = call.firstPiece; p < call.endPiece; ++p) Draw(call, pieces_[p]);
  calls_.clear();
  glyphs_.clear();
  // Stretched texels not drawn in the last frames are let go, and their textures with them.
  ++flushes_;
  std::erase_if(scaled_, [this](const Scaled& s) { return s.used + kScaledFrames < flushes_; });
  std::erase_if(laid_, [this](const auto& entry) {
    if (entry.second.used + kScaledFrames >= flushes_) return false;
    laidTexels_ -= int64_t(entry.second.texels.size());
    return true;
  });
}

void Frame::Draw(const Call& call, const PixelRect& area) {
  WillDraw(area, call.opaque);
  written_ += uint64_t(Area(area));
  if (call.endGlyph > call.firstGlyph) return DrawGlyphsIn(call, area);
  if (call.image) return DrawImageIn(call.draw, area);
  for (int y = area.y1; y <= area.y2; ++y) BlendRow(pixels_.Row(y), area.x1, area.x2, call.rgb, call.alpha);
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

// A source texel stretched over several columns is one colour over them.
void Frame::DrawSpans(const ImageDraw& d, const PixelRect& visible, const int* rowMap) {
  for (int y = visible.y1; y <= visible.y2; ++y) {
    const int sy = rowMap[y - visible.y1];
    const uint32_t* src = d.level->pixels + size_t(sy) * size_t(d.level->width);
    uint32_t* dst = pixels_.Row(y) + visible.x1;
    if (d.mode == DrawMode::Opaque && y > visible.y1 && rowMap[y - visible.y1 - 1] == sy) {
      std::copy(pixels_.Row(y - 1) + visible.x1, pixels_.Row(y - 1) + visible.x2 + 1, dst);
      continue;
    }
    for (const Span& span : spans_) {
      uint32_t texel = src[span.column];
      if (d.mode == DrawMode::Tint) texel = TintPixel(texel, d.tint);
      const uint32_t alpha = d.mode == DrawMode::Opaque ? 255 : texel >> 24;
      if (alpha == 255) FillRowOpaque(dst + span.at, span.count, texel & 0xFFFFFF);
      else if (alpha != 0) FillRowOver(dst + span.at, span.count, texel & 0xFFFFFF, alpha);
    }
  }
}

void Frame::DrawImage(ImageDraw d) {
  PixelRect visible = d.target.Intersect(clip_);
  if (visible.Empty() || d.source.Empty() || !d.level) return;
  Call call;
  call.visible = visible;
  call.opaque = d.mode == DrawMode::Opaque;
  call.image = true;
  call.draw = std::move(d);
  Keep(std::move(call));
}

void Frame::DrawGlyphs(ImageDraw d, const std::vector<Glyph>& glyphs) {
  PixelRect visible = d.target.Intersect(clip_);
  if (visible.Empty() || glyphs.empty() || !d.level) return;
  Call call;
  call.visible = visible;
  call.image = true;
  call.draw = std::move(d);
  call.firstGlyph = glyphs_.size();
  glyphs_.insert(glyphs_.end(), glyphs.begin(), glyphs.end());
  call.endGlyph = glyphs_.size();
  Keep(std::move(call));
}

// The texels of every letter are laid side by side in a row, clear between
// them: a clear texel leaves its pixel as it is, so the row blends as the
// letters would one by one.
void Frame::DrawGlyphsIn(const Call& call, const PixelRect& visible) {
  const ImageDraw& d = call.draw;
  const int count = visible.Width();
  if (const uint32_t* laid = LaidText(call)) {
    // Tinted already: BlendPixel by each texel's own alpha is the tinted blend.
    for (int y = visible.y1; y <= visible.y2; ++y)
      BlendRowOver(pixels_.Row(y) + visible.x1,
                   laid + size_t(y - d.target.y1) * size_t(d.target.Width()) + size_t(visible.x1 - d.target.x1), count);
    return;
  }
  texels_.resize(size_t(count));
  const Glyph* first = glyphs_.data() + call.firstGlyph;
  const Glyph* end = glyphs_.data() + call.endGlyph;
  // Only the letters inside the visible columns.
  while (first != end && first->x + first->width <= visible.x1) ++first;
  while (end != first && (end - 1)->x > visible.x2) --end;
  // Every row has its letters in the same columns, so the clear between
  // them stays clear.
  std::fill(texels_.begin(), texels_.end(), 0u);
  for (int y = visible.y1; y <= visible.y2; ++y) {
    const int row = y - d.target.y1;
    for (const Glyph* g = first; g != end; ++g) {
      const int from = std::max(g->x, visible.x1), to = std::min(g->x + g->width - 1, visible.x2);
      if (from > to) continue;
      const uint32_t* src = d.level->pixels + size_t(g->sourceY + row) * size_t(d.level->width) +
                            size_t(g->sourceX + (from - g->x));
      std::copy(src, src + (to - from + 1), texels_.data() + (from - visible.x1));
    }
    TintRowOver(pixels_.Row(y) + visible.x1, texels_.data(), count, d.tint);
  }
}

// The letters of a text laid out and tinted over its whole box, kept while
// the same text in the same colour comes again; null for a text not kept.
const uint32_t* Frame::LaidText(const Call& call) {
  const ImageDraw& d = call.draw;
  const int64_t area = Area(d.target);
  if (!d.texture || area > kMostLaidTexels / 8) return nullptr;
  const Glyph* glyphs = glyphs_.data() + call.firstGlyph;
  const size_t count = call.endGlyph - call.firstGlyph;
  uint64_t key = uint64_t(d.tint) * 0x9E3779B97F4A7C15ull ^ uint64_t(d.target.Width()) << 32 ^
                 uint64_t(d.target.Height());
  for (size_t i = 0; i < count; ++i)
    key = (key ^ uint64_t(glyphs[i].x - d.target.x1) << 40 ^ uint64_t(glyphs[i].sourceX) << 20 ^
           uint64_t(glyphs[i].sourceY) ^ uint64_t(glyphs[i].width) << 56) *
          0x100000001B3ull;
  auto same = [&](const Laid& t) {
    if (t.level != d.level || t.texture != d.texture || t.tint != d.tint || t.width != d.target.Width() ||
        t.height != d.target.Height() || t.glyphs.size() != count)
      return false;
    for (size_t i = 0; i < count; ++i) {
      const Glyph& a = t.glyphs[i];
      const Glyph& b = glyphs[i];
      if (a.x != b.x - d.target.x1 || a.sourceX != b.sourceX || a.sourceY != b.sourceY || a.width != b.width)
        return false;
    }
    return true;
  };
  for (auto [at, end] = laid_.equal_range(key); at != end; ++at) {
    if (!same(at->second)) continue;
    at->second.used = flushes_;
    return at->second.texels.data();
  }
  if (laid_.size() >= kMostLaid || laidTexels_ + area > kMostLaidTexels) return nullptr;  // full until they age
  Laid t{d.texture, d.level, d.tint, d.target.Width(), d.target.Height(), {}, {}, flushes_};
  t.texels.assign(size_t(area), 0u);
  for (size_t i = 0; i < count; ++i) {
    Glyph g = glyphs[i];
    g.x -= d.target.x1;
    t.glyphs.push_back(g);
    for (int y = 0; y < t.height; ++y) {
      const uint32_t* src = d.level->pixels + size_t(g.sourceY + y) * size_t(d.level->width) + size_t(g.sourceX);
      uint32_t* out = t.texels.data() + size_t(y) * size_t(t.width) + size_t(g.x);
      for (int x = 0; x < g.width; ++x) out[x] = (src[x] >> 24) == 0 ? 0u : TintPixel(src[x], d.tint);
    }
  }
  laidTexels_ += area;
  return laid_.emplace(key, std::move(t))->second.texels.data();
}

// The texels of a stretched draw at the target size, kept while the same
// draw comes again (textures never change); null for a draw not kept.
const uint32_t* Frame::ScaledTexels(const ImageDraw& d, const PixelRect& visible) {
  const int64_t area = Area(d.target);
  if (!d.texture || area > kMostScaledTexels) return nullptr;
  for (Scaled& s : scaled_) {
    if (s.level == d.level && s.texture == d.texture && s.source == d.source && s.width == d.target.Width() &&
        s.height == d.target.Height()) {
      s.used = flushes_;
      return s.texels.data();
    }
  }
  // A draw mostly cut away is not worth stretching whole.
  if (Area(visible) * 4 < area) return nullptr;
  // The least recently used make room.
  int64_t kept = area;
  for (const Scaled& s : scaled_) kept += int64_t(s.texels.size());
  while (!scaled_.empty() && (kept > kMostScaledTexels || scaled_.size() >= kMostScaled)) {
    auto oldest = std::min_element(scaled_.begin(), scaled_.end(),
                                   [](const Scaled& a, const Scaled& b) { return a.used < b.used; });
    kept -= int64_t(oldest->texels.size());
    scaled_.erase(oldest);
  }
  Scaled s{d.texture, d.level, d.source, d.target.Width(), d.target.Height(), {}, flushes_};
  MapAxis(d.source.x1, d.source.Width(), d.target.x1, d.target.Width(), d.target.x1, d.target.x2, columns_);
  MapAxis(d.source.y1, d.source.Height(), d.target.y1, d.target.Height(), d.target.y1, d.target.y2, rows_);
  s.texels.resize(size_t(area));
  for (int y = 0; y < s.height; ++y)
    GatherRow(s.texels.data() + size_t(y) * size_t(s.width),
              d.level->pixels + size_t(rows_[size_t(y)]) * size_t(d.level->width), columns_.data(), s.width);
  scaled_.push_back(std::move(s));
  return scaled_.back().texels.data();
}

void Frame::DrawScaled(const ImageDraw& d, const PixelRect& visible, const uint32_t* scaled) {
  const int count = visible.Width(), width = d.target.Width();
  for (int y = visible.y1; y <= visible.y2; ++y) {
    const uint32_t* src = scaled + size_t(y - d.target.y1) * size_t(width) + size_t(visible.x1 - d.target.x1);
    uint32_t* dst = pixels_.Row(y) + visible.x1;
    if (d.mode == DrawMode::Opaque) CopyRowOpaque(dst, src, count);
    else if (d.mode == DrawMode::Alpha) BlendRowOver(dst, src, count);
    else TintRowOver(dst, src, count, d.tint);
  }
}

// Where the target is cut by the clip, the source mapping stays that of the
// whole target, so a draw in pieces gives the pixels of one draw.
void Frame::DrawImageIn(const ImageDraw& d, const PixelRect& visible) {
  if (d.source.Width() == d.target.Width() && d.source.Height() == d.target.Height()) return DrawUnscaled(d, visible);
  const int count = visible.Width();
  // Stretched sideways four times or more, runs of columns repeat one texel;
  // other stretches come again often enough to keep their texels.
  const bool spans = int64_t(d.source.Width()) * kSpanGain <= d.target.Width();
  if (!spans)
    if (const uint32_t* scaled = ScaledTexels(d, visible)) return DrawScaled(d, visible, scaled);
  std::vector<int>& columns = columns_;
  std::vector<int>& rows = rows_;
  MapAxis(d.source.x1, d.source.Width(), d.target.x1, d.target.Width(), visible.x1, visible.x2, columns);
  MapAxis(d.source.y1, d.source.Height(), d.target.y1, d.target.Height(), visible.y1, visible.y2, rows);
  if (spans) {
    spans_.clear();
    for (int i = 0; i < count; ++i) {
      if (i > 0 && columns[size_t(i)] == columns[size_t(i - 1)]) ++spans_.back().count;
      else spans_.push_back({i, 1, columns[size_t(i)]});
    }
    return DrawSpans(d, visible, rows.data());
  }
  if (d.mode == DrawMode::Alpha) texels_.resize(size_t(count));
  int gathered = -1;  // the source row whose texels are in texels_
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
    else if (d.mode == DrawMode::Alpha) {
      // The texels of the row are gathered first (once for rows that repeat
      // it), so the blend runs on whole rows.
      if (row != gathered) GatherRow(texels_.data(), src, columns.data(), count);
      gathered = row;
      BlendRowOver(dst, texels_.data(), count);
    } else TintRow(dst, src, columns.data(), count, d.tint);
  }
}

}  // namespace nvx::drex
