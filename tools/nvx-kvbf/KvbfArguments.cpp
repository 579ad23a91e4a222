/*
 * Turns the words of the nvx-kvbf command line into a KvbfArguments. One pass over the words fills
 * the options in any order and collects the rest as paths; rules that span several options are
 * checked only after the pass, when all of them are known. The first problem ends the parse with
 * false and its text in *error, and out may then be half filled, so it is of use only after true.
 */
#include "tools/nvx-kvbf/KvbfArguments.h"

#include "tools/common/ToolSession.h"

namespace nvx::tools {

const char* const kKvbfUsage =
    "Usage: nvx-kvbf --name PICTURE [--space N] [--spacing N] [--start X,Y]\n"
    "                (--size WxH | --framed) [--verbose] SHEET.bmp OUT.kvf\n"
    "Measures the 98 letters of a letter sheet and writes a KVBF font.\n"
    "  --name PICTURE  the KVPIC picture in the texture archive (31 characters are kept)\n"
    "  --space N       width of a space in pixels (default 3)\n"
    "  --spacing N     pixels between letters (default 1)\n"
    "  --start X,Y     top-left point of the letters, or of the first frame (default 0,0)\n"
    "  --size WxH      every letter W pixels wide and H high\n"
    "  --framed        letters of their own widths, each inside a frame of the colour at the start point\n"
    "  --verbose       show the creator's messages on standard error\n"
    "Exit code 0 on success, 1 with a message on standard error on failure.\n";

namespace {

// The largest value a 16-bit unsigned field can hold; the messages below spell the number out and
// must change with it.
constexpr long kMax16 = 65535;

bool Fails(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// "A<sep>B" with both parts numbers of 0 to 65535.
bool ParsePair(const std::string& text, char separator, int& a, int& b) {
  // Splits at the first separator: "12,34" gives 12 and 34. Both halves go through locals, so a
  // and b keep their old values unless both numbers are good.
  const size_t at = text.find(separator);
  long first = 0;
  long second = 0;
  if (at == std::string::npos || !ParseNumber(text.substr(0, at), 0, kMax16, first) ||
      !ParseNumber(text.substr(at + 1), 0, kMax16, second))
    return false;
  a = int(first);
  b = int(second);
  return true;
}

}  // namespace

bool ParseKvbfArguments(const std::vector<std::string>& args, KvbfArguments& out, std::string* error) {
  std::vector<std::string> positional;
  bool sized = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    long value = 0;
    if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--verbose") {
      out.verbose = true;
    } else if (a == "--framed") {
      out.params.framed = true;
    } else if (a == "--name") {
      // hasValue is tested before ++i, here and in the other options, so the index cannot run past
      // the last word.
      if (!hasValue) return Fails(error, kvbf::kEmptyNameWarning);
      // A longer name is cut here without an error. The next word is taken as the name even when
      // it begins with a dash.
      out.params.pictureName = args[++i].substr(0, kvbf::kMaxPictureNameLength);
    } else if (a == "--space" || a == "--spacing") {
      // a still refers to the option word after ++i moves on, so the message names the option and
      // not its value.
      if (!hasValue || !ParseNumber(args[++i], 0, kMax16, value))
        return Fails(error, a + " takes a number from 0 to 65535");
      (a == "--space" ? out.params.spaceWidth : out.params.letterSpacing) = int(value);
    } else if (a == "--start") {
      if (!hasValue || !ParsePair(args[++i], ',', out.params.startX, out.params.startY))
        return Fails(error, "--start takes X,Y with numbers from 0 to 65535");
    } else if (a == "--size") {
      if (!hasValue || !ParsePair(args[++i], 'x', out.params.letterWidth, out.params.letterHeight))
        return Fails(error, "--size takes WxH with numbers from 0 to 65535");
      // Kept apart from the width and height because those two numbers do not tell whether the
      // option was given.
      sized = true;
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone "-" is too short to count as an option and falls through to the paths.
      return Fails(error, "unknown option " + a);
    } else {
      positional.push_back(a);
    }
  }
  // Help skips the checks below, so both paths are still empty here. A bad word before or after
  // --help has already failed in the loop.
  if (out.help) return true;
  if (out.params.pictureName.empty()) return Fails(error, kvbf::kEmptyNameWarning);
  // Equal flags mean that both ways of sizing letters were given or neither was; exactly one is
  // needed.
  if (sized == out.params.framed) return Fails(error, "give either --size WxH or --framed (see --help)");
  if (positional.size() != 2) return Fails(error, "give one letter sheet and one output file (see --help)");
  out.sheetPath = positional[0];
  out.outputPath = positional[1];
  return true;
}

}  // namespace nvx::tools
