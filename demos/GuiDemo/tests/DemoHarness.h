#pragma once
// The demo's tests and benchmarks run on the installed GUI in this process.
#include "testing/gui/InstalledGui.h"

namespace nvx::guidemo::testing {

using DemoHarness = kvwindows::test::InstalledGui;

}  // namespace nvx::guidemo::testing
