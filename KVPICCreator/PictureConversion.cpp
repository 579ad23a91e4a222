/*
 * Takes dropped paths one by one and leads each bitmap through reading, an optional alpha bitmap,
 * the mipmap settings, the conversion, a preview and the save. ConvertBitmapFile owns the bitmaps
 * and the levels and lends them to the steps, so nothing of one file is left when the next begins.
 * A read or conversion that fails, or a file dialog left without a choice, ends only that file's
 * conversion; the loop in HandleDroppedFiles goes on. Reasons go to the console through the
 * module, while boxes tell the user.
 */
#include "KVPICCreator/PictureConversion.h"

#include <cstdio>
#include <utility>

#include "KVPICCreator/MipmapDialog.h"
#include "KVPICCreator/PreviewDialog.h"
#include "KVPICCreator/logic/DroppedFileKind.h"
#include "formats/kvpic/KvpicWriter.h"
#include "formats/kvpic/MipmapBuilder.h"
#include "platform/canvas/Bitmap.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/ui/Controls.h"

namespace nvx::kvpic {

using namespace nvx::platform;

namespace {

// Print is handed to the writer as a bare function with no room for a context, so Written stores
// the module here before it calls WriteKvpic.
program::ProgramModule* gModule = nullptr;  // for the writer's print function
void Print(const char* text) {
  if (gModule) gModule->Print(text);
}

int Ask(const ConversionContext& c, const std::string& text, const char* caption) {
  return ShowMessageBox(c.owner, text.c_str(), caption, mbox::kYesNo | mbox::kIconQuestion);
}

void Error(const ConversionContext& c, const std::string& text) {
  ShowMessageBox(c.owner, text.c_str(), "ERROR", mbox::kOk | mbox::kIconError);
}

// Gives an empty string when there is no file system or no current folder, because a std::string
// must not be built from a null pointer.
std::string StartFolder(const ConversionContext& c) {
  const char* folder = c.module.FileSystem() ? c.module.FileSystem()->GetCurrentDir() : nullptr;
  return folder ? folder : "";
}

// False: the conversion stops. An alpha bitmap that cannot be read may be
// left out when the user says so.
bool ChooseAlpha(const ConversionContext& c, Bitmap& alpha, bool& withAlpha) {
  // Turns true only after a successful load. A "No" and a load error the user accepts both return
  // true with this still false, and the caller then passes no alpha bitmap on.
  withAlpha = false;
  if (Ask(c, "Do you want to add an alpha-channel-bitmap?", "QUESTION") != kIdYes) return true;
  FileDialogOptions options;
  options.owner = c.owner;
  options.title = "Select Alpha-Bitmap";
  options.filters = "Bitmap Files|*.bmp|All Files|*.*";
  options.startFolder = StartFolder(c);
  options.pathMustExist = true;
  FileDialogResult chosen;
  // After a "Yes", leaving this dialog without a file gives up the whole conversion, not just the
  // alpha channel.
  if (!ShowOpenFileDialog(options, chosen)) return false;
  std::string why;
  if (LoadBmpFile(chosen.path, alpha, &why)) {
    withAlpha = true;
    return true;
  }
  c.module.Print(("KVPIC Creator: Could not read bitmap file! " + why + "\n").c_str());
  return Ask(c, "Could not read bitmap file!\n" + why + "\nWould you like to continue without an alpha-channel?",
             "Alpha-Load-Error") == kIdYes;
}

bool ChooseOutput(const ConversionContext& c, std::string& path) {
  FileDialogOptions options;
  options.owner = c.owner;
  options.title = "Select File to Save";
  options.filters = "Karvel Pictures|*.kvp|All Files|*.*";
  // Completes a name typed without an extension: "plain" is saved as "plain.KVP".
  options.defaultExtension = "KVP";
  options.startFolder = StartFolder(c);
  options.overwritePrompt = true;
  options.pathMustExist = true;
  options.refuseReadOnly = true;
  FileDialogResult chosen;
  if (!ShowSaveFileDialog(options, chosen)) return false;
  path = chosen.path;
  return true;
}

void Written(const ConversionContext& c, const std::string& path, const PictureLevels& levels) {
  IFileSystem* fs = c.module.FileSystem();
  gModule = &c.module;
  if (fs && WriteKvpic(*fs, Print, path.c_str(), levels)) {
    c.module.Print(("KVPIC Creator: File successfully written: " + path + "\n").c_str());
    return;
  }
  Error(c, "The KVPIC could not be created!\nLook at the console for details!");
}

}  // namespace

void ConvertBitmapFile(const ConversionContext& c, const std::string& path) {
  Bitmap picture;
  std::string why;
  if (!LoadBmpFile(path, picture, &why)) {
    // The same words as nvx-kvpic: the reason names the file.
    c.module.Print(("KVPIC Creator: Could not read bitmap file! " + why + "\n").c_str());
    return Error(c, "Could not read bitmap file!\n" + why);
  }
  Bitmap alpha;
  bool withAlpha = false;
  if (!ChooseAlpha(c, alpha, withAlpha)) return;
  ConvertOptions options = AskMipmapSettings(c.module.Self(), c.owner);
  PictureLevels levels;
  why.clear();
  // The move may empty picture, so nothing below reads it; the images are in levels from here on.
  // A null pointer stands for no alpha channel.
  if (!ConvertPicture(std::move(picture), withAlpha ? &alpha : nullptr, options, levels, &why)) {
    c.module.Print(("KVPIC Creator: " + why + "\n").c_str());
    return Error(c, "The KVPIC could not be created!\nLook at the console for details!");
  }
  ShowPreview(c.module.Self(), c.owner, levels);
  std::string output;
  // The preview comes first, so the user has seen the levels before naming a file. Without a name
  // they are dropped and nothing is written.
  if (ChooseOutput(c, output)) Written(c, output, levels);
}

void HandleDroppedFiles(const ConversionContext& c, const std::vector<std::string>& paths) {
  c.module.Print(("KVPIC Creator: " + std::to_string(paths.size()) + " file(s) dropped...\n").c_str());
  for (const std::string& path : paths) {
    // Only the extension counts here, so a text file named "x.bmp" still reaches ConvertBitmapFile
    // and is turned down there when it is read.
    switch (ClassifyDroppedFile(path.c_str())) {
      case DroppedFileKind::Kvpic:
        ShowMessageBox(c.owner, "Not implemented yet!", "WARNING", mbox::kOk | mbox::kIconWarning);
        break;
      case DroppedFileKind::Bitmap: ConvertBitmapFile(c, path); break;
      case DroppedFileKind::Unknown: {
        c.module.Print(("KVPIC Creator: Do not know format of file " + path + "!\n").c_str());
        Error(c, "Do not know the format of the file " + path + "! Can't convert/show it!");
        break;
      }
    }
  }
}

}  // namespace nvx::kvpic
