// The graphics engine device: kind 2, level 1, "Drex-Engine". Its special
// interface is the IEngine table; the engine itself exists between Init
// and Done, and every slot answers its failure value outside that time.
#include <memory>
#include <mutex>

#include "devices/DrexEngine/Engine.h"
#include "devices/DrexEngine/EngineClipboard.h"
#include "devices/DrexEngine/EngineSetupPage.h"
#include "devices/common/DeviceExport.h"
#include "shared/IEngine.h"
#include "shared/ProgramNote.h"

namespace {

using nvx::drex::Engine;

// Kept by DLLInit because Init takes no arguments and needs both the kernel and the module handle.
IKernel* gKernel = nullptr;
ModuleHandle gSelf = nullptr;
nvx::drex::EngineSettings gSettings;
// Null means that the engine is not running; With tests this pointer, so resetting it turns the
// slots over to their fallbacks.
std::unique_ptr<Engine> gEngine;

// Declared ahead because gComponent needs its address, while gTable, which it returns, refers back
// to gComponent in GetDevice.
void* Special();
// Set only between DLLInit and DLLClose, and null outside that time.
ISetup* gSetup = nullptr;

// A named array, since a string literal cannot be a template argument.
constexpr char kName[] = "Drex-Engine";
// Filled in by a lambda run on the spot, so that one more field can be set before the object
// becomes const.
const IDeviceComponent gComponent = [] {
  IDeviceComponent component = nvx::devices::DeviceComponent<kName, 1, DEVICE_ENGINE, Special>();
  // Reads gSetup at each call; a value taken here would stay null, as this runs before DLLInit.
  component.GetSetupInterface = [] { return gSetup; };
  return component;
}();

// Calls the engine when there is one, else answers the fallback.
template <typename Result, typename Call>
Result With(Result fallback, Call call) {
  // Callers that pass a literal name Result themselves: a plain 0 or -1 would make it int instead
  // of, say, float or uint32_t.
  return gEngine ? call(*gEngine) : fallback;
}
template <typename Call>
void With(Call call) {
  if (gEngine) call(*gEngine);
}

// The lambdas capture nothing, so that they convert to plain function pointers, and therefore
// reach the engine through gEngine. The initialisers have to follow the order of the fields in
// IEngine, and the numbered null slots hold their places, counted from 0: LoadFont is 12, so
// Slot13 comes next. Fallbacks match the engine's own failure values: -1 for fonts, sprites and
// pictures, but 0 for a sprite archive. The last int of FillRect and DrawPicture is dropped.
const IEngine gTable = {
    .GetDevice = [] { return nvx::devices::AsComponent(&gComponent); },
    .GetWindow = [] { return With<uint32_t>(0, [](Engine& e) { return e.Window(); }); },
    .GetScreenSize = [](float* w, float* h) { With([=](Engine& e) { e.GetScreenSize(w, h); }); },
    .GetBufferCount = [] { return 2; },
    .AddNotify = [](EngineNotify n) { return NvxFlag(With<bool>(false, [=](Engine& e) { return e.AddNotify(n); })); },
    .RemoveNotify = [](EngineNotify n) { With([=](Engine& e) { e.RemoveNotify(n); }); },
    .BeginFrame = [] { With([](Engine& e) { e.BeginFrame(); }); },
    .EndFrame = [] { With([](Engine& e) { e.EndFrame(); }); },
    .Clear = [](const EngineColor* c) { With([=](Engine& e) { e.Clear(c); }); },
    .SetClip = [](const EngineRect* r) { With([=](Engine& e) { e.SetClip(r); }); },
    .GetClip = [](EngineRect* r) { With([=](Engine& e) { e.GetClip(r); }); },
    .FillRect = [](const EngineColor* c, const EngineRect* r, int) { With([=](Engine& e) { e.FillRect(c, r); }); },
    .LoadFont = [](const char* n) { return With<EngineHandle>(-1, [=](Engine& e) { return e.LoadFont(n); }); },
    .Slot13 = nullptr,
    .Slot14 = nullptr,
    .Slot15 = nullptr,
    .FreeFont = [](EngineHandle f) { With([=](Engine& e) { e.FreeFont(f); }); },
    .DrawText = [](const char* t, EngineHandle f, float x, float y,
                   const EngineColor* c) { With([=](Engine& e) { e.DrawText(t, f, x, y, c); }); },
    .GetTextWidth = [](const char* t,
                       EngineHandle f) { return With<float>(0, [=](Engine& e) { return e.GetTextWidth(t, f); }); },
    .GetFontHeight = [](EngineHandle f) { return With<float>(0, [=](Engine& e) { return e.GetFontHeight(f); }); },
    .Slot20 = nullptr,
    .DrawRectOutline = [](const EngineRect* r,
                          const EngineColor* c) { With([=](Engine& e) { e.DrawRectOutline(r, c); }); },
    .OpenSpriteArchive =
        [](const char* n) { return With<EngineHandle>(0, [=](Engine& e) { return e.OpenSpriteArchive(n); }); },
    .CloseSpriteArchive = [](EngineHandle a) { With([=](Engine& e) { e.CloseSpriteArchive(a); }); },
    .Slot24 = nullptr,
    .LoadSprite = [](EngineHandle a,
                     const char* n) { return With<EngineHandle>(-1, [=](Engine& e) { return e.LoadSprite(a, n); }); },
    .FreeSprite = [](EngineHandle s) { With([=](Engine& e) { e.FreeSprite(s); }); },
    .Slot27 = nullptr,
    .DrawSprite = [](EngineHandle s, float x, float y) { With([=](Engine& e) { e.DrawSprite(s, x, y); }); },
    .DrawSpriteStretched = [](EngineHandle s, float x, float y, float w,
                              float h) { With([=](Engine& e) { e.DrawSpriteStretched(s, x, y, w, h); }); },
    .GetSpriteWidth = [](EngineHandle s) { return With<float>(0, [=](Engine& e) { return e.GetSpriteWidth(s); }); },
    .GetSpriteHeight = [](EngineHandle s) { return With<float>(0, [=](Engine& e) { return e.GetSpriteHeight(s); }); },
    .SetCursorSprite = [](EngineHandle s, float x, float y) { With([=](Engine& e) { e.SetCursorSprite(s, x, y); }); },
    .SetCursorPos = [](float x, float y) { With([=](Engine& e) { e.SetCursorPos(x, y); }); },
    .LoadPicture = [](const char* n) { return With<EngineHandle>(-1, [=](Engine& e) { return e.LoadPicture(n); }); },
    .GetPictureWidth = [](EngineHandle p) { return With<float>(0, [=](Engine& e) { return e.GetPictureWidth(p); }); },
    .GetPictureHeight = [](EngineHandle p) { return With<float>(0, [=](Engine& e) { return e.GetPictureHeight(p); }); },
    .FreePicture = [](EngineHandle p) { With([=](Engine& e) { e.FreePicture(p); }); },
    .Slot38 = nullptr,
    .Slot39 = nullptr,
    .DrawPicture = [](EngineHandle p, const EngineRect* r, int) { With([=](Engine& e) { e.DrawPicture(p, r); }); },
    .ReadFrame =
        [](uint32_t* pixels, int capacity) {
          return NvxFlag(With<bool>(false, [=](Engine& e) { return e.ReadFrame(pixels, capacity); }));
        },
    .SetFrameRate = [](int rate) { With([=](Engine& e) { e.SetFrameRate(rate); }); },
    .SetClipboardText =
        [](const char* t) { return NvxFlag(With<bool>(false, [=](Engine&) { return nvx::drex::PutOnClipboard(t); })); },
    .GetClipboardText =
        [](char* t, int32_t capacity) {
          // The clipboard needs nothing from the engine; going through With only makes the slot
          // answer -1 while no engine runs.
          return With<int32_t>(-1, [=](Engine&) { return nvx::drex::ReadClipboard(t, capacity); });
        },
};

// The cast serves the void* result alone. The table is a const object, so nothing may be written
// through this pointer.
void* Special() { return const_cast<IEngine*>(&gTable); }

// The program that has the screen, whose Terminate the window's close box calls.
std::mutex gScreenLock;
// Guarded by gScreenLock together with gScreenTerminate; both are set and cleared as a pair, and 0
// stands for no program.
uint32_t gScreenThread = 0;
void (*gScreenTerminate)() = nullptr;

// The lock is held during the call, so that ProgramNote cannot clear the pointer between the test
// and its use. The function called must not come back into ProgramNote on the same thread, because
// std::mutex is not recursive.
void EndScreenProgram() {
  std::lock_guard<std::mutex> guard(gScreenLock);
  if (gScreenTerminate) gScreenTerminate();
}

}  // namespace

// Prepares the settings and the setup page only; the engine and its window wait for Init. The
// settings are read first because the page starts from them.
NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle self) {
  gKernel = kernel;
  gSelf = self;
  gSettings = nvx::drex::ReadEngineSettings(kernel);
  // The page can be used while no engine runs; With then drops the call, and the new rate is just
  // written to the ini file.
  gSetup = nvx::drex::EngineSetupPage(kernel, gSettings,
                                      [](int rate) { With([=](Engine& e) { e.SetFrameRate(rate); }); });
  return 1;
}

// The setup pointer is cleared before the page's entries are freed, so GetSetupInterface no longer
// hands it out.
NVX_EXPORT void DLLClose() {
  gEngine.reset();
  gSetup = nullptr;
  nvx::drex::FreeEngineSetupPage();
}

NVX_EXPORT IComponent* GetInterface() { return nvx::devices::AsComponent(&gComponent); }

NVX_EXPORT NvxFlag Init() {
  // Prints one line at a time, each with its newline. With "a\nb\n" the first pass has at 0 and
  // end 1, the second at 2 and end 3, and at 4 the loop ends. Each warning must end in '\n':
  // without one, end would be npos and end + 1 would wrap to 0.
  for (size_t at = 0, end; at < gSettings.warnings.size(); at = end + 1) {
    end = gSettings.warnings.find('\n', at);
    gKernel->Print(gSettings.warnings.substr(at, end - at + 1).c_str());
  }
  // Cleared so that a later Init on the same load does not print them again.
  gSettings.warnings.clear();
  gEngine = std::make_unique<Engine>(gKernel, gSettings);
  // Set before Start, so that the handler is in place once the window is open.
  gEngine->OnCloseRequest(EndScreenProgram);
  if (gEngine->Start(gSelf)) return 1;
  // An engine whose window did not open is dropped, which keeps the slots on their fallbacks.
  gEngine.reset();
  return 0;
}

NVX_EXPORT NvxFlag Done() {
  // Stop comes before the reset because it saves the window's place and size, which it reads from
  // the open window. Without an engine, Done still reports success.
  if (gEngine) gEngine->Stop();
  gEngine.reset();
  return 1;
}

// The kernel's word on the program that has the screen: its close box ends
// that program, and once it ended the screen shows no frame of it; the next
// program to take the screen shows a window closed meanwhile again.
NVX_EXPORT void ProgramNote(const ProgramNoteInfo* note) {
  if (!note) return;
  {
    // Held for the bookkeeping only. The engine is called after this block, since ShowIdle can
    // sleep in its frame pacing and would keep EndScreenProgram waiting.
    std::lock_guard<std::mutex> guard(gScreenLock);
    if (note->event == PROGRAM_NOTE_SCREEN) {
      gScreenThread = note->threadId;
      gScreenTerminate = note->terminate;
    } else if (note->threadId == gScreenThread) {
      // Only the end of the program that has the screen clears the pair: with thread 12 on the
      // screen, a note about thread 7 leaves it alone.
      gScreenThread = 0;
      gScreenTerminate = nullptr;
    }
  }
  if (note->event == PROGRAM_NOTE_SCREEN) With([](Engine& e) { e.ShowWindowAgain(); });
  if (note->event != PROGRAM_NOTE_SCREEN && note->heldScreen) With([](Engine& e) { e.ShowIdle(); });
}
