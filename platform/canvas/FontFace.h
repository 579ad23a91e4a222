#pragma once
// One font file at one size with its glyph cache, shared by every Font of
// that file and size. Internal to the canvas.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/canvas/Glyph.h"

namespace nvx::platform {

struct FontMetrics {
  int height = 0;  // as requested
  int lineHeight = 0;
  int ascent = 0;
  int descent = 0;
  int averageCharWidth = 0;
  int maxCharWidth = 0;
};

class FontFace {
 public:
  // The shared face of a file at a height (see Font.h for the meaning of the height).
  static std::shared_ptr<FontFace> Get(const std::string& file, int height, bool bold);

  FontFace(const std::string& file, int height, bool bold);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  bool Valid() const { return impl_ != nullptr; }
  bool Bold() const { return bold_; }
  const FontMetrics& Metrics();
  // The same without the average width, which only Metrics measures: the
  // other sizes are known from the start.
  const FontMetrics& Sizes() const { return metrics_; }
  // Thread-safe; the glyph lives as long as the face.
  const Glyph* GlyphFor(uint32_t codepoint);
  int Advance(uint32_t codepoint);

 private:
  struct Impl;
  const Glyph* Render(uint32_t codepoint);
  int OutlineAdvanceLocked(uint32_t codepoint);
  void MeasureAverageLocked();
  void MeasureMetrics(int height);
  void EstimateMetrics(int height);

  std::unique_ptr<Impl> impl_;
  bool bold_;
  FontMetrics metrics_;
  // The average width is measured on first use (under mutex_): a font that
  // is never asked for it never loads the 52 letters it is taken from.
  std::atomic<bool> averageKnown_{true};
  // Glyphs of the first 256 code points, published once rendered; read without the lock.
  std::array<std::atomic<const Glyph*>, 256> latin_{};
  // Guards the FreeType face, `others_` and `store_`.
  std::mutex mutex_;
  std::unordered_map<uint32_t, const Glyph*> others_;
  std::vector<std::unique_ptr<Glyph>> store_;
};

}  // namespace nvx::platform
