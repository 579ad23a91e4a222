/*
 * Writes a starter project for a new module into a folder of its own: a CMake file, a C source and
 * a note on how to register it. WriteSkeleton picks the source template by kind, checks the name
 * and the target folder, and has Fill put the name and kind into the templates before WriteFile
 * stores them. The checks come before the first write, so a wrong kind, a bad name or an existing
 * target leaves the disk as it was.
 */
#include "tools/nvx-module/Skeleton.h"

#include <cctype>
#include <filesystem>
#include <fstream>

namespace nvx::moduletool {
namespace {

namespace fs = std::filesystem;

// @NAME@ is replaced by the module's name.
const char* const kProgram = R"(// @NAME@: an NVX program. The kernel loads it from Programs/@NAME@.so, calls
// DLLInit on its main thread, then Run on a thread of the program's own;
// the module is unloaded when Run returns.
#include <nvx/IComponent.h>
#include <nvx/IKernel.h>
#include <nvx/ModuleExport.h>

static IKernel* gKernel;
static volatile int gQuit;

static const char* Name(void) { return "@NAME@"; }
static const char* Version(void) { return "1.0"; }
static const char* Author(void) { return "me"; }
static void Reserved(void) {}
static void Terminate(void) { gQuit = 1; }  // the system stops: leave Run soon

static IProgramComponent gComponent = {Name, Version, Author, Reserved, Terminate, 0};

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle self) {
  (void)self;
  gKernel = kernel;
  return 1;
}
NVX_EXPORT void DLLClose(void) {}
NVX_EXPORT IComponent* GetInterface(void) { return (IComponent*)&gComponent; }

NVX_EXPORT int16_t Run(void) {
  if (gKernel->Print) gKernel->Print("@NAME@: Hello from @NAME@.\n");
  return 1;
}
)";

// The source for a device. gComponent is filled by position, so its entries must keep the order of
// the slots in IDeviceComponent. The special interface is a static table, so the pointer handed
// out stays good while the module is loaded.
const char* const kDevice = R"(// @NAME@: an NVX device. The device manager loads it from
// System/Devices/@NAME@.so (DLLInit), asks GetInterface for its level and
// kind, calls Init when it starts it and Done when it stops it, all on the
// kernel's main thread. Programs find it by name or kind and take its
// special interface.
#include <nvx/IComponent.h>
#include <nvx/IKernel.h>
#include <nvx/ModuleExport.h>

// The kind other modules look for; 1, 2, 3, 7 and 9 are the system's own.
enum { kMyKind = 100 };

// The device's own table, handed out by GetSpecialInterface.
typedef struct IMyDevice {
  int (*Answer)(void);
} IMyDevice;

static IKernel* gKernel;

static const char* Name(void) { return "@NAME@"; }
static const char* Version(void) { return "1.0"; }
static const char* Author(void) { return "me"; }
static void Reserved(void) {}
static int GetLevel(void) { return 2; }  // started with the devices of level 2
static int GetKind(void) { return kMyKind; }
static int Answer(void) { return 42; }
static IMyDevice gSpecial = {Answer};
static void* GetSpecialInterface(void) { return &gSpecial; }
static ISetup* GetSetupInterface(void) { return 0; }

static IDeviceComponent gComponent = {Name,    Version, Author, Reserved, GetLevel, GetKind, GetSpecialInterface,
                                      GetSetupInterface};

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle self) {
  (void)self;
  gKernel = kernel;
  return 1;
}
NVX_EXPORT void DLLClose(void) {}
NVX_EXPORT IComponent* GetInterface(void) { return (IComponent*)&gComponent; }
NVX_EXPORT NvxFlag Init(void) { return 1; }
NVX_EXPORT NvxFlag Done(void) { return 1; }
)";

// The source for an archiver. GetExtension gives "xyz" for index 0 and null after it, which ends
// the list for a caller counting upwards. SupportsExtension takes the same three letters in either
// case; each && stops at the end of a shorter text, so nothing past it is read. A new extension
// has to be put into both functions.
const char* const kArchiver = R"(// @NAME@: an NVX archiver. The kernel loads it from
// System/Archivers/@NAME@.so, calls Init with the kernel table and offers
// its IArchiver to every module through the file system; Done at shut-down.
// Archive and content handles stay the archiver's until they are closed.
#include <nvx/IArchiver.h>
#include <nvx/IKernel.h>
#include <nvx/ModuleExport.h>

static IKernel* gKernel;

static const char* Name(void) { return "@NAME@"; }
static const char* Version(void) { return "1.0"; }
static const char* Author(void) { return "me"; }
static void Reserved(void) {}
static NvxFlag Supports(int operation) { (void)operation; return 0; }
static const char* GetExtension(int index) { return index == 0 ? "xyz" : 0; }
static ArchiveHandle OpenArchive(const char* path) { (void)path; return 0; }  // not yet: no archive opens

// Slots left out stay null: fill them as the archiver learns more.
static IArchiver gArchiver = {.GetName = Name,
                              .GetVersion = Version,
                              .GetAuthor = Author,
                              .Reserved = Reserved,
                              .Supports = Supports,
                              .GetExtension = GetExtension,
                              .OpenArchive = OpenArchive};

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle self) {
  (void)self;
  gKernel = kernel;
  return 1;
}
NVX_EXPORT void DLLClose(void) {}
NVX_EXPORT NvxFlag Init(IKernel* kernel) {
  gKernel = kernel;
  return 1;
}
NVX_EXPORT NvxFlag Done(void) { return 1; }
NVX_EXPORT IArchiver* GetArchiverI(void) { return &gArchiver; }
NVX_EXPORT NvxFlag SupportsExtension(const char* extension) {
  return extension && (extension[0] == 'x' || extension[0] == 'X') && (extension[1] == 'y' || extension[1] == 'Y') &&
         (extension[2] == 'z' || extension[2] == 'Z') && !extension[3];
}
)";

// The build file. For a device called tide its last line becomes nvx_add_module(tide DEVICE
// tide.c), so the source must be stored as the name plus ".c", as WriteSkeleton does.
const char* const kCMake = R"(cmake_minimum_required(VERSION 3.16)
project(@NAME@ LANGUAGES C CXX)
# Configure with -DCMAKE_PREFIX_PATH=<the SDK's prefix>; install with
# cmake --install <build> --prefix <the NVX root>.
find_package(NVX REQUIRED)
nvx_add_module(@NAME@ @KIND@ @NAME@.c)
)";

// Works on its own copy of the text and replaces every @NAME@ first, then every @KIND@. A template
// without one of the marks passes through that round unchanged.
std::string Fill(std::string text, const std::string& name, const std::string& kind) {
  for (const auto& [key, value] : {std::pair<std::string, std::string>{"@NAME@", name}, {"@KIND@", kind}}) {
    // The search goes on behind the inserted value, so a value that held the mark itself could not
    // keep the loop running for ever.
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
      text.replace(at, key.size(), value);
  }
  return text;
}

// A name that is a C identifier keeps the file, the CMake target and the
// texts the same.
bool GoodName(const std::string& name) {
  // The empty test must stay first, since name[0] is read after it. 64 characters are still
  // accepted, 65 are not. The casts matter because the character functions are undefined for
  // negative values, which a plain char can hold.
  if (name.empty() || name.size() > 64 || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// Replaces a file that is already there. Binary mode keeps the line ends as they stand in the
// text.
bool WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  // One test covers it all: a failed open or write leaves the stream in a failed state, and the
  // flush brings out errors that buffering would hide until the file closes.
  return static_cast<bool>(file.flush());
}

}  // namespace

// Returns 0 when all three files are written and 1 otherwise, with the reason on err; the next
// steps for the user go to out.
int WriteSkeleton(const std::string& kind, const std::string& name, const std::string& folder, std::FILE* out,
                  std::FILE* err) {
  // The kind is matched exactly, in lower case: "Device" finds no template and is refused.
  const char* source = kind == "program"    ? kProgram
                       : kind == "device"   ? kDevice
                       : kind == "archiver" ? kArchiver
                                            : nullptr;
  if (!source) {
    std::fprintf(err, "nvx-module: the kind is program, device or archiver, not '%s'\n", kind.c_str());
    return 1;
  }
  if (!GoodName(name)) {
    std::fprintf(err, "nvx-module: '%s' is no module name (letters, digits and '_', not starting with a digit)\n",
                 name.c_str());
    return 1;
  }
  // An empty folder means the current one, so the name tide gives ./tide.
  const fs::path target = fs::path(folder.empty() ? "." : folder) / name;
  std::error_code error;
  // Anything of that name counts, even an empty folder, so existing work is not overwritten.
  if (fs::exists(target, error)) {
    std::fprintf(err, "nvx-module: %s already exists; nothing was written\n", target.c_str());
    return 1;
  }
  // The CMake call takes the kind in capitals: "device" becomes DEVICE.
  std::string upper = kind;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string registration;
  if (kind == "program") {
    registration = "System/Config/Programs.ini, folder [Programs]:\n" + name + " = \"" + name + "\"\n";
  } else if (kind == "device") {
    // The doubled backslashes are single ones in the result: for tide the line reads Path =
    // "System\Devices\tide.so".
    registration = "System/Config/Devices.ini:\n[" + name + "]\nPath = \"System\\Devices\\" + name +
                   ".so\"\nLoad = \"Startup\"\n";
  } else {
    // Archiver is the one kind left here, as others were refused above.
    registration = "System/Config/Archivers.ini:\n[" + name + "]\n";
  }
  // create_directories also returns false when the folder is already there, so one that appeared
  // since the check above counts as a failure. The chain stops at the first step that fails, and
  // files written before it stay in the folder.
  if (!fs::create_directories(target, error) || !WriteFile(target / "CMakeLists.txt", Fill(kCMake, name, upper)) ||
      !WriteFile(target / (name + ".c"), Fill(source, name, upper)) ||
      !WriteFile(target / "REGISTER.txt", "Add to " + registration)) {
    std::fprintf(err, "nvx-module: %s could not be written\n", target.c_str());
    return 1;
  }
  // Shows the same registration text as REGISTER.txt, so the two cannot differ. The arguments must
  // keep the order of the marks: the target, the name, the target four times, then the
  // registration.
  std::fprintf(out,
               "Wrote %s/: CMakeLists.txt, %s.c, REGISTER.txt\n"
               "Build:    cmake -S %s -B %s/build -DCMAKE_PREFIX_PATH=<SDK prefix> && cmake --build %s/build\n"
               "Install:  cmake --install %s/build --prefix <NVX root>\n"
               "Register: add to %s",
               target.c_str(), name.c_str(), target.c_str(), target.c_str(), target.c_str(), target.c_str(),
               registration.c_str());
  return 0;
}

}  // namespace nvx::moduletool
