// nvx-kvbf: measures a letter sheet and writes a KVBF font file.
#include <cstdio>
#include <string>
#include <vector>

#include "formats/kvbf/FontMeasurer.h"
#include "formats/kvbf/KvbfWriter.h"
#include "platform/canvas/Bitmap.h"
#include "tools/nvx-kvbf/KvbfArguments.h"
#include "tools/common/ToolSession.h"

namespace {

constexpr const char* kTool = "nvx-kvbf";

// Loads, measures, checks and then writes; each step needs the result of the one before. Every
// failure leaves through Fail with one text, so only the last line returns 0.
int CreateFont(const nvx::tools::KvbfArguments& args) {
  nvx::platform::Bitmap sheet;
  std::string error;
  if (!nvx::platform::LoadBmpFile(args.sheetPath.c_str(), sheet, &error))
    return nvx::tools::Fail(kTool, "Could not load bitmap! " + error);  // error names the file
  nvx::kvbf::FontLayout layout;
  // The fit check reads the layout that MeasureFont fills, so it must stay second; || skips it
  // when measuring failed.
  if (!nvx::kvbf::MeasureFont(sheet, args.params, layout, &error) ||
      !nvx::kvbf::LettersFitSheet(sheet, args.params, layout, &error))
    return nvx::tools::Fail(kTool, error);
  // Begun only once the layout is good: a bad sheet is reported without starting the file system.
  nvx::tools::ToolSession session(args.verbose);
  if (!session.Started()) return nvx::tools::Fail(kTool, "the file system did not start");
  if (!nvx::kvbf::WriteFont(session.FileSystem(), &nvx::tools::ToolSession::Print, args.outputPath.c_str(), args.params,
                            layout, &error))
    return nvx::tools::Fail(kTool, error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // CreateFont receives the arguments that ParseKvbfArguments filled, so its parameter type must
  // stay the template argument here.
  return nvx::tools::ToolMain<nvx::tools::KvbfArguments>(kTool, argc, argv, nvx::tools::ParseKvbfArguments,
                                                         nvx::tools::kKvbfUsage, CreateFont);
}
