/*
 * Carries out the four sub-commands on a sprite archive. RunKvsCommand picks one by name, and each
 * checks its own words before touching the file. Add and Remove share one path: Load reads the
 * whole archive into a SpriteList, the list is changed in memory, and Save writes it back, so a
 * refusal on the way leaves the file as it was. The kvs functions report through
 * ToolSession::Print, and FailOn picks up the last line printed as the reason.
 */
#include "tools/nvx-kvs/KvsCommands.h"

#include <cstdio>

#include "formats/kvs/KvsReader.h"
#include "formats/kvs/KvsWriter.h"
#include "formats/kvs/SpriteList.h"
#include "tools/common/ToolSession.h"

namespace nvx::tools {

const char* const kKvsUsage =
    "Usage: nvx-kvs [--verbose] create FILE\n"
    "       nvx-kvs [--verbose] list FILE\n"
    "       nvx-kvs [--verbose] add FILE NAME TEXTURE X1 Y1 X2 Y2 [--alpha] [--replace]\n"
    "       nvx-kvs [--verbose] remove FILE NAME\n"
    "create writes an empty KVS sprite archive; list prints one line per sprite in\n"
    "file order: name, texture, X1, Y1, X2, Y2 and alpha blending, tab-separated;\n"
    "add and remove load the archive, change it and save it sorted by name (ignoring\n"
    "case). Names and textures are kept in upper case, at most 31 characters; add refuses\n"
    "a name the archive holds already unless --replace is given, which replaces that sprite.\n"
    "Exit code 0 on success, 1 with a message on standard error on failure.\n";

namespace {

constexpr const char* kTool = "nvx-kvs";

// The editor's line, naming the file once: most of its lines do not.
int FailOn(const std::string& path) {
  // Must be read before anything else prints, or the reason of the failed call is lost.
  std::string line = ToolSession::LastLine();
  // A line "Cannot read" for a.kvs becomes "Cannot read (a.kvs)"; one that holds the path already
  // is left alone.
  if (line.find(path) == std::string::npos) line += " (" + path + ")";
  return Fail(kTool, line);
}

// Changes only a to z, whatever the locale; digits, signs and bytes beyond ASCII stay as they are.
std::string UpperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

// Reads into a vector first, so a failed read adds nothing to the list.
bool Load(IFileSystem& fs, const std::string& path, kvs::SpriteList& list) {
  std::vector<kvs::SpriteEntry> sprites;
  if (!kvs::ReadKvs(fs, &ToolSession::Print, path.c_str(), sprites)) return false;
  for (const kvs::SpriteEntry& sprite : sprites) list.Add(sprite);
  return true;
}

// Returns the exit code itself, so Add and Remove can end with it.
int Save(IFileSystem& fs, const std::string& path, const kvs::SpriteList& list) {
  return kvs::SaveKvs(fs, &ToolSession::Print, path.c_str(), list.Entries()) ? 0 : FailOn(path);
}

int Create(IFileSystem& fs, const std::vector<std::string>& args) {
  if (args.size() != 1) return Fail(kTool, "create takes one file (see --help)");
  return kvs::CreateKvs(fs, &ToolSession::Print, args[0].c_str()) ? 0 : FailOn(args[0]);
}

int List(IFileSystem& fs, const std::vector<std::string>& args) {
  if (args.size() != 1) return Fail(kTool, "list takes one file (see --help)");
  std::vector<kvs::SpriteEntry> sprites;
  if (!kvs::ReadKvs(fs, &ToolSession::Print, args[0].c_str(), sprites)) return FailOn(args[0]);
  // Walks the entries as ReadKvs gave them, without a SpriteList between, which keeps the order of
  // the file.
  for (const kvs::SpriteEntry& s : sprites) {
    std::printf("%s\t%s\t%d\t%d\t%d\t%d\t%u\n", s.Name().c_str(), s.Texture().c_str(), s.X1(), s.Y1(), s.X2(), s.Y2(),
                unsigned(s.AlphaBlending()));
  }
  return 0;
}

// Takes the flags from the end of the words.
void TakeFlags(std::vector<std::string>& args, bool& alpha, bool& replace) {
  // Works back from the last word and stops at the first that is no flag, so the flags may come in
  // either order or twice. A flag further forward counts as an ordinary word.
  while (!args.empty() && (args.back() == "--alpha" || args.back() == "--replace")) {
    (args.back() == "--alpha" ? alpha : replace) = true;
    args.pop_back();
  }
}

// A second sprite of a name could not be told from the first by the
// engine's lookups; it is refused unless asked to replace the first.
int Add(IFileSystem& fs, std::vector<std::string> args) {
  bool alpha = false;
  bool replace = false;
  TakeFlags(args, alpha, replace);
  // Counted after the flags are gone: "F N T 0 0 8 8 --alpha" has eight words, of which seven are
  // left.
  if (args.size() != 7) {
    return Fail(kTool, "add takes FILE NAME TEXTURE X1 Y1 X2 Y2 [--alpha] [--replace] (see --help)");
  }
  long corner[4] = {};
  for (int i = 0; i < 4; ++i) {
    // The corners are words 3 to 6. The limits are those of int16_t, so the casts in SetRect below
    // lose nothing.
    if (!ParseNumber(args[size_t(3 + i)], -32768, 32767, corner[i]))
      return Fail(kTool, "X1, Y1, X2 and Y2 take numbers from -32768 to 32767");
  }
  kvs::SpriteList list;
  if (!Load(fs, args[0], list)) return FailOn(args[0]);
  kvs::SpriteEntry sprite;
  sprite.SetName(UpperCase(args[1]));
  sprite.SetTexture(UpperCase(args[2]));
  sprite.SetRect(int16_t(corner[0]), int16_t(corner[1]), int16_t(corner[2]), int16_t(corner[3]));
  sprite.SetAlphaBlending(alpha);
  // Searches for the name as the entry holds it, after the change to upper case, and not as it was
  // typed.
  const int existing = list.Find(sprite.Name());
  if (existing >= 0 && !replace) {
    return Fail(kTool,
                "a sprite named " + sprite.Name() + " exists already in " + args[0] + " (--replace replaces it)");
  }
  // Removed before the count is checked, so a full archive of 65535 sprites can still have one
  // replaced: it drops to 65534 and the new entry fits. A new name in a full archive is refused.
  if (existing >= 0) list.RemoveAt(size_t(existing));
  if (list.Count() >= kvs::kMaxSpriteCount) return Fail(kTool, "the archive holds 65535 sprites already");
  list.Add(sprite);
  return Save(fs, args[0], list);
}

int Remove(IFileSystem& fs, const std::vector<std::string>& args) {
  if (args.size() != 2) return Fail(kTool, "remove takes FILE NAME (see --help)");
  kvs::SpriteList list;
  if (!Load(fs, args[0], list)) return FailOn(args[0]);
  // Find gives an index, or a negative number when there is no match, so the sign must be tested
  // before the cast to size_t.
  const int at = list.Find(args[1]);
  if (at < 0) return Fail(kTool, "no sprite named " + args[1] + " in " + args[0]);
  list.RemoveAt(size_t(at));
  return Save(fs, args[0], list);
}

}  // namespace

int RunKvsCommand(IFileSystem& fs, const std::string& command, const std::vector<std::string>& args) {
  if (command == "create") return Create(fs, args);
  if (command == "list") return List(fs, args);
  if (command == "add") return Add(fs, args);
  if (command == "remove") return Remove(fs, args);
  return Fail(kTool, "unknown command " + command + " (see --help)");
}

}  // namespace nvx::tools
