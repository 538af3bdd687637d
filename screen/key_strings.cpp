/*
 * Turns keyboard input into key strings. keyStringsOfText decodes UTF-8 text one character at a
 * time and passes each to codePage437Of, keeping a one-byte string for each character that has a
 * byte and dropping each one that does not. keyStringOf gives Enter, Escape, Backspace and Tab as
 * single control bytes. It gives every other named key as byte 255 followed by a code byte.
 */
#include "screen/key_strings.h"

unsigned char codePage437Of(char32_t c) {
    // Printable ASCII is its own byte. Anything else is found by a linear scan of the table.
    if (c >= 0x20 && c < 0x7F) return static_cast<unsigned char>(c);
    static const struct {
        char32_t unicode;
        unsigned char byte;
    } table[] = {
        {U'Ç', 128}, {U'ü', 129}, {U'é', 130}, {U'â', 131}, {U'ä', 132}, {U'à', 133}, {U'å', 134}, {U'ç', 135},
        {U'ê', 136}, {U'ë', 137}, {U'è', 138}, {U'ï', 139}, {U'î', 140}, {U'ì', 141}, {U'Ä', 142}, {U'Å', 143},
        {U'É', 144}, {U'æ', 145}, {U'Æ', 146}, {U'ô', 147}, {U'ö', 148}, {U'ò', 149}, {U'û', 150}, {U'ù', 151},
        {U'ÿ', 152}, {U'Ö', 153}, {U'Ü', 154}, {U'¢', 155}, {U'£', 156}, {U'¥', 157}, {U'ƒ', 159}, {U'á', 160},
        {U'í', 161}, {U'ó', 162}, {U'ú', 163}, {U'ñ', 164}, {U'Ñ', 165}, {U'ª', 166}, {U'º', 167}, {U'¿', 168},
        {U'¬', 170}, {U'½', 171}, {U'¼', 172}, {U'¡', 173}, {U'«', 174}, {U'»', 175}, {U'ß', 225}, {U'µ', 230},
        {U'±', 241}, {U'÷', 246}, {U'°', 248}, {U'·', 250}, {U'²', 253}, {U'§', 21},  {U'¶', 20},
    };
    for (const auto& entry : table)
        if (entry.unicode == c) return entry.byte;
    // 0 means there is no byte, so callers treat any nonzero result as a hit.
    return 0;
}

std::vector<std::string> keyStringsOfText(const char* utf8) {
    std::vector<std::string> keys;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        char32_t c = *p;
        // The lead byte gives the number of continuation bytes; for example, 0xE2 gives 2.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // The mask keeps the lead byte's payload bits. For 2 extra bytes the mask is 0x3F >> 2 =
        // 0x0F, so 0xE2 keeps 0x2.
        if (extra) c &= 0x3F >> extra;
        ++p;
        // For 0xE2 0x82 0xAC, c goes 0x2, then 0x82, then 0x20AC. A byte that is not a
        // continuation stops the loop without being consumed, and extra stays nonzero.
        for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) c = (c << 6) | (*p & 0x3F);
        // A truncated sequence is skipped whole, and the byte that cut it short is decoded next.
        if (extra == 0)
            if (const unsigned char byte = codePage437Of(c)) keys.emplace_back(1, static_cast<char>(byte));
    }
    return keys;
}

std::string keyStringOf(NamedKey key) {
    // Extended keys are two bytes: 0xFF, then the code.
    auto extended = [](unsigned char code) { return std::string{'\xff', static_cast<char>(code)}; };
    switch (key) {
        case NamedKey::Enter: return "\r";
        case NamedKey::Escape: return "\x1b";
        case NamedKey::Backspace: return "\b";
        case NamedKey::Tab: return "\t";
        case NamedKey::Up: return extended('H');
        case NamedKey::Down: return extended('P');
        case NamedKey::Left: return extended('K');
        case NamedKey::Right: return extended('M');
        case NamedKey::Home: return extended('G');
        case NamedKey::End: return extended('O');
        case NamedKey::PageUp: return extended('I');
        case NamedKey::PageDown: return extended('Q');
        case NamedKey::Insert: return extended('R');
        case NamedKey::Delete: return extended('S');
        case NamedKey::F11: return extended(133);
        case NamedKey::F12: return extended(134);
        default:  // F1 to F10: ";" to "D"
            // This relies on F1 to F10 being consecutive in the enum; for example, F3 gives ';' +
            // 2, which is '='.
            return extended(static_cast<unsigned char>(';' + (static_cast<int>(key) - static_cast<int>(NamedKey::F1))));
    }
}
