/*
 * Turns a page address's fragment into a SceneLink, writes one back from inputs, and plays a link
 * into the program. readSceneLink splits the fragment into name=value pairs: ende, quelle and ms
 * fill a ShortForm that inputsOf expands into frames, while an understood eingaben pair lists
 * every frame itself; any pair not understood is listed in ignored. sceneLinkOf writes the short
 * form whenever rebuilding it gives exactly the same inputs, else eingaben. playSceneLink runs
 * each input as one frame.
 */
#include "shell/scene_links.h"

#include <charconv>

#include "view/panel.h"

namespace {

constexpr std::int32_t START_DELAY_MS = 32;  // the speed at the start, as startProgram sets it
constexpr std::int32_t MOST_SPEED_STEPS = 5;  // from 32 ms to 1 ms or to 1024 ms

// The names of the buttons a link can press, by PanelEntry.
constexpr const char* BUTTON_NAMES[] = {"links", "sinus", "rechts", "langsamer", "schneller", nullptr, nullptr,
                                        "ohne",  "membran", "wand"};
// The keys a token may type; isKey takes a part only when it is exactly one of these characters.
constexpr std::string_view KEYS = "rlswm";

bool isKey(std::string_view token) { return token.size() == 1 && KEYS.find(token[0]) != std::string_view::npos; }

// Finds a name's PanelEntry index, or -1; the null entries never match, so a link cannot press
// those two entries.
int buttonNamed(std::string_view name) {
    for (int b = 0; b < static_cast<int>(std::size(BUTTON_NAMES)); ++b)
        if (BUTTON_NAMES[b] && name == BUTTON_NAMES[b]) return b;
    return -1;
}

// A whole number from 1 to MOST_LINK_FRAMES, else 0.
std::int32_t frameCount(std::string_view text) {
    std::int32_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be the number: "12a" and "" fail, and "0" or a negative count gives 0.
    return error == std::errc{} && end == text.data() + text.size() && n >= 1 && n <= MOST_LINK_FRAMES ? n : 0;
}

// One token of eingaben=, or false.
bool readToken(std::string_view token, std::vector<FrameInput>& inputs) {
    // A count stands for that many idle frames: "3" appends three default inputs.
    if (const std::int32_t n = frameCount(token)) {
        inputs.resize(inputs.size() + static_cast<std::size_t>(n));
        return true;
    }
    FrameInput input;
    // Parts are split at '+'; since the loop also runs when start equals the size, an empty part
    // (as in "s+" or an empty token) is read and makes the token fail.
    for (std::size_t start = 0; start <= token.size();) {
        const std::size_t plus = std::min(token.find('+', start), token.size());
        const std::string_view part = token.substr(start, plus - start);
        // A part is taken as the key or the button only while that slot is free, so "s+l" or
        // "links+rechts" fails.
        if (isKey(part) && !input.key) input.key = part[0];
        else if (buttonNamed(part) >= 0 && input.button < 0) input.button = static_cast<std::int8_t>(buttonNamed(part));
        else return false;
        start = plus + 1;
    }
    inputs.push_back(input);
    return true;
}

std::vector<FrameInput> readInputs(std::string_view text, bool& understood) {
    std::vector<FrameInput> inputs;
    // An empty value is not understood; each '.'-separated token must read, and the count is
    // checked after each one, so a long list stops as soon as it passes MOST_LINK_FRAMES.
    understood = !text.empty();
    for (std::size_t start = 0; understood && start <= text.size();) {
        const std::size_t dot = std::min(text.find('.', start), text.size());
        understood = readToken(text.substr(start, dot - start), inputs) && inputs.size() <= MOST_LINK_FRAMES;
        start = dot + 1;
    }
    return inputs;
}

// The short form's parts, each 0 when not given.
struct ShortForm {
    char end = 0;              // 'w' or 'm'
    std::int32_t speedSteps = 0;  // frames on "langsamer" (positive) or "schneller" (negative)
    char source = 0;           // 'l', 'r' or 's'
};

std::vector<FrameInput> inputsOf(const ShortForm& form) {
    std::vector<FrameInput> inputs;
    // Example: end 'w', speedSteps 2, source 'l' give four frames: key w, slower, slower, key l.
    if (form.end) inputs.push_back({form.end, -1});
    const auto speedButton = static_cast<std::int8_t>(form.speedSteps > 0 ? SLOWER_BUTTON : FASTER_BUTTON);
    for (std::int32_t i = 0; i < std::abs(form.speedSteps); ++i) inputs.push_back({0, speedButton});
    if (form.source) inputs.push_back({form.source, -1});
    return inputs;
}

// The speed steps from the start's 32 ms to `ms`, a power of two from 1 to 1024, else false.
bool speedStepsTo(std::int32_t ms, std::int32_t& steps) {
    // Tries shifts from -5 to 5: 128 ms is 32 << 2, so steps is 2; 48 ms matches none and leaves
    // steps unchanged.
    for (std::int32_t n = -MOST_SPEED_STEPS; n <= MOST_SPEED_STEPS; ++n)
        if ((n >= 0 ? START_DELAY_MS << n : START_DELAY_MS >> -n) == ms) {
            steps = n;
            return true;
        }
    return false;
}

// Appends `part` to `text`, after `separator` unless `text` is empty.
void append(std::string& text, std::string_view separator, std::string_view part) {
    if (!text.empty()) text.append(separator);
    text.append(part);
}

std::string tokenOf(const FrameInput& input) {
    std::string token;
    // The button name comes first: button "sinus" with key 's' becomes "sinus+s".
    if (input.button >= 0) token = BUTTON_NAMES[input.button];
    if (input.key) append(token, "+", std::string_view(&input.key, 1));
    return token;
}

}  // namespace

SceneLink readSceneLink(std::string_view fragment) {
    SceneLink link;
    ShortForm form;
    std::vector<FrameInput> sequence;
    bool hasSequence = false;
    for (std::size_t start = 0; start < fragment.size();) {
        const std::size_t amp = std::min(fragment.find('&', start), fragment.size());
        const std::string_view pair = fragment.substr(start, amp - start);
        start = amp + 1;
        // Empty pairs, as from "&&" or a trailing "&", are skipped without being listed as
        // ignored.
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        const std::string_view name = pair.substr(0, eq), value = eq == pair.npos ? "" : pair.substr(eq + 1);
        bool understood = true;
        if (name == "ende" && (value == "ohne" || value == "membran" || value == "wand")) {
            // "ohne" clears an earlier end; the others keep their first letter, 'w' or 'm'.
            form.end = value == "ohne" ? 0 : value[0];
        } else if (name == "quelle" && (value == "links" || value == "rechts" || value == "sinus")) {
            form.source = value == "links" ? 'l' : value == "rechts" ? 'r' : 's';
        } else if (name == "ms") {
            std::int32_t ms = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), ms);
            understood = error == std::errc{} && end == value.data() + value.size() && speedStepsTo(ms, form.speedSteps);
        } else if (name == "halt" || name == "bild") {
            // A bad value sets standAt back to 0; "bild" also makes playSceneLink run up to that
            // frame.
            link.standAt = frameCount(value);
            link.standAtOnce = name == "bild";
            understood = link.standAt > 0;
        } else if (name == "eingaben") {
            sequence = readInputs(value, understood);
            hasSequence = understood;
        } else {
            understood = false;
        }
        if (!understood) link.ignored.emplace_back(pair);
    }
    // An understood eingaben pair takes the place of every short-form pair; the last eingaben pair
    // decides whether one is understood.
    link.inputs = hasSequence ? sequence : inputsOf(form);
    return link;
}

std::string sceneLinkOf(std::vector<FrameInput> inputs, std::int32_t standingAt) {
    while (!inputs.empty() && inputs.back() == FrameInput{}) inputs.pop_back();
    std::string fragment;
    // The short form that would make these inputs, if any: read from them, made again, compared.
    ShortForm form;
    std::size_t i = 0;
    if (i < inputs.size() && (inputs[i] == FrameInput{'w', -1} || inputs[i] == FrameInput{'m', -1})) form.end = inputs[i++].key;
    for (; i < inputs.size() && !inputs[i].key && (inputs[i].button == SLOWER_BUTTON || inputs[i].button == FASTER_BUTTON); ++i)
        form.speedSteps += inputs[i].button == SLOWER_BUTTON ? 1 : -1;
    if (i < inputs.size() && inputs[i].button < 0 && std::string_view("lrs").find(inputs[i].key) != std::string_view::npos)
        form.source = inputs[i].key;
    // Rebuilding must give the same inputs: slower then faster sums to 0 steps, rebuilds to
    // nothing and falls through to eingaben; empty inputs give an empty fragment here.
    if (std::abs(form.speedSteps) <= MOST_SPEED_STEPS && inputsOf(form) == inputs) {
        if (form.end) append(fragment, "&", form.end == 'w' ? "ende=wand" : "ende=membran");
        if (form.source)
            append(fragment, "&", form.source == 'l' ? "quelle=links" : form.source == 'r' ? "quelle=rechts" : "quelle=sinus");
        if (form.speedSteps) {
            const std::int32_t ms = form.speedSteps > 0 ? START_DELAY_MS << form.speedSteps : START_DELAY_MS >> -form.speedSteps;
            append(fragment, "&", "ms=");
            fragment += std::to_string(ms);
        }
    } else {
        std::string tokens;
        for (std::size_t f = 0; f < inputs.size();) {
            std::size_t idle = 0;
            while (f + idle < inputs.size() && inputs[f + idle] == FrameInput{}) ++idle;
            // Runs of idle frames become their count: key s, two idle frames, button links give
            // "s.2.links".
            append(tokens, ".", idle ? std::to_string(idle) : tokenOf(inputs[f]));
            f += idle ? idle : 1;
        }
        fragment = "eingaben=";
        fragment += tokens;
    }
    if (standingAt > 0) {
        append(fragment, "&", "bild=");
        fragment += std::to_string(standingAt);
    }
    return fragment;
}

void playSceneLink(Program& p, const SceneLink& link) {
    // With "bild", frames past the inputs run idle until standAt is reached.
    const auto frames = std::max<std::size_t>(link.inputs.size(), link.standAtOnce ? link.standAt : 0);
    for (std::size_t f = 0; f < frames; ++f) {
        const FrameInput input = f < link.inputs.size() ? link.inputs[f] : FrameInput{};
        MouseState mouse;
        if (input.button >= 0) {
            const PanelButton& b = panelLayout.buttons[input.button];
            // A button is pressed by a mouse state at its centre, in the middle of the panel row.
            mouse = {b.left + b.width / 2, panelLayout.panelY + panelLayout.rowHeight / 2, 0, 1};
        }
        runFrameWith(p, input.key ? std::string(1, input.key) : std::string(), mouse);
    }
    // runFrameWith does not wait, so the played frames follow one another without delay; one wait
    // after the last gives the pause a frame normally ends with.
    if (frames > 0) waitAfterFrame(p);
}
