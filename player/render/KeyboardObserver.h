#pragma once

#include <cstdint>

namespace KOLVO {

// Hears the keyboard (key codes are the DirectInput scan codes titles
// use). Held by the manager as a plain pointer; it removes itself first.
class KeyboardObserver {
public:
    virtual ~KeyboardObserver() = default;
    virtual void KeyDown(uint32_t key, bool repeat) { }
    virtual void KeyUp(uint32_t key) { }
    virtual void Character(uint32_t code, bool repeat) { }
};

} // namespace KOLVO
