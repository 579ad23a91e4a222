#pragma once
// The message box: a modal window with an icon, text (line breaks kept)
// and one or two buttons. Returns the id of the button chosen (kIdOk,
// kIdCancel, kIdYes, kIdNo from Controls.h), or 0 when it could not be shown.
//
// Without a person to answer (headless display and no automation script
// running) it does not wait: caption and text go to standard error and the
// first button is the answer.
#include <cstdint>

#include "platform/ui/WindowTypes.h"

namespace nvx::platform {

namespace mbox {
constexpr unsigned kOk = 0x0;
constexpr unsigned kOkCancel = 0x1;
constexpr unsigned kYesNo = 0x4;
constexpr unsigned kButtonMask = 0xF;
constexpr unsigned kIconError = 0x10;
constexpr unsigned kIconQuestion = 0x20;
constexpr unsigned kIconWarning = 0x30;
constexpr unsigned kIconInformation = 0x40;
constexpr unsigned kIconMask = 0xF0;
}  // namespace mbox

// owner may be kNoWindow; while the box is open the owner is disabled.
int ShowMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned flags);

}  // namespace nvx::platform
