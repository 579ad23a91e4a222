#pragma once
// What the program handler needs of its window, so that it runs without one.
#include "shared/ConfigFile.h"

namespace nvx {

class ProgramHandlerView {
 public:
  virtual ~ProgramHandlerView() = default;
  virtual bool Create(ConfigFile* programsIni) = 0;
  virtual void* AddButton(const char* caption, int entryId) = 0;
  virtual void RemoveButton(void* button) = 0;
  virtual void Layout() = 0;
  virtual void Destroy() = 0;
  // Where a new "Programs.ini" object is after the entry list was reloaded.
  virtual void SetConfig(ConfigFile* programsIni) = 0;
};

}  // namespace nvx
