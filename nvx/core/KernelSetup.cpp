/*
 * Builds a list of three fixed setup entries once and serves it through a static ISetup table.
 * GetEntries answers null before CreateKernelSetup and after ReleaseKernelSetup.
 */
#include "nvx/core/KernelSetup.h"

#include "nvx/core/KernelServices.h"
#include "shared/ItemList.h"

namespace nvx::core {
namespace {

char gGroup[] = "System";
char gTitle[] = "NVX Kernel";
char gDescription[] =
    "This is the central module of the Nurvex Operating System!\n"
    "Written by the NVX developers";

SetupEntry gEntries[3] = {
    {nullptr, gGroup, SE_GROUP, 0},
    {nullptr, gTitle, SE_TITLE, 0},
    {nullptr, gDescription, SE_DESCRIPTION, 0},
};

ItemList gList;
bool gCreated = false;

ItemList* GetEntries() { return gCreated ? &gList : nullptr; }
ItemList* ApplyEntries(ItemList*) { return nullptr; }

ISetup gSetup = {.GetEntries = GetEntries, .ApplyEntries = ApplyEntries};

}  // namespace

void CreateKernelSetup(IKernel* kernel) {
  if (gCreated) return;
  gList.Init(kernel, 3);
  // The list takes pointers into gEntries, which is static and so outlives it.
  for (SetupEntry& entry : gEntries) gList.Add(&entry);
  gCreated = true;
}

void ReleaseKernelSetup() {
  if (!gCreated) return;
  gList.Destroy();
  // Clearing the flag lets a later CreateKernelSetup build the list again.
  gCreated = false;
}

ISetup* GetKernelSetup() { return &gSetup; }

}  // namespace nvx::core
