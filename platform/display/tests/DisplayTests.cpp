/*
 * Checks how a display back-end is chosen and loaded, how FrameStore keeps frames, and how the
 * headless and SDL back-ends carry out requests. Display() settles on one back-end per process, so
 * tests that need a particular choice run in child processes, while the SDL tests load the library
 * directly through LoadSdl. The FrameStore is shared by the whole process: tests that store or
 * count frames use a window handle of their own and clear it at the end.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/display/DisplayBackend.h"
#include "platform/display/DisplayLibrary.h"
#include "platform/display/FrameStore.h"
#include "platform/display/HeadlessDisplay.h"

namespace nvx::platform {
namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  // Only the first call for a name saves the old value, so a test may set the same variable twice
  // and still get the original back. A null value removes the variable.
  void Set(const char* name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  // An empty optional means the variable did not exist, so it is removed again; setting it to ""
  // would leave it defined.
  ~ScopedEnv() {
    for (auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// An explicit NVX_DISPLAY wins over the others, either DISPLAY or WAYLAND_DISPLAY alone is enough
// for SDL, and an empty string counts like an unset variable.
TEST(DisplaySelection, EnvironmentChoosesTheBackEnd) {
  struct Case {
    const char* nvxDisplay;
    const char* x11;
    const char* wayland;
    const char* expected;
  } cases[] = {
      {"headless", ":0", nullptr, "headless"}, {"sdl", nullptr, nullptr, "sdl"},        {nullptr, ":1", nullptr, "sdl"},
      {nullptr, nullptr, "wayland-0", "sdl"},  {nullptr, nullptr, nullptr, "headless"}, {"", "", "", "headless"},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so the old environment is back before the next one starts.
    ScopedEnv env;
    env.Set("NVX_DISPLAY", c.nvxDisplay);
    env.Set("DISPLAY", c.x11);
    env.Set("WAYLAND_DISPLAY", c.wayland);
    EXPECT_EQ(ChosenDisplayName(), c.expected) << (c.nvxDisplay ? c.nvxDisplay : "-") << " " << (c.x11 ? c.x11 : "-");
  }
}

TEST(DisplaySelection, TestsRunHeadless) { EXPECT_STREQ(Display().Name(), "headless"); }

bool IsLoaded(const char* soname) {
  // RTLD_NOLOAD yields a handle only if the library is already mapped, so asking does not load it.
  // A handle obtained this way adds a reference, which dlclose gives back.
  void* library = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
  if (library) dlclose(library);
  return library != nullptr;
}

// Each case runs in a fresh process: the choice is made once per process.
TEST(DisplaySelectionDeathTest, SdlIsMappedOnlyWhenChosen) {
  // This style runs the test binary again for the child; a plain fork would inherit the back-end
  // already chosen and the libraries already mapped here.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child reports through its exit code, 0 when all conditions hold. _Exit skips static
  // destructors and exit handlers, so they cannot affect the result.
  EXPECT_EXIT(
      {
        setenv("NVX_DISPLAY", "headless", 1);
        bool headless = std::string(Display().Name()) == "headless";
        std::_Exit(headless && !IsLoaded(kSdlDisplayLibrary) && !IsLoaded("libSDL2-2.0.so.0") ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  // The dummy driver lets SDL start without a display. The library must be absent before the first
  // Display() call and mapped after it, which shows that this call loads it.
  EXPECT_EXIT(
      {
        setenv("NVX_DISPLAY", "sdl", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        bool before = IsLoaded(kSdlDisplayLibrary);
        bool sdl = std::string(Display().Name()) == "sdl";
        std::_Exit(!before && sdl && IsLoaded(kSdlDisplayLibrary) ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  // A back-end that cannot start is replaced by the headless one. The pattern is anchored at both
  // ends, so the single line giving the reason is all that may appear on stderr.
  EXPECT_EXIT(
      {
        setenv("NVX_DISPLAY", "sdl", 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        std::_Exit(std::string(Display().Name()) == "headless" ? 0 : 1);
      },
      testing::ExitedWithCode(0), "^display: cannot use \"sdl\": SDL_VIDEODRIVER=x11: [^\n]+, running headless\n$");
}

// Goes past Display(), so an SDL back-end can be made in this process whatever Display() has
// chosen. On failure the result is null and `error` holds the reason.
std::unique_ptr<DisplayBackend> LoadSdl(std::string& error) {
  return DisplayLibrary::Create(DisplayLibrary::PlatformFolder() + kSdlDisplayLibrary, kSdlDisplayFactory, error);
}

TEST(DisplayLibrary, SdlLibraryLiesBesideThePlatformLibrary) {
  std::string folder = DisplayLibrary::PlatformFolder();
  ASSERT_FALSE(folder.empty());
  // File names are appended to the folder without a separator, here and in LoadSdl.
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(std::filesystem::is_regular_file(folder + "libnvxplatform.so")) << folder;
  EXPECT_TRUE(std::filesystem::is_regular_file(folder + kSdlDisplayLibrary)) << folder;
}

// The three cases are a file that does not exist, a library without the factory, and the SDL
// library asked for an unknown symbol. The message must name whichever was not found.
TEST(DisplayLibrary, MissingLibraryOrFactoryIsReported) {
  std::string folder = DisplayLibrary::PlatformFolder();
  struct Case {
    std::string path;
    const char* symbol;
    const char* reasonMentions;
  } cases[] = {
      {folder + "libnvxnothing.so", kSdlDisplayFactory, "libnvxnothing.so"},
      {folder + "libnvxplatform.so", kSdlDisplayFactory, kSdlDisplayFactory},
      {folder + kSdlDisplayLibrary, "nvx_create_no_display", "nvx_create_no_display"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(DisplayLibrary::Create(c.path, c.symbol, error), nullptr) << c.path;
    EXPECT_NE(error.find(c.reasonMentions), std::string::npos) << error;
  }
}

TEST(FrameStore, KeepsTheLastFrameAndCopiesOnlyWhatChanged) {
  FrameStore& store = FrameStore::Instance();
  constexpr WindowHandle kWindow = 0x7F0001;
  Bitmap out;
  EXPECT_FALSE(store.Copy(kWindow, out));
  EXPECT_EQ(store.Serial(kWindow), 0u);

  Bitmap first(4, 3, 0x111111);
  store.Store(kWindow, first, Rect{0, 0, 4, 3});
  Bitmap second(4, 3, 0x222222);
  // Right and bottom are exclusive, so only pixels (1, 1) and (2, 1) are copied; (3, 1) keeps the
  // first frame's colour although the new bitmap differs there.
  store.Store(kWindow, second, Rect{1, 1, 3, 2});  // only the middle changed
  ASSERT_TRUE(store.Copy(kWindow, out));
  EXPECT_EQ(out.GetPixel(0, 0), 0x111111u);
  EXPECT_EQ(out.GetPixel(1, 1), 0x222222u);
  EXPECT_EQ(out.GetPixel(2, 1), 0x222222u);
  EXPECT_EQ(out.GetPixel(3, 1), 0x111111u);
  // The serial counts calls to Store: two so far.
  EXPECT_EQ(store.Serial(kWindow), 2u);

  store.Store(kWindow, Bitmap(2, 2, 0x333333), Rect{0, 0, 0, 0});  // a new size replaces all
  ASSERT_TRUE(store.Copy(kWindow, out));
  EXPECT_EQ(out.width, 2);
  EXPECT_EQ(out.GetPixel(1, 1), 0x333333u);
  store.Store(kWindow, Bitmap(2, 2, 0x444444), Rect{-5, -5, 50, 50});  // dirty beyond the surface is clipped
  ASSERT_TRUE(store.Copy(kWindow, out));
  EXPECT_EQ(out.GetPixel(0, 0), 0x444444u);

  store.Forget(kWindow);
  EXPECT_FALSE(store.Copy(kWindow, out));
}

// Headless, a frame is counted and its pixels stay with the window (the
// window-system tests read them back): a handle that is no window has none.
TEST(HeadlessDisplay, CountsFramesAndKeepsNoPixels) {
  HeadlessDisplay headless;
  constexpr WindowHandle kWindow = 0x7F0002;
  EXPECT_EQ(headless.DesktopRect(), (Rect{0, 0, 1024, 768}));
  EXPECT_FALSE(headless.ShowsWindows());
  headless.Present(kWindow, Bitmap(3, 3, 0xABCDEF), Rect{0, 0, 3, 3});
  // A frame with an empty changed area still counts, hence serial 2 below.
  headless.Present(kWindow, Bitmap(3, 3, 0xABCDEF), Rect{});
  EXPECT_EQ(FrameStore::Instance().Serial(kWindow), 2u);
  Bitmap out;
  EXPECT_FALSE(FrameStore::Instance().Copy(kWindow, out));
  EXPECT_FALSE(FrameStore::Instance().Visit(kWindow, [](const Bitmap&) {}));
  headless.WindowDestroyed(kWindow);
  EXPECT_EQ(FrameStore::Instance().Serial(kWindow), 0u);
}

TEST(SdlDisplay, RefusesToStartWithoutAnXServer) {
  ScopedEnv env;
  env.Set("DISPLAY", nullptr);
  env.Set("WAYLAND_DISPLAY", nullptr);
  env.Set("SDL_VIDEODRIVER", "x11");
  std::string error;
  EXPECT_EQ(LoadSdl(error), nullptr);
  // rfind from position 0 tests for a prefix; the rest of the message is left open.
  EXPECT_EQ(error.rfind("SDL_VIDEODRIVER=x11: ", 0), 0u) << error;

  // SDL is not let fall back to a driver that shows nothing.
  int n = 9500;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) ++n;
  // The loop above stops at the first number without a socket file, so no server is listening
  // there.
  std::string display = ":" + std::to_string(n);
  env.Set("SDL_VIDEODRIVER", nullptr);
  env.Set("DISPLAY", display.c_str());
  EXPECT_EQ(LoadSdl(error), nullptr);
  EXPECT_EQ(error, "cannot open the X display \"" + display + "\" (no X server listens at /tmp/.X11-unix/X" +
                       std::to_string(n) + ")");
}

// SDL's dummy video driver has window surfaces but shows nothing: enough
// to run the display thread's commands for real.
TEST(SdlDisplay, DisplayThreadCarriesOutWindowRequests) {
  // Declared before the back-end, so the driver setting outlasts it even if an assertion ends the
  // test early.
  ScopedEnv env;
  env.Set("SDL_VIDEODRIVER", "dummy");
  std::string error;
  std::unique_ptr<DisplayBackend> sdl = LoadSdl(error);
  ASSERT_NE(sdl, nullptr) << error;
  EXPECT_STREQ(sdl->Name(), "sdl");
  EXPECT_FALSE(sdl->DesktopRect().IsEmpty());
  constexpr WindowHandle kWindow = 0x7F0003;
  TopLevelInfo info;
  info.window = kWindow;
  info.title = "Dummy";
  info.windowRect = Rect{10, 10, 130, 110};
  info.clientRect = Rect{14, 30, 126, 106};
  info.visible = true;
  sdl->WindowCreated(info);
  // The bitmap has the size of the client rect: 126 - 14 = 112 by 106 - 30 = 76. After the move
  // below it is 212 x 176.
  sdl->Present(kWindow, Bitmap(112, 76, 0x00FF00), Rect{0, 0, 112, 76});
  sdl->WindowMoved(kWindow, Rect{20, 20, 240, 220}, Rect{24, 40, 236, 216});
  sdl->WindowTitleChanged(kWindow, "Renamed");
  sdl->RaiseWindow(kWindow);
  sdl->Present(kWindow, Bitmap(212, 176, 0x0000FF), Rect{0, 0, 212, 176});
  Bitmap out;
  // Read without waiting for the display thread: the frame must be in the store once Present
  // returns, and gone once WindowDestroyed returns.
  ASSERT_TRUE(FrameStore::Instance().Copy(kWindow, out));
  EXPECT_EQ(out.width, 212);
  sdl->WindowShown(kWindow, false, false);
  sdl->WindowDestroyed(kWindow);
  EXPECT_FALSE(FrameStore::Instance().Copy(kWindow, out));
  sdl.reset();  // joins the display thread after its queued commands
}

}  // namespace
}  // namespace nvx::platform
