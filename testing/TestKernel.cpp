/*
 * Keeps what a test sets in one State and builds a single kernel table from it. Most setters
 * change the state and then call Refill, which starts from the base table, if there is one, and
 * lays the test's own slots over it. The table stays at one address, so code that kept the pointer
 * sees later settings too. The slots read the state when they are called, not when they are
 * installed.
 */
#include "testing/TestKernel.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace nvx::test {
namespace {

struct HeldDevice {
  std::string name;
  IComponent* component;
};

struct State {
  std::optional<IKernel> base;
  IFileSystem* fs = nullptr;
  bool hasFileSystem = true;  // the plain kernel answers GetFileSystem, even with null
  IDeviceManager* manager = nullptr;
  std::vector<HeldDevice> devices;
  // Chooses kHoldingManager over manager. It is apart from devices so that an empty list can still
  // be served.
  bool holdsDevices = false;
  IProgramHandler* programs = nullptr;
  bool hasRoot = false, hasConfig = false;
  bool hasTime = false;
};

// Apart from the rest, and assigned only when they change: a module may
// keep the text GetRootDir gave while a fixture sets the same folder again.
std::string gRoot, gConfig;

// Read by devices on their own threads while the test moves it on.
std::atomic<uint32_t> gTime{0};

State& S() {
  static State state;
  return state;
}

IKernel table{};

// failAfter counts down to 0 and stays there: with 2, two calls go through and the later ones
// return null, uncounted, until it is set again.
void* Alloc(int size) {
  if (TestKernel::failAfter == 0) return nullptr;
  if (TestKernel::failAfter > 0) --TestKernel::failAfter;
  ++TestKernel::allocs;
  if (S().base && S().base->Alloc) return S().base->Alloc(size);
  return size > 0 ? std::malloc(static_cast<size_t>(size)) : nullptr;
}

// Picks the base's Free or std::free as Alloc picks its source, so a block must be freed under the
// base it was allocated under. Null is not counted.
void Free(void* block) {
  if (!block) return;
  ++TestKernel::frees;
  if (S().base && S().base->Free) S().base->Free(block);
  else std::free(block);
}

const char* Name() { return "Test Kernel"; }
IFileSystem* GetFileSystem() { return S().fs; }
IProgramHandler* GetProgramHandler() { return S().programs; }
const char* GetRootDir() { return gRoot.c_str(); }
const char* GetConfigDir() { return gConfig.c_str(); }
uint32_t GetTime() { return gTime.load(); }

// The manager of the devices added: all of them running, opened as they are.
const HeldDevice* Held(int index) {
  // The pointer leads into the vector and holds only until devices are added or removed.
  return index >= 0 && size_t(index) < S().devices.size() ? &S().devices[size_t(index)] : nullptr;
}
// Needs a component whose table is laid out as an IDeviceComponent; AddDevice does not check this.
int KindOf(const HeldDevice& d) { return reinterpret_cast<IDeviceComponent*>(d.component)->GetKind(); }

const IDeviceManager kHoldingManager = {
    .GetName = [] { return "Test devices"; },
    .GetVersion = [] { return "1.0"; },
    .GetAuthor = [] { return "tests"; },
    .Reserved = nullptr,
    .ReleaseDevice = [](IComponent*) {},
    .GetDeviceName = [](int i) { return Held(i) ? Held(i)->name.c_str() : nullptr; },
    .GetDeviceKind = [](int i) { return Held(i) ? KindOf(*Held(i)) : -1; },
    .OpenDevice = [](int i) { return Held(i) ? Held(i)->component : nullptr; },
    .PeekDevice = [](int i) { return Held(i) ? Held(i)->component : nullptr; },
    .FindDevice =
        [](const char* name) {
          // A null name skips the loop and gives -1; of two devices with the same name the first
          // added is found.
          for (size_t i = 0; name && i < S().devices.size(); ++i)
            if (S().devices[i].name == name) return int(i);
          return -1;
        },
    .FindDevicesByKind = nullptr,
    .FindRunningDevice = nullptr,
    .FindRunningDevicesByKind =
        [](int kind, int* indexes) {
          // The caller's array needs room for every match, as no capacity is passed.
          int count = 0;
          for (size_t i = 0; i < S().devices.size(); ++i)
            if (KindOf(S().devices[i]) == kind) indexes[count++] = int(i);
          return count;
        },
    .ListRunningDevices = nullptr,
};

IDeviceManager* GetDeviceManager() {
  return S().holdsDevices ? const_cast<IDeviceManager*>(&kHoldingManager) : S().manager;
}

// Rewritten only when it changes: device threads may be reading it.
void Refill() {
  // Starting afresh each time lets a slot fall back to the base, or to null, once its setting is
  // gone.
  IKernel t = S().base ? *S().base : IKernel{};
  if (!S().base) t.GetName = t.GetVersion = t.GetAuthor = Name;
  t.Alloc = Alloc;
  t.Free = Free;
  t.Print = PrintRecorder::Record;
  if (S().hasFileSystem) t.GetFileSystem = GetFileSystem;
  if (S().manager || S().holdsDevices) t.GetDeviceManager = GetDeviceManager;
  if (S().programs) t.GetProgramHandler = GetProgramHandler;
  if (S().hasRoot) t.GetRootDir = GetRootDir;
  if (S().hasConfig) t.GetConfigDir = GetConfigDir;
  if (S().hasTime) t.GetTime = GetTime;
  if (std::memcmp(&t, &table, sizeof t) != 0) table = t;
}

}  // namespace

int TestKernel::allocs = 0;
int TestKernel::frees = 0;
int TestKernel::failAfter = -1;

IKernel* TestKernel::Table() {
  Refill();
  return &table;
}

IKernel* TestKernel::Plain(IFileSystem* fs) {
  // Drops the folder slots through hasRoot and hasConfig but leaves the texts of gRoot and
  // gConfig, so pointers given out earlier stay valid.
  S() = State{};
  gTime = 0;
  S().fs = fs;
  return Table();
}

void TestKernel::UseServicesOf(const IKernel* base) {
  // Copied by value: later changes to the caller's table do not reach this one.
  if (base) S().base = *base;
  else S().base.reset();
  // With a base and no file system set, the base's GetFileSystem shows through; one set by the
  // test wins over it.
  S().hasFileSystem = !base || S().fs;
  Refill();
}

IKernel* TestKernel::Counting(const IKernel* base) {
  // Has to come first, as it would wipe the base set on the next line.
  Plain(nullptr);
  UseServicesOf(base);
  ResetCounts();
  return Table();
}

void TestKernel::SetFileSystem(IFileSystem* fs) {
  S().fs = fs;
  // Makes even a null file system hide the base's.
  S().hasFileSystem = true;
  Refill();
}

void TestKernel::SetDeviceManager(IDeviceManager* manager) {
  S().manager = manager;
  S().holdsDevices = false;
  Refill();
}

void TestKernel::AddDevice(const std::string& name, IComponent* device) {
  S().devices.push_back({name, device});
  S().holdsDevices = true;
  Refill();
}

// Needs no Refill: the manager's functions read the list at each call.
void TestKernel::RemoveLastDevice() {
  if (!S().devices.empty()) S().devices.pop_back();
}

void TestKernel::ClearDevices() {
  S().devices.clear();
  S().holdsDevices = true;
  Refill();
}

void TestKernel::SetProgramHandler(IProgramHandler* handler) {
  S().programs = handler;
  Refill();
}

void TestKernel::SetRootDir(const std::string& dir) {
  if (gRoot != dir) gRoot = dir;
  S().hasRoot = true;
  Refill();
}

void TestKernel::SetConfigDir(const std::string& dir) {
  if (gConfig != dir) gConfig = dir;
  S().hasConfig = true;
  Refill();
}

void TestKernel::SetTime(uint32_t time) {
  gTime = time;
  S().hasTime = true;
  Refill();
}

// Does not install the GetTime slot; only SetTime does, so that comes first.
void TestKernel::AdvanceTime(uint32_t units) { gTime += units; }

void TestKernel::ResetCounts() {
  allocs = frees = 0;
  failAfter = -1;
}

}  // namespace nvx::test
