#pragma once

#include <cstdint>

namespace KOLVO {

// The DirectInput key code that titles see for an SDL key (SDL scancode and
// keycode), or 0 for the keys that give no key event (Page Up, Alt, Caps
// Lock, punctuation and others). Letters follow the keyboard layout as the
// Windows virtual keys did; with Num Lock off the numeric pad gives the
// navigation keys.
uint32_t DirectInputKeyCode(int scancode, int32_t keycode, bool numLock);

// The SDL scancode that gives a DirectInput code (with Num Lock on), or 0.
int SDLScancodeForKeyCode(uint32_t code);

} // namespace KOLVO
