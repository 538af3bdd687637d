#include "page/scene_links.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "page/kept_frames.h"
#include "page/scene_words.h"
#include "program/controls.h"
#include "view/panel.h"

namespace {

// What tasten= says: the large keys shown, or not.
constexpr std::string_view LARGE_KEYS_SHOWN = "gross", LARGE_KEYS_HIDDEN = "klein";

// The entry of `table` named `name`, or of key `key`; nullptr for none.
template <typename Entry, std::size_t N>
const Entry* named(const Entry (&table)[N], std::string_view name) {
    for (const Entry& entry : table)
        if (entry.name == name) return &entry;
    return nullptr;
}
template <typename Entry, std::size_t N>
const Entry* withKey(const Entry (&table)[N], char key) {
    for (const Entry& entry : table)
        if (entry.key == key) return &entry;
    return nullptr;
}

// The words of the end `barrier`; nullptr for none.
const EndWords* endWordsOf(BarrierMode barrier) {
    for (const EndWords& end : END_WORDS)
        if (end.barrier == barrier) return &end;
    return nullptr;
}

bool isKey(std::string_view token) {
    return token.size() == 1 && std::find(std::begin(SCENE_KEYS), std::end(SCENE_KEYS), token[0]) != std::end(SCENE_KEYS);
}

// The buttons a link can press, by name (Pause, Ende and the info button shape no scene): the
// sources', the speed's and the ends'.
int buttonNamed(std::string_view name) {
    if (const auto* source = named(SOURCE_WORDS, name)) return source->button;
    if (const auto* speed = named(SPEED_WORDS, name)) return speed->button;
    if (const auto* end = named(END_WORDS, name)) return end->button;
    return -1;
}

std::string_view buttonName(int button) {
    for (const auto& source : SOURCE_WORDS)
        if (source.button == button) return source.name;
    for (const auto& speed : SPEED_WORDS)
        if (speed.button == button) return speed.name;
    for (const auto& end : END_WORDS)
        if (end.button == button) return end.name;
    return {};
}

// The whole number `text` says, or -1 when it says none (digits only).
std::int64_t numberIn(std::string_view text) {
    std::int64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    return error == std::errc{} && end == text.data() + text.size() && n >= 0 ? n : -1;
}

// A whole number of frames from 1 to `most`, else 0.
std::int32_t frameCount(std::string_view text, std::int32_t most) {
    const std::int64_t n = numberIn(text);
    return n >= 1 && n <= most ? static_cast<std::int32_t>(n) : 0;
}

// One token of eingaben=, or false.
bool readToken(std::string_view token, std::vector<FrameInput>& inputs, const LinkLimits& limits) {
    if (const std::int32_t n = frameCount(token, limits.frames)) {
        inputs.resize(inputs.size() + static_cast<std::size_t>(n));
        return true;
    }
    FrameInput input;
    for (std::size_t start = 0; start <= token.size();) {
        const std::size_t plus = std::min(token.find('+', start), token.size());
        const std::string_view part = token.substr(start, plus - start);
        if (isKey(part) && !input.key) input.key = part[0];
        else if (buttonNamed(part) >= 0 && input.button < 0) input.button = static_cast<std::int8_t>(buttonNamed(part));
        else return false;
        start = plus + 1;
    }
    inputs.push_back(input);
    return true;
}

// The inputs eingaben= says; none, with `why` said, when they are not understood or too many.
std::vector<FrameInput> readInputs(std::string_view text, std::string& why, const LinkLimits& limits) {
    std::vector<FrameInput> inputs;
    std::size_t given = 0;  // inputs other than frames without input
    for (std::size_t start = 0; why.empty() && start <= text.size();) {
        const std::size_t dot = std::min(text.find('.', start), text.size());
        const std::string_view token = text.substr(start, dot - start);
        if (!readToken(token, inputs, limits)) why = "nicht verstanden";
        else if (!frameCount(token, limits.frames) && ++given > limits.inputs) why = "zu viele Eingaben (höchstens " + std::to_string(limits.inputs) + ")";
        else if (inputs.size() > std::size_t(limits.frames)) why = "zu viele Bilder (höchstens " + std::to_string(limits.frames) + ")";
        start = dot + 1;
    }
    if (!why.empty()) inputs.clear();
    return inputs;
}

// `text` with each %XX (two hex digits) made the byte it stands for; a % without them stays.
std::string percentDecoded(std::string_view text) {
    const auto hex = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            decoded += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// `text` for a link: every byte but letters, digits and the marks a fragment may hold as they are
// written as %XX; & = + % # among them, which a link's parts and tokens are split by.
std::string percentEncoded(std::string_view text) {
    constexpr std::string_view KEPT = "-._~!$'()*,;:@/?";
    constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || KEPT.find(c) != KEPT.npos)
            encoded += c;
        else ((encoded += '%') += HEX[byte >> 4]) += HEX[byte & 15];
    }
    return encoded;
}

// The characters of `text` if it is UTF-8, else -1.
std::int64_t charactersIn(std::string_view text) {
    std::int64_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (!length || i + length > text.size()) return -1;
        std::uint32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 2) return -1;
            point = point << 6 | (next & 0x3F);
        }
        // The shortest form only, no surrogates, nothing past the last code point.
        constexpr std::uint32_t LEAST[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < LEAST[length] || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) return -1;
        i += length;
    }
    return count;
}

// Whether `text` (UTF-8) holds a control character.
bool hasControl(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (byte < 0x20 || byte == 0x7F || (byte == 0xC2 && next >= 0x80 && next < 0xA0)) return true;
    }
    return false;
}

// The number `text` says, written with digits, a point and at most MOST_TASK_DECIMALS decimals,
// within MOST_TASK_NUMBER_SIZE either way; nullopt for none.
std::optional<double> decimalIn(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view digits = text.substr(negative ? 1 : 0);
    const std::size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point), decimals = point == digits.npos ? "" : digits.substr(point + 1);
    const auto allDigits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() || whole.size() > 7 || !allDigits(whole) || !allDigits(decimals) ||
        (point != digits.npos && decimals.empty()) || decimals.size() > MOST_TASK_DECIMALS)
        return std::nullopt;
    const double value = (static_cast<double>(numberIn(whole)) +
                          (decimals.empty() ? 0 : static_cast<double>(numberIn(decimals)) / std::pow(10.0, decimals.size()))) *
                         (negative ? -1 : 1);
    return std::abs(value) <= MOST_TASK_NUMBER_SIZE ? std::optional(value) : std::nullopt;
}

// `value` as decimalIn reads it back: at most MOST_TASK_DECIMALS decimals, none that are 0 at the end.
std::string decimalText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", MOST_TASK_DECIMALS, value);
    std::string written = text;
    while (written.back() == '0') written.pop_back();
    if (written.back() == '.') written.pop_back();
    return written == "-0" ? "0" : written;
}

// A text of a teacher's task, at most `most` characters; else `why` says what is wrong with it.
bool readText(const std::string& value, std::size_t most, std::string& text, std::string& why) {
    const std::int64_t characters = charactersIn(value);
    if (characters < 1 || hasControl(value)) why = "nicht verstanden";
    else if (static_cast<std::size_t>(characters) > most) why = "zu lang (höchstens " + std::to_string(most) + " Zeichen)";
    else text = value;
    return why.empty();
}

// `pair` as a note shows it: control characters, and every byte beyond ASCII where it is no
// UTF-8, as %XX; cut after a few words.
std::string shownPair(std::string_view pair) {
    constexpr std::size_t MOST_SHOWN = 40;  // characters
    constexpr char HEX[] = "0123456789ABCDEF";
    const bool utf8 = charactersIn(pair) >= 0;
    std::string shown;
    std::size_t characters = 0;
    for (const char c : pair) {
        const auto byte = static_cast<unsigned char>(c);
        const bool follows = utf8 && (byte >> 6) == 2;  // a byte within a character
        if (!follows && characters++ == MOST_SHOWN) return shown + "…";
        if (byte < 0x20 || byte == 0x7F || (!utf8 && byte >= 0x80)) ((shown += '%') += HEX[byte >> 4]) += HEX[byte & 15];
        else shown += c;
    }
    return shown;
}

// The short form's parts, each 0 when not given.
struct ShortForm {
    char end = 0;                 // the key of one of END_WORDS
    std::int32_t speedSteps = 0;  // frames on "langsamer" (positive) or "schneller" (negative)
    char source = 0;              // the key of one of SOURCE_WORDS
};

std::vector<FrameInput> inputsOf(const ShortForm& form) {
    std::vector<FrameInput> inputs;
    if (form.end) inputs.push_back({form.end, -1});
    const auto speedButton = static_cast<std::int8_t>(form.speedSteps > 0 ? SLOWER_BUTTON : FASTER_BUTTON);
    for (std::int32_t i = 0; i < std::abs(form.speedSteps); ++i) inputs.push_back({0, speedButton});
    if (form.source) inputs.push_back({form.source, -1});
    return inputs;
}

// The frame delay after `steps` frames on a speed button from the start's delay ("langsamer" for
// positive steps), if each of them changes it; else 0.
std::int32_t delayAfterSteps(std::int32_t steps) {
    std::int32_t delay = START_FRAME_DELAY_MS;
    for (std::int32_t i = 0; i < std::abs(steps); ++i) {
        if (steps > 0 ? delay >= SLOWEST_FRAME_DELAY_MS : delay <= FASTEST_FRAME_DELAY_MS) return 0;
        delay = steps > 0 ? delay * 2 : delay / 2;
    }
    return delay;
}

// Sets `steps` to the speed steps from the start's frame delay to `ms`, if it is one of the delays
// the speed buttons set; else returns false and changes nothing.
bool speedStepsTo(std::int32_t ms, std::int32_t& steps) {
    for (const std::int32_t direction : {1, -1})
        for (std::int32_t n = 0; const std::int32_t delay = delayAfterSteps(n); n += direction)
            if (delay == ms) {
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

// The end the scene has after `inputs` (frames 1 on): the one chosen last, else the start's. In a
// frame that takes both, the key acts after the button (handleFrameInput).
BarrierMode endAfter(const std::vector<FrameInput>& inputs) {
    BarrierMode barrier = BarrierMode::None;
    for (const FrameInput& input : inputs) {
        for (const EndWords& end : END_WORDS)
            if (input.button == end.button) barrier = end.barrier;
        for (const EndWords& end : END_WORDS)
            if (end.key && input.key == end.key) barrier = end.barrier;
    }
    return barrier;
}

std::string tokenOf(const FrameInput& input) {
    std::string token;
    if (input.button >= 0) token = buttonName(input.button);
    if (input.key) append(token, "+", std::string_view(&input.key, 1));
    return token;
}

}  // namespace

std::string_view endName(BarrierMode barrier) {
    const EndWords* end = endWordsOf(barrier);
    return end ? end->name : std::string_view{};
}

SceneLink readSceneLink(std::string_view fragment, const LinkLimits& limits) {
    SceneLink link;
    if (fragment.size() > limits.characters) {
        link.notes.push_back("der Link ist zu lang (höchstens " + std::to_string(limits.characters) + " Zeichen)");
        return link;
    }
    ShortForm form;
    std::vector<FrameInput> sequence;
    bool hasSequence = false;
    std::vector<std::string> seen, shortForm, ownParts;  // the names applied; the short form's pairs; the teacher's task's
    std::int64_t particle = -1;  // teilchen='s number and its pair, held against the row once the end is known
    std::string particlePair;
    OwnTask own;
    std::string placePair;  // antwort= for a place, held against the row too
    for (std::size_t start = 0; start < fragment.size();) {
        const std::size_t amp = std::min(fragment.find('&', start), fragment.size());
        const std::string_view raw = fragment.substr(start, amp - start);
        start = amp + 1;
        if (raw.empty()) continue;
        const std::size_t eq = raw.find('=');
        const std::string name = percentDecoded(raw.substr(0, eq)), value = eq == raw.npos ? "" : percentDecoded(raw.substr(eq + 1));
        const std::string pair = eq == raw.npos ? name : name + "=" + value;
        const std::string_view other = name == "bild" ? "halt" : name == "halt" ? "bild" : "";  // one place to stand
        const auto given = [&seen](std::string_view n) { return std::find(seen.begin(), seen.end(), n) != seen.end(); };
        const std::int64_t number = numberIn(value);
        const std::optional<double> decimal = decimalIn(value);
        std::string why;
        if (given(name)) {
            why = "doppelt";
        } else if (!other.empty() && given(other)) {
            why = "neben " + std::string(other);
        } else if (name == "ende" && named(END_WORDS, value)) {
            form.end = named(END_WORDS, value)->key;
        } else if (name == "quelle" && named(SOURCE_WORDS, value)) {
            form.source = named(SOURCE_WORDS, value)->key;
        } else if (name == "ms" && number <= SLOWEST_FRAME_DELAY_MS &&
                   speedStepsTo(static_cast<std::int32_t>(number), form.speedSteps)) {
            // the speed steps are set
        } else if ((name == "halt" || name == "bild" || name == "bis") && number > limits.frames) {
            why = "zu weit (höchstens Bild " + std::to_string(limits.frames) + ")";
        } else if ((name == "halt" || name == "bild") && frameCount(value, limits.frames)) {
            link.standAt = frameCount(value, limits.frames);
            link.standAtOnce = name == "bild";
        } else if (name == "teilchen" && number >= 0) {
            particle = number;
            particlePair = pair;
        } else if (name == "vergleich" && named(END_WORDS, value)) {
            link.page.comparedEnd = named(END_WORDS, value)->barrier;
        } else if (name == "tasten" && (value == LARGE_KEYS_SHOWN || value == LARGE_KEYS_HIDDEN)) {
            link.page.largeKeys = value == LARGE_KEYS_SHOWN;
        } else if (name == "hoeren" && (value == "1" || value == "0")) {
            link.page.hearing = value == "1";
        } else if (name == "sprache" && value.size() >= 2 && value.size() <= 3 &&
                   std::all_of(value.begin(), value.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
            link.page.language = value == "de" ? "" : value;
        } else if (name == "aufgabe" && number >= 1 && number <= MOST_TASK_NUMBER) {
            link.page.task = static_cast<std::int32_t>(number);
        } else if (name == "frage") {
            readText(value, MOST_QUESTION_CHARACTERS, own.question, why);
        } else if (name == "vorhersage" && (value == "zahl" || value == "ort")) {
            own.place = value == "ort";
        } else if (name == "antwort" && decimal) {
            own.answer = decimal;
            placePair = pair;
        } else if (name == "toleranz" && decimal && *decimal >= 0) {
            own.tolerance = *decimal;
        } else if (name == "einheit") {
            readText(value, MOST_UNIT_CHARACTERS, own.unit, why);
        } else if (name == "erklaerung") {
            readText(value, MOST_EXPLANATION_CHARACTERS, own.explanation, why);
        } else if (name == "bis" && frameCount(value, limits.frames)) {
            own.until = frameCount(value, limits.frames);
        } else if (name == "eingaben") {
            sequence = readInputs(value, why, limits);
            hasSequence = why.empty();
        } else {
            why = "nicht verstanden";
        }
        if (!why.empty()) {
            link.notes.push_back(shownPair(name == "eingaben" && why != "nicht verstanden" ? name : pair) + ": " + why);
            continue;
        }
        seen.push_back(name);
        if (name == "ende" || name == "quelle" || name == "ms") shortForm.push_back(pair);
        if (name == "frage" || name == "vorhersage" || name == "antwort" || name == "toleranz" || name == "einheit" ||
            name == "erklaerung" || name == "bis")
            ownParts.push_back(pair);
    }
    link.inputs = hasSequence ? sequence : inputsOf(form);
    if (hasSequence)
        for (const std::string_view pair : shortForm) link.notes.push_back(shownPair(pair) + ": neben eingaben übergangen");
    const BarrierMode end = endAfter(link.inputs);
    if (particle > lastIndexFor(end))
        link.notes.push_back(shownPair(particlePair) + ": zu weit (höchstens Teilchen " + std::to_string(lastIndexFor(end)) +
                             ", Schallempfänger " + std::string(endWordsOf(end)->label) + ")");
    else
        link.page.secondParticle = static_cast<std::int32_t>(particle);
    if (link.standAt && link.standAt < static_cast<std::int32_t>(link.inputs.size())) {
        const std::string frames = std::to_string(link.inputs.size());
        link.notes.push_back(std::string(link.standAtOnce ? "bild=" : "halt=") + std::to_string(link.standAt) +
                             ": die Eingaben des Links brauchen " + frames + " Bilder, Standbild bei Bild " + frames);
        link.standAt = static_cast<std::int32_t>(link.inputs.size());
    }
    // A teacher's task: its question makes one, it starts standing at a frame (bild=), and aufgabe=
    // comes first; for a place, its answer is a particle of the row and it has no unit.
    const std::string_view ownAside = own.question.empty() ? "ohne frage übergangen"
                                      : !link.standAtOnce ? "ohne bild= übergangen"
                                      : link.page.task ? "neben aufgabe übergangen" : "";
    for (const std::string& part : ownParts) {
        if (!ownAside.empty()) link.notes.push_back(shownPair(part) + ": " + std::string(ownAside));
        else if (own.place && part.starts_with("einheit=")) link.notes.push_back(shownPair(part) + ": neben vorhersage=ort übergangen");
    }
    if (own.place) own.unit.clear();
    if (ownAside.empty() && own.place && own.answer &&
        (*own.answer != std::floor(*own.answer) || *own.answer < 0 || *own.answer > lastIndexFor(end))) {
        link.notes.push_back(shownPair(placePair) + ": keine Ruhelage (ein Teilchen von 0 bis " + std::to_string(lastIndexFor(end)) +
                             ", Schallempfänger " + std::string(endWordsOf(end)->label) + ")");
        own.answer.reset();
    }
    if (ownAside.empty()) link.page.own = own;
    return link;
}

std::string sceneLinkOf(std::vector<FrameInput> inputs, std::int32_t standingAt, const PageChoices& page) {
    while (!inputs.empty() && inputs.back() == FrameInput{}) inputs.pop_back();
    std::string fragment;
    // The short form that would make these inputs, if any: read from them, made again, compared.
    ShortForm form;
    std::size_t i = 0;
    if (i < inputs.size() && inputs[i].key && withKey(END_WORDS, inputs[i].key)) form.end = inputs[i++].key;
    for (; i < inputs.size() && !inputs[i].key && (inputs[i].button == SLOWER_BUTTON || inputs[i].button == FASTER_BUTTON); ++i)
        form.speedSteps += inputs[i].button == SLOWER_BUTTON ? 1 : -1;
    if (i < inputs.size() && inputs[i].key && withKey(SOURCE_WORDS, inputs[i].key)) form.source = inputs[i].key;
    if (delayAfterSteps(form.speedSteps) && inputsOf(form) == inputs) {
        if (form.end) append(fragment, "&", "ende=" + std::string(withKey(END_WORDS, form.end)->name));
        if (form.source) append(fragment, "&", "quelle=" + std::string(withKey(SOURCE_WORDS, form.source)->name));
        if (form.speedSteps) append(fragment, "&", "ms=" + std::to_string(delayAfterSteps(form.speedSteps)));
    } else {
        std::string tokens;
        for (std::size_t f = 0; f < inputs.size();) {
            std::size_t idle = 0;
            while (f + idle < inputs.size() && inputs[f + idle] == FrameInput{}) ++idle;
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
    if (page.secondParticle >= 0 && page.secondParticle <= lastIndexFor(endAfter(inputs))) {
        append(fragment, "&", "teilchen=");
        fragment += std::to_string(page.secondParticle);
    }
    if (page.comparedEnd) {
        append(fragment, "&", "vergleich=");
        fragment += endName(*page.comparedEnd);
    }
    if (page.largeKeys) {
        append(fragment, "&", "tasten=");
        fragment += *page.largeKeys ? LARGE_KEYS_SHOWN : LARGE_KEYS_HIDDEN;
    }
    if (page.hearing) append(fragment, "&", "hoeren=1");
    if (!page.language.empty()) append(fragment, "&", "sprache=" + page.language);
    if (page.task) append(fragment, "&", "aufgabe=" + std::to_string(page.task));
    const OwnTask& own = page.own;
    if (!own.question.empty()) {
        append(fragment, "&", "frage=" + percentEncoded(own.question));
        if (own.place) fragment += "&vorhersage=ort";
        if (own.answer) fragment += "&antwort=" + decimalText(*own.answer);
        if (own.tolerance) fragment += "&toleranz=" + decimalText(own.tolerance);
        if (!own.unit.empty()) fragment += "&einheit=" + percentEncoded(own.unit);
        if (!own.explanation.empty()) fragment += "&erklaerung=" + percentEncoded(own.explanation);
        if (own.until) fragment += "&bis=" + std::to_string(own.until);
    }
    return fragment;
}

std::vector<FrameInput> withoutEndChoices(std::vector<FrameInput> inputs) {
    for (FrameInput& input : inputs) {
        if (keyChoosesEnd(input.key)) input.key = 0;
        for (const EndWords& end : END_WORDS)
            if (input.button == end.button) input.button = -1;
    }
    return inputs;
}

Resumable<> playSceneLink(Program& p, SceneLink link) {
    const auto frames = std::max<std::size_t>(link.inputs.size(), link.standAtOnce ? link.standAt : 0);
    for (std::size_t f = 0; f < frames; ++f) {
        // Frames older than the kept ones are never shown: their moving parts are not drawn.
        const bool kept = f + KEPT_FRAMES >= frames;
        runFrameWith(p, f < link.inputs.size() ? link.inputs[f] : FrameInput{}, kept);
    }
    if (frames > 0) co_await waitAfterFrame(p);
}
