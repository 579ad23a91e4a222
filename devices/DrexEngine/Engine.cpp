/*
 * Draws in software into a hidden frame and shows each finished one in a window. Drawing calls
 * paint into frame_ with fonts, sprites and pictures looked up by handle in resources_; a handle
 * that finds nothing draws nothing and measures 0. EndFrame exchanges the painted pixels with
 * presentation_, has window_ repaint the changed area and then waits for the next time slot. The
 * drawing and resource calls hold lock_, which is recursive because methods call one another and
 * clients' callbacks run under it. Screen size changes are taken up in BeginFrame alone.
 */
#include "devices/DrexEngine/Engine.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "devices/DrexEngine/render/Blend.h"
#include "devices/DrexEngine/render/Painter.h"
#include "devices/DrexEngine/window/Screenshot.h"
#include "platform/Clock.h"
#include "shared/IKernel.h"

namespace nvx::drex {
namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Packs the colour as 0x00RRGGBB: the bytes 255, 128 and 0 give 0x00FF8000. Alpha is left out, and
// callers pass it on separately.
uint32_t Rgb(const EngineColor& c) {
  return uint32_t(UnitToByte(c.r)) << 16 | uint32_t(UnitToByte(c.g)) << 8 | UnitToByte(c.b);
}
// The cast comes before the shift because a byte of 128 or more moved up 24 bits does not fit an
// int.
uint32_t Argb(const EngineColor& c) { return uint32_t(UnitToByte(c.a)) << 24 | Rgb(c); }

// Building a std::string from a null pointer is undefined, so a null name becomes an empty one.
std::string Text(const char* name) { return name ? name : ""; }

// Without a kernel, or without its GetRootDir, the path is taken from the current directory:
// "./Data/Engine".
std::string DataDir(IKernel* kernel) {
  return std::string(kernel && kernel->GetRootDir ? kernel->GetRootDir() : ".") + "/Data/Engine";
}

IFileSystem* FileSystemOf(IKernel* kernel) {
  return kernel && kernel->GetFileSystem ? kernel->GetFileSystem() : nullptr;
}

}  // namespace

// Members are built in the order Engine.h declares them, so presentation_ must stay ahead of
// window_, which is given it. The frame and the presentation start at the same size because
// EndFrame exchanges their pixels.
Engine::Engine(IKernel* kernel, const EngineSettings& settings)
    : kernel_(kernel),
      frame_(settings.width, settings.height),
      presentation_(settings.width, settings.height),
      window_(presentation_),
      resources_(ResourceFiles(FileSystemOf(kernel), DataDir(kernel))),
      frameRate_(settings.frameRate),
      settings_(settings) {
  // Lets the frame fetch shown pixels for an area that SetStale marked as out of date. Both
  // callbacks hold this; the mutex member already keeps an Engine from being copied or moved.
  frame_.SetRepair([this](const PixelRect& area, platform::Bitmap& into) { presentation_.CopyShown(area, into); });
  window_.OnScreenshotKey([this] { Screenshot(); });
}

void Engine::Say(const std::string& line) {
  if (kernel_ && kernel_->Print) kernel_->Print(("Drex-Engine: " + line + "\n").c_str());
}

bool Engine::Start(void* instance) {
  std::string why;
  const platform::Point last{settings_.windowX, settings_.windowY};
  WindowLook look{settings_.scaling, {}, settings_.fullScreen};
  // Without a kept size, shown stays empty and the choice is left to the window.
  if (settings_.hasWindowSize) look.shown = {settings_.windowWidth, settings_.windowHeight};
  if (window_.Open(instance, frame_.Width(), frame_.Height(), look, &why,
                   settings_.hasWindowPosition ? &last : nullptr)) {
    window_.Refresh();
    return true;
  }
  Say("Can't open the engine window: " + why + "!");
  return false;
}

// Whatever is worth keeping is read from the window before Close. The engine's lock is taken only
// after that, so it is not held while the window closes.
void Engine::Stop() {
  // A window the user moved, sized or put in full screen opens so next time.
  platform::Point now;
  if (window_.WindowedPlace(&now) && !(now == window_.Placed())) WriteWindowPosition(kernel_, now.x, now.y);
  const platform::Size shown = window_.ShownSize();
  // In Resize mode the screen itself follows the window, so no separate window size is kept. The
  // handle is tested because without a window there is no size to compare.
  if (window_.Handle() && !(shown == window_.OpenedSize()) && settings_.scaling != platform::ScaleMode::Resize)
    WriteWindowSize(kernel_, shown.width, shown.height);
  if (window_.Handle() && window_.FullScreen() != settings_.fullScreen) WriteFullScreen(kernel_, window_.FullScreen());
  window_.Close();
  Guard guard(lock_);
  resources_.Clear();
  notifies_.clear();
}

void Engine::GetScreenSize(float* width, float* height) {
  Guard guard(lock_);
  if (width) *width = float(frame_.Width());
  if (height) *height = float(frame_.Height());
}

// Refuses a null and a function already listed, so that each one is called once per event.
bool Engine::AddNotify(EngineNotify notify) {
  Guard guard(lock_);
  if (!notify || std::find(notifies_.begin(), notifies_.end(), notify) != notifies_.end()) return false;
  notifies_.push_back(notify);
  return true;
}

void Engine::RemoveNotify(EngineNotify notify) {
  Guard guard(lock_);
  notifies_.erase(std::remove(notifies_.begin(), notifies_.end(), notify), notifies_.end());
}

// The screen follows a size the user gave the window; the clients hear of it.
void Engine::FollowWindowSize() {
  int width = 0, height = 0;
  if (!window_.TakeUserSize(width, height)) return;
  // The bounds are those the ini file allows: a window dragged to 50 x 5000 gives a screen of 64 x
  // 4096.
  width = std::clamp(width, 64, 4096);
  height = std::clamp(height, 64, 4096);
  // Clamping can lead back to the present size, and then nobody is told.
  if (width == frame_.Width() && height == frame_.Height()) return;
  // Both must change together, or EndFrame would exchange buffers of different sizes.
  frame_.Resize(width, height);
  presentation_.Resize(width, height);
  window_.Refresh();
  // Works on a copy because a notified client may call AddNotify or RemoveNotify; the recursive
  // lock lets it in on this thread, and the change would invalidate the loop's iterators.
  const std::vector<EngineNotify> notifies = notifies_;
  for (EngineNotify notify : notifies) notify(ENGINE_SCREEN_RESIZED);
}

// The size is settled before anything is drawn and stays until the next BeginFrame. A clip left
// over from the last frame is dropped.
void Engine::BeginFrame() {
  Guard guard(lock_);
  FollowWindowSize();
  frame_.SetClip(nullptr);
}

// Only a frame that drew pixels is swapped in, and only what it drew is
// shown again; the buffer that comes back from the window is behind the one
// now shown by exactly that area (the frame takes it over before it is drawn
// on). A frame that drew nothing leaves both buffers as they are and is
// still shown as a frame, unchanged.
void Engine::EndFrame() {
  {
    Guard guard(lock_);
    frame_.Flush();
    const PixelRect drawn = frame_.TakeDrawn();
    if (!drawn.Empty()) {
      presentation_.Swap(frame_.Pixels());
      frame_.SetStale(drawn);
      window_.Refresh(&drawn);
    } else {
      presentation_.NoteClientFrame();
    }
    window_.ShowFrame();
  }
  // Outside the block above, so that other threads can use the engine while this one sleeps.
  Pace();
}

// Waits for the next frame slot; a client that fell behind starts afresh.
void Engine::Pace() {
  std::chrono::steady_clock::time_point until;
  {
    Guard guard(lock_);
    // A rate of 0 means no waiting, and leaving here also keeps the division below from dividing
    // by zero.
    if (frameRate_ <= 0) return;
    const auto now = std::chrono::steady_clock::now();
    const auto period = std::chrono::nanoseconds(1000000000LL / frameRate_);
    // Slots are counted from the previous slot, not from now, so small delays do not add up. At 50
    // frames per second the period is 20 ms: with the last slot at 100 ms, a call at 110 waits
    // until 120. A call at 130 finds 120 already past, takes 130 as its slot and returns without
    // waiting, so no burst of frames follows to catch up.
    nextFrame_ = nextFrame_ + period < now ? now : nextFrame_ + period;
    until = nextFrame_;
  }
  std::this_thread::sleep_until(until);
}

void Engine::ShowIdle() {
  const EngineColor black{0.0f, 0.0f, 0.0f, 1.0f};
  {
    // One lock over all three steps keeps another thread from drawing between them. EndFrame stays
    // outside: with the recursive lock still held here, its sleep would block the other clients.
    Guard guard(lock_);
    BeginFrame();
    Clear(&black);
    presentation_.SetCursor(DefaultCursor());
  }
  EndFrame();
}

void Engine::Clear(const EngineColor* color) {
  Guard guard(lock_);
  // Filled with alpha 255, so the colour's own alpha is ignored.
  if (color) frame_.Fill(frame_.Screen(), Rgb(*color), 255);
}

void Engine::SetClip(const EngineRect* rect) {
  Guard guard(lock_);
  PixelRect clip;
  if (rect) clip = ToPixels(*rect);
  // A null rectangle is passed on as null, which removes the clip as BeginFrame does.
  frame_.SetClip(rect ? &clip : nullptr);
}

void Engine::GetClip(EngineRect* rect) {
  Guard guard(lock_);
  if (!rect) return;
  // Answers the clip as the frame keeps it, in pixels, so fractions given to SetClip do not come
  // back.
  const PixelRect& c = frame_.Clip();
  *rect = {float(c.x1), float(c.y1), float(c.x2), float(c.y2)};
}

void Engine::FillRect(const EngineColor* color, const EngineRect* rect) {
  Guard guard(lock_);
  if (color && rect) frame_.Fill(ToPixels(*rect), Rgb(*color), UnitToByte(color->a));
}

void Engine::DrawRectOutline(const EngineRect* rect, const EngineColor* color) {
  Guard guard(lock_);
  if (color && rect) frame_.Outline(ToPixels(*rect), Rgb(*color), UnitToByte(color->a));
}

int Engine::LoadFont(const char* name) {
  Guard guard(lock_);
  std::string why;
  int font = resources_.LoadFont(Text(name), &why);
  if (font < 0) Say("Can't load font '" + Text(name) + "': " + why + "!");
  return font;
}

void Engine::FreeFont(int font) {
  Guard guard(lock_);
  resources_.FreeFont(font);
}

void Engine::DrawText(const char* text, int font, float x, float y, const EngineColor* color) {
  Guard guard(lock_);
  const Font* f = resources_.GetFont(font);
  // The qualified name is needed because the member function DrawText hides the free one.
  // DrawSprite, DrawSpriteStretched and DrawPicture do the same.
  if (f && text && color) nvx::drex::DrawText(frame_, *f, text, PixelOf(x), PixelOf(y), Argb(*color));
}

float Engine::GetTextWidth(const char* text, int font) {
  Guard guard(lock_);
  const Font* f = resources_.GetFont(font);
  return f && text ? float(TextWidth(*f, text)) : 0.0f;
}

float Engine::GetFontHeight(int font) {
  Guard guard(lock_);
  const Font* f = resources_.GetFont(font);
  return f ? float(f->file.letterHeight) : 0.0f;
}

int Engine::OpenSpriteArchive(const char* name) {
  Guard guard(lock_);
  std::string why;
  int archive = resources_.OpenArchive(Text(name), &why);
  // Archives fail with 0, unlike fonts, sprites and pictures, whose failures are negative.
  if (archive == 0) Say("Can't open sprite archive '" + Text(name) + "': " + why + "!");
  return archive;
}

void Engine::CloseSpriteArchive(int archive) {
  Guard guard(lock_);
  resources_.CloseArchive(archive);
}

int Engine::LoadSprite(int archive, const char* name) {
  Guard guard(lock_);
  std::string why;
  int sprite = resources_.LoadSprite(archive, Text(name), &why);
  if (sprite < 0) Say("Can't load sprite '" + Text(name) + "': " + why + "!");
  return sprite;
}

void Engine::FreeSprite(int sprite) {
  Guard guard(lock_);
  resources_.FreeSprite(sprite);
}

void Engine::DrawSprite(int sprite, float x, float y) {
  Guard guard(lock_);
  if (const Sprite* s = resources_.GetSprite(sprite)) nvx::drex::DrawSprite(frame_, *s, PixelOf(x), PixelOf(y));
}

void Engine::DrawSpriteStretched(int sprite, float x, float y, float width, float height) {
  Guard guard(lock_);
  const Sprite* s = resources_.GetSprite(sprite);
  if (!s) return;
  const int left = PixelOf(x), top = PixelOf(y);
  // The size is the distance between the two converted edges, not the converted width. A sprite at
  // x 10.25 with width 5.5 ends at PixelOf(15.75), just where a neighbour placed at 15.75 starts,
  // so rounding leaves no gap or overlap.
  nvx::drex::DrawSpriteStretched(frame_, *s, left, top, PixelOf(x + width) - left, PixelOf(y + height) - top);
}

float Engine::GetSpriteWidth(int sprite) {
  Guard guard(lock_);
  const Sprite* s = resources_.GetSprite(sprite);
  return s ? float(s->source.Width()) : 0.0f;
}

float Engine::GetSpriteHeight(int sprite) {
  Guard guard(lock_);
  const Sprite* s = resources_.GetSprite(sprite);
  return s ? float(s->source.Height()) : 0.0f;
}

void Engine::SetCursorSprite(int sprite, float hotX, float hotY) {
  Guard guard(lock_);
  CursorImage cursor;
  const Sprite* s = resources_.GetSprite(sprite);
  // A handle without a sprite hides the cursor.
  cursor.visible = s != nullptr;
  if (s) {
    const TextureLevel& level = s->texture->Level(0);
    cursor.pixels.width = s->source.Width();
    cursor.pixels.height = s->source.Height();
    // The corners of source both belong to it, hence <=: x1 = 3 and x2 = 5 are three columns.
    // Pixels are copied row by row, so the cursor does not depend on the sprite being kept loaded.
    for (int y = s->source.y1; y <= s->source.y2; ++y)
      for (int x = s->source.x1; x <= s->source.x2; ++x) cursor.pixels.pixels.push_back(level.At(x, y));
    cursor.alphaBlending = s->alphaBlending && s->texture->hasAlpha;
    cursor.hotX = PixelOf(hotX);
    cursor.hotY = PixelOf(hotY);
  }
  const PixelRect changed = presentation_.SetCursor(std::move(cursor));
  // The change is shown at once instead of waiting for an EndFrame.
  window_.Refresh(&changed);
}

void Engine::SetCursorPos(float x, float y) {
  // The engine's lock is not taken, so moving the cursor does not wait for a drawing call that
  // holds it.
  const PixelRect moved = presentation_.SetCursorPos(PixelOf(x), PixelOf(y), true);
  window_.Refresh(&moved);
}

int Engine::LoadPicture(const char* name) {
  Guard guard(lock_);
  std::string why;
  int picture = resources_.LoadPicture(Text(name), &why);
  if (picture < 0) Say("Can't load picture '" + Text(name) + "': " + why + "!");
  return picture;
}

void Engine::FreePicture(int picture) {
  Guard guard(lock_);
  resources_.FreePicture(picture);
}

float Engine::GetPictureWidth(int picture) {
  Guard guard(lock_);
  const Picture* p = resources_.GetPicture(picture);
  return p ? float(p->texture->Width()) : 0.0f;
}

float Engine::GetPictureHeight(int picture) {
  Guard guard(lock_);
  const Picture* p = resources_.GetPicture(picture);
  return p ? float(p->texture->Height()) : 0.0f;
}

void Engine::DrawPicture(int picture, const EngineRect* rect) {
  Guard guard(lock_);
  const Picture* p = resources_.GetPicture(picture);
  if (p && rect) nvx::drex::DrawPicture(frame_, *p, ToPixels(*rect));
}

bool Engine::ReadFrame(uint32_t* pixels, int capacity) {
  Guard guard(lock_);
  platform::Bitmap shown(frame_.Width(), frame_.Height(), 0);
  // The capacity counts pixels, not bytes: 800 x 600 needs 480000. The negative test must come
  // before the cast, which would turn -1 into a huge size that passes.
  if (!pixels || capacity < 0 || size_t(capacity) < shown.pixels.size()) return false;
  // Takes what is on show from the presentation, not the frame being drawn.
  presentation_.ComposeInto(shown);
  std::memcpy(pixels, shown.pixels.data(), shown.pixels.size() * 4);
  return true;
}

// On the window's thread, without the engine's lock: the picture is the
// frame on show, whatever the client is drawing meanwhile.
void Engine::Screenshot() {
  const std::tm local = platform::LocalTimeNow();
  std::string written, why;
  const std::string root = kernel_ && kernel_->GetRootDir ? kernel_->GetRootDir() : ".";
  if (WriteScreenshot(FileSystemOf(kernel_), root, presentation_.Picture(), local, &written, &why))
    Say("Screenshot saved as " + written + "!");
  else Say("Can't write the screenshot: " + why + "!");
}

void Engine::SetFrameRate(int framesPerSecond) {
  Guard guard(lock_);
  // A negative rate becomes 0, which turns pacing off; the new rate counts from the next Pace.
  frameRate_ = std::clamp(framesPerSecond, 0, 1000);
}

}  // namespace nvx::drex
