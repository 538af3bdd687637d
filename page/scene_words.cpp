/*
 * Turns the end and source tables into JSON text for the page's scripts, and tells whether a key
 * or a press at a picture pixel chooses an end by scanning the end table.
 */
#include "page/scene_words.h"

namespace {

void appendWords(std::string& text, int number, std::string_view name, std::string_view label) {
    // No comma goes right after an opening bracket, so the first entry of each list has none.
    if (text.back() != '[') text += ',';
    text += "{\"number\":" + std::to_string(number) + ",\"name\":\"" + std::string(name) + "\",\"label\":\"" +
            std::string(label) + "\"}";
}

}  // namespace

std::string sceneWordsText() {
    std::string text = "{\"ends\":[";
    for (const EndWords& end : END_WORDS) appendWords(text, int(end.barrier), end.name, end.label);
    text += "],\"sources\":[";
    appendWords(text, int(DriveMode::None), "", NO_SOURCE_LABEL);
    for (const SourceWords& source : SOURCE_WORDS) appendWords(text, int(source.drive), source.name, source.label);
    return text + "],\"standInKey\":\"" + STAND_IN_KEY + "\"}";
}

bool keyChoosesEnd(char key) {
    for (const EndWords& end : END_WORDS)
        if (end.key && end.key == key) return true;
    return false;
}

bool pressChoosesEnd(std::int32_t x, std::int32_t y) {
    for (const EndWords& end : END_WORDS)
        if (hitsRowButton(end.button, x, y)) return true;
    return false;
}
