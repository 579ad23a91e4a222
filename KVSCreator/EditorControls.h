#pragma once
// The controls of the sprite archive editor's window, where they stand and
// how they look.
#include <cstdint>
#include <span>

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

struct ControlSpec {
  const char* className;
  const char* text;
  int id;
  int x, y, width, height;
  uint32_t styles;
  uint32_t exStyles;
};

std::span<const ControlSpec> EditorControls();

// Usable only while an archive is open.
constexpr int kArchiveButtons[] = {kSaveButton, kCloseButton, kRemoveButton, kAddButton};
// Usable only while a sprite is being edited.
constexpr int kSpriteFields[] = {kNameField, kTextureField, kX1Field, kY1Field, kX2Field, kY2Field, kAlphaCheck};
// The rectangle fields in the order they stand: X1, Y1, X2, Y2.
constexpr int kRectFields[] = {kX1Field, kY1Field, kX2Field, kY2Field};

}  // namespace nvx::kvs
