#include "demos/GuiDemo/DemoDesktop.h"

#include "demos/GuiDemo/DemoWidgets.h"
#include "demos/GuiDemo/KeyWatcher.h"

#include <utility>

namespace nvx::guidemo {
namespace {

DemoDesktop* gAnswering = nullptr;

GuiRect At(float x, float y, float width, float height) { return {x, y, x + width - 1, y + height - 1}; }

std::string Place(IGui* gui, GuiObject* object) {
  return std::to_string(int(gui->GetX(object))) + ", " + std::to_string(int(gui->GetY(object)));
}

// The sprites the demo's own widgets show, from the scheme's archive.
constexpr const char* kSpriteArchive = "Classic";
constexpr const char* kSpriteNames[] = {
    "ARROW_UP_UP",   "ARROW_UP_OVER",   "ARROW_UP_DOWN",   "BTN_DONE_UP",      "BTN_DONE_OVER",
    "BTN_DONE_DOWN", "ARROW_RIGHT_UP",  "ARROW_LEFT_UP",   "CHECKBOX_CHECKED", "CHECKBOX_UNCHECKED",
    "BTN_OK_UP",     "ARROW_DOWN_OVER", "ARROW_LEFT_OVER", "ARROW_RIGHT_OVER", "SLIDER_VER",
};

}  // namespace

DemoDesktop* AnsweringDemo() { return gAnswering; }

DemoDesktop::DemoDesktop(DemoServices services) : services_(std::move(services)) { gAnswering = this; }

DemoDesktop::~DemoDesktop() {
  Destroy();
  if (gAnswering == this) gAnswering = nullptr;
}

void DemoDesktop::Print(const std::string& line) const {
  if (services_.print) services_.print(line);
}

bool DemoDesktop::Build(DemoParts parts) {
  IGui* gui = services_.gui;
  const PanelParams panel{.fill = 0, .background = 1, .sprite = -1};
  const GuiRect screen = At(0, 0, 800, 600);  // SetDesktop fits it to the screen
  desktop_ = gui->CreateObject(GUI_PANEL, nullptr, &screen, &panel);
  if (!desktop_) return Print("Can't create the desktop!"), false;
  gui->SetFlags(desktop_, GF_KEYGROUP, GF_KEYGROUP);
  const bool everything = parts == DemoParts::Everything;
  if (!BuildFrameWindows(everything)) return Print("Can't create the demo windows!"), Destroy(), false;
  if (everything) LoadSprites(), BuildWidgetWindows(*this);
  const GuiRect nowhere = At(0, 0, 1, 1);
  keys_ = gui->CreateCustomObject(KeyWatcherClass(), this, desktop_, &nowhere, nullptr);
  gui->SetFlags(keys_, 0, GF_VISIBLE | GF_ENABLED);
  return true;
}

// The outer window is made first, so the widget windows lie in front of
// it; its hint is made after the inner window, so it lies in front of that.
bool DemoDesktop::BuildFrameWindows(bool labels) {
  IGui* gui = services_.gui;
  const WindowParams picture{.style = kWindowDraggable, .background = 1};
  const WindowParams pane{.style = kWindowDraggable, .background = 0};
  const GuiRect outerRect = At(20, 20, 340, 240), innerRect = At(24, 84, 220, 120);
  GuiObject* outer = gui->CreateObject(GUI_WINDOW, desktop_, &outerRect, &picture);
  GuiObject* inner = outer ? gui->CreateObject(GUI_WINDOW, outer, &innerRect, &pane) : nullptr;
  if (!inner) return false;
  Name(outer, "Outer");
  Name(inner, "Inner");
  if (!labels) return true;
  AddLabel(*this, inner, "The inner window", ALIGN_CENTRE, At(0, 40, 208, 20), "");
  AddLabel(*this, outer, "Drag a window by its client area;\na click on the inner one brings both to the front.",
           ALIGN_LEFT, At(10, 10, 316, 40), "Hint");
  return true;
}

void DemoDesktop::Show() {
  IGui* gui = services_.gui;
  previous_ = gui->GetDesktop();
  gui->SetDesktop(desktop_);
  gui->SetFocus(keys_);
  shown_ = true;
  PrintLayout();
}

void DemoDesktop::Destroy() {
  IGui* gui = services_.gui;
  if (desktop_ && shown_ && gui->GetDesktop() == desktop_) gui->SetDesktop(previous_);
  if (desktop_) gui->DestroyObject(desktop_);
  desktop_ = keys_ = previous_ = nullptr;
  shown_ = false;
  names_.clear();
  FreeSprites();
}

void DemoDesktop::Name(GuiObject* object, const std::string& name) {
  if (object) names_.push_back({object, name});
}

GuiObject* DemoDesktop::Named(const std::string& name) const {
  for (const NamedObject& n : names_)
    if (n.name == name) return n.object;
  return nullptr;
}

WidgetNote* DemoDesktop::Note(const std::string& name, NoteKind kind, int32_t detail) {
  notes_.push_back({this, name, kind, detail});
  return &notes_.back();
}

void DemoDesktop::LoadSprites() {
  IEngine* engine = services_.engine;
  const EngineHandle archive = engine ? engine->OpenSpriteArchive(kSpriteArchive) : kNoSpriteArchive;
  if (archive == kNoSpriteArchive) return;
  for (const char* name : kSpriteNames) sprites_.push_back({name, int16_t(engine->LoadSprite(archive, name))});
  engine->CloseSpriteArchive(archive);  // loaded sprites stay valid
}

int16_t DemoDesktop::Sprite(const char* name) const {
  for (const LoadedSprite& s : sprites_)
    if (s.name == name) return s.handle;
  return -1;
}

void DemoDesktop::FreeSprites() {
  for (const LoadedSprite& s : sprites_)
    if (s.handle >= 0) services_.engine->FreeSprite(s.handle);
  sprites_.clear();
}

std::string DemoDesktop::ChildrenLine(GuiObject* parent, const std::string& label) const {
  IGui* gui = services_.gui;
  std::string line = label + " front to back:";
  const char* separator = " ";
  for (int32_t n = 0; GuiObject* child = gui->GetChild(parent, n); ++n) {
    for (const NamedObject& named : names_) {
      if (named.object != child) continue;
      line += separator + named.name + " at " + Place(gui, child);
      separator = "; ";
    }
  }
  return line + ".";
}

std::vector<std::string> DemoDesktop::LayoutLines() const {
  std::vector<std::string> lines;
  if (!desktop_) return lines;
  lines.push_back(ChildrenLine(desktop_, "Desktop"));
  lines.push_back(ChildrenLine(Named("Outer"), "Outer"));
  if (GuiObject* picture = Named("Picture")) lines.push_back("Picture at " + Place(services_.gui, picture) + ".");
  return lines;
}

void DemoDesktop::PrintLayout() {
  printedLayout_ = LayoutLines();
  for (const std::string& line : printedLayout_) Print(line);
}

// A focused object that was destroyed (a message box's button) leaves no
// focus, and keys reach no one without one: the key watcher takes it back.
void DemoDesktop::AfterFrame(bool pointerHeld) {
  if (!desktop_) return;
  if (!services_.gui->GetFocus()) services_.gui->SetFocus(keys_);
  if (pointerHeld) return;
  std::vector<std::string> lines = LayoutLines();
  // A GUI that stopped serving this program while the lines were made
  // answered nothing: they are not its layout. Asked after them, so lines
  // made before that moment are printed.
  if (lines == printedLayout_ || !services_.gui->GetDesktop()) return;
  printedLayout_ = std::move(lines);
  for (const std::string& line : printedLayout_) Print(line);
}

}  // namespace nvx::guidemo
