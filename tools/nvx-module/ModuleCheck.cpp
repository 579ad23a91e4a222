/*
 * Loads one module file into a small kernel and reports what it exports, what its tables say and
 * which roles it can fill. CheckModule first tests the file, then starts the kernel parts, loads
 * the module and lets a Checker question it; the kind found by Component and the verdict of
 * Archiver decide which roles count. Text the module prints is gathered in gPrinted meanwhile and
 * shown after the module is unloaded. The module must stay loaded while the Checker is used, since
 * the tables and functions it calls belong to it.
 */
#include "tools/nvx-module/ModuleCheck.h"

#include <filesystem>
#include <vector>

#include "nvx/core/KernelServices.h"
#include "nvx/core/ModuleLoader.h"
#include "platform/Module.h"
#include "shared/IArchiver.h"
#include "shared/IComponent.h"
#include "shared/IKernel.h"

namespace nvx::moduletool {
namespace {

namespace fs = std::filesystem;

// What a module prints while it is looked at; shown after the report.
std::vector<std::string> gPrinted;
// Copies the text, so the line can be shown after the module that owned it is gone; null becomes
// an empty line.
void Collect(const char* text) { gPrinted.emplace_back(text ? text : ""); }

// A role is judged by export names. Device and setup component ask for the same names, so Roles
// tells them apart by kind.
struct Role {
  const char* name;
  std::vector<const char*> exports;  // besides DLLInit and DLLClose
};
const Role kRoles[] = {
    {"program", {"GetInterface", "Run"}},
    {"device", {"GetInterface", "Init", "Done"}},
    {"setup component", {"GetInterface", "Init", "Done"}},  // a device of kind 7
    {"archiver", {"GetArchiverI", "SupportsExtension", "Init", "Done"}},
};
// The names the report sorts into exported and not exported. GetSetupI is listed there but belongs
// to no role above.
const char* const kExports[] = {"DLLInit", "DLLClose",     "GetInterface",      "Init",     "Done",
                                "Run",     "GetArchiverI", "SupportsExtension", "GetSetupI"};

// Copes with a table slot left null as well as a slot that returns null; both read "(none)".
std::string Text(const char* (*slot)()) {
  const char* text = slot ? slot() : nullptr;
  return text ? "\"" + std::string(text) + "\"" : "(none)";
}

// The root a module in <root>/Programs, <root>/System/Devices or
// <root>/System/Archivers belongs to; else the current folder.
std::string RootOf(const fs::path& file) {
  // Judged by folder names alone: /nvx/System/Devices/a.so gives /nvx, while /x/Devices/a.so gives
  // the current folder, as its Devices is not inside System.
  const fs::path folder = file.parent_path();
  if (folder.filename() == "Programs") return folder.parent_path().string();
  if ((folder.filename() == "Devices" || folder.filename() == "Archivers") &&
      folder.parent_path().filename() == "System")
    return folder.parent_path().parent_path().string();
  return fs::current_path().string();
}

// Borrows the stream, the module and the kernel table and frees none of them.
class Checker {
 public:
  Checker(std::FILE* out, ModuleHandle module, IKernel* kernel) : out_(out), module_(module), kernel_(kernel) {}

  bool Has(const char* name) const { return core::GetModuleProc(module_, name) != nullptr; }
  // Null when the name is not exported. Nothing checks the type, so the caller must name the one
  // that fits the export; Init, for instance, takes the kernel in an archiver and no argument in a
  // device.
  template <typename Proc>
  Proc Get(const char* name) const {
    return reinterpret_cast<Proc>(core::GetModuleProc(module_, name));
  }

  void Exports() const {
    std::string present, absent;
    for (const char* name : kExports) (Has(name) ? present : absent) += std::string(" ") + name;
    std::fprintf(out_, "  exports:%s\n", present.empty() ? " (none)" : present.c_str());
    std::fprintf(out_, "  not exported:%s\n", absent.empty() ? " (none)" : absent.c_str());
  }

  // The roles whose exports are all there; each role is listed with what
  // it lacks.
  std::vector<std::string> Roles(int kind) const {
    std::vector<std::string> complete;
    for (const Role& role : kRoles) {
      // Each name is added with a blank before it, so the report can print the list straight after
      // "missing". For a device of kind 2 the report says: program lacks Run, device is complete,
      // setup component is refused for its kind, archiver lacks GetArchiverI and
      // SupportsExtension.
      std::string missing;
      for (const char* name : role.exports)
        if (!Has(name)) missing += std::string(" ") + name;
      // A device of kind 7 is the setup component and nothing else.
      const bool setup = std::string(role.name) == "setup component";
      const bool device = std::string(role.name) == "device";
      if (missing.empty() && device && kind == DEVICE_SETUP) {
        std::fprintf(out_, "  role device: no, its kind 7 makes it the setup component\n");
        continue;
      }
      // An unknown kind, -1, is refused here too, so a module must state kind 7 to count as the
      // setup component.
      if (missing.empty() && setup && kind != DEVICE_SETUP) {
        std::fprintf(out_, "  role setup component: no, its kind is %d, not 7\n", kind);
        continue;
      }
      std::fprintf(out_, "  role %s: %s%s\n", role.name, missing.empty() ? "complete" : "missing", missing.c_str());
      if (missing.empty()) complete.emplace_back(role.name);
    }
    return complete;
  }

  // GetInterface's table; for a device its level and kind (-1 unknown).
  int Component() const {
    auto getInterface = Get<GetInterfaceProc>("GetInterface");
    if (!getInterface) return -1;
    IComponent* component = getInterface();
    if (!component) {
      std::fprintf(out_, "  GetInterface: returned null\n");
      return -1;
    }
    std::fprintf(out_, "  name: %s\n  version: %s\n  author: %s\n", Text(component->GetName).c_str(),
                 Text(component->GetVersion).c_str(), Text(component->GetAuthor).c_str());
    // Run decides how the table is read, and must be asked first: after the four shared slots a
    // program has Terminate where a device has GetLevel, so reading a program as a device would
    // call Terminate.
    if (Has("Run")) {
      auto* program = reinterpret_cast<IProgramComponent*>(component);
      std::fprintf(out_, "  Terminate: %s\n", program->Terminate ? "yes" : "no (the program ends only by itself)");
      return -1;
    }
    // Without both exports the table is not taken for a device's, and its further slots are left
    // alone.
    if (!Has("Init") || !Has("Done")) return -1;
    auto* device = reinterpret_cast<IDeviceComponent*>(component);
    // The device is asked for its level and kind but not started: its Init is not called here.
    const int level = device->GetLevel ? device->GetLevel() : -1;
    const int kind = device->GetKind ? device->GetKind() : -1;
    std::fprintf(out_, "  device level: %d\n  device kind: %d%s\n", level, kind, KindName(kind));
    return kind;
  }

  // An archiver is started as the archiver manager starts it, asked for
  // its table and extensions, and stopped again.
  bool Archiver() const {
    auto init = Get<ArchiverInitProc>("Init");
    auto done = Get<ArchiverDoneProc>("Done");
    auto table = Get<GetArchiverIProc>("GetArchiverI");
    // True means that nothing failed. A module that is no archiver passes here and drops out in
    // Roles for its missing exports.
    if (!init || !done || !table || !Has("SupportsExtension")) return true;
    // After a failed Init neither the table nor Done is called.
    if (!init(kernel_)) {
      std::fprintf(out_, "  archiver Init: returned 0\n");
      return false;
    }
    IArchiver* archiver = table();
    if (!archiver) {
      std::fprintf(out_, "  GetArchiverI: returned null\n");
    } else {
      std::fprintf(out_, "  archiver name: %s\n  archiver version: %s\n  archiver author: %s\n",
                   Text(archiver->GetName).c_str(), Text(archiver->GetVersion).c_str(),
                   Text(archiver->GetAuthor).c_str());
      std::string extensions;
      // An archiver ends its list with null; the limit of 64 stops one that does not.
      for (int i = 0; archiver->GetExtension && i < 64; ++i) {
        const char* extension = archiver->GetExtension(i);
        if (!extension) break;
        extensions += std::string(" ") + extension;
      }
      std::fprintf(out_, "  extensions:%s\n", extensions.empty() ? " (none)" : extensions.c_str());
    }
    // Done is called even when the table was null, because Init succeeded. Its own failure is
    // reported but does not cost the role.
    if (!done()) std::fprintf(out_, "  archiver Done: returned 0\n");
    return archiver != nullptr;
  }

 private:
  static const char* KindName(int kind) {
    switch (kind) {
// Makes one case per entry of NVX_DEVICE_KINDS. The shown text is joined to its neighbours at
// compile time, so it must be a string literal.
#define NVX_KIND_NAME(name, number, shown) \
  case name: return " (" shown ")";
      NVX_DEVICE_KINDS(NVX_KIND_NAME)
#undef NVX_KIND_NAME
      default: return "";
    }
  }

  std::FILE* out_;
  ModuleHandle module_;
  IKernel* kernel_;
};

// Returns 1 so that CheckModule can refuse and leave in one statement.
int Refuse(std::FILE* out, const std::string& path, const std::string& reason) {
  std::fprintf(out, "%s: refused: %s\n", path.c_str(), reason.c_str());
  return 1;
}

void ShowPrinted(std::FILE* out) {
  for (const std::string& line : gPrinted) {
    std::fprintf(out, "  printed: %s", line.c_str());
    // Ends each piece with exactly one added line break if it has none, so the next report line
    // starts cleanly.
    if (line.empty() || line.back() != '\n') std::fputc('\n', out);
  }
  // Emptied so that a second check in the same process does not show this module's lines again.
  gPrinted.clear();
}

}  // namespace

int CheckModule(const std::string& path, const std::string& root, std::FILE* out) {
  std::error_code error;
  const fs::path file = fs::absolute(path, error);
  // A folder is told apart first, as the next test would call it "no such file".
  if (!error && fs::is_directory(file, error)) return Refuse(out, path, "a folder, not a module file");
  if (error || !fs::is_regular_file(file, error)) return Refuse(out, path, "no such file");
  char reason[512] = "";
  // The file is examined before the loader sees it, so a damaged one is refused without running
  // any of its code.
  if (!platform::IsWholeModuleFile(file.c_str(), reason, sizeof reason)) return Refuse(out, path, reason);
  std::fprintf(out, "%s\n  file: a complete shared object for this machine\n", path.c_str());

  const std::string rootDir = root.empty() ? RootOf(file) : root;
  core::InitKernelTable(rootDir.c_str(), (rootDir + "/System/Config").c_str());
  // Print is set after the file system's start, whose line tells nothing here.
  const bool fileSystem = core::StartFileSystem();
  core::SetPrintService(Collect);
  IKernel* kernelTable = core::NextTableCopy();

  ModuleHandle module = core::LoadModule(file.c_str());
  if (!module) {
    // The reason is copied before anything is shut down. The file system is stopped only if it did
    // start; a failed start does not end the check.
    std::string why = core::LastLoadFailure();
    ShowPrinted(out);
    if (fileSystem) core::StopFileSystem();
    return Refuse(out, path, why.empty() ? "the kernel's loader refused it" : why);
  }
  std::fprintf(out, "  DLLInit: returned non-zero (root %s)\n", rootDir.c_str());
  Checker checker(out, module, kernelTable);
  checker.Exports();
  // The kind must be known before Roles runs, which is why the report shows the component before
  // the roles.
  const int kind = checker.Component();
  const bool archiverOk = checker.Archiver();
  std::vector<std::string> roles = checker.Roles(kind);
  // Roles looked at exports only; an archiver whose Init failed or whose table was null loses the
  // role here, and with no other role the module is refused below.
  if (!archiverOk) std::erase(roles, std::string("archiver"));
  // Comes after the last call into the module. The printed lines follow it, so they include what
  // was printed while unloading.
  core::UnloadAllModules();
  ShowPrinted(out);
  if (fileSystem) core::StopFileSystem();
  if (roles.empty())
    return Refuse(out, path, "it has the exports of no role (program, device, setup component, archiver)");
  std::string list;
  for (const std::string& role : roles) list += (list.empty() ? "" : ", ") + role;
  std::fprintf(out, "  role: %s\n", list.c_str());
  return 0;
}

}  // namespace nvx::moduletool
