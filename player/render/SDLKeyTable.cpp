/*
 * Translates between SDL keys and the key codes that titles see, in both directions, from constant
 * tables and with no other state. Towards a code, the letter that the layout produces decides
 * first, then the numeric pad's meaning without Num Lock, then the physical key. Back from a code,
 * the same tables give a physical key, whatever the layout. Either way 0 means no match.
 */
#include "render/SDLKeyTable.h"

#include <SDL.h>

namespace KOLVO {

namespace {

// Rows are searched from the top in both directions. A code may stand in several rows, and the
// first one is what the reverse lookup gives: 28 comes back as Return, not keypad Enter, so
// reordering rows can change that result.
struct KeyEntry {
    SDL_Scancode scancode;
    uint32_t code;
};

// The virtual keys that have a code, by the physical key SDL reports.
constexpr KeyEntry kKeys[] = {
    { SDL_SCANCODE_BACKSPACE, 14 },
    { SDL_SCANCODE_TAB, 15 },
    { SDL_SCANCODE_RETURN, 28 },
    { SDL_SCANCODE_KP_ENTER, 28 },
    { SDL_SCANCODE_LSHIFT, 42 },
    { SDL_SCANCODE_RSHIFT, 42 },
    { SDL_SCANCODE_LCTRL, 29 },
    { SDL_SCANCODE_RCTRL, 29 },
    { SDL_SCANCODE_ESCAPE, 1 },
    { SDL_SCANCODE_SPACE, 57 },
    { SDL_SCANCODE_INTERNATIONAL2, 112 }, // kana
    { SDL_SCANCODE_LANG3, 112 },
    { SDL_SCANCODE_LANG4, 112 },
    { SDL_SCANCODE_LANG2, 148 }, // kanji (hanja)
    { SDL_SCANCODE_LANG5, 148 },
    { SDL_SCANCODE_INTERNATIONAL4, 121 }, // convert
    { SDL_SCANCODE_INTERNATIONAL5, 123 }, // nonconvert
    { SDL_SCANCODE_END, 207 },
    { SDL_SCANCODE_HOME, 199 },
    { SDL_SCANCODE_LEFT, 203 },
    { SDL_SCANCODE_UP, 200 },
    { SDL_SCANCODE_RIGHT, 205 },
    { SDL_SCANCODE_DOWN, 208 },
    { SDL_SCANCODE_INSERT, 210 },
    { SDL_SCANCODE_DELETE, 211 },
    { SDL_SCANCODE_0, 11 },
    { SDL_SCANCODE_1, 2 },
    { SDL_SCANCODE_2, 3 },
    { SDL_SCANCODE_3, 4 },
    { SDL_SCANCODE_4, 5 },
    { SDL_SCANCODE_5, 6 },
    { SDL_SCANCODE_6, 7 },
    { SDL_SCANCODE_7, 8 },
    { SDL_SCANCODE_8, 9 },
    { SDL_SCANCODE_9, 10 },
    { SDL_SCANCODE_LGUI, 219 },
    { SDL_SCANCODE_RGUI, 220 },
    { SDL_SCANCODE_APPLICATION, 221 },
    { SDL_SCANCODE_KP_0, 82 },
    { SDL_SCANCODE_KP_1, 79 },
    { SDL_SCANCODE_KP_2, 80 },
    { SDL_SCANCODE_KP_3, 81 },
    { SDL_SCANCODE_KP_4, 75 },
    { SDL_SCANCODE_KP_5, 76 },
    { SDL_SCANCODE_KP_6, 77 },
    { SDL_SCANCODE_KP_7, 71 },
    { SDL_SCANCODE_KP_8, 72 },
    { SDL_SCANCODE_KP_9, 73 },
    { SDL_SCANCODE_KP_MULTIPLY, 55 },
    { SDL_SCANCODE_KP_PLUS, 78 },
    { SDL_SCANCODE_KP_MINUS, 74 },
    { SDL_SCANCODE_KP_PERIOD, 83 },
    { SDL_SCANCODE_KP_DIVIDE, 181 },
    { SDL_SCANCODE_F1, 59 },
    { SDL_SCANCODE_F2, 60 },
    { SDL_SCANCODE_F3, 61 },
    { SDL_SCANCODE_F4, 62 },
    { SDL_SCANCODE_F5, 63 },
    { SDL_SCANCODE_F6, 64 },
    { SDL_SCANCODE_F7, 65 },
    { SDL_SCANCODE_F8, 66 },
    { SDL_SCANCODE_F9, 67 },
    { SDL_SCANCODE_F10, 68 },
    { SDL_SCANCODE_F11, 87 },
    { SDL_SCANCODE_F12, 88 },
    { SDL_SCANCODE_NUMLOCKCLEAR, 69 },
    { SDL_SCANCODE_SCROLLLOCK, 70 },
};

// Letters A to Z.
constexpr uint32_t kLetters[26]
    = { 30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44 };

// The numeric pad without Num Lock: the navigation key each one stands for
// (0 where that key has no code: Page Up, Page Down, Clear).
uint32_t PadWithoutNumLock(SDL_Scancode scancode)
{
    switch (scancode) {
    case SDL_SCANCODE_KP_0:
        return 210;
    case SDL_SCANCODE_KP_1:
        return 207;
    case SDL_SCANCODE_KP_2:
        return 208;
    case SDL_SCANCODE_KP_4:
        return 203;
    case SDL_SCANCODE_KP_6:
        return 205;
    case SDL_SCANCODE_KP_7:
        return 199;
    case SDL_SCANCODE_KP_8:
        return 200;
    case SDL_SCANCODE_KP_PERIOD:
        return 211;
    case SDL_SCANCODE_KP_3:
    case SDL_SCANCODE_KP_5:
    case SDL_SCANCODE_KP_9:
        return 0;
    // Distinct from 0: a key not listed here, such as keypad Enter, must go on to the main table,
    // while 0 ends the search.
    default:
        return 0xFFFFFFFF;
    }
}

} // namespace

uint32_t DirectInputKeyCode(int scancode, int32_t keycode, bool numLock)
{
    auto key = SDL_Scancode(scancode);
    // SDL letter keycodes are lower case even with Shift held. On a French layout the key in the
    // position of Q yields 'a' and so gives 30.
    if (keycode >= 'a' && keycode <= 'z')
        return kLetters[keycode - 'a'];
    // Layouts without Latin letters keep the letter keys where they are.
    bool otherScript = keycode >= 128 && !(keycode & SDLK_SCANCODE_MASK);
    // A Cyrillic keycode such as 0x444 on the physical A key gives 30 by position.
    if (otherScript && key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z)
        return kLetters[key - SDL_SCANCODE_A];
    // A letter position that types something else, such as the comma a French layout has on the
    // physical M key, gives no code.
    if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z)
        return 0;
    if (!numLock) {
        uint32_t navigation = PadWithoutNumLock(key);
        if (navigation != 0xFFFFFFFF)
            return navigation;
    }
    for (const KeyEntry& entry : kKeys)
        if (entry.scancode == key)
            return entry.code;
    return 0;
}

int SDLScancodeForKeyCode(uint32_t code)
{
    // SDL numbers A to Z in a row, so the index converts directly: 31 is at index 18, which gives
    // S.
    for (int i = 0; i < 26; ++i)
        if (kLetters[i] == code)
            return SDL_SCANCODE_A + i;
    for (const KeyEntry& entry : kKeys)
        if (entry.code == code)
            return entry.scancode;
    return 0;
}

} // namespace KOLVO
