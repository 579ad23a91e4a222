#include "KVWindows/dialogs/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "KVWindows/classes/WidgetSupport.h"
#include "KVWindows/dialogs/NamedButton.h"
#include "KVWindows/module/GuiDevice.h"
#include "KVWindows/objects/ObjectModel.h"
#include "KVWindows/scheme/Scheme.h"
#include "shared/gui/GuiWidgets.h"

namespace nvx::kvwindows {
namespace {

// One shown box, from ShowMessageBox until a button closed it and the frame
// destroyed its window.
struct MessageRecord {
  int32_t buttons;
  GuiObject* window;
  GuiObject* first;
  GuiObject* second;  // null with one button
  int32_t ticket;
  int16_t closed;  // a button answered; the window waits for the end of the frame
};

void Forget(MessageRecord* record);

std::vector<MessageRecord*> openBoxes;    // in the order shown
std::vector<MessageRecord*> closedBoxes;  // answered in this frame

struct ButtonNames {
  const char* first;
  const char* second;
};

ButtonNames NamesOf(int32_t buttons) {
  switch (buttons) {
    case MB_OK_CANCEL: return {"OK", "Cancel"};
    case MB_RETRY_CANCEL: return {"Retry", "Cancel"};
    case MB_YES_NO: return {"Yes", "No"};
    default: return {"OK", nullptr};
  }
}

float Width(std::string_view text, int16_t font) {
  std::string copy(text);
  return TextWidth(copy.c_str(), font);
}

// Breaks the text into lines no wider than the limit: a word that would
// cross it starts a new line; every word is followed by a space, every
// line of the text by its line feed.
std::string WrapText(std::string_view text, float limit, int16_t font) {
  std::string out;
  float width = 0.0f;
  for (;;) {
    size_t end = std::min(text.find(' '), text.find('\n'));
    bool lineFeed = end != std::string_view::npos && text[end] == '\n';
    std::string_view word = text.substr(0, end);
    float wordWidth = Width(word, font);
    width += wordWidth;
    bool crosses = width > limit;
    if (crosses) out += '\n';
    out.append(word);
    out += lineFeed ? '\n' : ' ';
    width = lineFeed ? 0.0f : crosses ? wordWidth : width;
    if (end == std::string_view::npos) return out;
    text.remove_prefix(end + 1);
  }
}

// The desktop's screen rect; without a desktop, the screen it would cover.
GuiRect DesktopRect(IGui* gui) {
  GuiRect rect = {0, 0, 0, 0};
  if (GuiObject* desktop = gui->GetDesktop()) {
    gui->GetScreenRect(desktop, &rect);
    return rect;
  }
  float width = 0, height = 0;
  if (Device().engine->GetScreenSize) Device().engine->GetScreenSize(&width, &height);
  return {0, 0, width - 1, height - 1};
}

// A rect of the size centred on the desktop, on whole pixels.
GuiRect Centred(const GuiRect& d, float width, float height) {
  float x = std::trunc((d.x2 - d.x1) / 2 - width / 2);
  float y = std::trunc((d.y2 - d.y1) / 2 - height / 2);
  return {x, y, x + width - 1, y + height - 1};
}

GuiObject* CreateLabel(IGui* gui, GuiObject* window, const GuiRect& rect, const char* text, int16_t autoSize) {
  LabelParams params = {.text = text, .alignment = ALIGN_CENTRE, .autoSize = autoSize, .lineSpacing = 1.0f, .fill = 0};
  return gui->CreateObject(GUI_LABEL, window, &rect, &params);
}

// Sizes the window to the message label, centres it and centres the label.
GuiRect FitWindow(IGui* gui, GuiObject* window, GuiObject* label, const GuiRect& desktop) {
  GuiRect l;
  gui->GetRect(label, &l);
  float width = std::max(l.x2 - l.x1 + 20, 200.0f);
  GuiRect frame = Centred(desktop, width, l.y2 + 70);
  gui->SetRect(window, &frame);
  GuiRect c;
  gui->GetClientScreenRect(window, &c);
  gui->SetX(label, (c.x2 - c.x1) / 2 - (l.x2 - l.x1 + 1) / 2);
  return c;
}

// The buttons along the bottom of the client area: one centred, two at a
// quarter and three quarters of its width.
bool PlaceButtons(IGui* gui, MessageRecord* record, const GuiRect& c, float lineHeight) {
  ButtonNames names = NamesOf(record->buttons);
  GuiRect first = {0, 2, 100, lineHeight - 1};
  record->first = CreateNamedButton(names.first, &first, record->window);
  if (!record->first) return false;
  GuiRect last = first;
  float width = c.x2 - c.x1;
  if (names.second) {
    GuiRect second = first;
    record->second = CreateNamedButton(names.second, &second, record->window);
    if (!record->second) return false;
    gui->SetX(record->first, width / 4 - (first.x2 - first.x1) / 2);
    gui->SetX(record->second, width * 3 / 4 - (second.x2 - second.x1) / 2);
    last = second;
  } else {
    gui->SetX(record->first, width / 2 - (first.x2 - first.x1) / 2);
  }
  float y = (c.y2 - c.y1) - (last.y2 - last.y1) - 5;
  gui->SetY(record->first, y);
  if (record->second) gui->SetY(record->second, y);
  return true;
}

void Close(MessageRecord* record) {
  record->closed = 1;                                   // from here the record waits for the end of the frame
  if (record->window) Gui()->PopModal(record->ticket);  // a destroyed window left the queue itself
  std::erase(openBoxes, record);
  closedBoxes.push_back(record);
}

// The buttons' listener: tells the caller which button it was and closes
// the box. The window is destroyed later, as its button is still at work.
int32_t OnButton(GuiObject* button, int32_t code, int32_t, void* user) {
  MessageRecord* record = static_cast<MessageRecord*>(user);
  if (code != BUTTON_CLICKED || record->closed) return 0;
  if (button != record->first && button != record->second) return 0;
  record->closed = 1;  // the caller's listener may destroy the window
  IGui* gui = Gui();
  if (button == record->first) {
    if (record->buttons != MB_OK) gui->Notify(record->window, MB_FIRST_BUTTON, 0);
  } else {
    gui->Notify(record->window, MB_SECOND_BUTTON, 0);
  }
  Close(record);
  return 1;
}

void Discard(MessageRecord* record) {
  if (record->window) Gui()->DestroyObject(record->window);
  KernelFree(record);
}

// An invisible child of the box's window that hears of the window's end,
// so that a window destroyed by its program is not destroyed again.
void WatchDestroyed(void* classData) {
  auto* record = static_cast<MessageRecord*>(classData);
  record->window = nullptr;
  if (!record->closed) Forget(record);
}

const GuiClass watchClass = {
    .Query = [](void*, int32_t) -> int32_t { return 0; },
    .GetMargins =
        [](GuiMargins* margins, void*) {
          *margins = {0, 0, 0, 0};
        },
    .Create = [](void*, GuiObject*, const void*) {},
    .Destroy = WatchDestroyed,
    .Draw = [](const DrawInfo*, void*) {},
    .HandleEvent = [](int32_t, void*, void*) -> int32_t { return 0; },
    .GetClassI = [](void*) -> void* { return nullptr; },
};

bool Watch(IGui* gui, MessageRecord* record) {
  GuiRect spot = {0, 0, 0, 0};
  GuiObject* watch = gui->CreateCustomObject(&watchClass, record, record->window, &spot, nullptr);
  if (watch) gui->SetFlags(watch, 0, GF_VISIBLE | GF_ENABLED);
  return watch != nullptr;
}

// A box whose window went while it was shown.
void Forget(MessageRecord* record) {
  std::erase(openBoxes, record);
  KernelFree(record);
}

void Report(const char* caption, const char* reason) {
  std::string line = std::string(kTag) + "The message box '" + caption + "' " + reason + "\n";
  IKernel* kernel = Device().kernel;
  if (kernel && kernel->Print) kernel->Print(line.c_str());
}

MessageRecord* NewRecord(int32_t buttons) {
  auto* record = static_cast<MessageRecord*>(KernelAlloc(sizeof(MessageRecord)));
  if (record)
    *record = {.buttons = buttons, .window = nullptr, .first = nullptr, .second = nullptr, .ticket = -1, .closed = 0};
  return record;
}

// Builds the window with its labels and buttons; false when an object
// could not be made.
bool Build(IGui* gui, MessageRecord* record, const char* text, const char* caption) {
  GuiRect desktop = DesktopRect(gui);
  int16_t font = LoadedScheme().font;
  std::string wrapped = WrapText(text, (desktop.x2 - desktop.x1) * 3 / 4, font);
  WindowParams style = {.style = kWindowDraggable, .background = 1};
  GuiRect frame = Centred(desktop, 400, 300);
  record->window = gui->CreateObject(GUI_WINDOW, nullptr, &frame, &style);
  if (!record->window) return false;
  float h = LineHeight(font) + 8;
  GuiObject* label = CreateLabel(gui, record->window, {5, h, 10, h + 5}, wrapped.c_str(), 1);
  if (!label) return false;
  GuiRect c = FitWindow(gui, record->window, label, desktop);
  if (!CreateLabel(gui, record->window, {0, 2, c.x2 - c.x1, h - 1}, caption, 0)) return false;
  return PlaceButtons(gui, record, c, h);
}

}  // namespace

void ShowMessageBox(const char* text, const char* caption, int32_t buttons, int32_t, GuiListenerFunction listener) {
  IGui* gui = Gui();
  if (!text) text = "";
  if (!caption) caption = "";
  if (!Device().engine || !gui->CreateObject) return Report(caption, "cannot be shown without the graphics engine!");
  MessageRecord* record = NewRecord(buttons);
  if (!record) return Report(caption, "could not be made!");
  if (!Build(gui, record, text, caption) || !Watch(gui, record)) {
    Discard(record);
    return Report(caption, "could not be made!");
  }
  gui->AddListener(record->first, OnButton, record);
  if (record->second) gui->AddListener(record->second, OnButton, record);
  record->ticket = gui->PushModal(record->window);
  openBoxes.push_back(record);
  if (listener) gui->AddListener(record->window, listener, nullptr);
}

bool AnswerFrontMessageBox() {
  GuiObject* front = ModalRoot();
  for (MessageRecord* record : openBoxes) {
    if (record->window != front || record->closed) continue;
    return OnButton(record->second ? record->second : record->first, BUTTON_CLICKED, 0, record) != 0;
  }
  return false;
}

void DestroyClosedMessageBoxes() {
  std::vector<MessageRecord*> closed;
  closed.swap(closedBoxes);
  for (MessageRecord* record : closed) Discard(record);
}

void DestroyAllMessageBoxes() {
  while (!openBoxes.empty()) Close(openBoxes.front());
  DestroyClosedMessageBoxes();
}

}  // namespace nvx::kvwindows
