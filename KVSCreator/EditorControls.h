#pragma once
// The controls of the sprite archive editor's window, where they stand and
// how they look.
#include <cstdint>
#include <span>

#include "platform/ui/ControlTable.h"

namespace nvx::kvs {

enum ControlId : int {
  kArchiveGroup = 100,
  kSpriteGroup,
  kArchiveField,
  kContentsLabel,
  kSpriteList,
  kLoadButton,
  kSaveButton,
  kCloseButton,
  kCreateButton,
  kAddButton,
  kRemoveButton,
  kQuitButton,
  kNameLabel,
  kTextureLabel,
  kRectLabel,
  kNameField,
  kTextureField,
  kX1Field,
  kY1Field,
  kX2Field,
  kY2Field,
  kFirstSeparator,
  kSecondSeparator,
  kThirdSeparator,
  kAlphaCheck,
};

using platform::ControlSpec;

std::span<const ControlSpec> EditorControls();

// Usable only while an archive is open.
constexpr int kArchiveButtons[] = {kSaveButton, kCloseButton, kRemoveButton, kAddButton};
// Usable only while a sprite is being edited.
constexpr int kSpriteFields[] = {kNameField, kTextureField, kX1Field, kY1Field, kX2Field, kY2Field, kAlphaCheck};
// The rectangle fields in the order they stand: X1, Y1, X2, Y2.
constexpr int kRectFields[] = {kX1Field, kY1Field, kX2Field, kY2Field};

}  // namespace nvx::kvs
