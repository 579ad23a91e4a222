/*
 * Hands out a page of fixed texts that can be read but not changed. One function builds the page
 * for the given kernel from a static entry table and returns a static function table that serves
 * it; the other frees what was built.
 */
#include "devices/Mouse/MouseSetupPage.h"

#include <iterator>

#include "devices/common/DeviceSetupPage.h"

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

devices::DeviceSetupPage page;

ItemList* GetEntries() { return page.Entries(); }
// Every entry is a heading, a description or information, so there is no value to take over and
// the list is ignored.
ItemList* ApplyEntries(ItemList*) { return nullptr; }
ISetup table = {.GetEntries = GetEntries, .ApplyEntries = ApplyEntries};

}  // namespace

ISetup* MouseSetupPage(IKernel* kernel) {
  page.Build(kernel, entries, int(std::size(entries)));
  return &table;
}

void FreeMouseSetupPage() { page.Free(); }

}  // namespace nvx::input
