#pragma once
// Random operations on an archive together with an in-memory model of
// what its contents must be: the model test and the fault test share them.
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "formats/wad/Compaction.h"
#include "formats/wad/WadEngine.h"

namespace nvx::wad::testing {

struct ModelContent {
  std::string name;  // As last created or renamed.
  std::string bytes;
};

// Contents by lower-case name.
using Model = std::map<std::string, ModelContent>;

struct Op {
  // Append: bytes written at the content's end in the pieces given; Batch:
  // the contents of batch added together.
  enum Kind { Create, Write, Remove, Rename, Reopen, Add, Append, Batch, Compact } kind;
  std::string name;
  std::string newName;
  uint32_t position = 0;  // For writes; clipped to the content's size.
  std::string bytes;      // For writes and adds.
  std::vector<uint32_t> pieces;
  std::vector<ModelContent> batch;
};

std::string Lower(std::string text);

class Script {
 public:
  // With appends, Append and Batch operations are made too.
  explicit Script(uint32_t seed, bool appends = false) : random_(seed), appends_(appends) {}
  Op Next(const Model& model);

 private:
  Op NextAppend(const Model& model, uint32_t dice);
  std::string AnyName();
  std::string ExistingName(const Model& model);
  uint32_t Below(uint32_t bound) { return bound ? random_() % bound : 0; }
  std::mt19937 random_;
  bool appends_;
};

// How Compact cuts the file; none leaves it at its length.
FileCutter& ScriptCutter();

// Applies the operation to an open archive; Reopen is left to the caller.
// Gives whether the engine reported success.
bool Apply(WadArchive* archive, const Op& op);
// The model after the operation, and whether the engine must succeed.
bool ApplyToModel(Model& model, const Op& op);
// Empty when the archive's contents equal the model, else what differs.
std::string CompareWithModel(WadArchive* archive, const Model& model);
std::string ReadWhole(WadArchive* archive, const char* name, bool* found);

}  // namespace nvx::wad::testing
