// Links to a scene: reading and writing them, and the scene a link makes on the headless program.

#include "page/scene_links.h"
#include "page/stepping.h"
#include "tests/support/headless_program.h"
#include "view/panel.h"

namespace {

FrameInput key(char k) { return {k, -1}; }
FrameInput click(PanelEntry b) { return {0, static_cast<std::int8_t>(b)}; }
const FrameInput none{};

}  // namespace

TEST(SceneLinks, ReadTheShortFormTheSequenceAndWhereToStandIgnoringWhatTheyDoNotUnderstand) {
    const FrameInput slower = click(SLOWER_BUTTON), faster = click(FASTER_BUTTON);
    const struct {
        const char* fragment;
        std::vector<FrameInput> inputs;
        std::int32_t standAt;
        bool atOnce;
        std::vector<std::string> ignored;
    } cases[] = {
        {"ende=wand&quelle=sinus&ms=256&halt=120", {key('w'), slower, slower, slower, key('s')}, 120, false, {}},
        {"ms=1&quelle=links&ende=ohne", {faster, faster, faster, faster, faster, key('l')}, 0, false, {}},
        {"ende=membran&bild=40", {key('m')}, 40, true, {}},
        {"", {}, 0, false, {}},
        {"ende=glas&farbe=rot&ms=3&quelle=sinus&bild", {key('s')}, 0, false, {"ende=glas", "farbe=rot", "ms=3", "bild"}},
        {"eingaben=3.w.wand+s.2&bild=9", {none, none, none, key('w'), {'s', WALL_BUTTON}, none, none}, 9, true, {}},
        {"eingaben=3.x&ende=wand", {key('w')}, 0, false, {"eingaben=3.x"}},
        {"eingaben=w+w&halt=0&bild=100001", {}, 0, true, {"eingaben=w+w", "halt=0", "bild=100001"}},
    };
    for (const auto& c : cases) {
        const SceneLink link = readSceneLink(c.fragment);
        EXPECT_EQ(link.inputs, c.inputs) << c.fragment;
        EXPECT_EQ(link.standAt, c.standAt) << c.fragment;
        EXPECT_TRUE(!c.standAt || link.standAtOnce == c.atOnce) << c.fragment;
        EXPECT_EQ(link.ignored, c.ignored) << c.fragment;
    }
}

TEST(SceneLinks, AreWrittenInTheShortFormWhereItSaysTheInputsExactlyElseAsTheSequence) {
    const struct {
        std::vector<FrameInput> inputs;
        std::int32_t standingAt;
        const char* fragment;
    } cases[] = {
        {{key('w'), click(SLOWER_BUTTON), click(SLOWER_BUTTON), click(SLOWER_BUTTON), key('s'), none}, 0,
         "ende=wand&quelle=sinus&ms=256"},
        {{key('r')}, 12, "quelle=rechts&bild=12"},
        {{none, none}, 7, "bild=7"},
        {{none, key('w'), none, none, key('s')}, 0, "eingaben=1.w.2.s"},
        {{key('w'), key('s'), key('r')}, 0, "eingaben=w.s.r"},
        {{click(MEMBRANE_BUTTON), {'s', SINE_BUTTON}}, 3, "eingaben=membran.sinus+s&bild=3"},
        {std::vector<FrameInput>(6, click(FASTER_BUTTON)), 0, "eingaben=schneller.schneller.schneller.schneller.schneller.schneller"},
    };
    for (const auto& c : cases) {
        const std::string fragment = sceneLinkOf(c.inputs, c.standingAt);
        EXPECT_EQ(fragment, c.fragment);
        std::vector<FrameInput> withoutTrailing = c.inputs;
        while (!withoutTrailing.empty() && withoutTrailing.back() == none) withoutTrailing.pop_back();
        EXPECT_EQ(readSceneLink(fragment).inputs, withoutTrailing) << fragment << " read back";
    }
}

TEST(SceneLinks, ALinkToAFrameMakesThatFrameAgainWithTheProgramsOwnInputs) {
    Page shownAt40;
    std::string fragment;
    {
        HeadlessProgram p;
        Stepping stepping;
        keepEachFrame(p.program, stepping);
        for (int f = 1; f <= 60; ++f) {
            if (f == 4) p.press("w");
            if (f == 9) p.press("s");
            if (f == 15) p.mouse(205, 462, 1);  // "langsamer", held for two frames
            if (f == 17) p.mouse(530, 462, 1);  // "Membran" during the sine
            if (f == 18) p.mouseAway();
            if (f == 25) p.press("r");
            p.frame();
            if (f == 40) shownAt40 = p.shown();
        }
        fragment = sceneLinkOf(keptInputs(stepping.kept, 40), 40);
        EXPECT_EQ(fragment, "eingaben=3.w.4.s.5.langsamer.langsamer.membran.7.r&bild=40");
    }
    HeadlessProgram p;
    Stepping stepping;
    keepEachFrame(p.program, stepping);
    playSceneLink(p.program, readSceneLink(fragment));
    EXPECT_EQ(stepping.kept.newest, 40);
    EXPECT_EQ(p.program.frameDelayMs, 128);
    EXPECT_EQ(p.shown(), shownAt40);
}
