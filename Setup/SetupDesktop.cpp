/*
 * Builds and arranges the setup dialog's objects and reacts to the user's choices. CreateDesktop
 * comes first, then the group buttons, then CreateControls, which ends with the first layout. A
 * button event reaches SelectGroup, which refills the component list, and a list event reaches
 * SelectComponent, which shows the description and builds the page. All of these work on the one
 * DialogState from Dialog(), where the listeners also set the quit flag that ends the loop.
 */
#include "Setup/SetupDesktop.h"

#include <cmath>

#include "Setup/SetupGui.h"
#include "Setup/SetupPage.h"
#include "Setup/TextWrap.h"
#include "shared/IController.h"

namespace nvx::setup {
namespace {

constexpr int32_t kPaneRepeatDelay = 100;

// The 10 by 10 rectangle only serves creation; LayoutDesktop gives the pane its real place. The
// content may be null, as for the page pane, which gets its content in SelectComponent.
GuiObject* CreatePane(GuiObject* content, float arrowSpeed) {
  DialogState& dialog = Dialog();
  const ScrollPaneParams params{
      .bars = SCROLL_AUTOMATIC, .content = content, .repeatDelay = kPaneRepeatDelay, .arrowSpeed = arrowSpeed};
  const GuiRect rect{0, 0, 10, 10};
  GuiObject* pane = dialog.gui->CreateObject(GUI_SCROLL_PANE, dialog.desktop, &rect, &params);
  if (pane) dialog.gui->SetFlags(pane, GF_FRAME2, GF_FRAME2);
  return pane;
}

// ESC on the keyboard controller, without modifier keys.
void SetEscapeHotKey(GuiObject* done) {
  IGuiDevice* device = Dialog().guiDevice;
  auto* keyboard = reinterpret_cast<IDeviceComponent*>(device->GetKeyboard ? device->GetKeyboard() : nullptr);
  auto* controller = static_cast<IController*>(
      keyboard && keyboard->GetSpecialInterface ? keyboard->GetSpecialInterface() : nullptr);
  // A missing keyboard, interface or slot ends up as -1, the same as a key that is not found, and
  // the button then simply has no hot key.
  const int32_t key = controller && controller->FindButton ? controller->FindButton("ESC") : -1;
  IButton* button = ButtonOf(done);
  if (key < 0 || !button) return;
  const GuiHotKey hotKey{.key = key, .modifiers = 0};
  button->SetHotKey(done, &hotKey);
}

GuiRect DesktopScreenRect() {
  GuiRect rect{0, 0, 0, 0};
  Dialog().gui->GetScreenRect(Dialog().desktop, &rect);
  return rect;
}

void Place(GuiObject* object, float x, float y) {
  IGui* gui = Dialog().gui;
  if (!object) return;
  gui->SetX(object, x);
  gui->SetY(object, y);
}

void PlaceRect(GuiObject* object, float x1, float y1, float x2, float y2) {
  const GuiRect rect{x1, y1, x2, y2};
  if (object) Dialog().gui->SetRect(object, &rect);
}

// The left column: "Done" at the bottom, the group buttons from the top;
// answers its width.
float LayoutLeftColumn(const GuiRect& screen) {
  // The width is that of the widest button plus margins. With "Done" 90 wide and the widest group
  // button 120, left goes from 95 to 125 and the answer is 135.
  DialogState& dialog = Dialog();
  IGui* gui = dialog.gui;
  const float bottom = screen.y2;
  Place(dialog.done, 5, bottom - 5 - gui->GetHeight(dialog.done));
  float left = gui->GetWidth(dialog.done) + 5;
  float y = 5;
  for (void* item = dialog.groups.First(); item; item = dialog.groups.Next()) {
    GuiObject* button = static_cast<SetupGroup*>(item)->button;
    Place(button, 5, y);
    y += gui->GetHeight(button) + 3;
    left = std::fmax(left, gui->GetWidth(button) + 5);
  }
  return left + 10;
}

// How far a framed object's frame reaches above its rectangle (the object
// is laid out first).
float FrameAbove(GuiObject* object) {
  if (!object) return 0;
  GuiRect screen{};
  Dialog().gui->GetScreenRect(object, &screen);
  const GuiRect& frame = object->decorationRect;
  // An empty decoration rectangle means there is no frame to allow for. Otherwise a screen top of
  // 40 with a frame top of 37 gives 3, and a frame that starts lower gives 0.
  if (frame.y2 <= frame.y1) return 0;
  return std::fmax(0.0f, screen.y1 - frame.y1);
}

// The group may be null: on the first selection there is no earlier group to uncheck.
void SetChecked(SetupGroup* group, int16_t on) {
  IButton* button = group ? ButtonOf(group->button) : nullptr;
  if (button) button->SetChecked(group->button, on);
}

void RefreshPane(GuiObject* pane) {
  IScrollPane* table = PaneOf(pane);
  if (table) table->UpdateScrollPane(pane);
}

// The selected component's description in lines as wide as the Info pane
// shows, narrowed again when a vertical bar takes room.
void ShowDescription() {
  DialogState& dialog = Dialog();
  if (!dialog.description) return;
  const char* text = dialog.selectedComponent ? dialog.selectedComponent->description : nullptr;
  // Without text or a way to measure it, the text is set unwrapped, and a null description becomes
  // an empty one.
  if (!text || !dialog.engine || !dialog.engine->GetTextWidth) {
    dialog.gui->SetText(dialog.description, text ? text : "");
    RefreshPane(dialog.descriptionPane);
    return;
  }
  const auto font = dialog.gui->GetFont(dialog.description);
  auto measure = [&](std::string_view line) { return dialog.engine->GetTextWidth(std::string(line).c_str(), font); };
  // A label as wide as its text fits a view one pixel wider.
  float width = dialog.gui->GetWidth(dialog.descriptionPane) - 1;
  // The first round wraps to the full width, the second to what a scroll bar leaves. For a pane
  // 300 wide the text is wrapped at 299; if the client area then measures 284, the view is 283 and
  // the text is wrapped again at 283. Two rounds are the limit, so the loop cannot swing between
  // showing and hiding the bar.
  for (int round = 0; round < 2; ++round) {
    dialog.gui->SetText(dialog.description, WrapLines(text, width, measure).c_str());
    RefreshPane(dialog.descriptionPane);
    GuiRect client{};
    dialog.gui->GetClientScreenRect(dialog.descriptionPane, &client);
    const float view = client.x2 - client.x1 - 1;
    if (view >= width) break;
    width = view;
  }
}

// The item data holds the component's id, not a pointer, so the record is looked up in
// Components(). Null when the list has no data for that index.
SetupComponent* ComponentOfItem(int32_t index) {
  IListBox* list = ListOf(Dialog().componentList);
  int32_t id = 0;
  if (!list || !list->GetItemData(Dialog().componentList, index, &id)) return nullptr;
  return static_cast<SetupComponent*>(Components().Find(id));
}

}  // namespace

bool CreateDesktop() {
  DialogState& dialog = Dialog();
  IGui* gui = dialog.gui;
  const PanelParams params{.fill = 0, .background = 1, .sprite = -1};
  const GuiRect rect{0, 0, 10, 10};
  dialog.desktop = gui->CreateObject(GUI_PANEL, nullptr, &rect, &params);
  if (!dialog.desktop) return false;
  gui->SetFlags(dialog.desktop, GF_KEYGROUP, GF_KEYGROUP);
  // The previous desktop must be read before SetDesktop replaces it, since DestroyDesktop hands it
  // back to the GUI.
  dialog.previousDesktop = gui->GetDesktop();
  gui->SetDesktop(dialog.desktop);
  // Measured only after the panel has become the desktop, because it was created with a mere 10 by
  // 10 rectangle.
  const GuiRect screen = DesktopScreenRect();
  GuiRect doneRect{5, screen.y2 - 10, 100, screen.y2 - 5};
  dialog.done = dialog.dialogs && dialog.dialogs->CreateNamedButton
                    ? dialog.dialogs->CreateNamedButton("Done", &doneRect, dialog.desktop)
                    : nullptr;
  SetEscapeHotKey(dialog.done);
  return true;
}

void DestroyDesktop() {
  DialogState& dialog = Dialog();
  if (!dialog.desktop) return;
  // The GUI gets its old desktop back before the panel is destroyed, so it does not keep a
  // destroyed object as its desktop. The pointers to the children are cleared too, as they went
  // with the panel.
  dialog.gui->SetDesktop(dialog.previousDesktop);
  dialog.gui->DestroyObject(dialog.desktop);
  dialog.desktop = dialog.done = dialog.componentsLabel = dialog.infoLabel = nullptr;
  dialog.componentList = dialog.componentPane = dialog.description = nullptr;
  dialog.descriptionPane = dialog.pagePane = nullptr;
  dialog.previousDesktop = nullptr;
}

void CreateControls() {
  DialogState& dialog = Dialog();
  IGui* gui = dialog.gui;
  const GuiRect at{0, 0, 1, 1};
  dialog.componentsLabel = CreateLabel(dialog.desktop, at, "Components:");
  dialog.infoLabel = CreateLabel(dialog.desktop, at, "Info:");
  const ListParams listParams{.sortMode = LIST_ASCENDING, .capacity = 15, .multiSelect = 0, .opaque = 0};
  // The list and the description label are created without a parent, because each is handed to its
  // scroll pane as content.
  dialog.componentList = gui->CreateObject(GUI_LIST, nullptr, &at, &listParams);
  dialog.componentPane = CreatePane(dialog.componentList, 14.0f);
  dialog.description = CreateLabel(nullptr, at, "");
  dialog.descriptionPane = CreatePane(dialog.description, 100.0f);
  dialog.pagePane = CreatePane(nullptr, 14.0f);
  LayoutDesktop();
}

void LayoutDesktop() {
  DialogState& dialog = Dialog();
  const GuiRect screen = DesktopScreenRect();
  const float left = LayoutLeftColumn(screen);
  // The upper two fifths hold the list and the description, the rest the page. On an 800 by 600
  // screen with left at 135, split is 240 and middle is 467; the list spans 135 to 467, the
  // description 482 to 794, and both end at 230.
  const float split = std::trunc(0.4f * screen.y2);
  const float middle = std::trunc(0.5f * (left + screen.x2));
  Place(dialog.componentsLabel, left + 15, 3);
  Place(dialog.infoLabel, middle + 15, 3);
  // The panes' frames lie outside their rectangles: the headings stay clear of them.
  const float top = std::fmax(RectOf(dialog.componentsLabel).y2, RectOf(dialog.infoLabel).y2) + 3 +
                    FrameAbove(dialog.componentPane);
  PlaceRect(dialog.pagePane, left, split, screen.x2 - 6, screen.y2 - 6);
  PlaceRect(dialog.descriptionPane, middle + 15, top, screen.x2 - 6, split - 10);
  PlaceRect(dialog.componentPane, left, top, middle, split - 10);
  // The description pane's width may have changed, so its text has to be wrapped anew.
  ShowDescription();
}

void ListComponent(const SetupComponent& component) {
  GuiObject* object = Dialog().componentList;
  IListBox* list = ListOf(object);
  if (!list) return;
  const int32_t index = list->AddItem(object, component.title, -1);
  // A negative index means the item was not added, so there is nothing to attach the id to.
  if (index >= 0) list->SetItemData(object, index, component.id);
}

void SelectGroup(SetupGroup* group) {
  DialogState& dialog = Dialog();
  // Choosing the selected group again does nothing, so the open page and the list's selection
  // stay.
  if (!group || group == dialog.selectedGroup) return;
  SetChecked(dialog.selectedGroup, 0);
  SetChecked(group, 1);
  dialog.selectedGroup = group;
  GuiObject* object = dialog.componentList;
  IListBox* list = ListOf(object);
  if (list) list->ClearItems(object);
  dialog.gui->SetText(dialog.description, "");
  RefreshPane(dialog.descriptionPane);
  // The page is freed while its component is still recorded as the selected one; only then is the
  // selection cleared. SelectComponent and the dialog's end keep the same order.
  FreeCurrentPage();
  dialog.selectedComponent = nullptr;
  RefreshPane(dialog.pagePane);
  for (void* item = Components().First(); item; item = Components().Next()) {
    auto* component = static_cast<SetupComponent*>(item);
    if (component->group == group) ListComponent(*component);
  }
  if (list) list->SetSelection(object, 0);
  dialog.gui->SetFocus(object);
}

void SelectComponent(SetupComponent* component) {
  DialogState& dialog = Dialog();
  if (!component || component == dialog.selectedComponent) return;
  FreeCurrentPage();
  dialog.selectedComponent = component;
  ShowDescription();
  dialog.page = BuildPage(component->setup);
  IScrollPane* pane = PaneOf(dialog.pagePane);
  // When no page could be built, the pane is hidden so that the previous component's pane does not
  // stay on view.
  if (dialog.page && pane) {
    pane->SetContent(dialog.pagePane, dialog.page->object);
    SetVisible(dialog.pagePane, true);
  } else {
    SetVisible(dialog.pagePane, false);
  }
}

int32_t GroupListener(GuiObject* object, int32_t code, int32_t value, void* user) {
  auto* group = static_cast<SetupGroup*>(user);
  if (code == BUTTON_ON) SelectGroup(group);
  // Clicking the selected group's button would switch it off; it is checked again so that one
  // group always stays marked.
  if (code == BUTTON_OFF) SetChecked(group, 1);
  return 1;
}

int32_t DesktopListener(GuiObject* object, int32_t code, int32_t value, void* user) {
  DialogState& dialog = Dialog();
  if (object == dialog.done && code == BUTTON_CLICKED) dialog.quit = true;
  if (object == dialog.desktop && code == kSetupLeaveRequest) dialog.quit = true;
  // A resize of the desktop panel places everything again from its new screen rectangle.
  if (object == dialog.desktop && code == EvRectChanged) LayoutDesktop();
  if (object == dialog.componentList && (code == LIST_SELECTION_CHANGED || code == LIST_ENTER))
    SelectComponent(ComponentOfItem(value));
  return 1;
}

}  // namespace nvx::setup
