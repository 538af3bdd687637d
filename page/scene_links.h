#pragma once

// Links to a scene. The page's address carries, after "#", how the scene comes about, as pairs
// name=value joined by "&":
//   ende=ohne|membran|wand, quelle=links|rechts|sinus, ms=1|2|4|...|1024: the short form. The end
//     is chosen in frame 1 (with its key; "ohne" is the scene at the start), then the speed is set
//     with the speed buttons, one frame each, then the source is started with its key;
//   eingaben=...: every frame's input from frame 1 on, for scenes the short form cannot say: tokens
//     joined by ".", each one frame's input (a key r l s w m, a button links sinus rechts langsamer
//     schneller ohne membran wand, or a button and a key joined by "+") or a number n for n frames
//     without input;
//   halt=N: the scene runs at its speed and stands still at frame N;
//   bild=N: the page opens standing still at frame N, the frames before it kept;
//   teilchen=N: the page's time graph shows particle N beside the marked one, one of the row's
//     particles for the end the link's inputs leave (0 to lastIndexFor that end);
//   vergleich=ohne|membran|wand: the page shows a second picture beside the first, with this end,
//     driven by the same inputs except the choices of the end (withoutEndChoices);
//   tasten=gross|klein: the page shows its large keys for fingers, or does not, whatever the screen;
//   hoeren=1|0: the page plays what an ear at the receiver end hears (once the browser lets it), or not;
//   sprache=CODE: the page speaks this language around the picture (two or three small letters; the
//     page knows which it has), German where not given;
//   aufgabe=N: the page opens its task N (1 to MOST_TASK_NUMBER; the page knows which it has);
//   frage=TEXT: the page opens a task a teacher wrote into the link, with this question, standing
//     where the link stands (bild=), with the parts that belong to it:
//     vorhersage=zahl|ort: a number is predicted (the default), or a place in the row;
//     antwort=X: the right answer, a number, or for a place the number of the particle whose rest
//       place it is; toleranz=X: how far from it a prediction is still right (for a place, in
//       particles' spacings; 0 where not given);
//     einheit=TEXT: the number's unit; erklaerung=TEXT: the explanation shown after the comparison;
//     bis=N: the frame the run must come to before the comparison (the page's default where not given).
// Every value is percent-encoded, as an address holds it (%XX for a byte), and a text is UTF-8.
// The link's frames run at once, without the waits between frames, so its scene is the first
// picture the page shows; every picture is one the program's own inputs make.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program/program.h"

// What a link may ask for: its frames run at once (their moving parts drawn only where they are
// kept, so that even the most take a moment), the inputs among them other than frames without
// input (each may redraw the scene), and its length.
constexpr std::int32_t MOST_LINK_FRAMES = 100000;
constexpr std::size_t MOST_LINK_INPUTS = 300;
constexpr std::size_t MOST_LINK_CHARACTERS = 4000;
constexpr std::int32_t MOST_TASK_NUMBER = 99;
// What a teacher's task may say: its texts in characters, its numbers (with at most
// MOST_TASK_DECIMALS decimals, written with a point).
constexpr std::size_t MOST_QUESTION_CHARACTERS = 300, MOST_UNIT_CHARACTERS = 20, MOST_EXPLANATION_CHARACTERS = 600;
constexpr double MOST_TASK_NUMBER_SIZE = 1e6;
constexpr int MOST_TASK_DECIMALS = 6;
struct LinkLimits {
    std::int32_t frames = MOST_LINK_FRAMES;
    std::size_t inputs = MOST_LINK_INPUTS;
    std::size_t characters = MOST_LINK_CHARACTERS;
};
// A link the page makes for itself: the second picture's, which catches up with the first however
// long that has run.
constexpr LinkLimits NO_LINK_LIMITS = {INT32_MAX, SIZE_MAX, SIZE_MAX};

// A task a teacher wrote into a link (frage= and the parts that belong to it); none where its
// question is empty.
struct OwnTask {
    std::string question = {};          // frage=
    bool place = false;                 // vorhersage=ort: a place in the row is predicted, else a number
    std::optional<double> answer = {};  // antwort=: the right number, or the particle whose rest place is right
    double tolerance = 0;               // toleranz=
    std::string unit = {};              // einheit=, for a number
    std::string explanation = {};       // erklaerung=
    std::int32_t until = 0;             // bis=: the frame the comparison comes at, 0 for the page's default
    bool operator==(const OwnTask&) const = default;
};

// What a link asks of the page's tools around the picture: none of it is an input of the program.
struct PageChoices {
    std::int32_t secondParticle = -1;        // teilchen=: the particle the page's time graph adds, -1 for none
    std::optional<BarrierMode> comparedEnd;  // vergleich=: the end of the page's second picture
    std::optional<bool> largeKeys;           // tasten=: whether the page shows its large keys
    bool hearing = false;                    // hoeren=1: the page plays the receiver end's sound
    std::int32_t task = 0;                   // aufgabe=: the page's task of this number, 0 for none
    OwnTask own = {};                        // frage= and what belongs to it
    std::string language = {};               // sprache=: the page's language, "" for German
    bool operator==(const PageChoices&) const = default;
};

struct SceneLink {
    std::vector<FrameInput> inputs;  // the inputs of frames 1, 2, ...
    std::int32_t standAt = 0;        // the frame to stand still at, 0 for none
    bool standAtOnce = false;        // bild=: the frames up to standAt run at once too
    PageChoices page;
    std::vector<std::string> notes;  // in German, each part of the link not applied as written, and why
};

// What a link calls the end with `barrier` (ende=, vergleich=).
std::string_view endName(BarrierMode barrier);

// Reads a link's fragment (without "#", percent-encoded as the address holds it). Every part is
// applied or named in `notes`: a pair not understood or beyond the limits above, a name given
// again (the first applies; halt and bild count as one), the short form beside eingaben= (which
// applies), a second particle beyond the row, a frame to stand still at that the link's own inputs
// pass (the frame of their last input applies), a teacher's task beside aufgabe= (which applies),
// the parts of a teacher's task without its question, and its answer for a place beyond the row.
// A link longer than its limit of characters applies nothing.
SceneLink readSceneLink(std::string_view fragment, const LinkLimits& limits = {});

// The fragment of a link to the scene that `inputs` (frames 1 on) make: the short form where it
// says exactly these inputs, else eingaben=; with bild=N when `standingAt` is a frame N, and the
// page's choices that differ from its defaults: teilchen=N for a second particle N in the row that
// the inputs leave, vergleich= for a compared end, tasten= for a choice of the large keys, hoeren=1
// while it plays the sound, sprache= for a language other than German, aufgabe=N for the page's task N, and a teacher's task with its
// question; its texts percent-encoded.
std::string sceneLinkOf(std::vector<FrameInput> inputs, std::int32_t standingAt, const PageChoices& page = {});

// `inputs` without the choices of the end (its keys and its buttons): what the page's second
// picture takes of the first's inputs, since each picture keeps its own end.
std::vector<FrameInput> withoutEndChoices(std::vector<FrameInput> inputs);

// Runs the link's frames on a program just started: its inputs, and for bild= the frames up to it,
// all at once, then the wait after the last of them.
Resumable<> playSceneLink(Program& program, SceneLink link);
