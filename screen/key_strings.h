#pragma once

// What the keyboard becomes in the facility's key queue, the same for every window backend: a typed
// character is one code page 437 byte; a key that types none is byte 255 and a code byte (a few
// keys that type control characters, such as Enter, are one byte). A backend translates its own
// events to these and queues the strings.

#include <string>
#include <vector>

// The keys without a character that the facility reports.
enum class NamedKey { Enter, Escape, Backspace, Tab, Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
                      F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12 };

// The code page 437 byte of a typed character, or 0 if code page 437 has none for it.
unsigned char codePage437Of(char32_t character);

// The key strings of typed text in UTF-8, one per character, leaving out characters code page 437
// does not have.
std::vector<std::string> keyStringsOfText(const char* utf8);

// The key string of a key without a character.
std::string keyStringOf(NamedKey key);
