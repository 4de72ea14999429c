/*
 * Turns SDL key codes and Unicode characters into the Windows key codes and code page bytes the
 * window system expects. The three functions keep no state but tables built on first use, and each
 * answers 0 when it finds no counterpart.
 */
#include "platform/sdl/SdlKeys.h"

#include <SDL2/SDL.h>

#include <map>

#include "platform/text/CodePage1252.h"
#include "platform/ui/Messages.h"

uint16_t VirtualKeyOf(int k)
{
    // Letters, digits, F1 to F12 and keypad 1 to 9 run without gaps on both sides, so an offset
    // converts them: SDLK_c lies 2 above SDLK_a and gives 'A' + 2, which is 'C'.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<uint16_t>('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<uint16_t>('0' + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<uint16_t>(VK_F1 + (k - SDLK_F1));
    // SDL places keypad 0 after keypad 9, while Windows starts with it; hence the extra 1 here and
    // the table entry for SDLK_KP_0.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<uint16_t>(VK_NUMPAD0 + 1 + (k - SDLK_KP_1));
    // Left and right Shift, Ctrl and Alt share one code each, as do both Enter keys, so the side
    // is lost here.
    static const std::map<int, uint16_t> table = {
        {SDLK_BACKSPACE, VK_BACK}, {SDLK_TAB, VK_TAB}, {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_LSHIFT, VK_SHIFT}, {SDLK_RSHIFT, VK_SHIFT}, {SDLK_LCTRL, VK_CONTROL}, {SDLK_RCTRL, VK_CONTROL},
        {SDLK_LALT, VK_MENU}, {SDLK_RALT, VK_MENU}, {SDLK_PAUSE, VK_PAUSE}, {SDLK_CAPSLOCK, VK_CAPITAL},
        {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_SPACE, VK_SPACE}, {SDLK_PAGEUP, VK_PRIOR}, {SDLK_PAGEDOWN, VK_NEXT},
        {SDLK_END, VK_END}, {SDLK_HOME, VK_HOME}, {SDLK_LEFT, VK_LEFT}, {SDLK_UP, VK_UP}, {SDLK_RIGHT, VK_RIGHT},
        {SDLK_DOWN, VK_DOWN}, {SDLK_PRINTSCREEN, VK_SNAPSHOT}, {SDLK_INSERT, VK_INSERT}, {SDLK_DELETE, VK_DELETE},
        {SDLK_LGUI, VK_LWIN}, {SDLK_RGUI, VK_RWIN}, {SDLK_APPLICATION, VK_APPS}, {SDLK_KP_0, VK_NUMPAD0},
        {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_PLUS, VK_ADD}, {SDLK_KP_MINUS, VK_SUBTRACT},
        {SDLK_KP_PERIOD, VK_DECIMAL}, {SDLK_KP_DIVIDE, VK_DIVIDE}, {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
        {SDLK_SCROLLLOCK, VK_SCROLL}, {SDLK_SEMICOLON, VK_OEM_1}, {SDLK_EQUALS, VK_OEM_PLUS},
        {SDLK_COMMA, VK_OEM_COMMA}, {SDLK_MINUS, VK_OEM_MINUS}, {SDLK_PERIOD, VK_OEM_PERIOD},
        {SDLK_SLASH, VK_OEM_2}, {SDLK_BACKQUOTE, VK_OEM_3}, {SDLK_LEFTBRACKET, VK_OEM_4},
        {SDLK_BACKSLASH, VK_OEM_5}, {SDLK_RIGHTBRACKET, VK_OEM_6}, {SDLK_QUOTE, VK_OEM_7},
    };
    auto it = table.find(k);
    return it == table.end() ? 0 : it->second;
}

uint8_t ControlCharOf(int k, bool ctrl)
{
    switch (k) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    default: break;
    }
    // Ctrl+A gives 1 and Ctrl+C gives 3. The keys in the switch above give their character with or
    // without Ctrl.
    if (ctrl && k >= SDLK_a && k <= SDLK_z) return static_cast<uint8_t>(1 + (k - SDLK_a));
    return 0;
}

uint8_t UnicodeTo1252(char32_t cp)
{
    // Inverts the byte-to-Unicode conversion once, so both directions agree: U+20AC finds 0x80.
    // Byte 0 is left out because 0 means "not in the code page".
    static const std::map<char32_t, uint8_t> inverse = [] {
        std::map<char32_t, uint8_t> m;
        for (int b = 1; b < 256; ++b) m.emplace(CodePage1252ToUnicode(static_cast<uint8_t>(b)), static_cast<uint8_t>(b));
        return m;
    }();
    auto it = inverse.find(cp);
    return it == inverse.end() ? 0 : it->second;
}
