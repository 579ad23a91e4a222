#include "platform/canvas/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace nvx::platform {
namespace {

// One FreeType library for the process. Creating and destroying faces must
// be serialised on it; `mutex` does that.
struct Library {
  FT_Library ft = nullptr;
  std::mutex mutex;
  Library() {
    if (FT_Init_FreeType(&ft)) ft = nullptr;
  }
  ~Library() {
    if (ft) FT_Done_FreeType(ft);
  }
};

// Never destroyed, so that threads still drawing while the process ends
// find the library and the faces in place.
std::shared_ptr<Library> SharedLibrary() {
  static auto* library = new std::shared_ptr<Library>(std::make_shared<Library>());
  return *library;
}

constexpr int kMaxHeight = 512;
constexpr const char* kSample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

struct FontFace::Impl {
  std::shared_ptr<Library> library;
  FT_Face face = nullptr;
  ~Impl() {
    std::lock_guard<std::mutex> lock(library->mutex);
    FT_Done_Face(face);
  }
};

std::shared_ptr<FontFace> FontFace::Get(const std::string& file, int height, bool bold) {
  // The faces made so far, kept for the life of the process so that glyphs
  // stay cached; `mutex` guards the map.
  static auto* mutex = new std::mutex;
  static auto* faces = new std::map<std::tuple<std::string, int, bool>, std::shared_ptr<FontFace>>;
  std::lock_guard<std::mutex> lock(*mutex);
  auto& slot = (*faces)[{file, height, bold}];
  if (!slot) slot = std::make_shared<FontFace>(file, height, bold);
  return slot;
}

FontFace::FontFace(const std::string& file, int height, bool bold) : bold_(bold) {
  height = std::clamp(height, -kMaxHeight, kMaxHeight);
  if (height == 0) height = 13;
  auto library = SharedLibrary();
  FT_Face face = nullptr;
  {
    std::lock_guard<std::mutex> lock(library->mutex);
    if (!library->ft || FT_New_Face(library->ft, file.c_str(), 0, &face)) face = nullptr;
  }
  if (face) {
    FT_Size_RequestRec request{};
    request.type = height > 0 ? FT_SIZE_REQUEST_TYPE_CELL : FT_SIZE_REQUEST_TYPE_NOMINAL;
    request.height = FT_Long(std::abs(height)) << 6;
    if (FT_Request_Size(face, &request) == 0) {
      impl_ = std::make_unique<Impl>();
      impl_->library = library;
      impl_->face = face;
    } else {
      std::lock_guard<std::mutex> lock(library->mutex);
      FT_Done_Face(face);
    }
  }
  if (impl_) MeasureMetrics(height);
  else EstimateMetrics(height);
}

FontFace::~FontFace() = default;

void FontFace::MeasureMetrics(int height) {
  const FT_Size_Metrics& m = impl_->face->size->metrics;
  int ascent = int(std::lround(m.ascender / 64.0));
  int descent = int(std::lround(-m.descender / 64.0));
  metrics_.height = height;
  if (height > 0) {
    ascent = std::clamp(ascent, 1, height);
    descent = height - ascent;
  }
  metrics_.ascent = ascent;
  metrics_.descent = descent;
  metrics_.lineHeight = ascent + descent;
  metrics_.maxCharWidth = int((m.max_advance + 63) >> 6);
  averageKnown_.store(false, std::memory_order_release);
}

const FontMetrics& FontFace::Metrics() {
  if (!averageKnown_.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(mutex_);
    MeasureAverageLocked();
  }
  return metrics_;
}

// The advances come from the loaded outlines alone: the glyphs are
// rendered on first use, with the same advance.
void FontFace::MeasureAverageLocked() {
  if (averageKnown_.load(std::memory_order_relaxed)) return;
  int sum = 0;
  for (const char* c = kSample; *c; ++c) sum += OutlineAdvanceLocked(uint8_t(*c));
  metrics_.averageCharWidth = (sum + 26) / 52;
  averageKnown_.store(true, std::memory_order_release);
}

void FontFace::EstimateMetrics(int height) {
  int h = std::abs(height);
  metrics_.height = height;
  metrics_.lineHeight = h;
  metrics_.ascent = h * 4 / 5;
  metrics_.descent = h - metrics_.ascent;
  metrics_.averageCharWidth = std::max(1, h / 2);
  metrics_.maxCharWidth = h;
}

// What Render gives as the advance of a glyph FreeType can load and render;
// while the average is measured a failed glyph advances by 0.
int FontFace::OutlineAdvanceLocked(uint32_t codepoint) {
  if (codepoint < latin_.size())
    if (const Glyph* g = latin_[codepoint].load(std::memory_order_acquire)) return g->advance;
  FT_Face face = impl_->face;
  if (FT_Load_Char(face, codepoint, FT_LOAD_TARGET_LIGHT) != 0) return 0;
  return int((face->glyph->advance.x + 32) >> 6);
}

const Glyph* FontFace::GlyphFor(uint32_t codepoint) {
  if (!impl_) return nullptr;
  if (codepoint < latin_.size()) {
    const Glyph* g = latin_[codepoint].load(std::memory_order_acquire);
    if (g) return g;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (codepoint < latin_.size()) {
    const Glyph* g = latin_[codepoint].load(std::memory_order_relaxed);
    if (!g) latin_[codepoint].store(g = Render(codepoint), std::memory_order_release);
    return g;
  }
  auto it = others_.find(codepoint);
  if (it != others_.end()) return it->second;
  const Glyph* g = Render(codepoint);
  others_.emplace(codepoint, g);
  return g;
}

int FontFace::Advance(uint32_t codepoint) {
  const Glyph* g = GlyphFor(codepoint);
  return g ? g->advance : Metrics().averageCharWidth;
}

// Called with mutex_ held. A glyph FreeType cannot load becomes an empty
// glyph with the average advance, so text never stops at one bad character.
const Glyph* FontFace::Render(uint32_t codepoint) {
  auto glyph = std::make_unique<Glyph>();
  FT_Face face = impl_->face;
  if (FT_Load_Char(face, codepoint, FT_LOAD_TARGET_LIGHT) == 0 &&
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    glyph->width = int(bm.width);
    glyph->height = int(bm.rows);
    glyph->advance = int((slot->advance.x + 32) >> 6);
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) glyph->width = glyph->height = 0;
    glyph->coverage.resize(size_t(glyph->width) * glyph->height);
    for (int y = 0; y < glyph->height; ++y) {
      const uint8_t* src = bm.buffer + ptrdiff_t(y) * bm.pitch;
      std::copy(src, src + glyph->width, glyph->coverage.data() + size_t(y) * glyph->width);
    }
  } else {
    MeasureAverageLocked();
    glyph->advance = metrics_.averageCharWidth;
  }
  store_.push_back(std::move(glyph));
  return store_.back().get();
}

}  // namespace nvx::platform
