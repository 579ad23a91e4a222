#pragma once
// The sprite archive editor's window: load, create, save and close a KVS
// archive, and add, remove and edit its sprites. The file format and the
// sorted sprite list are the logic library's.
#include <string>

#include "formats/kvs/KvsFormat.h"
#include "formats/kvs/SpriteList.h"
#include "platform/canvas/Font.h"
#include "shared/program/ProgramWindow.h"

namespace nvx::kvs {

class EditorWindow {
 public:
  EditorWindow(program::ProgramModule& module, PrintFunction print);
  bool Start();  // false after the frame's message when the window cannot be made
  void Run();    // until the quit flag is set; then closes the archive with its question
  void Stop();

  static platform::LResult Proc(platform::WindowHandle window, uint32_t code, platform::WParam wparam,
                                platform::LParam lparam);

 private:
  platform::WindowHandle Item(int id) const;
  platform::LResult Handle(platform::WindowHandle window, uint32_t code, platform::WParam wparam,
                           platform::LParam lparam);
  void CreateControls();
  void Command(int id, int notification);
  void Load();
  void Create();
  bool Open(const std::string& path);
  void Save();
  void Close();
  void AddSprite();
  void RemoveSprite();
  void SelectionChanged();
  void FieldChanged(int id);
  void RefillList(int select);
  void ShowSprite(int index);
  void EnableArchiveButtons(bool enable);
  void ShowError(const char* text) const;

  program::ProgramModule& module_;
  PrintFunction print_;
  program::ProgramWindow frame_;
  platform::Font font_;
  SpriteList sprites_;
  std::string path_;
  int editing_ = -1;      // the sprite shown in the fields
  bool filling_ = false;  // the fields are being filled, not edited
};

}  // namespace nvx::kvs
