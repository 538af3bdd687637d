// Links to a scene: reading and writing them, and the scene a link makes on the headless program.

#include <map>
#include <optional>

#include "page/scene_links.h"
#include "page/scene_words.h"
#include "page/stepping.h"
#include "tests/support/headless_program.h"
#include "view/panel.h"

namespace {

FrameInput key(char k) { return {k, -1}; }
FrameInput click(PanelEntry b) { return {0, static_cast<std::int8_t>(b)}; }
const FrameInput none{};

}  // namespace

TEST(SceneLinks, ReadTheShortFormTheSequenceAndWhereToStandNamingEveryPartNotAppliedAsWritten) {
    const FrameInput slower = click(SLOWER_BUTTON), faster = click(FASTER_BUTTON);
    const std::vector<FrameInput> tooMany(MOST_LINK_INPUTS + 1, key('w'));
    std::string tooManyInputs = "eingaben=w";
    for (std::size_t i = 1; i < tooMany.size(); ++i) tooManyInputs += ".w";
    const struct {
        std::string fragment;
        std::vector<FrameInput> inputs;
        std::int32_t standAt;
        bool atOnce;
        std::vector<std::string> notes;
    } cases[] = {
        {"ende=wand&quelle=sinus&ms=256&halt=120", {key('w'), slower, slower, slower, key('s')}, 120, false, {}},
        {"ms=1&quelle=links&ende=ohne", {faster, faster, faster, faster, faster, key('l')}, 0, false, {}},
        {"ende=membran&bild=40", {key('m')}, 40, true, {}},
        // The page's second particle is no input: only read (the first applies; see below for the row's).
        {"teilchen=14&ende=wand&teilchen=3&teilchen=31&teilchen=-1", {key('w')}, 0, false,
         {"teilchen=3: doppelt", "teilchen=31: doppelt", "teilchen=-1: doppelt"}},
        // Nor is the second picture's end.
        {"vergleich=membran&ende=wand&vergleich=ohne", {key('w')}, 0, false, {"vergleich=ohne: doppelt"}},
        {"vergleich=glas&vergleich=", {}, 0, false, {"vergleich=glas: nicht verstanden", "vergleich=: nicht verstanden"}},
        // Nor the page's large keys.
        {"tasten=gross&tasten=klein&tasten=ja", {}, 0, false, {"tasten=klein: doppelt", "tasten=ja: doppelt"}},
        {"tasten=groß&tasten=", {}, 0, false, {"tasten=groß: nicht verstanden", "tasten=: nicht verstanden"}},
        // Nor the page's sound.
        {"hoeren=1&hoeren=0&hoeren=ja", {}, 0, false, {"hoeren=0: doppelt", "hoeren=ja: doppelt"}},
        {"hoeren=an&hoeren=", {}, 0, false, {"hoeren=an: nicht verstanden", "hoeren=: nicht verstanden"}},
        // Nor the page's language (German is the page's own: no choice).
        {"sprache=uk&sprache=en&sprache=EN", {}, 0, false, {"sprache=en: doppelt", "sprache=EN: doppelt"}},
        {"sprache=deutsch&sprache=e&sprache=", {}, 0, false,
         {"sprache=deutsch: nicht verstanden", "sprache=e: nicht verstanden", "sprache=: nicht verstanden"}},
        // Nor the page's task.
        {"aufgabe=3&ende=wand&aufgabe=4", {key('w')}, 0, false, {"aufgabe=4: doppelt"}},
        {"aufgabe=0&aufgabe=100&aufgabe=x&aufgabe=", {}, 0, false,
         {"aufgabe=0: nicht verstanden", "aufgabe=100: nicht verstanden", "aufgabe=x: nicht verstanden",
          "aufgabe=: nicht verstanden"}},
        {"", {}, 0, false, {}},
        {"ende=glas&farbe=rot&ms=3&quelle=sinus&bild", {key('s')}, 0, false,
         {"ende=glas: nicht verstanden", "farbe=rot: nicht verstanden", "ms=3: nicht verstanden", "bild: nicht verstanden"}},
        {"eingaben=3.w.wand+s.2&bild=9", {none, none, none, key('w'), {'s', WALL_BUTTON}, none, none}, 9, true, {}},
        {"eingaben=3.x&ende=wand", {key('w')}, 0, false, {"eingaben=3.x: nicht verstanden"}},
        {"eingaben=w+w&halt=0&bild=100001", {}, 0, true,
         {"eingaben=w+w: nicht verstanden", "halt=0: nicht verstanden", "bild=100001: zu weit (höchstens Bild 100000)"}},
        // A name given again: the first applies.
        {"ende=wand&ende=membran", {key('w')}, 0, false, {"ende=membran: doppelt"}},
        // halt and bild say one thing: the first applies, also where the second is not understood.
        {"halt=10&bild=20", {}, 10, false, {"bild=20: neben halt"}},
        {"bild=50&halt=0", {}, 50, true, {"halt=0: neben bild"}},
        // eingaben= says every frame: the short form beside it is named.
        {"eingaben=5&ende=wand&quelle=sinus", {none, none, none, none, none}, 0, false,
         {"ende=wand: neben eingaben übergangen", "quelle=sinus: neben eingaben übergangen"}},
        // A control character is a part not understood, shown as it is escaped; the rest applies.
        {std::string("quelle=sinus\0&ende=wand", 23), {key('w')}, 0, false, {"quelle=sinus%00: nicht verstanden"}},
        // A frame the link's own inputs pass: they need 7 frames, the link stands at the 7th.
        {"ende=wand&quelle=sinus&ms=1&bild=2", {key('w'), faster, faster, faster, faster, faster, key('s')}, 7, true,
         {"bild=2: die Eingaben des Links brauchen 7 Bilder, Standbild bei Bild 7"}},
        // Too much for a moment's work, or too long: named, and nothing of it applied.
        {tooManyInputs, {}, 0, false, {"eingaben: zu viele Eingaben (höchstens 300)"}},
        {"eingaben=100000.w&ende=wand", {key('w')}, 0, false, {"eingaben: zu viele Bilder (höchstens 100000)"}},
        {"ende=wand&" + std::string(MOST_LINK_CHARACTERS, 'x'), {}, 0, false,
         {"der Link ist zu lang (höchstens 4000 Zeichen)"}},
    };
    for (const auto& c : cases) {
        const SceneLink link = readSceneLink(c.fragment);
        const std::string shown = c.fragment.substr(0, 60);
        EXPECT_EQ(link.inputs, c.inputs) << shown;
        EXPECT_EQ(link.standAt, c.standAt) << shown;
        EXPECT_TRUE(!c.standAt || link.standAtOnce == c.atOnce) << shown;
        EXPECT_EQ(link.notes, c.notes) << shown;
    }
    EXPECT_EQ(readSceneLink("teilchen=14&ende=wand&teilchen=3").page.secondParticle, 14);
    EXPECT_EQ(readSceneLink("vergleich=membran&ende=wand&vergleich=ohne").page.comparedEnd, BarrierMode::Membrane);
    EXPECT_EQ(readSceneLink("vergleich=ohne").page.comparedEnd, BarrierMode::None);
    EXPECT_FALSE(readSceneLink("vergleich=glas").page.comparedEnd);
    EXPECT_EQ(readSceneLink("tasten=gross&tasten=klein").page.largeKeys, true);
    EXPECT_EQ(readSceneLink("tasten=klein").page.largeKeys, false);
    EXPECT_FALSE(readSceneLink("tasten=1").page.largeKeys);
    EXPECT_TRUE(readSceneLink("hoeren=1&hoeren=0").page.hearing);
    EXPECT_EQ(readSceneLink("sprache=tr").page.language, "tr");
    EXPECT_EQ(readSceneLink("sprache=de").page.language, "") << "German is the page's own language";
    EXPECT_FALSE(readSceneLink("hoeren=0").page.hearing);
    EXPECT_FALSE(readSceneLink("hoeren=ja").page.hearing);
    EXPECT_EQ(readSceneLink("aufgabe=3&aufgabe=4").page.task, 3);
    EXPECT_EQ(readSceneLink("aufgabe=99").page.task, 99);
    EXPECT_EQ(readSceneLink("aufgabe=100").page.task, 0);
}

// The second particle is one of the row's for the end the link leaves the scene with (the start's
// where it chooses none): the row's last is taken, the one after it named. The row's last particle
// is the program's own after the link.
TEST(SceneLinks, TakeASecondParticleOfTheRowForTheLinksEndAndNameOneBeyondIt) {
    const struct {
        std::string fragment;
        int last;  // the last particle of the row the link leaves
        std::int32_t particle;
        std::vector<std::string> notes;
    } cases[] = {
        {"teilchen=23", 23, 23, {}},
        {"teilchen=24", 23, -1, {"teilchen=24: zu weit (höchstens Teilchen 23, Schallempfänger ohne)"}},
        {"ende=membran&teilchen=20", 20, 20, {}},
        {"teilchen=21&ende=membran", 20, -1, {"teilchen=21: zu weit (höchstens Teilchen 20, Schallempfänger Membran)"}},
        {"ende=wand&quelle=sinus&teilchen=20", 20, 20, {}},
        {"ende=wand&teilchen=21", 20, -1, {"teilchen=21: zu weit (höchstens Teilchen 20, Schallempfänger Wand)"}},
        // The end the inputs leave: the last one chosen, in a frame the key's after the button's, and
        // not the short form's beside eingaben=.
        {"eingaben=w.2.ohne&teilchen=23", 23, 23, {}},
        {"eingaben=ohne+m&teilchen=21", 20, -1, {"teilchen=21: zu weit (höchstens Teilchen 20, Schallempfänger Membran)"}},
        {"eingaben=2&ende=wand&teilchen=23", 23, 23, {"ende=wand: neben eingaben übergangen"}},
        // No particle's number at all.
        {"teilchen=-1&ende=wand", 20, -1, {"teilchen=-1: nicht verstanden"}},
        {"teilchen=x", 23, -1, {"teilchen=x: nicht verstanden"}},
    };
    for (const auto& c : cases) {
        const SceneLink link = readSceneLink(c.fragment);
        EXPECT_EQ(link.page.secondParticle, c.particle) << c.fragment;
        EXPECT_EQ(link.notes, c.notes) << c.fragment;
        HeadlessProgram p;
        p.run(playSceneLink(p.program, link));
        EXPECT_EQ(p.program.chain.lastIndex, c.last) << c.fragment;
    }
    // The page's link to what it shows gives a second particle only where the row has it.
    EXPECT_EQ(sceneLinkOf({key('w')}, 0, {20, {}, {}, false}), "ende=wand&teilchen=20");
    EXPECT_EQ(sceneLinkOf({key('w')}, 0, {21, {}, {}, false}), "ende=wand");
    EXPECT_EQ(sceneLinkOf({click(MEMBRANE_BUTTON), none, click(NO_BARRIER_BUTTON)}, 0, {23, {}, {}, false}),
              "eingaben=membran.1.ohne&teilchen=23");
}

TEST(SceneLinks, AreWrittenInTheShortFormWhereItSaysTheInputsExactlyElseAsTheSequence) {
    const struct {
        std::vector<FrameInput> inputs;
        std::int32_t standingAt;
        const char* fragment;
        PageChoices page = {};  // the second particle, the compared end, the large keys, the sound
    } cases[] = {
        {{key('w'), click(SLOWER_BUTTON), click(SLOWER_BUTTON), click(SLOWER_BUTTON), key('s'), none}, 0,
         "ende=wand&quelle=sinus&ms=256"},
        {{key('r')}, 12, "quelle=rechts&bild=12"},
        {{none, none}, 7, "bild=7"},
        {{key('w')}, 0, "ende=wand&teilchen=14", {14, {}, {}, false}},
        {{}, 5, "bild=5&teilchen=0", {0, {}, {}, false}},
        {{key('m'), key('r')}, 20, "ende=membran&quelle=rechts&bild=20&vergleich=wand", {-1, BarrierMode::Wall, {}, false}},
        {{key('w')}, 0, "ende=wand&teilchen=3&vergleich=ohne", {3, BarrierMode::None, {}, false}},
        {{key('w')}, 4, "ende=wand&bild=4&vergleich=membran&tasten=gross", {-1, BarrierMode::Membrane, true, false}},
        {{}, 0, "tasten=klein", {-1, {}, false, false}},
        {{key('m'), key('s')}, 0, "ende=membran&quelle=sinus&tasten=klein&hoeren=1", {-1, {}, false, true}},
        {{key('w'), key('r')}, 2, "ende=wand&quelle=rechts&bild=2&hoeren=1&aufgabe=11", {-1, {}, {}, true, 11}},
        {{}, 0, "aufgabe=1", {-1, {}, {}, false, 1}},
        {{key('w')}, 0, "ende=wand&hoeren=1&sprache=ar&aufgabe=2", {-1, {}, {}, true, 2, {}, "ar"}},
        {{none, key('w'), none, none, key('s')}, 0, "eingaben=1.w.2.s"},
        {{key('w'), key('s'), key('r')}, 0, "eingaben=w.s.r"},
        {{click(MEMBRANE_BUTTON), {'s', SINE_BUTTON}}, 3, "eingaben=membran.sinus+s&bild=3"},
        {std::vector<FrameInput>(6, click(FASTER_BUTTON)), 0, "eingaben=schneller.schneller.schneller.schneller.schneller.schneller"},
    };
    for (const auto& c : cases) {
        const std::string fragment = sceneLinkOf(c.inputs, c.standingAt, c.page);
        EXPECT_EQ(fragment, c.fragment);
        EXPECT_TRUE(readSceneLink(fragment).page == c.page) << fragment << " read back";
        std::vector<FrameInput> withoutTrailing = c.inputs;
        while (!withoutTrailing.empty() && withoutTrailing.back() == none) withoutTrailing.pop_back();
        EXPECT_EQ(readSceneLink(fragment).inputs, withoutTrailing) << fragment << " read back";
    }
}

// A teacher's task: its question makes one; its parts are named where they cannot apply, its texts
// decoded from the address and written back encoded, so that & = + % # in them split nothing.
TEST(SceneLinks, ATeachersTaskIsReadFromItsPartsAndWrittenBackToTheSameTask) {
    const OwnTask place = {"Wo ist das Teilchen?", true, 14, 1, "", "Es schwingt & bleibt: 100% + 1 = #1.", 40};
    const OwnTask number = {"Wie viele Bilder? Schallempfänger", false, 12.5, 0.5, "Bilder", "", 0};
    const std::string tooLong(MOST_QUESTION_CHARACTERS + 1, 'a');
    const struct {
        std::string fragment;
        OwnTask own;
        std::vector<std::string> notes;
    } cases[] = {
        {"quelle=rechts&bild=12&frage=Wo%20ist%20das%20Teilchen%3F&vorhersage=ort&antwort=14&toleranz=1"
         "&erklaerung=Es%20schwingt%20%26%20bleibt%3A%20100%25%20%2B%201%20%3D%20%231.&bis=40", place, {}},
        {"bild=5&frage=Wie%20viele%20Bilder?%20Schallempf%C3%A4nger&antwort=12.5&toleranz=0.5&einheit=Bilder", number, {}},
        // Letters written as they are, as someone may type them into the address.
        {"bild=5&frage=Wie viele Bilder? Schallempfänger&antwort=12.50&toleranz=.5&einheit=Bilder&toleranz=1&einheit=cm",
         {number.question, false, 12.5, 1, "Bilder"}, {"toleranz=.5: nicht verstanden", "einheit=cm: doppelt"}},
        // Its parts without a question or a frame to start at, or beside a prepared task: named, none applied.
        {"bild=5&antwort=3&einheit=Bilder", {}, {"antwort=3: ohne frage übergangen", "einheit=Bilder: ohne frage übergangen"}},
        {"halt=4&frage=X&toleranz=1", {}, {"frage=X: ohne bild= übergangen", "toleranz=1: ohne bild= übergangen"}},
        {"bild=3&aufgabe=2&frage=X&bis=9", {}, {"frage=X: neben aufgabe übergangen", "bis=9: neben aufgabe übergangen"}},
        {"frage=&vorhersage=bild&antwort=1,5&toleranz=-1&bis=0&antwort=1e3", {},
         {"frage=: nicht verstanden", "vorhersage=bild: nicht verstanden", "antwort=1,5: nicht verstanden",
          "toleranz=-1: nicht verstanden", "bis=0: nicht verstanden", "antwort=1e3: nicht verstanden"}},
        {"frage=" + tooLong, {}, {"frage=" + tooLong.substr(0, 34) + "…: zu lang (höchstens 300 Zeichen)"}},
        {"bild=5&frage=a&antwort=1000000.5&bis=100001", {"a"},
         {"antwort=1000000.5: nicht verstanden", "bis=100001: zu weit (höchstens Bild 100000)"}},
        // A text that is no UTF-8, or holds a control character: shown escaped.
        {"frage=%FF%FE&frage=a%0Ab", {}, {"frage=%FF%FE: nicht verstanden", "frage=a%0Ab: nicht verstanden"}},
        // A place's answer is a particle of the row the link leaves, and a place has no unit.
        {"ende=wand&bild=2&frage=W&vorhersage=ort&antwort=21&einheit=cm", {"W", true},
         {"einheit=cm: neben vorhersage=ort übergangen",
          "antwort=21: keine Ruhelage (ein Teilchen von 0 bis 20, Schallempfänger Wand)"}},
        {"bild=5&frage=W&vorhersage=ort&antwort=2.5", {"W", true},
         {"antwort=2.5: keine Ruhelage (ein Teilchen von 0 bis 23, Schallempfänger ohne)"}},
        {"bild=5&frage=W&vorhersage=ort&antwort=23&toleranz=2", {"W", true, 23, 2}, {}},
    };
    for (const auto& c : cases) {
        const SceneLink link = readSceneLink(c.fragment);
        const std::string shown = c.fragment.substr(0, 60);
        EXPECT_EQ(link.page.own, c.own) << shown;
        EXPECT_EQ(link.notes, c.notes) << shown;
        const std::string written = sceneLinkOf(link.inputs, link.standAt, link.page);
        EXPECT_EQ(readSceneLink(written).page, link.page) << written;
        EXPECT_TRUE(readSceneLink(written).notes.empty()) << written;
    }
    EXPECT_EQ(sceneLinkOf({key('r')}, 12, {-1, {}, {}, false, 0, place}),
              "quelle=rechts&bild=12&frage=Wo%20ist%20das%20Teilchen?&vorhersage=ort&antwort=14&toleranz=1"
              "&erklaerung=Es%20schwingt%20%26%20bleibt:%20100%25%20%2B%201%20%3D%20%231.&bis=40");
    EXPECT_EQ(sceneLinkOf({}, 5, {-1, {}, {}, false, 0, number}),
              "bild=5&frage=Wie%20viele%20Bilder?%20Schallempf%C3%A4nger&antwort=12.5&toleranz=0.5&einheit=Bilder");
    // Every other part is decoded too.
    EXPECT_EQ(readSceneLink("ende=w%61nd&quelle=%73inus").inputs, (std::vector<FrameInput>{key('w'), key('s')}));
    EXPECT_EQ(readSceneLink("%zz=1&ende=wand%").notes, (std::vector<std::string>{"%zz=1: nicht verstanden", "ende=wand%: nicht verstanden"}));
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
    p.run(playSceneLink(p.program, readSceneLink(fragment)));
    EXPECT_EQ(stepping.kept.newest, 40);
    EXPECT_EQ(p.program.frameDelayMs, 128);
    EXPECT_EQ(p.shown(), shownAt40);
}

// The page's second picture: its own end chosen before frame 1, then the first picture's inputs
// without their choices of the end. Each picture shows what the program alone shows with its end.
TEST(SceneLinks, TheSecondPictureKeepsItsEndAndTakesEveryOtherInputOfTheFirst) {
    EXPECT_EQ(withoutEndChoices({key('m'), {'r', WALL_BUTTON}, click(NO_BARRIER_BUTTON), {'w', FASTER_BUTTON}, key('s')}),
              (std::vector<FrameInput>{none, key('r'), none, click(FASTER_BUTTON), key('s')}));
    // Alone: the wall chosen in frame 1, the push in frame 2; beside it the membrane's scene, whose
    // own end is given to the second picture.
    std::map<int, Page> alone;
    {
        HeadlessProgram p;
        p.press("w");
        p.frame();
        p.press("r");
        for (int f = 2; f <= 30; ++f) {
            p.frame();
            if (f % 7 == 2) alone[f] = p.shown();
        }
    }
    for (const auto& [frame, picture] : alone) {
        HeadlessProgram p;
        restartScene(p.program, BarrierMode::Wall);
        p.run(playSceneLink(p.program, readSceneLink(sceneLinkOf(withoutEndChoices({key('m'), key('r')}), frame))));
        EXPECT_EQ(p.shown(), picture) << "frame " << frame;
    }
    // It catches up with a first picture that has run longer, and taken more inputs, than a link may say.
    std::vector<FrameInput> longRun(MOST_LINK_FRAMES, none);
    for (std::size_t f = 0; f <= MOST_LINK_INPUTS; ++f) longRun[f * 7] = key('r');
    const std::string fragment = sceneLinkOf(longRun, MOST_LINK_FRAMES + 1);
    EXPECT_FALSE(readSceneLink(fragment).notes.empty());
    const SceneLink caughtUp = readSceneLink(fragment, NO_LINK_LIMITS);
    EXPECT_TRUE(caughtUp.notes.empty()) << caughtUp.notes.front();
    EXPECT_EQ(caughtUp.inputs, std::vector<FrameInput>(longRun.begin(), longRun.begin() + 7 * MOST_LINK_INPUTS + 1));
    EXPECT_EQ(caughtUp.standAt, MOST_LINK_FRAMES + 1);
}

TEST(SceneLinks, FramesOlderThanTheKeptOnesAreNotDrawnYetEveryKeptPictureIsTheSame) {
    constexpr int frames = KEPT_FRAMES + 400;
    std::map<int, Page> drawn;  // a sine against the wall, every frame drawn
    {
        HeadlessProgram p;
        for (int f = 1; f <= frames; ++f) {
            if (f == 1) p.press("w");
            if (f == 2) p.press("s");
            p.frame();
            if (f == frames - KEPT_FRAMES + 1 || f == frames) drawn[f] = p.shown();
        }
    }
    // What drawing the kept frames changes on the pages: the same for a link that runs 400 frames more.
    const auto pageChangesOf = [](int last) {
        HeadlessProgram p;
        const std::uint64_t before = pageChanges();
        p.run(playSceneLink(p.program, readSceneLink("ende=wand&quelle=sinus&bild=" + std::to_string(last))));
        return pageChanges() - before;
    };
    EXPECT_LT(pageChangesOf(frames), pageChangesOf(KEPT_FRAMES) + 400) << "the frames before the kept ones were drawn";
    HeadlessProgram p;
    Stepping stepping;
    keepEachFrame(p.program, stepping);
    p.run(playSceneLink(p.program, readSceneLink("ende=wand&quelle=sinus&bild=" + std::to_string(frames))));
    EXPECT_EQ(p.shown(), drawn[frames]);
    showFrame(p.program, stepping, stepping.kept.oldest);
    EXPECT_EQ(stepping.kept.oldest, frames - KEPT_FRAMES + 1);
    EXPECT_EQ(p.shown(), drawn[frames - KEPT_FRAMES + 1]);
}

// The page's scripts read the ends and sources by number from the scene's words, and tell a
// choice of the end (which stays with its picture) by them.
TEST(SceneWords, GiveThePageEveryEndAndSourceByNumberAndTellTheInputsThatChooseTheEnd) {
    const std::string text = sceneWordsText();
    for (const std::string word : {R"({"number":0,"name":"ohne","label":"ohne"})", R"({"number":2,"name":"membran","label":"Membran"})",
                                   R"({"number":1,"name":"wand","label":"Wand"})", R"({"number":0,"name":"","label":"keiner"})",
                                   R"({"number":1,"name":"links","label":"Stoß nach links"})", R"({"number":3,"name":"rechts","label":"Stoß nach rechts"})",
                                   R"({"number":2,"name":"sinus","label":"Sinus"})"})
        EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
    EXPECT_EQ(text.find("\"sources\":["), text.find(R"({"number":0,"name":"","label":"keiner"})") - 11) << "no source first";

    for (const char key : {'w', 'm'}) EXPECT_TRUE(keyChoosesEnd(key)) << key;
    for (const char key : {'r', 'l', 's', 'e', 'x', 'W', '\0'}) EXPECT_FALSE(keyChoosesEnd(key)) << int(key);
    const std::int32_t rowMiddle = panelLayout.panelY + panelLayout.rowHeight / 2;
    for (int entry = PUSH_LEFT_BUTTON; entry <= WALL_BUTTON; ++entry) {
        const PanelButton& b = panelLayout.buttons[entry];
        const bool end = entry == NO_BARRIER_BUTTON || entry == MEMBRANE_BUTTON || entry == WALL_BUTTON;
        EXPECT_EQ(pressChoosesEnd(b.left + b.width / 2, rowMiddle), end) << "button " << entry;
        EXPECT_FALSE(pressChoosesEnd(b.left, rowMiddle)) << "the edge of button " << entry;
    }
}

// A picture in step with another gets the stand-in key for a key that chooses the other's end: the
// program takes it in that frame and acts on nothing, whatever it does.
std::vector<Page> picturesAfter(const char* before, const std::string& key) {
    HeadlessProgram p;
    if (*before) p.press(before);
    p.frames(3);
    if (!key.empty()) p.press(key);
    p.frame();
    EXPECT_TRUE(copyKeyQueue().keys.empty()) << "taken in its frame, after " << before;
    std::vector<Page> pictures;
    for (int f = 0; f < 20; ++f) {
        p.frame();
        pictures.push_back(p.shown());
    }
    return pictures;
}

TEST(SceneWords, TheStandInKeyIsTakenAndChangesNothing) {
    EXPECT_FALSE(keyChoosesEnd(STAND_IN_KEY));
    for (const char* before : {"", "s", "m"})
        EXPECT_EQ(picturesAfter(before, std::string(1, STAND_IN_KEY)), picturesAfter(before, "")) << "after " << before;
}
