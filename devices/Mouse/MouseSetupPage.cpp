#include "devices/Mouse/MouseSetupPage.h"

#include "shared/ItemList.h"

namespace nvx::input {
namespace {

char groupValue[] = "Controls";
char titleValue[] = "Mouse";
char descriptionValue[] =
    "The mouse of the engine's window.\nIts speed and the buttons the GUI uses are set\non the page of KV Windows "
    "(group Graphic).";
char axesValue[] = "X, Y (positions in screen pixels)";
char buttonsValue[] = "BUTTON1 (left), BUTTON2 (right), BUTTON3 (middle)";

SetupEntry entries[] = {
    {nullptr, groupValue, SE_GROUP, 0},
    {nullptr, titleValue, SE_TITLE, 0},
    {nullptr, descriptionValue, SE_DESCRIPTION, 0},
    {"Axes", axesValue, SE_INFO, 0},
    {"Buttons", buttonsValue, SE_INFO, 0},
};

ItemList list{};
bool built = false;

ItemList* GetEntries() { return built ? &list : nullptr; }
ItemList* ApplyEntries(ItemList*) { return nullptr; }
ISetup table = {.GetEntries = GetEntries, .ApplyEntries = ApplyEntries};

}  // namespace

ISetup* MouseSetupPage(IKernel* kernel) {
  FreeMouseSetupPage();
  list.Init(kernel, 5);
  for (SetupEntry& entry : entries) list.Add(&entry);
  built = true;
  return &table;
}

void FreeMouseSetupPage() {
  if (!built) return;
  list.Destroy();
  built = false;
}

}  // namespace nvx::input
