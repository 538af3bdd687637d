#pragma once

// The scene's words, in one table: each end, source and speed button by the name links give it
// ("wand"), each end and source by its German label on the page ("Wand"), with the key that
// chooses or starts it and its button. The links read and write these names (scene_links.cpp), the
// page's scripts get the table as text (sceneWordsText), and the page tells by it which inputs
// choose the end (keyChoosesEnd, pressChoosesEnd).

#include <string>
#include <string_view>

#include "model/particle_chain.h"
#include "program/controls.h"
#include "view/panel.h"

struct EndWords {
    BarrierMode barrier;
    std::string_view name, label;
    char key;  // 0 for "ohne", the scene at the start, which no key chooses
    PanelEntry button;
};
inline constexpr EndWords END_WORDS[] = {
    {BarrierMode::None, "ohne", "ohne", 0, NO_BARRIER_BUTTON},
    {BarrierMode::Membrane, "membran", "Membran", MEMBRANE_KEY, MEMBRANE_BUTTON},
    {BarrierMode::Wall, "wand", "Wand", WALL_KEY, WALL_BUTTON},
};

struct SourceWords {
    DriveMode drive;
    std::string_view name, label;
    char key;
    PanelEntry button;
};
inline constexpr SourceWords SOURCE_WORDS[] = {
    {DriveMode::PushLeft, "links", "Stoß nach links", PUSH_LEFT_KEY, PUSH_LEFT_BUTTON},
    {DriveMode::PushRight, "rechts", "Stoß nach rechts", PUSH_RIGHT_KEY, PUSH_RIGHT_BUTTON},
    {DriveMode::Sine, "sinus", "Sinus", SINE_KEY, SINE_BUTTON},
};
// The label of no source at all (before the first push or sine).
inline constexpr std::string_view NO_SOURCE_LABEL = "keiner";

// The speed buttons a link can press (their keys: none).
struct SpeedWords {
    std::string_view name;
    PanelEntry button;
};
inline constexpr SpeedWords SPEED_WORDS[] = {{"langsamer", SLOWER_BUTTON}, {"schneller", FASTER_BUTTON}};

// A key the program takes without acting on it: a picture that runs in step with another gets it
// for a key that chooses the other's end, so that both take a key in the same frame.
inline constexpr char STAND_IN_KEY = 'x';

// The table for the page's scripts, as JSON: {"ends": [{"number", "name", "label"}, ...], "sources":
// [the same, the first for no source, named ""], "standInKey": STAND_IN_KEY}, each number the
// program's BarrierMode or DriveMode, in the order of the tables above.
std::string sceneWordsText();

// Whether the key `key`, or a press at picture pixel (x, y), chooses the end.
bool keyChoosesEnd(char key);
bool pressChoosesEnd(std::int32_t x, std::int32_t y);
