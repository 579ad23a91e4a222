#pragma once
// What the converter does with the files dropped on its window: each one in
// turn by its kind, and the conversion of one bitmap with its questions,
// dialogs, preview and save dialog.
#include <string>
#include <vector>

#include "shared/program/ProgramModule.h"

namespace nvx::kvpic {

struct ConversionContext {
  program::ProgramModule& module;
  unsigned owner;  // the main window, owner of every box and dialog
};

void HandleDroppedFiles(const ConversionContext& context, const std::vector<std::string>& paths);
void ConvertBitmapFile(const ConversionContext& context, const std::string& path);

}  // namespace nvx::kvpic
