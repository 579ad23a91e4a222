#include "platform/ui/controls/EditBuffer.h"

#include <algorithm>
#include <cctype>

#include "platform/canvas/Utf8.h"

namespace nvx::platform {
namespace {

bool IsWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

}  // namespace

size_t EditBuffer::Clamp(size_t pos) const {
  pos = std::min(pos, text_.size());
  while (pos > 0 && pos < text_.size() && IsUtf8Continuation(text_[pos])) --pos;
  return pos;
}

void EditBuffer::SetText(std::string_view text) {
  text_ = text;
  caret_ = anchor_ = 0;
}

void EditBuffer::MoveCaret(size_t pos, bool extend) {
  caret_ = Clamp(pos);
  if (!extend) anchor_ = caret_;
}

void EditBuffer::Select(size_t anchor, size_t caret) {
  anchor_ = Clamp(anchor);
  caret_ = Clamp(caret);
}

void EditBuffer::ReplaceSelection(std::string_view text) {
  size_t start = SelStart();
  text_.replace(start, SelEnd() - start, text);
  caret_ = anchor_ = start + text.size();
}

bool EditBuffer::DeleteBackward() {
  if (HasSelection()) {
    ReplaceSelection("");
    return true;
  }
  if (caret_ == 0) return false;
  size_t from = Prev(caret_);
  if (from > 0 && text_[from] == '\n' && text_[from - 1] == '\r') --from;
  text_.erase(from, caret_ - from);
  caret_ = anchor_ = from;
  return true;
}

bool EditBuffer::DeleteForward() {
  if (HasSelection()) {
    ReplaceSelection("");
    return true;
  }
  if (caret_ >= text_.size()) return false;
  size_t to = Next(caret_);
  if (text_[caret_] == '\r' && to < text_.size() && text_[to] == '\n') ++to;
  text_.erase(caret_, to - caret_);
  return true;
}

size_t EditBuffer::Next(size_t pos) const {
  if (pos >= text_.size()) return text_.size();
  ++pos;
  while (pos < text_.size() && IsUtf8Continuation(text_[pos])) ++pos;
  return pos;
}

size_t EditBuffer::Prev(size_t pos) const {
  if (pos == 0) return 0;
  --pos;
  while (pos > 0 && IsUtf8Continuation(text_[pos])) --pos;
  return pos;
}

size_t EditBuffer::WordStart(size_t pos) const {
  while (pos > 0 && !IsWordChar(text_[pos - 1])) --pos;
  while (pos > 0 && IsWordChar(text_[pos - 1])) --pos;
  return pos;
}

size_t EditBuffer::WordEnd(size_t pos) const {
  while (pos < text_.size() && IsWordChar(text_[pos])) ++pos;
  while (pos < text_.size() && !IsWordChar(text_[pos]) && text_[pos] != '\n') ++pos;
  return pos;
}

size_t EditBuffer::LineCount() const { return size_t(std::count(text_.begin(), text_.end(), '\n')) + 1; }

size_t EditBuffer::LineOf(size_t pos) const {
  pos = std::min(pos, text_.size());
  return size_t(std::count(text_.begin(), text_.begin() + long(pos), '\n'));
}

size_t EditBuffer::LineStart(size_t line) const {
  size_t pos = 0;
  for (size_t i = 0; i < line; ++i) {
    size_t nl = text_.find('\n', pos);
    if (nl == std::string::npos) return text_.size();
    pos = nl + 1;
  }
  return pos;
}

size_t EditBuffer::LineEnd(size_t line) const {
  size_t start = LineStart(line);
  size_t nl = text_.find('\n', start);
  size_t end = nl == std::string::npos ? text_.size() : nl;
  if (end > start && text_[end - 1] == '\r') --end;
  return end;
}

std::string_view EditBuffer::Line(size_t line) const {
  size_t start = LineStart(line);
  return std::string_view(text_).substr(start, LineEnd(line) - start);
}

}  // namespace nvx::platform
