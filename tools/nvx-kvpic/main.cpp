// nvx-kvpic: a BMP picture (and an optional alpha bitmap) to a KVPIC file.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "formats/kvpic/KvpicWriter.h"
#include "formats/kvpic/MipmapBuilder.h"
#include "platform/canvas/Bitmap.h"
#include "tools/nvx-kvpic/KvpicArguments.h"
#include "tools/common/ToolSession.h"

namespace {

constexpr const char* kTool = "nvx-kvpic";

// Puts the same opening words before the loader's reason for the picture and for the alpha bitmap.
// On success error is left untouched.
bool LoadBitmap(const std::string& path, nvx::platform::Bitmap& out, std::string& error) {
  std::string why;
  if (nvx::platform::LoadBmpFile(path.c_str(), out, &why)) return true;
  error = "Could not read bitmap file! " + why;  // why names the file
  return false;
}

// The converter's lines begin with its own name; the tool's line begins with the tool's.
std::string WithoutCreatorName(const std::string& line) {
  // The colon and the space belong to the prefix: "KVPIC Creator: Disk full" becomes "Disk full".
  // A line without the prefix comes back whole.
  const std::string creator = "KVPIC Creator: ";
  return line.starts_with(creator) ? line.substr(creator.size()) : line;
}

int Convert(const nvx::tools::KvpicArguments& args) {
  nvx::platform::Bitmap picture;
  nvx::platform::Bitmap alpha;
  std::string error;
  if (!LoadBitmap(args.picturePath, picture, error)) return nvx::tools::Fail(kTool, error);
  const bool withAlpha = !args.alphaPath.empty();
  // The alpha bitmap is loaded only when a path was given; otherwise it stays empty and must not
  // be handed on.
  if (withAlpha && !LoadBitmap(args.alphaPath, alpha, error)) return nvx::tools::Fail(kTool, error);
  nvx::kvpic::PictureLevels levels;
  // The picture is moved into the converter and must not be read after this call. A null alpha
  // pointer, not an empty bitmap, says that there is no alpha channel.
  if (!nvx::kvpic::ConvertPicture(std::move(picture), withAlpha ? &alpha : nullptr, args.options, levels, &error))
    return nvx::tools::Fail(kTool, error);
  nvx::tools::ToolSession session(args.verbose);
  if (!session.Started()) return nvx::tools::Fail(kTool, "the file system did not start");
  // WriteKvpic has no error parameter: its reason is the last line it printed, so nothing may
  // print between the call and LastLine.
  if (!nvx::kvpic::WriteKvpic(session.FileSystem(), &nvx::tools::ToolSession::Print, args.outputPath.c_str(), levels))
    return nvx::tools::Fail(kTool, WithoutCreatorName(nvx::tools::ToolSession::LastLine()));
  nvx::tools::ToolSession::Print(("KVPIC Creator: File successfully written: " + args.outputPath + "\n").c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return nvx::tools::ToolMain<nvx::tools::KvpicArguments>(kTool, argc, argv, nvx::tools::ParseKvpicArguments,
                                                          nvx::tools::kKvpicUsage, Convert);
}
