""""Große Tasten": the picture's control row again as keys of a finger's size beside or below the
picture. A press on a key must be, for the program, exactly a click in the middle of the picture's
button (the frames it makes are those a link to them makes again in the headless program); the
keys must be a finger's size, in the window, off the pictures, the toolbar and the Diagramme panel,
and leave the picture its scale on every screen of a lesson; a teacher shows and hides them, and a
link carries that choice."""

import os
import re
import time

import suite
from comparison_test import each_shows_the_program_alone, headless_picture
from facility_page_test import SCREENS, lays_out
from pictures import canvas_pixel, png_rgb
from program_page import Page, element_rect
from suite import FRAME_NUMBER, golden, link_by_hand, only_in, test

KEY = "document.querySelector('#large-keys button[data-entry=\"%d\"]')"
KEYS_SHOWN = "!document.getElementById('large-keys').hidden"


def key_point(page, entry):
    left, top, width, height = page.browser.evaluate(element_rect(KEY % entry))
    return left + width / 2, top + height / 2


def tap_key(page, entry):
    page.browser.tap(*key_point(page, entry), kind=page.browser.finger)


def hold_key(page, entry, seconds, kind):
    page.browser.hold_click(*key_point(page, entry), seconds=seconds, kind=kind)


def space_on_key(page, entry):
    page.browser.evaluate(KEY % entry + ".focus()")
    page.browser.key(" ")


def toggle_freeze(page, label_after):
    page.click_element("freeze")
    page.browser.wait_for("document.getElementById('freeze').textContent === '%s'" % label_after, what=label_after)


def fragment_standing_after(page, frame, what):
    """Lets the program run to `frame` or later, stands still there and returns the link to it
    without its frame (bild=) and with the picture checked against the headless program's for it."""
    page.browser.wait_for("%s >= %d" % (FRAME_NUMBER, frame), what="%s: frame %d" % (what, frame))
    toggle_freeze(page, "Weiter")
    fragment = link_by_hand(page).split("#", 1)[1]
    wanted = headless_picture(fragment, None, suite.kept("large-keys-expected.png"))
    page.shows(wanted, what="the headless program's picture after " + fragment)
    return re.sub(r"&bild=\d+", "", fragment)


# Each key by the picture's button it stands for (view/panel.h numbers them), how it is pressed, and
# what a click in the middle of that button does when the program goes on from frame 3: the input
# the program takes in frame 4 (the link's token for it), or what the page then shows.
PAUSED = "!Module._pageBetweenFrames(0) && %s === 3" % FRAME_NUMBER  # inside frame 4
ENDED = "!document.getElementById('ended').hidden"
INFO_SCREEN = "%s === '0000ff' && %s === 'ffffaa'" % (canvas_pixel(100, 100), canvas_pixel(101, 101))
KEY_CASES = [
    ("<-", 0, tap_key, "links"), ("the sine", 1, tap_key, "sinus"), ("->", 2, tap_key, "rechts"),
    ("slower", 3, tap_key, "langsamer"), ("faster", 4, tap_key, "schneller"), ("Pause", 5, tap_key, PAUSED),
    ("Ende", 6, tap_key, ENDED), ("ohne", 7, tap_key, "ohne"), ("Membran", 8, tap_key, "membran"),
    ("Wand", 9, tap_key, "wand"), ("i", 10, tap_key, INFO_SCREEN),
    ("Wand, by the space bar", 9, space_on_key, "wand"),
    ("->, by the mouse", 2, lambda page, entry: hold_key(page, entry, 0.05, "mouse"), "rechts"),
]


@test
def a_press_on_each_large_key_is_a_click_in_the_middle_of_its_button():
    # Pressed while time stands still at frame 3, the press is taken in the first frame after
    # "Weiter", as a tap on the picture would be: the link then names its button at frame 4, and
    # the page shows exactly what the headless program shows for that link.
    for name, entry, press, wanted in KEY_CASES:
        with Page(suite.PROGRAM + "#bild=3&tasten=gross", suite.ENGINE) as page:
            page.browser.wait_for(KEYS_SHOWN + " && %s === 3" % FRAME_NUMBER, what="the keys, at frame 3")
            press(page, entry)
            toggle_freeze(page, "Standbild")
            if not wanted.isalpha():  # no input a link names: what the page shows
                page.browser.wait_for(wanted, what="%s: its effect" % name)
                if wanted == PAUSED:  # and the pause holds
                    time.sleep(0.5)
                    assert page.browser.evaluate(wanted), "%s: the pause did not hold" % name
                continue
            fragment = fragment_standing_after(page, 8, name)
            assert fragment == "eingaben=3.%s&tasten=gross" % wanted, "%s: %s" % (name, fragment)


@test
def a_held_large_key_restarts_its_push_in_every_frame_until_the_finger_lifts():
    with Page(suite.PROGRAM + "#ms=64&tasten=gross", suite.ENGINE) as page:
        page.browser.wait_for(KEYS_SHOWN + " && %s >= 3" % FRAME_NUMBER, what="the keys, the program running")
        hold_key(page, 2, 0.7, page.browser.finger)
        fragment = fragment_standing_after(page, page.browser.evaluate(FRAME_NUMBER) + 3, "a held ->")
        assert fragment.startswith("eingaben=langsamer.") and "rechts" in fragment, fragment  # ms=64, then the push
        tokens = fragment.split("&")[0].split(".")
        first = tokens.index("rechts")
        held = len(tokens[first:]) - (tokens[-1].isdigit())
        assert tokens[first:first + held] == ["rechts"] * held and tokens[-1] in ("rechts",) + tuple(
            str(n) for n in range(1, 100)), "the push is not taken in every frame while held, or after: " + fragment
        assert held >= 5, "the push was taken in %d frames in 0.7 s at 64 ms: %s" % (held, fragment)


@test
def with_vergleich_the_large_keys_act_on_both_pictures_but_a_choice_of_the_end_on_the_first_only():
    # The keys are the first picture's: a push reaches both, as a click on the first does; the
    # wall chosen stays with the first, whose link then names it, and the second keeps the
    # membrane (each picture checked against the headless program's for its end).
    for name, entry, token in (("->", 2, "rechts"), ("Wand", 9, "wand")):
        with Page(suite.PROGRAM + "#bild=3&tasten=gross&vergleich=membran", suite.ENGINE, width=1920, height=1080) as page:
            page.browser.wait_for("!!Module.comparison.second() && %s && %s === 3" % (KEYS_SHOWN, FRAME_NUMBER),
                                  what="both pictures and the keys, at frame 3")
            assert page.browser.evaluate("document.querySelector('#large-keys .for-picture').getClientRects().length"), \
                "the keys do not say which picture they drive"
            tap_key(page, entry)
            toggle_freeze(page, "Standbild")
            page.browser.wait_for("%s >= 8" % FRAME_NUMBER, what=name + ": frame 8")
            assert "eingaben=3.%s&" % token in link_by_hand(page), link_by_hand(page)
            each_shows_the_program_alone(page, "membran", "Vergleich, " + name)


def boxes_apart(one, other, gap):
    """Whether two boxes [left, top, right, bottom] are at least `gap` CSS pixels apart."""
    return (one[2] + gap <= other[0] + 0.5 or other[2] + gap <= one[0] + 0.5 or
            one[3] + gap <= other[1] + 0.5 or other[3] + gap <= one[1] + 0.5)


KEYS_LAYOUT = """(() => {
  const box = e => (r => [r.left, r.top, r.right, r.bottom])(e.getBoundingClientRect());
  const keys = document.getElementById('large-keys');
  const others = ['canvas', 'canvas-2', 'graphs'].map(id => document.getElementById(id))
                   .filter(e => e && e.getClientRects().length);
  return {keys: [...keys.querySelectorAll('button')].map(box), others: others.map(e => [e.id].concat(box(e))),
          toolbar: box(document.getElementById('toolbar')), inToolbar: keys.parentNode.id === 'toolbar'};
})()"""


def keys_faults(page, name, width, height):
    layout = page.browser.evaluate(KEYS_LAYOUT)
    faults, keys = [], layout["keys"]
    for i, key in enumerate(keys):
        if key[2] - key[0] < 44 - 0.01 or key[3] - key[1] < 44 - 0.01:
            faults.append("%s: key %d is %.1f x %.1f pixels" % (name, i, key[2] - key[0], key[3] - key[1]))
        if key[0] < 0 or key[1] < 0 or key[2] > width + 0.1 or key[3] > height + 0.1:
            faults.append("%s: key %d lies outside the window: %s" % (name, i, key))
        for j in range(i):
            if not boxes_apart(key, keys[j], 8):
                faults.append("%s: keys %d and %d are less than 8 pixels apart" % (name, j, i))
        for other in layout["others"]:
            if not boxes_apart(key, other[1:], 0):
                faults.append("%s: key %d covers %s" % (name, i, other[0]))
        if not layout["inToolbar"] and not boxes_apart(key, layout["toolbar"], 0):
            faults.append("%s: key %d covers the toolbar" % (name, i))
    return faults


def keys_lie_well(page, name, width, height):
    deadline = time.time() + 5  # until the page has settled
    while True:
        faults = keys_faults(page, name, width, height)
        if not faults:
            return
        assert time.time() < deadline, "; ".join(faults)
        time.sleep(0.1)


LESSON_SCREENS = [s for s in SCREENS if (s[1], s[2]) in
                  ((360, 640), (390, 844), (640, 360), (844, 390), (768, 1024), (1024, 768))]


@test
@only_in("chromium", why="only Chromium's driver emulates a phone's touch screen")
def the_large_keys_stand_beside_or_below_the_whole_picture_on_every_touch_screen():
    # On each phone and tablet, upright and on its side: the keys shown by themselves, each a
    # finger's size and 8 pixels from the next, in the window and over nothing else; the picture
    # at the scale it has without them, sharp (lays_out); so also with Vergleich and with the
    # Diagramme panel open. Each layout's screenshot is kept in the native build's tests folder.
    _, _, reference = png_rgb(os.path.join(suite.GOLDEN, "rest-none.png"))
    for screen in LESSON_SCREENS:
        name, width, height, scale = screen[:4]
        with Page(suite.PROGRAM, suite.ENGINE, width=width, height=height, scale=scale, touch_screen=True) as page:
            page.shows(golden("rest-none"))
            page.browser.wait_for(KEYS_SHOWN, what=name + ": the keys")
            assert page.browser.evaluate("document.getElementById('large-keys-button').getAttribute('aria-pressed')") == \
                "true", name
            lays_out(page, screen, reference)
            keys_lie_well(page, name, width, height)
            shot = suite.kept("large-keys-%dx%d.png" % (width, height))
            with open(shot, "wb") as file:
                file.write(page.browser.screenshot())
            page.click_element("comparison")
            page.browser.wait_for("!!Module.comparison.second()", what="the second picture")
            keys_lie_well(page, name + ", Vergleich", width, height)
            page.click_element("comparison")
            page.click_element("graphs-button")
            keys_lie_well(page, name + ", Diagramme", width, height)


@test
def a_teacher_shows_and_hides_the_large_keys_and_a_link_carries_that():
    pressed = "document.getElementById('large-keys-button').getAttribute('aria-pressed')"
    with Page(suite.PROGRAM, suite.ENGINE, width=1366, height=768) as page:
        page.shows(golden("rest-none"))
        assert not page.browser.evaluate(KEYS_SHOWN) and page.browser.evaluate(pressed) == "false", \
            "the keys are shown to a mouse"
        page.tap(320, 100)  # a first touch of a finger (a pen in WebKit) on a screen with a mouse
        if suite.ENGINE != "webkit":
            page.browser.wait_for(KEYS_SHOWN, what="the keys after a first touch")
            page.click_element("large-keys-button")
            page.browser.wait_for("!(%s) && %s === 'false'" % (KEYS_SHOWN, pressed), what="the keys hidden")
            assert link_by_hand(page).endswith("#tasten=klein"), link_by_hand(page)
        page.click_element("large-keys-button")
        page.browser.wait_for("%s && %s === 'true'" % (KEYS_SHOWN, pressed), what="the keys shown")
        keys_lie_well(page, "a laptop", 1366, 768)
        assert link_by_hand(page).endswith("#tasten=gross"), link_by_hand(page)
    if suite.ENGINE == "chromium":  # a phone, whose touch screen would show them by themselves
        with Page(suite.PROGRAM + "#tasten=klein", suite.ENGINE, width=390, height=844, scale=3, touch_screen=True) as page:
            page.shows(golden("rest-none"))
            time.sleep(0.3)
            assert not page.browser.evaluate(KEYS_SHOWN), "tasten=klein shows the keys"
