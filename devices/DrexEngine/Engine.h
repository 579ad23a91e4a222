#pragma once
// The software graphics engine behind the IEngine table: one frame of the
// screen size, the resources, the engine's cursor, the window that shows
// finished frames, and the pacing of EndFrame. Every call takes the
// engine's lock, so clients on several threads are kept apart.
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "devices/DrexEngine/EngineSettings.h"
#include "devices/DrexEngine/render/Frame.h"
#include "devices/DrexEngine/resources/Resources.h"
#include "devices/DrexEngine/window/EngineWindow.h"
#include "devices/DrexEngine/window/Presentation.h"
#include "shared/EngineTypes.h"

struct IKernel;

namespace nvx::drex {

class Engine {
 public:
  Engine(IKernel* kernel, const EngineSettings& settings);
  bool Start(void* instance);  // opens the window; prints why not
  void Stop();

  uint32_t Window() const { return window_.Handle(); }
  void GetScreenSize(float* width, float* height);
  bool AddNotify(EngineNotify notify);
  void RemoveNotify(EngineNotify notify);
  void BeginFrame();
  void EndFrame();
  void Clear(const EngineColor* color);
  void SetClip(const EngineRect* rect);
  void GetClip(EngineRect* rect);
  void FillRect(const EngineColor* color, const EngineRect* rect);
  void DrawRectOutline(const EngineRect* rect, const EngineColor* color);

  int LoadFont(const char* name);
  void FreeFont(int font);
  void DrawText(const char* text, int font, float x, float y, const EngineColor* color);
  float GetTextWidth(const char* text, int font);
  float GetFontHeight(int font);

  int OpenSpriteArchive(const char* name);
  void CloseSpriteArchive(int archive);
  int LoadSprite(int archive, const char* name);
  void FreeSprite(int sprite);
  void DrawSprite(int sprite, float x, float y);
  void DrawSpriteStretched(int sprite, float x, float y, float width, float height);
  float GetSpriteWidth(int sprite);
  float GetSpriteHeight(int sprite);
  void SetCursorSprite(int sprite, float hotX, float hotY);
  void SetCursorPos(float x, float y);

  int LoadPicture(const char* name);
  void FreePicture(int picture);
  float GetPictureWidth(int picture);
  float GetPictureHeight(int picture);
  void DrawPicture(int picture, const EngineRect* rect);

  bool ReadFrame(uint32_t* pixels, int capacity);
  // Between programs: a black frame with the engine's own arrow, which then
  // follows the mouse by itself.
  void ShowIdle();
  void OnCloseRequest(std::function<void()> request) { window_.OnCloseRequest(std::move(request)); }
  // A program takes the screen: a window closed since is shown again.
  void ShowWindowAgain() { window_.ShowAgainIfClosed(); }
  void SetFrameRate(int framesPerSecond);

 private:
  void Say(const std::string& line);
  void Screenshot();
  void FollowWindowSize();
  void Pace();

  std::recursive_mutex lock_;
  IKernel* kernel_;
  Frame frame_;
  Presentation presentation_;
  EngineWindow window_;
  Resources resources_;
  std::vector<EngineNotify> notifies_;
  int frameRate_;
  std::chrono::steady_clock::time_point nextFrame_{};
  EngineSettings settings_;
};

}  // namespace nvx::drex
