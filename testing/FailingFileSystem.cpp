/*
 * Counts Write and WriteLine calls together and refuses those beyond the allowance. The state is
 * global, so a new Wrap also changes the base behind the table handed out before.
 */
#include "testing/FailingFileSystem.h"

namespace nvx::test {

namespace {

IFileSystem* gBase = nullptr;
long gAllowed = -1;
long gSeen = 0;

int Write(FileHandle* file, const void* buffer, int count) {
  ++gSeen;
  // With 2 allowed, the third call makes gSeen 3 and returns 0 without reaching the base.
  if (gAllowed >= 0 && gSeen > gAllowed) return 0;
  return gBase->Write(file, buffer, count);
}

NvxFlag WriteLine(FileHandle* file, const char* text) {
  ++gSeen;
  if (gAllowed >= 0 && gSeen > gAllowed) return 0;
  return gBase->WriteLine(file, text);
}

}  // namespace

IFileSystem* FailingFileSystem::Wrap(IFileSystem* base) {
  static IFileSystem table;
  gBase = base;
  table = *base;
  table.Write = Write;
  table.WriteLine = WriteLine;
  return &table;
}

void FailingFileSystem::AllowWrites(long count) {
  gAllowed = count;
  gSeen = 0;
}

long FailingFileSystem::WritesSeen() { return gSeen; }

}  // namespace nvx::test
