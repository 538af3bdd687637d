// The key strings the window backends queue for typed text and for keys without a character.

#include <gtest/gtest.h>

#include "screen/key_strings.h"

using Keys = std::vector<std::string>;

TEST(KeyStrings, TypedTextBecomesOneCodePage437BytePerCharacter) {
    const struct {
        const char* utf8;
        Keys keys;
    } cases[] = {
        {"aE e~", {"a", "E", " ", "e", "~"}},
        {"\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x84\xc3\x96\xc3\x9c\xc3\x9f", {"\x84", "\x94", "\x81", "\x8e", "\x99", "\x9a", "\xe1"}},  // äöüÄÖÜß
        {"\xc2\xa7\xc2\xb0\xc2\xb5", {"\x15", "\xf8", "\xe6"}},  // §°µ
        {"a\xe2\x82\xac" "b", {"a", "b"}},                       // the euro sign has no byte
        {"\xf0\x9f\x99\x82", {}},                                // an emoji neither
        {"\x7f\x01", {}},                                        // control characters are not typed text
        {"x\xc3", {"x"}},                                        // a cut-off character is left out
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(keyStringsOfText(c.utf8), c.keys) << c.utf8;
}

TEST(KeyStrings, KeysWithoutACharacterAreByte255AndACode) {
    const struct {
        NamedKey key;
        std::string string;
    } cases[] = {
        {NamedKey::Enter, "\r"},          {NamedKey::Escape, "\x1b"},        {NamedKey::Backspace, "\b"},
        {NamedKey::Tab, "\t"},            {NamedKey::Up, "\xff" "H"},        {NamedKey::Down, "\xff" "P"},
        {NamedKey::Left, "\xff" "K"},     {NamedKey::Right, "\xff" "M"},     {NamedKey::Home, "\xff" "G"},
        {NamedKey::End, "\xff" "O"},      {NamedKey::PageUp, "\xff" "I"},    {NamedKey::PageDown, "\xff" "Q"},
        {NamedKey::Insert, "\xff" "R"},   {NamedKey::Delete, "\xff" "S"},    {NamedKey::F1, "\xff;"},
        {NamedKey::F2, "\xff<"},          {NamedKey::F10, "\xff" "D"},       {NamedKey::F11, "\xff\x85"},
        {NamedKey::F12, "\xff\x86"},
    };
    for (const auto& c : cases) EXPECT_EQ(keyStringOf(c.key), c.string) << static_cast<int>(c.key);
}
