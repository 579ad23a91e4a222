// Runs nvx-gallery as a process under the headless display with an
// automation script and checks what it printed, logged and drew.
#include <gtest/gtest.h>

#include "testing/TextFitLog.h"

#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/canvas/Png.h"
#include "platform/canvas/SystemColors.h"

namespace {

namespace fs = std::filesystem;
using namespace nvx::platform;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class GalleryRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::absolute(fs::path(testing::TempDir()) / ("gallery_e2e_" + std::to_string(getpid())));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "pics");
    for (const char* name : {"a.bmp", "b.bmp"}) std::ofstream(dir_ / "pics" / name) << "BM";
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // Runs the gallery with the script; returns its exit status.
  int Run(const std::string& script, int seconds = 60, const std::string& display = "NVX_DISPLAY=headless") {
    return System("cd '" + dir_.string() + "' && " + GalleryCommand(script, seconds, display) +
                  " > stdout.txt 2> stderr.txt");
  }
  // Runs the gallery until its log says the script stopped, then ends it;
  // returns kStillRunning when the gallery was still running then, else
  // its own exit status.
  static constexpr int kStillRunning = 200;
  int RunUntilScriptStops(const std::string& script, int seconds = 60) {
    return System("cd '" + dir_.string() + "' && { " + GalleryCommand(script, seconds, "NVX_DISPLAY=headless") +
                  " > stdout.txt 2> stderr.txt & p=$!; "
                  "while kill -0 $p 2>/dev/null && ! grep -q '^script stopped$' log.txt 2>/dev/null; do sleep 0.05; "
                  "done; if kill -0 $p 2>/dev/null; then kill $p; wait $p; exit " +
                  std::to_string(kStillRunning) + "; fi; wait $p; }");
  }
  std::string GalleryCommand(const std::string& script, int seconds, const std::string& display) {
    std::ofstream(dir_ / "script.txt") << script;
    // What SDL leaves behind when it starts is known and not ours.
    return "LSAN_OPTIONS=print_suppressions=0:suppressions='" NVX_LSAN_SUPPRESSIONS "' " + display +
           " NVX_AUTOMATION=script.txt NVX_AUTOMATION_LOG=log.txt NVX_TEXT_FIT_LOG=fit.txt timeout " +
           std::to_string(seconds) + " '" + NVX_GALLERY_PATH + "'";
  }
  static int System(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Pics() const { return (dir_ / "pics").string(); }

  fs::path dir_;
};

// Every control, message box and file dialog of the gallery leaves room for its caption.
TEST_F(GalleryRun, EveryWindowItShowsHasRoomForItsCaptions) {
  std::string p = Pics();
  int status = Run(
      "wait-window \"NVX Gallery\" 10000\n"
      "click \"NVX Gallery\" \"&Question\"\nwait-window QUESTION\nclick QUESTION &No\n"
      "close \"NVX Gallery\"\n");
  EXPECT_EQ(status, 0);
  nvx::test::ExpectTextsFit((dir_ / "fit.txt").string(), "NVX Gallery");
}

TEST_F(GalleryRun, ScriptDrivesEveryKindOfControlAndDialog) {
  std::string p = Pics();
  int status = Run(
      "wait-window \"NVX Gallery\" 10000\n"
      "click \"NVX Gallery\" &OK\n"
      "click \"NVX Gallery\" #1020\n"
      "key END\n"
      "type \" more\"\n"
      "select \"NVX Gallery\" #1030 Bravo\n"
      "select \"NVX Gallery\" #1031 Red\n"
      "click \"NVX Gallery\" \"C&heck box\"\n"
      "click \"NVX Gallery\" #1023\n"
      "key UP\n"
      "click \"NVX Gallery\" #1032\n"
      "snapshot \"NVX Gallery\" gallery.png\n"
      "answer messagebox YES\n"
      "click \"NVX Gallery\" &Question\n"
      "answer open-file " +
      p + "/a.bmp " + p +
      "/b.bmp\n"
      "click \"NVX Gallery\" \"Open file\"\n"
      "answer save-file " +
      p +
      "/font\n"
      "click \"NVX Gallery\" \"Save file\"\n"
      "answer folder " +
      p +
      "\n"
      "click \"NVX Gallery\" Folder\n"
      "answer cancel\n"
      "click \"NVX Gallery\" \"Open file\"\n"
      "click \"NVX Gallery\" \"Message box\"\n"
      "wait-window READY\n"
      "snapshot READY messagebox.png\n"
      "click READY OK\n"
      "click \"NVX Gallery\" &Dialog\n"
      "wait-window \"Gallery Dialog\"\n"
      "type Zed\n"
      "click \"Gallery Dialog\" \"&Remember me\"\n"
      "click \"Gallery Dialog\" OK\n"
      "close \"NVX Gallery\"\n");
  ASSERT_EQ(status, 0) << ReadAll(dir_ / "stderr.txt");
  // The gallery, its message box and its dialog from a template left room for their captions.
  nvx::test::ExpectTextsFit((dir_ / "fit.txt").string(), "Gallery Dialog");

  std::string out = ReadAll(dir_ / "stdout.txt");
  const std::string expected[] = {
      "clicked OK\n",
      "text 1020: Type here more\n",
      "selected Bravo\n",
      "combo selected Red\n",
      "check box on\n",
      "up-down 6\n",
      "scrolled to 10\n",
      "question answered YES\n",
      "opened " + p + ": a.bmp, b.bmp\n",
      "saved " + p + "/font.KVF\n",
      "folder " + p + " (pics)\n",
      "open cancelled\n",
      "message box answered OK\n",
      "dialog answered OK name=Zed number=7 checked=1\n",
      "closed\n",
  };
  // Only what the script did is reported: nothing before its first click.
  EXPECT_EQ(out.rfind(expected[0], 0), 0u) << out;
  size_t at = 0;
  for (const std::string& line : expected) {
    size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing in order: " << line << "in:\n" << out;
    at = found + line.size();
  }

  std::string log = ReadAll(dir_ / "log.txt");
  EXPECT_EQ(log.find("failed"), std::string::npos) << log;
  const std::string dialogs[] = {
      "dialog messagebox caption=\"QUESTION\" text=\"Would you like to save the open KVS Archive?\" answer=YES",
      "dialog open-file caption=\"Open Bitmaps\" text=\"\" answer=" + p + "/a.bmp " + p + "/b.bmp",
      "dialog save-file caption=\"Save KV Bitmap-Font\" text=\"\" answer=" + p + "/font.KVF",
      "dialog folder caption=\"Select folder to extract files to\" text=\"\" answer=" + p,
      "dialog open-file caption=\"Open Bitmaps\" text=\"\" answer=cancel",
      "dialog messagebox caption=\"READY\" text=\"Font file successfully written!\\nThis message box has two "
      "lines.\" answer=OK",
      "dialog dialog caption=\"Gallery Dialog\" text=\"\" answer=1",
      "step 32: close \"NVX Gallery\": ok",
      "script finished",
  };
  for (const std::string& line : dialogs)
    EXPECT_NE(log.find(line + "\n"), std::string::npos) << line << "\nin:\n" << log;

  Bitmap gallery;
  std::string error;
  ASSERT_TRUE(LoadPngFile((dir_ / "gallery.png").string(), gallery, &error)) << error;
  EXPECT_EQ(gallery.width, 560);
  EXPECT_EQ(gallery.height, 372);
  EXPECT_EQ(gallery.GetPixel(4, 140), GetSystemColor(SystemColor::ButtonFace));
  // The chosen list item is drawn highlighted, somewhere in the list's second row.
  int highlighted = 0;
  for (int y = 30; y < 176; ++y) highlighted += gallery.GetPixel(500, y) == GetSystemColor(SystemColor::Highlight);
  EXPECT_GT(highlighted, 8);
  EXPECT_LT(highlighted, 30);
  // The list itself has a window-coloured background below its items.
  EXPECT_EQ(gallery.GetPixel(395, 172), GetSystemColor(SystemColor::Window));

  Bitmap box;
  ASSERT_TRUE(LoadPngFile((dir_ / "messagebox.png").string(), box, &error)) << error;
  EXPECT_GT(box.width, 200);
  EXPECT_GT(box.height, 60);
  uint32_t icon = box.GetPixel(14 + 16, 14 + 4);  // inside the information icon's blue disc
  EXPECT_GT(BlueOf(icon), 150);
  EXPECT_LT(RedOf(icon), 100);
}

TEST_F(GalleryRun, AFailedStepIsLoggedAndStopsTheScript) {
  int status = Run(
      "wait-window \"NVX Gallery\" 10000\n"
      "wait-text \"NVX Gallery\" \"No such text\" 300\n"
      "close \"NVX Gallery\"\n",
      4);
  // The script stopped before closing the window, so the gallery runs until killed.
  EXPECT_EQ(status, 124);
  std::string log = ReadAll(dir_ / "log.txt");
  EXPECT_NE(log.find("step 2: wait-text \"NVX Gallery\" \"No such text\" 300: failed: text \"No such text\" not "
                     "found in \"NVX Gallery\"\nscript stopped\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("step 3"), std::string::npos);
}

// A click on the gallery while its message box is open names the box that
// holds the window (the real box, which disables its owner).
TEST_F(GalleryRun, AClickBehindAnOpenMessageBoxNamesTheBox) {
  int status = RunUntilScriptStops(
      "wait-window \"NVX Gallery\" 10000\n"
      "click \"NVX Gallery\" \"Message box\"\n"
      "wait-window READY\n"
      "click \"NVX Gallery\" &Quit\n");
  EXPECT_EQ(status, kStillRunning);  // the script stopped with the box open
  std::string log = ReadAll(dir_ / "log.txt");
  EXPECT_NE(log.find("step 4: click \"NVX Gallery\" &Quit: failed: window \"NVX Gallery\" is disabled by the open "
                     "dialog \"READY\"\nscript stopped\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(ReadAll(dir_ / "stdout.txt").find("clicked Quit"), std::string::npos);
}

// A display number no X server listens at on this machine.
std::string UnusedXDisplay() {
  int n = 9000 + getpid() % 500;
  while (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) ++n;
  return ":" + std::to_string(n);
}

TEST_F(GalleryRun, WithoutAnXServerTheSdlDisplayFallsBackToHeadlessAndSaysWhy) {
  std::string x = UnusedXDisplay();
  struct Case {
    std::string environment;
    std::string line;  // the start of the one line on standard error
  } cases[] = {
      {"env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 NVX_DISPLAY=sdl",
       "display: cannot use \"sdl\": SDL_VIDEODRIVER=x11: "},
      {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER NVX_DISPLAY=sdl",
       "display: cannot use \"sdl\": neither DISPLAY nor WAYLAND_DISPLAY is set, running headless\n"},
      {"env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u NVX_DISPLAY DISPLAY=" + x,
       "display: cannot use \"sdl\": cannot open the X display \"" + x + "\" (no X server listens at /tmp/.X11-unix/X" +
           x.substr(1) + "), running headless\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment);
    int status = Run("wait-window \"NVX Gallery\" 10000\nclose \"NVX Gallery\"\n", 30, c.environment);
    EXPECT_EQ(status, 0);
    std::string err = ReadAll(dir_ / "stderr.txt");
    EXPECT_EQ(err.substr(0, c.line.size()), c.line) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
    EXPECT_NE(err.find("running headless\n"), std::string::npos) << err;
    EXPECT_NE(ReadAll(dir_ / "log.txt").find("script finished"), std::string::npos);
  }
}

TEST(GalleryCommandLine, HelpAndBadArguments) {
  std::string gallery = std::string("'") + NVX_GALLERY_PATH + "'";
  EXPECT_EQ(std::system((gallery + " --help > /dev/null").c_str()), 0);
  int status = std::system((gallery + " --frobnicate 2> /dev/null").c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
