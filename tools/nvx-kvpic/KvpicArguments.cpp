/*
 * Turns the words of the nvx-kvpic command line into a KvpicArguments. Switches and numbers go
 * straight into the convert options, which keep their defaults for whatever is not named, and the
 * other words are gathered as paths. The number of paths is checked after the loop because options
 * may stand before, between or after them. On false, out may be partly filled and *error holds the
 * reason.
 */
#include "tools/nvx-kvpic/KvpicArguments.h"

#include "tools/common/ToolSession.h"

namespace nvx::tools {

const char* const kKvpicUsage =
    "Usage: nvx-kvpic [--alpha ALPHA.bmp] [--levels N] [--no-filter] [--no-wrap] [--softness N]\n"
    "                 [--verbose] PICTURE.bmp OUT.kvp\n"
    "Converts a BMP picture to a KVPIC picture with mip-map levels.\n"
    "  --alpha ALPHA.bmp  alpha channel from this bitmap (grey of its colours;\n"
    "                     scaled to the picture's size when it differs)\n"
    "  --levels N         images in the file, the full-size picture included: 1 to 5 (default 1)\n"
    "  --no-filter        levels are plain point samples (default: smoothed)\n"
    "  --no-wrap          the filter leaves out neighbours beyond the edges (default: wraps)\n"
    "  --softness N       filter softness 1 to 10 (default 5)\n"
    "  --verbose          show the converter's messages on standard error\n"
    "Exit code 0 on success, 1 with a message on standard error on failure.\n";

namespace {

// Returns false so that a caller can set the text and leave in one statement; a null error drops
// the text.
bool Fails(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

}  // namespace

bool ParseKvpicArguments(const std::vector<std::string>& args, KvpicArguments& out, std::string* error) {
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    long value = 0;
    if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--verbose") {
      out.verbose = true;
    } else if (a == "--no-filter") {
      out.options.filter.filter = false;
    } else if (a == "--no-wrap") {
      out.options.filter.wrap = false;
    } else if (a == "--alpha") {
      if (!hasValue) return Fails(error, "--alpha needs a bitmap file");
      // An empty word here has the same effect as leaving the option out, since an empty path
      // stands for no alpha channel.
      out.alphaPath = args[++i];
    } else if (a == "--levels") {
      // The limits come from the kvpic constants, but the message and the usage text spell them as
      // digits; change them together.
      if (!hasValue || !ParseNumber(args[++i], kvpic::kMinImageCount, kvpic::kMaxImageCount, value))
        return Fails(error, "--levels takes a number from 1 to 5");
      // The count includes the full-size picture, so 1 means no smaller levels and 5 means four of
      // them.
      out.options.imageCount = int(value);
    } else if (a == "--softness") {
      if (!hasValue || !ParseNumber(args[++i], kvpic::kMinSoftness, kvpic::kMaxSoftness, value))
        return Fails(error, "--softness takes a number from 1 to 10");
      // The softness is stored even when --no-filter is given; the two options are not checked
      // against each other.
      out.options.filter.softness = int(value);
    } else if (a.size() > 1 && a[0] == '-') {
      return Fails(error, "unknown option " + a);
    } else {
      positional.push_back(a);
    }
  }
  // Returns before the path check so that --help works alone; the paths are then unset.
  if (out.help) return true;
  if (positional.size() != 2) return Fails(error, "give one picture and one output file (see --help)");
  out.picturePath = positional[0];
  out.outputPath = positional[1];
  return true;
}

}  // namespace nvx::tools
