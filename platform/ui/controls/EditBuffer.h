#pragma once
// The text of an edit control with its caret and selection. Positions are
// byte offsets that never fall inside a UTF-8 sequence. Lines end at "\n";
// a "\r" before it belongs to the line break.
#include <cstddef>
#include <string>
#include <string_view>

namespace nvx::platform {

class EditBuffer {
 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string_view text);
  size_t Caret() const { return caret_; }
  size_t Anchor() const { return anchor_; }
  size_t SelStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  size_t SelEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
  bool HasSelection() const { return caret_ != anchor_; }
  std::string Selected() const { return text_.substr(SelStart(), SelEnd() - SelStart()); }

  // Moves the caret; the selection keeps its anchor when extending.
  void MoveCaret(size_t pos, bool extend);
  void Select(size_t anchor, size_t caret);
  void ReplaceSelection(std::string_view text);
  // Deletes the selection, else the character before (or after) the caret.
  bool DeleteBackward();
  bool DeleteForward();

  size_t Next(size_t pos) const;
  size_t Prev(size_t pos) const;
  size_t WordStart(size_t pos) const;
  size_t WordEnd(size_t pos) const;

  size_t LineCount() const;
  size_t LineOf(size_t pos) const;
  size_t LineStart(size_t line) const;
  size_t LineEnd(size_t line) const;  // before the line break
  std::string_view Line(size_t line) const;

 private:
  size_t Clamp(size_t pos) const;
  std::string text_;
  size_t caret_ = 0;
  size_t anchor_ = 0;
};

}  // namespace nvx::platform
