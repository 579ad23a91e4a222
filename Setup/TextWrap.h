#pragma once
// Breaking a text into lines that fit a width, for labels that cannot wrap
// on their own.
#include <functional>
#include <string>
#include <string_view>

namespace nvx::setup {

// Each line of `text` broken at blanks so that no line is wider than
// `width` by `measure`; the text's own line breaks stay. A word wider than
// the width alone keeps a line of its own, whole.
std::string WrapLines(std::string_view text, float width, const std::function<float(std::string_view)>& measure);

}  // namespace nvx::setup
