/*
 * Makes reproducible random operations and carries each out twice, on a real archive and on a map
 * that says what the archive must hold. The script draws the next operation from its seeded
 * generator and the current model, so the same seed and model history give the same sequence. One
 * function applies it to the model and predicts success or refusal, another runs it through the
 * engine and reports what happened, and the caller compares the two. A last comparison reads the
 * contents back from the archive and describes the first difference.
 */
#include "formats/wad/tests/WadScript.h"

#include "formats/wad/ContentBatch.h"

#include <algorithm>
#include <set>

namespace nvx::wad::testing {

// Changes only A to Z, whatever the locale. Model keys go through here, so lookups must too.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// The list is short so that names collide often. It holds "alpha" and "ALPHA", which share one
// model key, and a name of 35 characters to exercise cutting and refusal.
std::string Script::AnyName() {
  static const char* const kNames[] = {"alpha",
                                       "Beta",
                                       "gamma",
                                       "delta",
                                       "eps",
                                       "zeta",
                                       "eta",
                                       "theta",
                                       "iota",
                                       "kappa",
                                       "lambda",
                                       "mu",
                                       "ALPHA",
                                       "nu",
                                       "xi",
                                       "omicron",
                                       "a-name-of-exactly-31-characters",
                                       "a-name-that-is-longer-than-31-chars"};
  return kNames[Below(sizeof kNames / sizeof kNames[0])];
}

std::string Script::ExistingName(const Model& model) {
  // One time in eight the name may belong to no content, so that operations on missing contents
  // are tried as well.
  if (model.empty() || Below(8) == 0) return AnyName();
  auto it = model.begin();
  std::advance(it, Below(static_cast<uint32_t>(model.size())));
  return it->second.name;
}

// Appends of up to a few hundred KiB in pieces, and batches of up to four
// new contents.
Op Script::NextAppend(const Model& model, uint32_t dice) {
  Op op{};
  op.kind = Op::Append;
  op.name = ExistingName(model);
  // Next passes only dice from 90 to 99, so even values give a batch and odd ones an append.
  if (dice % 2 == 0) {
    op.kind = Op::Batch;
    std::set<std::string> names;
    for (uint32_t i = 0, count = 1 + Below(4); i < count; ++i) {
      std::string name = AnyName().substr(0, kMaxNameLength);
      // Names already in the model or in this batch are skipped, because ApplyToModel stores a
      // batch without checking for duplicates. The batch can therefore end up smaller than count,
      // or empty.
      if (model.count(Lower(name)) || !names.insert(Lower(name)).second) continue;
      std::string bytes(Below(3) == 0 ? 0 : Below(5000), '\0');
      for (char& c : bytes) c = static_cast<char>('A' + Below(26));
      op.batch.push_back({name, bytes});
    }
    return op;
  }
  for (uint32_t i = 0, count = 1 + Below(6); i < count; ++i) {
    uint32_t piece = Below(4) == 0 ? Below(200000) : Below(3000);
    op.pieces.push_back(piece);
    // The bytes grow along with the pieces, so the piece lengths always add up to the size of
    // bytes.
    for (uint32_t j = 0; j < piece; ++j) op.bytes += static_cast<char>('a' + Below(26));
  }
  return op;
}

Op Script::Next(const Model& model) {
  uint32_t dice = Below(100);
  if (appends_ && dice >= 90) return NextAppend(model, dice);
  Op op{};
  op.kind = Op::Write;
  op.name = ExistingName(model);
  // Out of 100 dice values, 12 create, 6 add, 12 remove, 8 rename, 3 reopen and 4 compact. The
  // rest write: 55 values, or 45 when appends take the top ten.
  if (dice < 18) {
    op.kind = dice < 12 ? Op::Create : Op::Add;
    op.name = AnyName();
  } else if (dice < 30) {
    op.kind = Op::Remove;
  } else if (dice < 38) {
    op.kind = Op::Rename;
    // A third of the renames aim at a name that is probably taken, possibly the content's own.
    op.newName = Below(3) == 0 ? ExistingName(model) : AnyName();
  } else if (dice < 41) {
    op.kind = Op::Reopen;
  } else if (dice < 45) {
    op.kind = Op::Compact;
  }
  if (op.kind != Op::Write && op.kind != Op::Add) return op;
  auto found = model.find(Lower(op.name));
  uint32_t size = found == model.end() || op.kind == Op::Add ? 0 : static_cast<uint32_t>(found->second.bytes.size());
  // The position never passes the end, so a write leaves no gap. With 100 bytes it is 100 a
  // quarter of the time, otherwise anything from 0 to 100.
  op.position = Below(4) == 0 ? size : Below(size + 1);
  uint32_t length = Below(5) == 0 ? Below(6000) : Below(300);
  for (uint32_t i = 0; i < length; ++i) op.bytes += static_cast<char>('a' + Below(26));
  // Half the adds stream their bytes in pieces, as the tools do with files.
  if (op.kind == Op::Add && Below(2) == 0) {
    for (uint32_t left = length, count = 2 + Below(3); count > 0; --count) {
      // The last piece takes what is left, so the sum is exact: 100 bytes in three pieces may
      // become 40, 10 and 50. Pieces of 0 can occur.
      uint32_t piece = count == 1 ? left : Below(left + 1);
      op.pieces.push_back(piece);
      left -= piece;
    }
  }
  return op;
}

namespace {

bool ApplyAppend(WadArchive* archive, const Op& op) {
  WadContent* content = OpenContent(archive, op.name.c_str());
  if (!content) return false;
  bool ok = SeekContent(content, ContentSize(content));
  // The step adds the piece just written to done before i moves on: pieces of 10 and 20 are taken
  // from offsets 0 and 10.
  for (uint32_t done = 0, i = 0; ok && i < op.pieces.size(); done += op.pieces[i++]) {
    ok = WriteContent(content, op.bytes.data() + done, op.pieces[i]) == op.pieces[i];
  }
  // SettleWrites stands first so that it runs even after a failed write. It brings held-back
  // appends to an end before the caller checks the file.
  ok = SettleWrites(archive) && ok;
  CloseContent(content);
  return ok;
}

// Whole, or streamed in pieces: after an empty create (odd piece counts) or
// after adding the first piece (even ones).
bool ApplyAdd(WadArchive* archive, const Op& op) {
  const std::vector<uint32_t>& pieces = op.pieces;
  uint32_t first = pieces.empty() ? static_cast<uint32_t>(op.bytes.size()) : pieces.size() % 2 ? 0 : pieces[0];
  uint32_t written = 0;
  WadContent* content = AddContent(archive, op.name.c_str(), op.bytes.data(), first, &written);
  if (!content) return false;
  bool ok = written == first;
  // Starts after the piece that AddContent already took. Pieces 40 and 60 add 40 bytes and then
  // write from offset 40; pieces 40, 10 and 50 add nothing and write all three.
  for (size_t i = first == 0 || pieces.empty() ? 0 : 1; ok && i < pieces.size(); ++i) {
    ok = WriteContent(content, op.bytes.data() + written, pieces[i]) == pieces[i];
    written += pieces[i];
  }
  ok = SettleWrites(archive) && ok;
  CloseContent(content);
  return ok;
}

// A content the batch refuses (the archive has free ranges) is added alone,
// as nvx-wad does.
bool ApplyBatch(WadArchive* archive, const Op& op) {
  ContentBatch batch(archive);
  bool ok = true;
  for (const ModelContent& content : op.batch) {
    uint32_t count = static_cast<uint32_t>(content.bytes.size());
    if (batch.Add(content.name.c_str(), content.bytes.data(), count)) continue;
    // What the batch took so far is committed before the refused content is added alone; the same
    // batch then goes on with the remaining contents.
    ok = batch.Commit() && ok;
    uint32_t written = 0;
    WadContent* added = AddContent(archive, content.name.c_str(), content.bytes.data(), count, &written);
    ok = ok && added && written == count;
    CloseContent(added);
  }
  return batch.Commit() && ok;
}

}  // namespace

bool Apply(WadArchive* archive, const Op& op) {
  switch (op.kind) {
    case Op::Create: {
      WadContent* content = CreateContent(archive, op.name.c_str());
      if (content) CloseContent(content);
      return content != nullptr;
    }
    case Op::Add: return ApplyAdd(archive, op);
    case Op::Write: {
      WadContent* content = OpenContent(archive, op.name.c_str());
      if (!content) return false;
      bool ok = SeekContent(content, op.position) &&
                WriteContent(content, op.bytes.data(), static_cast<uint32_t>(op.bytes.size())) == op.bytes.size();
      CloseContent(content);
      return ok;
    }
    case Op::Remove: return RemoveContent(archive, op.name.c_str());
    case Op::Rename: return RenameContent(archive, op.name.c_str(), op.newName.c_str());
    case Op::Reopen: return true;
    case Op::Append: return ApplyAppend(archive, op);
    case Op::Batch: return ApplyBatch(archive, op);
    case Op::Compact: {
      CompactReport::Outcome outcome = CompactArchive(archive, ScriptCutter()).outcome;
      // Having nothing to gain counts as success, since the model expects every Compact to
      // succeed.
      return outcome == CompactReport::Outcome::Compacted || outcome == CompactReport::Outcome::NothingToGain;
    }
  }
  return false;
}

FileCutter& ScriptCutter() {
  static FileCutter cutter;
  return cutter;
}

bool ApplyToModel(Model& model, const Op& op) {
  auto found = model.find(Lower(op.name));
  switch (op.kind) {
    case Op::Create: {
      // Create and Add shorten a long name before looking it up and storing it, whereas Rename
      // refuses one.
      std::string cut = op.name.substr(0, kMaxNameLength);
      if (model.count(Lower(cut))) return false;
      model[Lower(cut)] = ModelContent{cut, ""};
      return true;
    }
    case Op::Add: {
      std::string cut = op.name.substr(0, kMaxNameLength);
      if (model.count(Lower(cut))) return false;
      model[Lower(cut)] = ModelContent{cut, op.bytes};
      return true;
    }
    case Op::Write: {
      if (found == model.end() || op.position > found->second.bytes.size()) return false;
      std::string& bytes = found->second.bytes;
      // Grows the content only when the write passes its end: 5 bytes at position 8 of a 10-byte
      // content make it 13 long. A write never shortens it.
      if (bytes.size() < op.position + op.bytes.size()) bytes.resize(op.position + op.bytes.size());
      bytes.replace(op.position, op.bytes.size(), op.bytes);
      return true;
    }
    case Op::Remove:
      if (found == model.end()) return false;
      model.erase(found);
      return true;
    case Op::Rename: {
      if (found == model.end() || op.newName.size() > kMaxNameLength) return false;
      auto holder = model.find(Lower(op.newName));
      // A content may be renamed to its own name in another case, such as "alpha" to "ALPHA", as
      // the holder is then the content itself.
      if (holder != model.end() && holder != found) return false;
      // Copied first because the erase invalidates found. Erasing must also come before storing,
      // or a change of case alone would delete the new entry under the same key.
      ModelContent content{op.newName, found->second.bytes};
      model.erase(found);
      model[Lower(op.newName)] = content;
      return true;
    }
    case Op::Reopen: return true;
    case Op::Append:
      if (found == model.end()) return false;
      found->second.bytes += op.bytes;
      return true;
    case Op::Batch:
      for (const ModelContent& content : op.batch) model[Lower(content.name)] = content;
      return true;
    case Op::Compact: return true;
  }
  return false;
}

std::string ReadWhole(WadArchive* archive, const char* name, bool* found) {
  WadContent* content = OpenContent(archive, name);
  *found = content != nullptr;
  if (!content) return "";
  std::string bytes(ContentSize(content), '\0');
  // A short read shortens the string, so it shows up as a difference in the comparison.
  bytes.resize(ReadContent(content, bytes.data(), static_cast<uint32_t>(bytes.size())));
  CloseContent(content);
  return bytes;
}

std::string CompareWithModel(WadArchive* archive, const Model& model) {
  std::set<std::string> names;
  for (uint32_t i = 0; const char* name = ContentName(archive, i); ++i) names.insert(Lower(name));
  // With equal counts, finding every model key among the names below also proves that the archive
  // has no extra ones.
  if (names.size() != model.size()) {
    return "the archive holds " + std::to_string(names.size()) + " contents, the model " + std::to_string(model.size());
  }
  for (const auto& [key, content] : model) {
    if (!names.count(key)) return "missing content '" + content.name + "'";
    bool found = false;
    std::string bytes = ReadWhole(archive, content.name.c_str(), &found);
    if (bytes != content.bytes) {
      return "content '" + content.name + "' has " + std::to_string(bytes.size()) + " bytes that differ from the " +
             std::to_string(content.bytes.size()) + " of the model";
    }
  }
  return "";
}

}  // namespace nvx::wad::testing
