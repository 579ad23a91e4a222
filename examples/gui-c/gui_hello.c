// GuiHelloC: a program in C that drives the GUI. It finds the running GUI
// device (kind 3) through the device manager, builds a desktop with a
// window holding a label and a button, and renders frames on its own
// thread until ESC is pressed or the system stops it (Terminate). The GUI
// calls the button's listener from inside RenderFrame, on this thread.
#include <stdio.h>

#include <nvx/IComponent.h>
#include <nvx/IController.h>
#include <nvx/IDeviceManager.h>
#include <nvx/IKernel.h>
#include <nvx/ModuleExport.h>
#include <nvx/gui/GuiWidgets.h>
#include <nvx/gui/IGui.h>

static IKernel* gKernel;
static volatile int gQuit;

static IGui* gGui;
static GuiObject* gLabel;
static int gClicks;

static void Say(const char* line) {
  if (gKernel->Print) gKernel->Print(line);
}

static const char* Name(void) { return "GuiHelloC"; }
static const char* Version(void) { return "1.0"; }
static const char* Author(void) { return "The NVX developers"; }
static void Reserved(void) {}
static void Terminate(void) { gQuit = 1; }

static IProgramComponent gComponent = {Name, Version, Author, Reserved, Terminate, 0};

static GuiRect Rect(float x, float y, float width, float height) {
  GuiRect rect = {x, y, x + width - 1, y + height - 1};
  return rect;
}

// The button's listener: the GUI copies the text, so a local buffer will do.
static int32_t OnButton(GuiObject* button, int32_t code, int32_t value, void* user) {
  (void)button;
  (void)value;
  (void)user;
  if (code != BUTTON_CLICKED) return 0;
  char text[64];
  ++gClicks;
  snprintf(text, sizeof text, "Clicked %d time%s", gClicks, gClicks == 1 ? "" : "s");
  gGui->SetText(gLabel, text);
  char line[128];
  snprintf(line, sizeof line, "GuiHelloC: The label reads \"%s\".\n", gGui->GetText(gLabel));
  Say(line);
  return 1;
}

// The desktop: a window over the whole screen (its client area starts
// inside its frame), the label above the button.
static GuiObject* Build(void) {
  PanelParams panel = {.fill = 1, .background = 0, .sprite = -1};
  GuiRect screen = Rect(0, 0, 800, 600);
  GuiObject* desktop = gGui->CreateObject(GUI_PANEL, 0, &screen, &panel);
  WindowParams style = {.style = 0, .background = 0};
  GuiRect whole = Rect(0, 0, 800, 600);
  GuiObject* window = desktop ? gGui->CreateObject(GUI_WINDOW, desktop, &whole, &style) : 0;
  LabelParams label = {
      .text = "Not clicked yet", .alignment = ALIGN_CENTRE, .autoSize = 0, .lineSpacing = 0, .fill = 0};
  GuiRect labelRect = Rect(200, 120, 400, 30);
  gLabel = window ? gGui->CreateObject(GUI_LABEL, window, &labelRect, &label) : 0;
  ButtonParams button = {.mode = BUTTON_TEXT, .text = {.caption = "Click me", .boxOnRight = 0}};
  GuiRect buttonRect = Rect(300, 200, 200, 24);
  GuiObject* push = window ? gGui->CreateObject(GUI_BUTTON, window, &buttonRect, &button) : 0;
  if (!gLabel || !push) {
    if (desktop) gGui->DestroyObject(desktop);
    return 0;
  }
  gGui->AddListener(push, OnButton, 0);
  return desktop;
}

static int EscapeDown(IController* keyboard, int32_t escape) {
  return keyboard && escape >= 0 && keyboard->IsButtonDown && keyboard->IsButtonDown(escape);
}

NVX_EXPORT NvxFlag DLLInit(IKernel* kernel, ModuleHandle self) {
  (void)self;
  gKernel = kernel;
  return 1;
}

NVX_EXPORT void DLLClose(void) {}

NVX_EXPORT IComponent* GetInterface(void) { return (IComponent*)&gComponent; }

NVX_EXPORT int16_t Run(void) {
  IDeviceManager* manager = gKernel->GetDeviceManager ? gKernel->GetDeviceManager() : 0;
  int indexes[64];
  if (!manager || manager->FindRunningDevicesByKind(DEVICE_GUI, indexes) <= 0) {
    Say("GuiHelloC: No running GUI was found!\n");
    return 0;
  }
  IComponent* component = manager->OpenDevice(indexes[0]);
  IDeviceComponent* device = (IDeviceComponent*)component;
  IGuiDevice* guiDevice = device && device->GetSpecialInterface ? (IGuiDevice*)device->GetSpecialInterface() : 0;
  gGui = guiDevice && guiDevice->GetGui ? guiDevice->GetGui() : 0;
  GuiObject* desktop = gGui && guiDevice->RenderFrame ? Build() : 0;
  if (!desktop) {
    Say("GuiHelloC: Can't use the running GUI!\n");
    if (component) manager->ReleaseDevice(component);
    return 0;
  }
  IComponent* keys = guiDevice->GetKeyboard ? guiDevice->GetKeyboard() : 0;
  IDeviceComponent* keyDevice = (IDeviceComponent*)keys;
  IController* keyboard = keyDevice && keyDevice->GetSpecialInterface ? (IController*)keyDevice->GetSpecialInterface()
                                                                      : 0;
  const int32_t escape = keyboard && keyboard->FindButton ? keyboard->FindButton("ESC") : -1;

  GuiObject* previous = gGui->GetDesktop();
  gGui->SetDesktop(desktop);
  Say("GuiHelloC: The window is shown.\n");
  // RenderFrame reads the input, runs the listeners and draws; the engine
  // paces the frames.
  while (!gQuit && !EscapeDown(keyboard, escape)) guiDevice->RenderFrame(gKernel->GetTime());
  Say(gQuit ? "GuiHelloC: Ended because the system stops.\n" : "GuiHelloC: Ended by ESC.\n");
  gGui->SetDesktop(previous);
  gGui->DestroyObject(desktop);
  manager->ReleaseDevice(component);
  return 1;
}
