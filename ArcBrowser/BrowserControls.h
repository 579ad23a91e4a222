#pragma once
// The controls of the archive browser's main window, where they stand and
// how they look.
#include <cstdint>
#include <span>

#include "platform/ui/ControlTable.h"

namespace nvx::arcbrowser {

enum ControlId : int {
  kOpenButton = 101,
  kCloseButton,
  kExtractButton,
  kCreateButton,
  kAddButton,
  kRemoveButton,
  kDefragButton,
  kSelectAllButton,
  kQuitButton,
  kArchiverFrame,
  kArchiverLabel,
  kArchiverList,
  kContentsFrame,
  kContentsLabel,
  kArchiveField,
  kContentsList,
};

using platform::ControlSpec;

std::span<const ControlSpec> BrowserControls();

// The buttons that only work with an open archive.
constexpr int kArchiveButtons[] = {kCloseButton,   kAddButton,    kRemoveButton,
                                   kExtractButton, kDefragButton, kSelectAllButton};

constexpr const char* kClassName = "AB_CLASS";
constexpr const char* kTitle = "ArcBrowser 1.0";
constexpr const char* kPrefix = "ArcBrowser: ";
// The buttons are wide enough for "Create Archive" in the window's font
// inside their edges and focus frame; the window grows with them.
constexpr int kButtonWidth = 110;
constexpr int kWindowWidth = 390 + kButtonWidth + 10;
constexpr int kWindowHeight = 500;

}  // namespace nvx::arcbrowser
