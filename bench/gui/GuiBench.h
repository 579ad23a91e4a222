#pragma once
// What the GUI benchmarks share: the real engine (800 x 600, no pacing) with
// the installed look's font, the object model on the test kernel, and a
// desktop that draws nothing and cuts its children to the screen.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/render/Render.h"
#include "KVWindows/scheme/Scheme.h"
#include "testing/gui/GuiFixture.h"
#include "testing/DeviceTestKernel.h"

namespace nvx::kvwindows::bench {

inline const GuiClass kDesktopClass = {
    .Query = [](void*, int32_t code) { return code == QueryClipChildren ? 1 : 0; },
    .GetMargins =
        [](GuiMargins* margins, void*) {
          *margins = GuiMargins{0, 0, 0, 0};
        },
    .Create = [](void*, GuiObject*, const void*) {},
    .Destroy = [](void*) {},
    .Draw = [](const DrawInfo*, void*) {},
    .HandleEvent = [](int32_t, void*, void*) { return 0; },
    .GetClassI = [](void*) -> void* { return nullptr; },
};
inline int desktopData;

inline std::unique_ptr<devices::testing::DeviceTestKernel> MakeKernel() {
  setenv("NVX_ROOT", NVX_BENCH_ROOT, 0);  // where the engine and archiver modules are
  setenv("NVX_DISPLAY", "headless", 0);
  return std::make_unique<devices::testing::DeviceTestKernel>();
}

struct Bench {
  std::unique_ptr<devices::testing::DeviceTestKernel> kernel = MakeKernel();
  IEngine* engine = nullptr;
  IGui* gui = nullptr;
  GuiObject* desktop = nullptr;
  uint32_t time = 1000;

  Bench() {
    namespace fs = std::filesystem;
    fs::copy(fs::path(NVX_BENCH_ROOT) / "Data", kernel->Path("Data"),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    kernel->WriteText("System/Config/DrexEngine.ini",
                      "[Screen]\nWidth = \"800\"\nHeight = \"600\"\n[Frame]\nRate = \"0\"\n");
    engine = static_cast<IEngine*>(kernel->StartDevice("DrexEngine")->GetSpecialInterface());
    test::StartTestGui();
    // The object model runs on the test kernel; text and frames go to the real engine.
    Device().engine = engine;
    LoadedScheme().font = static_cast<int16_t>(engine->LoadFont("Classic"));
    gui = Gui();
    GuiRect screen{0, 0, 799, 599};
    desktop = gui->CreateCustomObject(&kDesktopClass, &desktopData, nullptr, &screen, nullptr);
    gui->SetDesktop(desktop);
  }

  // The scheme sprites of the installed look, for widgets that draw them.
  void LoadSchemeSprites() {
    EngineHandle archive = engine->OpenSpriteArchive("Classic");
    for (int i = 0; i < kSchemeSpriteCount; ++i) {
      EngineHandle sprite = archive ? engine->LoadSprite(archive, kSchemeSpriteNames[i]) : -1;
      float width = sprite >= 0 ? engine->GetSpriteWidth(sprite) : 0.0f;
      float height = sprite >= 0 ? engine->GetSpriteHeight(sprite) : 0.0f;
      LoadedScheme().sprites[i] = SchemeSpriteInfo{static_cast<int16_t>(sprite), width, height};
    }
    if (archive) engine->CloseSpriteArchive(archive);
  }

  void Frame() {
    time += 8;
    test::SetTestTime(time);
    RenderFrame(time);
  }
};

inline Bench& Shared() {
  static Bench* bench = new Bench;  // kept for the process: the engine's window thread runs until exit
  return *bench;
}

}  // namespace nvx::kvwindows::bench
