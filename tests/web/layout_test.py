"""The page's layout on every screen of a lesson with every combination of its tools: every control
of the toolbar on the screen (or in the menu "Mehr", which then is), every picture wholly on the
screen and at the largest whole scale its part allows (or filling an upright phone's width), the
pictures, the panels (Aufgaben, Diagramme), the large keys and the toolbar never over each other, nothing in a
panel of its least width or more wider than the panel, and a click
on each picture's "Wand" reaching that picture alone. One browser per engine and screen scale: a
case is the screen set and the page opened afresh by its link."""

import time

import suite
from program_page import Page
from suite import only_in, open_link, test

# The screens: page areas in CSS pixels, device pixels per CSS pixel, and whether it is a touch
# screen (in Chromium's emulation); and the screen each is turned to.
SCREENS = [(1920, 1080, 1, False), (1600, 900, 1, False), (1366, 768, 1, False), (1280, 800, 1, False),
           (1024, 768, 1, False), (1536, 864, 1.25, False),
           (768, 1024, 2, True), (1024, 768, 2, True), (820, 1180, 2, True),
           (360, 640, 3, True), (390, 844, 3, True), (640, 360, 3, True), (844, 390, 3, True)]
TURNED = {(768, 1024): (1024, 768), (1024, 768): (768, 1024), (360, 640): (640, 360), (640, 360): (360, 640),
          (390, 844): (844, 390), (844, 390): (390, 844)}
# The combinations of tools: the link that opens the page with them, and the toolbar's buttons then
# clicked, or the dialog then opened.
COMBINATIONS = [("nothing open", "", [], None), ("Vergleich", "vergleich=membran", [], None),
                ("Diagramme", "", ["graphs-button"], None),
                ("Vergleich and Diagramme", "vergleich=membran", ["graphs-button"], None),
                ("the large keys", "tasten=gross", [], None),
                ("the large keys and Vergleich", "tasten=gross&vergleich=membran", [], None),
                ("QR-Code", "", ["qr-button"], "qr-dialog"),
                ("Arbeitsblatt", "", ["graphs-button", "worksheet-button"], "worksheet-dialog"),
                ("a task, Vergleich and Diagramme", "ende=wand&quelle=rechts&bild=20&aufgabe=4&vergleich=membran",
                 ["graphs-button"], None),
                ("a task and the large keys", "ende=wand&quelle=rechts&bild=2&aufgabe=2&tasten=gross", [], None),
                ("a strip task and Diagramme", "ende=wand&quelle=links&bild=39&aufgabe=12", ["graphs-button"], None),
                ("a curve task, Vergleich and the large keys", "quelle=rechts&bild=10&aufgabe=1&vergleich=membran&tasten=gross",
                 [], None),
                ("a teacher's task form and Diagramme", "", ["tasks-button", "task-new", "graphs-button"], None),
                ("the tasks' results", "", ["tasks-button", "task-results-button"], "task-results-dialog")]
# The least width of each panel beside the pictures, and its least height below them; panels shown
# together take the largest of each.
PANEL_LEAST = {"tasks": (340, 220), "graphs": (420, 200)}
GAP = 8                   # CSS pixels between the pictures, and between them and the panel or the keys
FINGER = 44
WALL = 9                  # the picture's "Wand" button, as the page's scripts number the buttons

# A script for the page: the boxes [left, top, right, bottom] of all its regions, in CSS pixels.
REGIONS = """(() => {
  const box = e => (r => [r.left, r.top, r.right, r.bottom])(e.getBoundingClientRect());
  const shown = e => e.getClientRects().length > 0;
  const byId = id => document.getElementById(id);
  const toolbar = byId('toolbar'), menu = byId('more-menu'), keys = byId('large-keys');
  const controls = [...toolbar.querySelectorAll('button, input, select')].filter(e => !keys.contains(e));
  const dialog = [...document.querySelectorAll('[role=dialog]')].find(shown);
  return {window: [innerWidth, innerHeight, devicePixelRatio, document.documentElement.scrollWidth,
                   document.documentElement.scrollHeight, window.visualViewport ? visualViewport.scale : 1],
          controls: controls.filter(shown).map(e => [e.id || e.getAttribute('aria-label'), menu.contains(e)].concat(box(e))),
          inClosedMenu: controls.filter(e => menu.contains(e) && menu.hidden && !e.closest('[hidden]:not(#more-menu)'))
                                .map(e => e.id),
          more: shown(byId('more')) ? box(byId('more')) : null, menu: shown(menu) ? box(menu) : null,
          toolbar: box(toolbar), keysInToolbar: toolbar.contains(keys),
          keys: shown(keys) ? [...keys.querySelectorAll('button')].map(box) : [], keysBox: shown(keys) ? box(keys) : null,
          panels: [byId('tasks'), byId('graphs')].filter(shown).map(e => [e.id].concat(box(e))),
          panelsWider: [byId('tasks'), byId('graphs')].filter(shown).map(e => [e.id, e.scrollWidth - e.clientWidth]),
          pictures: Module.webCanvases.flatMap((c, n) => c ? [[n].concat(box(c))] : []),
          filling: shown(byId('turn-hint')),
          dialog: dialog ? [dialog.id].concat(box(dialog)) : null,
          dialogControls: dialog ? [...dialog.querySelectorAll('button, input')].filter(shown).map(e => [e.id].concat(box(e))) : []};
})()"""


def inside(box, width, height):
    return box[0] >= -0.1 and box[1] >= -0.1 and box[2] <= width + 0.1 and box[3] <= height + 0.1


def overlap(one, other):
    return min(one[2], other[2]) - max(one[0], other[0]) > 0.1 and min(one[3], other[3]) - max(one[1], other[1]) > 0.1


def free_room(pictures, obstacles, width, height):
    """The rectangle the pictures' boxes could grow to: from their union out to the window's edges
    or the obstacles, first sideways, then up and down."""
    left, top = min(p[0] for p in pictures), min(p[1] for p in pictures)
    right, bottom = max(p[2] for p in pictures), max(p[3] for p in pictures)
    beside = [o for o in obstacles if o[1] < bottom - 1 and o[3] > top + 1]
    left = max([0] + [o[2] for o in beside if o[2] <= left + 1])
    right = min([width] + [o[0] for o in beside if o[0] >= right - 1])
    across = [o for o in obstacles if o[0] < right - 1 and o[2] > left + 1]
    top = max([0] + [o[3] for o in across if o[3] <= top + 1])
    bottom = min([height] + [o[1] for o in across if o[1] >= bottom - 1])
    return right - left, bottom - top


def largest_scale(room, ratio, count, filling):
    """The largest whole scale at which `count` pictures fit the room (CSS pixels), side by side or
    one above the other, with a device pixel to spare for placing them on whole CSS pixels; where
    not even one fits, or where the pictures fill their part, the largest scale that does."""
    width, height = room[0] * ratio + 2, room[1] * ratio + 2
    gap = (count - 1) * GAP * ratio
    beside, above = min((width - gap) / (count * 640), height / 480), min(width / 640, (height - gap) / (count * 480))
    largest = max(beside, above)
    return int(largest) if largest >= 1 and not filling else largest


def layout_faults(layout, touch):
    """What is wrong with the page's layout as REGIONS read it, as a list."""
    width, height, ratio, page_width, page_height, zoom = layout["window"]
    faults = []
    if page_width > width or page_height > height or zoom != 1:
        faults.append("the page is %sx%s at zoom %s in a window of %sx%s" % (page_width, page_height, zoom, width, height))
    for control in layout["controls"]:
        name, in_menu, box = control[0], control[1], control[2:]
        if not inside(box, width, height):
            faults.append("the control %s%s lies outside the window: %s" % (name, " (in the menu)" if in_menu else "", box))
        if touch and (box[2] - box[0] < FINGER - 0.01 or box[3] - box[1] < FINGER - 0.01):
            faults.append("the control %s is smaller than a finger" % name)
    if layout["inClosedMenu"] and not layout["more"]:
        faults.append("the controls %s are in a menu without its button" % layout["inClosedMenu"])
    if layout["dialog"]:
        for control in layout["dialogControls"]:
            if not inside(control[1:], width, height):
                faults.append("the dialog's control %s lies outside the window: %s" % (control[0], control[1:]))
        return faults
    pictures = [p[1:] for p in layout["pictures"]]
    regions = [("picture %d" % p[0], p[1:]) for p in layout["pictures"]]
    for panel in layout["panels"]:
        regions.append(("the panel %s" % panel[0], panel[1:]))
    # (a panel narrower than its least width, where the screen has no more room, scrolls)
    for (name, wider), panel in zip(layout["panelsWider"], layout["panels"]):
        if wider > 0 and panel[3] - panel[1] >= PANEL_LEAST[name][0]:
            faults.append("the panel %s holds something %d pixels wider than it" % (name, wider))
    if layout["keysBox"] and not layout["keysInToolbar"]:
        regions.append(("the large keys", layout["keysBox"]))
    regions.append(("the toolbar", layout["toolbar"]))
    for k, key in enumerate(layout["keys"]):
        if not inside(key, width, height):
            faults.append("large key %d is not wholly in the window: %s" % (k, key))
    for k, (name, box) in enumerate(regions):
        if name != "the toolbar" and not inside(box, width, height):
            faults.append("%s is not wholly in the window: %s" % (name, box))
        for other, other_box in regions[:k]:
            if overlap(box, other_box):
                faults.append("%s and %s overlap" % (other, name))
    sizes = {round((p[2] - p[0]) * ratio, 3) for p in pictures}
    if len(sizes) != 1:
        return faults + ["the pictures differ in size: %s" % pictures]
    scale = sizes.pop() / 640
    if abs(scale - round(scale)) > 0.01 and scale > 1 and not layout["filling"]:
        return faults + ["the pictures are at %.3f device pixels per picture pixel" % scale]
    # What the pictures could grow into: the panels together at their least size, the keys and the
    # toolbar as they are.
    obstacles = [box for name, box in regions if not name.startswith("picture") and not name.startswith("the panel")]
    if layout["panels"]:
        panels = [p[1:] for p in layout["panels"]]
        least = [max(PANEL_LEAST[p[0]][k] for p in layout["panels"]) for k in (0, 1)]
        panel = [min(p[0] for p in panels), min(p[1] for p in panels), max(p[2] for p in panels), max(p[3] for p in panels)]
        beside = panel[0] >= max(p[2] for p in pictures) - 0.1
        obstacles.append([panel[2] - least[0], panel[1], panel[2], panel[3]] if beside
                         else [panel[0], panel[3] - least[1], panel[2], panel[3]])
    obstacles = [[o[0] - GAP, o[1] - GAP, o[2] + GAP, o[3] + GAP] if o is not layout["toolbar"] else o for o in obstacles]
    wanted = largest_scale(free_room(pictures, obstacles, width, height), ratio, len(pictures), layout["filling"])
    if wanted != int(wanted) and 640 * abs(scale - wanted) > 4 or wanted == int(wanted) and round(scale) != wanted:
        faults.append("the pictures are at scale %g where %g fits: %s" % (scale, wanted, pictures))
    return faults


def settled_layout(page, what, touch, seconds=5):
    """The layout once it has no faults, or the faults it still has after `seconds`."""
    deadline = time.time() + seconds
    while True:
        layout = page.browser.evaluate(REGIONS)
        faults = layout_faults(layout, touch)
        if not faults:
            return layout
        assert time.time() < deadline, "%s: %s" % (what, "; ".join(faults))
        time.sleep(0.1)


def middle(box):
    return (box[0] + box[2]) / 2, (box[1] + box[3]) / 2


def element_box(element):
    return "(r => [r.left, r.top, r.right, r.bottom])(%s.getBoundingClientRect())" % element


MENU_SCROLLED = """[...document.querySelectorAll('#more-menu button, #more-menu input, #more-menu select')]
  .filter(e => e.getClientRects().length).map(e => {
    e.scrollIntoView({block: 'nearest'});
    const r = e.getBoundingClientRect();
    return [e.id || e.getAttribute('aria-label'), [r.left, r.top, r.right, r.bottom]];
  })"""


def the_menu_is_reachable(page, what):
    """Opens the menu "Mehr" where there is one and checks its controls, then closes it."""
    if not page.browser.evaluate("!document.getElementById('more').hidden"):
        return
    if page.browser.evaluate("document.getElementById('more-menu').hidden"):
        page.click_element("more")
    page.browser.wait_for("!document.getElementById('more-menu').hidden", what=what + ": the menu opened")
    width, height = page.browser.evaluate("[innerWidth, innerHeight]")
    menu = page.browser.evaluate(element_box("document.getElementById('more-menu')"))
    assert inside(menu, width, height), (what, "the menu", menu)
    # Each of its controls where it lies once the menu is scrolled to it (the menu scrolls where
    # the window is lower than it).
    reached = page.browser.evaluate(MENU_SCROLLED)
    assert reached, (what, "the menu is empty")
    for name, box in reached:
        # (within the menu's border, which scrolling to a control may overlap by a pixel)
        assert inside(box, width, height) and box[1] >= menu[1] - 2 and box[2] <= menu[2] + 2 and box[3] <= menu[3] + 2, \
            (what, "the control %s in the menu cannot be reached" % name, box, menu)
    page.click_element("more")
    page.browser.wait_for("document.getElementById('more-menu').hidden", what=what + ": the menu closed")


WALL_BUTTON = ("(h => (b => [(h[b] + h[b + 2]) / 2, (h[b + 1] + h[b + 3]) / 2])(Module._pageButtonBand(%d) >> 2))(Module.HEAP32)"
               % WALL)
END_OF = "(n => { const f = Module.keptFramesOf(n).at(Module._stepFrameNewest(n)); return f ? f.barrier : ''; })(%d)"


def wall_clicks_reach_their_picture(page, layout, what):
    """A click in the middle of each picture's "Wand" gives that picture the wall, the others keep their end."""
    x, y = page.browser.evaluate(WALL_BUTTON)
    for picture in layout["pictures"]:
        number, box = picture[0], picture[1:]
        others = {p[0]: page.browser.evaluate(END_OF % p[0]) for p in layout["pictures"] if p[0] != number}
        scale = (box[2] - box[0]) / 640
        page.browser.hold_click(box[0] + (x + 0.5) * scale, box[1] + (y + 0.5) * scale)
        page.browser.wait_for(END_OF % number + " === 'wand'", what="%s: the wall in picture %d" % (what, number))
        for other, end in others.items():
            assert page.browser.evaluate(END_OF % other) == end, "%s: a click on picture %d's Wand changed picture %d" % (
                what, number, other)


def lays_out_every_combination(engine_screens, touch_of):
    """Runs the table on the screens given, one browser for each scale."""
    for scale in sorted({s[2] for s in engine_screens}):
        screens = [s for s in engine_screens if s[2] == scale]
        largest = max(screens, key=lambda s: s[0] * s[1])
        touch = touch_of(screens[0])
        with Page(suite.PROGRAM, suite.ENGINE, width=largest[0], height=largest[1], scale=scale,
                  **({"touch_screen": touch} if suite.ENGINE == "chromium" else {})) as page:
            for width, height, _, _ in screens:
                for name, fragment, clicks, dialog in COMBINATIONS:
                    what = "%dx%d at %g, %s" % (width, height, scale, name)
                    page.browser.viewport(width, height)
                    open_link(page, suite.PROGRAM + "#" + fragment)
                    page.browser.wait_for("Module._stepFrameNewest(0) >= 2%s" % (
                        " && !!Module.comparison.second()" if "vergleich" in fragment else ""), what=what + ": the program")
                    for control in clicks:
                        page.click_element(control)
                    if dialog:
                        page.browser.wait_for("!document.getElementById('%s').hidden" % dialog, what=what + ": the dialog")
                    layout = settled_layout(page, what, touch)
                    if not dialog:  # (a dialog covers the page, the menu's button too)
                        the_menu_is_reachable(page, what)
                        if not page.browser.evaluate("Module.stepping.frozen()"):  # (a task holds its first frame)
                            wall_clicks_reach_their_picture(page, layout, what)
                    if (width, height) in TURNED:  # turned on the same page, and back
                        for turned in (TURNED[(width, height)], (width, height)):
                            page.browser.viewport(*turned)
                            settled_layout(page, "%s, turned to %dx%d" % (what, turned[0], turned[1]), touch)


@test
@only_in("chromium", why="only Chromium's driver emulates the touch screens and scales of phones and tablets")
def every_tool_fits_every_screen_in_every_combination():
    lays_out_every_combination(SCREENS, lambda screen: screen[3])


@test
@only_in("firefox", "webkit", why="Chromium runs the whole table")
def every_tool_fits_every_desktop_screen_in_every_combination():
    lays_out_every_combination([s for s in SCREENS if s[2] == 1], lambda screen: False)


# The toolbar's controls in the page's order, as the toolbar and its menu together hold them.
TOOLBAR_ORDER = ["frame-number", "freeze", "steps", "comparison", "comparison-choice", "hearing", "hearing-controls",
                 "hearing-state", "large-keys-button", "copy-link", "qr-button", "link-by-hand", "link-note", "fullscreen",
                 "graphs-button", "tasks-button", "language-choice"]
ORDER_NOW = """[...document.querySelectorAll('#toolbar > *, #more-menu > *')]
  .map(e => e.id).filter(id => id && !['more', 'more-menu', 'turn-hint', 'large-keys'].includes(id))"""
MENU_OPEN = "!document.getElementById('more-menu').hidden"


@test
def the_menu_mehr_keeps_the_toolbars_order_and_closes_as_a_user_expects():
    # A phone on its side in Chromium's emulation; a narrow window elsewhere.
    screen = dict(width=640, height=360, scale=3, touch_screen=True) if suite.ENGINE == "chromium" else \
        dict(width=480, height=640)
    with Page(suite.PROGRAM, suite.ENGINE, **screen) as page:
        page.browser.wait_for("!document.getElementById('more').hidden && Module._stepFrameNewest(0) >= 2",
                              what="the menu's button")
        order = page.browser.evaluate(ORDER_NOW)
        assert order == TOOLBAR_ORDER, order
        in_menu = page.browser.evaluate("[...document.getElementById('more-menu').children].map(e => e.id)")
        assert in_menu and in_menu == TOOLBAR_ORDER[-len(in_menu):], in_menu
        # Escape on its button closes it.
        page.click_element("more")
        page.browser.wait_for(MENU_OPEN, what="the menu opened")
        page.browser.evaluate("document.getElementById('more').focus()")
        page.browser.key("Escape")
        page.browser.wait_for("!(%s)" % MENU_OPEN, what="Escape closing the menu")
        # A press elsewhere (on the picture's left, away from the menu) closes it.
        page.click_element("more")
        page.browser.wait_for(MENU_OPEN, what="the menu opened again")
        page.hold_click(100, 100)
        page.browser.wait_for("!(%s)" % MENU_OPEN, what="a press on the picture closing the menu")
        # A button chosen in it closes it, the steps through the frames keep it open (on the phone,
        # whose menu holds Standbild and its steps too).
        if suite.ENGINE == "chromium":
            assert "freeze" in in_menu, in_menu
            page.click_element("freeze")
            page.browser.wait_for("!(%s) && document.getElementById('freeze').textContent === 'Weiter'" % MENU_OPEN,
                                  what="Standbild chosen in the menu, the menu closed")
            page.click_element("back")
            page.browser.wait_for(MENU_OPEN + " && document.getElementById('back').offsetParent !== null",
                                  what="a step back, the menu still open")
            assert page.browser.evaluate(MENU_OPEN), "a step back closed the menu"
            page.browser.evaluate("document.getElementById('more').focus()")
            page.browser.key("Escape")
            page.browser.wait_for("!(%s)" % MENU_OPEN, what="Escape closing the menu once more")
        page.click_element("graphs-button")
        page.browser.wait_for("!(%s) && document.getElementById('graphs-button').getAttribute('aria-expanded') === 'true'"
                              % MENU_OPEN, what="Diagramme chosen in the menu, the menu closed")
