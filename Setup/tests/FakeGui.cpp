// A fake GUI device for the setup component's tests. Sections: the scripted state and the fake objects; the IGui
// object slots; then (each opens with a "// ---" line) class tables; engine; keyboard and the GUI device; the
// FakeGui controls.
#include "Setup/tests/FakeGui.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "shared/IComponent.h"
#include "shared/IController.h"
#include "shared/IEngine.h"
#include "testing/TestKernel.h"

namespace nvx::setup::test {
namespace {

constexpr float kCharWidth = 8, kLineHeight = 16;

// Everything a test scripts or counts lives here, so Reset can restore it with one assignment.
// live counts what CreateObject made; the initial desktop is allocated in Reset and stays out of
// it.
struct State {
  bool guiRunning = true, openFails = false, noSpecial = false, archiveMissing = false, incomplete = false;
  int32_t failType = -1;
  std::set<std::string> removedSprites;
  float screenWidth = 800, screenHeight = 600;
  std::function<void(int)> onFrame;
  int releases = 0, opens = 0, frames = 0, live = 0, openArchives = 0, loadedSprites = 0;
  uint32_t time = 1000;
  FakeObject* desktop = nullptr;
  FakeObject* initialDesktop = nullptr;
  std::map<std::string, EngineHandle> spriteHandles;
};
State& S() {
  static State state;
  return state;
}

FakeObject* O(GuiObject* object) { return FakeGui::Of(object); }
GuiObject* H(FakeObject* object) { return FakeGui::Handle(object); }

// Measures the widest line, not the whole string: "ab\nabcd" gives 4 * 8 = 32. Empty text passes
// through the loop once and gives 0.
float TextWidth(const std::string& text) {
  size_t widest = 0, start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    widest = std::max(widest, end - start);
    start = end + 1;
  }
  return float(widest) * kCharWidth;
}

// Resizes from the top left corner. Two lines put y2 at y1 + 2 * 16 + 1 = y1 + 33, the extra 1
// being the gap between lines. Empty text clears the position as well, so text set later starts at
// 0, 0 unless the rect is set again.
void AutoSize(FakeObject* o) {
  if (!o->autoSize) return;
  if (o->text.empty()) {
    o->rect = {0, 0, 0, 0};
    return;
  }
  const float lines = float(std::count(o->text.begin(), o->text.end(), '\n') + 1);
  o->rect.x2 = o->rect.x1 + TextWidth(o->text);
  o->rect.y2 = o->rect.y1 + lines * kLineHeight + (lines - 1);
}

void Notify(GuiObject* object, int32_t code, int32_t value) {
  FakeObject* o = O(object);
  if (!o) return;
  // Loops over a copy, because a listener may add another one or destroy the object. A listener
  // added during the call first hears the next notification.
  const std::vector<GuiListener> listeners = o->listeners;
  for (const GuiListener& l : listeners) l.function(object, code, value, l.user);
}

// Moves the child to the front of the parent's list, so children run from newest to oldest; Find
// depends on this and walks them backwards. A child that already has a parent is unlinked there
// first, so it is never in two lists.
void Attach(FakeObject* parent, FakeObject* child) {
  if (!parent || !child) return;
  if (child->parent) {
    auto& siblings = child->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
  }
  child->parent = parent;
  parent->children.insert(parent->children.begin(), child);
}

void Detach(FakeObject* parent, FakeObject* child) {
  if (!parent || !child || child->parent != parent) return;
  auto& siblings = parent->children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
  child->parent = nullptr;
  // A pane also keeps its content in a separate pointer, which would dangle once the child is
  // destroyed.
  if (parent->content == child) parent->content = nullptr;
}

void SetRectOf(FakeObject* o, const GuiRect& rect) {
  o->rect = rect;
  // An auto-sized label with text keeps just the top left corner of the given rect; its far corner
  // is worked out from the text again.
  if (o->type == GUI_LABEL) AutoSize(o);
  if (o == S().desktop) Notify(H(o), EvRectChanged, 0);
}

// The type decides what parameters is cast to, so a caller must pass the matching struct. Labels,
// buttons, panes, ranges and edits read it without a null check; the other types ignore it.
void Create(FakeObject* o, const void* parameters) {
  switch (o->type) {
    case GUI_LABEL: {
      auto* p = static_cast<const LabelParams*>(parameters);
      o->autoSize = p->autoSize != 0;
      o->text = p->text ? p->text : "";
      AutoSize(o);
      break;
    }
    case GUI_BUTTON: {
      auto* p = static_cast<const ButtonParams*>(parameters);
      o->buttonMode = p->mode;
      if (p->mode == BUTTON_SPRITE_TOGGLE || p->mode == BUTTON_SPRITE) {
        o->sprites = p->sprites;
        // Edges are inclusive, so 63 and 31 make a sprite button 64 by 32.
        o->rect.x2 = o->rect.x1 + 63;
        o->rect.y2 = o->rect.y1 + 31;
      } else {
        o->text = p->text.caption ? p->text.caption : "";
        // Caption "OK" puts x2 at x1 + 2 * 8 + 20 = x1 + 36.
        o->rect.x2 = o->rect.x1 + TextWidth(o->text) + 20;
        o->rect.y2 = o->rect.y1 + kLineHeight;
      }
      break;
    }
    case GUI_SCROLL_PANE: {
      auto* p = static_cast<const ScrollPaneParams*>(parameters);
      o->content = O(p->content);
      Attach(o, o->content);
      break;
    }
    case GUI_RANGE: {
      auto* p = static_cast<const RangeParams*>(parameters);
      o->a = p->a, o->b = p->b, o->value = std::clamp(p->value, std::min(p->a, p->b), std::max(p->a, p->b));
      o->rect.y2 = o->rect.y1 + 9;
      break;
    }
    case GUI_EDIT: o->text = static_cast<const EditParams*>(parameters)->text; break;
    case GUI_COMBO: o->rect.y2 = o->rect.y1 + 17; break;
    default: break;
  }
}

GuiObject* CreateObject(int32_t type, GuiObject* parent, const GuiRect* rect, const void* parameters) {
  // The default failType of -1 matches no type that could be created, so it means no scripted
  // failure. A refused object is neither counted nor attached.
  if (type == S().failType || type < 0 || type > 10 || type == 8) return nullptr;
  auto* o = new FakeObject;
  o->type = type;
  if (rect) o->rect = *rect;
  ++S().live;
  Attach(O(parent), o);
  Create(o, parameters);
  return H(o);
}

void Destroy(FakeObject* o) {
  // Walks a copy, because each child's Destroy takes it out of o->children through Detach.
  // Children go first, so a whole subtree is freed and live drops by one for each object in it.
  for (FakeObject* child : std::vector<FakeObject*>(o->children)) Destroy(child);
  if (o->parent) Detach(o->parent, o);
  if (S().desktop == o) S().desktop = nullptr;
  --S().live;
  delete o;
}

void DestroyObject(GuiObject* object) {
  if (object) Destroy(O(object));
}

// Both edges belong to the object, so x1 = 0 and x2 = 799 give a width of 800. A null object gives
// -1.
float Width(GuiObject* object) { return object ? O(object)->rect.x2 - O(object)->rect.x1 + 1 : -1; }
float Height(GuiObject* object) { return object ? O(object)->rect.y2 - O(object)->rect.y1 + 1 : -1; }

void ScreenRect(GuiObject* object, GuiRect* rect) {
  GuiRect r = O(object)->rect;
  // Rects are relative to the parent, so the origins of all ancestors are added up; both edges
  // shift alike and the size stays. A rect of 10, 10, 19, 19 in a parent at 100, 50 becomes 110,
  // 60, 119, 69.
  for (FakeObject* p = O(object)->parent; p; p = p->parent) {
    r.x1 += p->rect.x1, r.x2 += p->rect.x1, r.y1 += p->rect.y1, r.y2 += p->rect.y1;
  }
  *rect = r;
}

IGui MakeGui() {
  IGui gui{};
  gui.GetDesktop = [] { return H(S().desktop); };
  gui.SetDesktop = [](GuiObject* object) {
    // The desktop is assigned before its rect is set, because SetRectOf notifies just the current
    // desktop. Its listeners therefore hear EvRectChanged with the screen size already in place.
    S().desktop = O(object);
    if (object) SetRectOf(O(object), {0, 0, S().screenWidth - 1, S().screenHeight - 1});
  };
  gui.CreateObject = CreateObject;
  gui.DestroyObject = DestroyObject;
  gui.GetWidth = Width;
  gui.GetHeight = Height;
  gui.GetX = [](GuiObject* o) { return o ? O(o)->rect.x1 : -1; };
  gui.GetY = [](GuiObject* o) { return o ? O(o)->rect.y1 : -1; };
  gui.GetRect = [](GuiObject* o, GuiRect* r) {
    if (o) *r = O(o)->rect;
  };
  gui.SetWidth = [](GuiObject* o, float w) {
    if (o) O(o)->rect.x2 = O(o)->rect.x1 + w - 1;
  };
  gui.SetHeight = [](GuiObject* o, float h) {
    if (o) O(o)->rect.y2 = O(o)->rect.y1 + h - 1;
  };
  gui.SetX = [](GuiObject* o, float x) {
    if (!o) return;
    GuiRect& r = O(o)->rect;
    // x2 is moved first, while x1 still holds the old position, so the width is kept. With x1 = 10
    // and x2 = 29, SetX(15.7) gives 15 and 34.
    r.x2 += std::trunc(x) - r.x1, r.x1 = std::trunc(x);
  };
  gui.SetY = [](GuiObject* o, float y) {
    if (!o) return;
    GuiRect& r = O(o)->rect;
    r.y2 += std::trunc(y) - r.y1, r.y1 = std::trunc(y);
  };
  gui.SetRect = [](GuiObject* o, const GuiRect* r) {
    if (o && r) SetRectOf(O(o), *r);
  };
  gui.GetText = [](GuiObject* o) { return o ? O(o)->text.c_str() : nullptr; };
  gui.SetText = [](GuiObject* o, const char* t) {
    if (!o) return;
    O(o)->text = t ? t : "";
    if (O(o)->type == GUI_LABEL) AutoSize(O(o));
  };
  gui.GetFlags = [](GuiObject* o) { return o ? O(o)->flags : 0; };
  gui.SetFlags = [](GuiObject* o, int32_t value, int32_t mask) {
    // Bits outside the mask keep their state: flags 6 with value 1 and mask 3 become 5.
    if (o) O(o)->flags = (O(o)->flags & ~mask) | (value & mask);
  };
  gui.GetFont = [](GuiObject*) { return int16_t(1); };
  gui.GetScreenRect = ScreenRect;
  gui.GetClientScreenRect = ScreenRect;
  gui.SetFocus = [](GuiObject* o) { return NvxFlag(o ? 1 : 0); };
  gui.GetParent = [](GuiObject* o) { return o && O(o)->parent ? H(O(o)->parent) : nullptr; };
  gui.AddChild = [](GuiObject* p, GuiObject* c) { Attach(O(p), O(c)); };
  gui.RemoveChild = [](GuiObject* p, GuiObject* c) { Detach(O(p), O(c)); };
  gui.AddListener = [](GuiObject* o, GuiListenerFunction f, void* user) {
    if (!o) return int32_t(0);
    O(o)->listeners.push_back({f, user});
    // Answers the number of listeners after adding, so the first gets 1, and 0 is left to mean
    // that nothing was registered.
    return int32_t(O(o)->listeners.size());
  };
  gui.Notify = Notify;
  gui.GetType = [](GuiObject* o) { return o ? O(o)->type : -1; };
  gui.GetClassI = nullptr;  // set below
  return gui;
}

// --- class tables ---
IButton buttonTable = {
    .SetChecked = [](GuiObject* o, int16_t on) { O(o)->checked = on != 0; },
    .IsChecked = [](GuiObject* o) { return NvxFlag(O(o)->checked); },
    .SetHotKey =
        [](GuiObject* o, const GuiHotKey* k) {
          // A null key restores the value a new object starts with.
          O(o)->hotKey = k ? *k : GuiHotKey{-1, 0};
        },
};

// Guards the row accessors. It also turns down -1, the value of selection when no row is chosen.
bool InRows(FakeObject* o, int32_t i) { return i >= 0 && i < int32_t(o->items.size()); }

int32_t AddRow(FakeObject* o, const char* text) {
  o->items.push_back({text ? text : "", 0});
  return int32_t(o->items.size() - 1);
}

// Looks for an exact match from start onwards, taking a negative start as 0. Null text matches an
// empty row, just as AddRow stores it.
int32_t FindRow(FakeObject* o, const char* text, int32_t start) {
  for (int32_t i = std::max(start, 0); i < int32_t(o->items.size()); ++i)
    if (o->items[i].text == (text ? text : "")) return i;
  return -1;
}

IListBox listTable = [] {
  IListBox t{};
  t.AddItem = [](GuiObject* o, const char* text, int16_t) {
    // Ascending, as the setup's component list is created.
    FakeObject* f = O(o);
    std::string s = text ? text : "";
    // Stops at the first row that sorts after the new one, so equal texts keep the order they were
    // added in. Adding "B" to "A", "C" inserts before "C" and answers 1.
    auto at = std::find_if(f->items.begin(), f->items.end(), [&](const FakeItem& i) { return i.text > s; });
    const int32_t index = int32_t(at - f->items.begin());
    f->items.insert(at, {s, 0});
    return index;
  };
  t.ClearItems = [](GuiObject* o) { O(o)->items.clear(), O(o)->selection = -1; };
  t.GetItemText = [](GuiObject* o, int32_t i) { return InRows(O(o), i) ? O(o)->items[i].text.c_str() : nullptr; };
  t.GetItemData = [](GuiObject* o, int32_t i, int32_t* v) {
    if (!InRows(O(o), i)) return NvxFlag(0);
    *v = O(o)->items[i].data;
    return NvxFlag(1);
  };
  t.SetItemData = [](GuiObject* o, int32_t i, int32_t v) {
    if (!InRows(O(o), i)) return NvxFlag(0);
    O(o)->items[i].data = v;
    return NvxFlag(1);
  };
  t.GetItemCount = [](GuiObject* o) { return int32_t(O(o)->items.size()); };
  t.GetSelection = [](GuiObject* o) { return O(o)->selection; };
  t.SetSelection = [](GuiObject* o, int32_t i) {
    // A bad index fails and leaves the selection alone, without notifying. The combo box below
    // treats the same case differently.
    if (!InRows(O(o), i)) return NvxFlag(0);
    // Stored before the notification, so a listener that asks for the selection reads the new row.
    // Choosing the current row again notifies again.
    O(o)->selection = i;
    Notify(o, LIST_SELECTION_CHANGED, i);
    return NvxFlag(1);
  };
  return t;
}();

IComboBox comboTable = [] {
  IComboBox t{};
  t.AddComboItem = [](GuiObject* o, const char* text) { return AddRow(O(o), text); };
  t.ClearComboItems = [](GuiObject* o) { O(o)->items.clear(), O(o)->selection = -1; };
  t.FindComboItem = [](GuiObject* o, const char* text, int32_t start) { return FindRow(O(o), text, start); };
  t.GetComboItemText = [](GuiObject* o, int32_t i) { return InRows(O(o), i) ? O(o)->items[i].text.c_str() : nullptr; };
  t.SetComboSelection = [](GuiObject* o, int32_t i) {
    // A row out of range clears the selection, and listeners are still told, with -1 as the value.
    O(o)->selection = InRows(O(o), i) ? i : -1;
    Notify(o, kComboChosen, O(o)->selection);
    return NvxFlag(1);
  };
  t.GetComboSelection = [](GuiObject* o) { return O(o)->selection; };
  return t;
}();

IScrollPane paneTable = [] {
  IScrollPane t{};
  t.UpdateScrollPane = [](GuiObject* o) { ++O(o)->updates; };
  t.SetContent = [](GuiObject* o, GuiObject* c) {
    FakeObject* pane = O(o);
    if (pane->content == O(c)) return;
    // The old content is unlinked but not destroyed. It has no parent afterwards and still counts
    // as live until someone destroys it.
    Detach(pane, pane->content);
    pane->content = O(c);
    if (c) {
      Attach(pane, O(c));
      GuiRect& r = O(c)->rect;
      // Moves the content to the pane's origin and keeps its size: 10, 20, 109, 69 becomes 0, 0,
      // 99, 49.
      r = {0, 0, r.x2 - r.x1, r.y2 - r.y1};
    }
  };
  return t;
}();

IEdit editTable = {
    .GetEditText = [](GuiObject* o) { return O(o)->text.c_str(); },
    .IsSingleLine = [](GuiObject*) { return NvxFlag(1); },
};

IRange rangeTable = {
    .GetValue = [](GuiObject* o) { return O(o)->value; },
    .SetValue =
        [](GuiObject* o, int32_t v) {
          // The bounds may be given in either order, so they are sorted first: with a = 10 and b =
          // 0, a value of 15 becomes 10. SetMin and SetMax do not touch the value.
          O(o)->value = std::clamp(v, std::min(O(o)->a, O(o)->b), std::max(O(o)->a, O(o)->b));
          return NvxFlag(1);
        },
    .GetMin = [](GuiObject* o) { return O(o)->a; },
    .SetMin = [](GuiObject* o, int32_t a) { return O(o)->a = a, NvxFlag(1); },
    .GetMax = [](GuiObject* o) { return O(o)->b; },
    .SetMax = [](GuiObject* o, int32_t b) { return O(o)->b = b, NvxFlag(1); },
};

// Picks the function table by the object's type, and the caller casts the result to match. Types
// without a table here, labels among them, get null.
void* ClassI(GuiObject* o) {
  if (!o) return nullptr;
  switch (O(o)->type) {
    case GUI_BUTTON: return &buttonTable;
    case GUI_LIST: return &listTable;
    case GUI_COMBO: return &comboTable;
    case GUI_SCROLL_PANE: return &paneTable;
    case GUI_EDIT: return &editTable;
    case GUI_RANGE: return &rangeTable;
    default: return nullptr;
  }
}

// GetClassI is filled in here, because ClassI refers to the class tables declared after MakeGui.
IGui gui = [] {
  IGui g = MakeGui();
  g.GetClassI = ClassI;
  return g;
}();

IDialogs dialogs = {
    .ShowMessageBox = nullptr,
    .CreateNamedButton =
        [](const char* name, GuiRect* rect, GuiObject* parent) {
          // Takes just the top left corner from the caller and makes the button 90 by 24. From 10,
          // 20 the rect becomes 10, 20, 99, 43, and on success it is written back to the caller.
          const GuiRect at{rect->x1, rect->y1, rect->x1 + 89, rect->y1 + 23};
          ButtonParams params{};
          params.mode = BUTTON_SPRITE;
          GuiObject* button = CreateObject(GUI_BUTTON, parent, &at, &params);
          if (button) {
            // Create has just given the sprite button its 64 by 32 size, so the intended rect is
            // put back.
            O(button)->rect = at;
            O(button)->namedButton = name;
            *rect = at;
          }
          return button;
        },
};

// --- engine ---
IEngine engine = [] {
  IEngine e{};
  e.OpenSpriteArchive = [](const char*) {
    if (S().archiveMissing) return EngineHandle(0);
    ++S().openArchives;
    return EngineHandle(7);
  };
  e.CloseSpriteArchive = [](EngineHandle) { --S().openArchives; };
  e.LoadSprite = [](EngineHandle, const char* name) {
    if (S().removedSprites.count(name)) return EngineHandle(-1);
    // A name keeps its handle until Reset: the first name loaded gets 10, the next new one 11.
    // Loading a name again still adds to loadedSprites, so it takes one FreeSprite per load to
    // come back to 0.
    auto [at, added] = S().spriteHandles.emplace(name, EngineHandle(S().spriteHandles.size() + 10));
    ++S().loadedSprites;
    return at->second;
  };
  e.FreeSprite = [](EngineHandle) { --S().loadedSprites; };
  e.GetTextWidth = [](const char* text, EngineHandle) { return TextWidth(text ? text : ""); };
  e.GetFontHeight = [](EngineHandle) { return kLineHeight; };
  return e;
}();

// --- keyboard and the GUI device ---
IController keyboard = [] {
  IController c{};
  // ESC is the one key this keyboard knows; other names answer -1.
  c.FindButton = [](const char* name) { return std::string(name) == "ESC" ? int32_t(27) : int32_t(-1); };
  return c;
}();
IDeviceComponent keyboardDevice = [] {
  IDeviceComponent d{};
  d.GetSpecialInterface = [] { return static_cast<void*>(&keyboard); };
  return d;
}();

IGuiDevice guiDevice = {
    .GetDialogs = [] { return &dialogs; },
    .GetGui =
        [] {
          static IGui partial;
          // Copied afresh on each call, then stripped of CreateObject. It is static so that the
          // pointer stays valid after the return.
          partial = gui;
          partial.CreateObject = nullptr;
          return S().incomplete ? &partial : &gui;
        },
    .RenderFrame =
        [](uint32_t) {
          // Frames are numbered from 0, but the counter has already moved on when the step runs,
          // so Frames() answers 1 within step 0. The clock advances 10 after the step, so step 0
          // sees 1000 and step 1 sees 1010.
          const int frame = S().frames++;
          if (S().onFrame) S().onFrame(frame);
          S().time += 10;
          nvx::test::TestKernel::SetTime(S().time);
        },
    .GetEngine = [] { return &engine; },
    .Slot4 = nullptr,
    .GetKeyboard = [] { return reinterpret_cast<IComponent*>(&keyboardDevice); },
    .NextController = nullptr,
};

IDeviceComponent guiComponent = [] {
  IDeviceComponent d{};
  d.GetName = [] { return "KVWindows"; };
  d.GetSpecialInterface = [] { return S().noSpecial ? nullptr : static_cast<void*>(&guiDevice); };
  return d;
}();

// Offers the GUI as device index 2, and OpenDevice refuses other indexes. Failed opens are not
// counted, so Opens() and Releases() match when each successful open was released.
IDeviceManager devices = [] {
  IDeviceManager m{};
  m.FindRunningDevicesByKind = [](int kind, int* indexes) {
    if (kind != DEVICE_GUI || !S().guiRunning) return 0;
    indexes[0] = 2;
    return 1;
  };
  m.OpenDevice = [](int index) {
    if (index != 2 || S().openFails) return static_cast<IComponent*>(nullptr);
    ++S().opens;
    return reinterpret_cast<IComponent*>(&guiComponent);
  };
  m.ReleaseDevice = [](IComponent*) { ++S().releases; };
  return m;
}();

}  // namespace

void FakeGui::Reset() {
  // Runs before the state is replaced, because Destroy works on S(). The initial desktop is freed
  // separately below, so the test for it avoids freeing it twice.
  if (S().desktop && S().desktop != S().initialDesktop) Destroy(S().desktop);
  delete S().initialDesktop;
  S() = State{};
  nvx::test::TestKernel::SetTime(S().time);
  S().initialDesktop = new FakeObject;
  S().initialDesktop->rect = {0, 0, 799, 599};
  S().desktop = S().initialDesktop;
}

IKernel* FakeGui::Kernel(IFileSystem* fs, const char* configDir) {
  using nvx::test::TestKernel;
  TestKernel::Plain(fs);
  TestKernel::SetDeviceManager(&devices);
  // Starts the kernel's clock at the same time that RenderFrame goes on counting from.
  TestKernel::SetTime(S().time);
  TestKernel::SetConfigDir(configDir);
  return TestKernel::Table();
}

void FakeGui::SetGuiRunning(bool running) { S().guiRunning = running; }
void FakeGui::SetOpenFails(bool fails) { S().openFails = fails; }
void FakeGui::SetNoSpecialInterface(bool none) { S().noSpecial = none; }
void FakeGui::SetIncompleteGui(bool incomplete) { S().incomplete = incomplete; }
void FakeGui::SetArchiveMissing(bool missing) { S().archiveMissing = missing; }
void FakeGui::SetFailType(int32_t type) { S().failType = type; }
void FakeGui::RemoveSprite(const std::string& name) { S().removedSprites.insert(name); }
// Takes effect at the next SetDesktop; the current desktop keeps its rect.
void FakeGui::SetScreen(float width, float height) { S().screenWidth = width, S().screenHeight = height; }
void FakeGui::OnFrame(std::function<void(int)> step) { S().onFrame = std::move(step); }
int FakeGui::Releases() { return S().releases; }
int FakeGui::Opens() { return S().opens; }
int FakeGui::Frames() { return S().frames; }
int FakeGui::LiveObjects() { return S().live; }
int FakeGui::OpenArchives() { return S().openArchives; }
int FakeGui::LoadedSprites() { return S().loadedSprites; }
GuiObject* FakeGui::Desktop() { return H(S().desktop); }
GuiObject* FakeGui::InitialDesktop() { return H(S().initialDesktop); }
IGui* FakeGui::Gui() { return &gui; }
IDialogs* FakeGui::Dialogs() { return &dialogs; }
IEngine* FakeGui::Engine() { return &engine; }
void FakeGui::Notify(FakeObject* object, int32_t code, int32_t value) {
  // The full name is needed because a plain Notify in here would find this member and not the free
  // function.
  nvx::setup::test::Notify(H(object), code, value);
}

// Lists a parent before its children and siblings from oldest to newest, as Attach puts new ones
// in front. With A and B created in turn and C inside B, the result is A, B, C. The root itself is
// left out, and a null root gives an empty list.
std::vector<FakeObject*> FakeGui::Find(GuiObject* root, int32_t type) {
  std::vector<FakeObject*> found;
  std::function<void(FakeObject*)> walk = [&](FakeObject* o) {
    for (auto it = o->children.rbegin(); it != o->children.rend(); ++it) {
      if ((*it)->type == type) found.push_back(*it);
      walk(*it);
    }
  };
  if (root) walk(O(root));
  return found;
}

FakeObject* FakeGui::FindText(GuiObject* root, int32_t type, const std::string& text) {
  for (FakeObject* o : Find(root, type))
    if (o->text == text) return o;
  return nullptr;
}

}  // namespace nvx::setup::test
