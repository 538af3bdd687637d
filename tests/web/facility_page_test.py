"""The facility's page around any program's picture (screen/web/): where the canvas stands and how
sharp it is, full screen, focus, Tab to the toolbar, a hidden page, taps, long presses, the page
without WebAssembly, full screen or JavaScript, in a learning platform's frame, and keys as on the
desktop (on the facility's own demo page)."""

import os
import shutil
import subprocess
import tempfile
import time

from PIL import Image

import engines
import suite
from pictures import canvas_pixel, png_rgb
from program_page import CANVAS, Page, element_rect
from suite import golden, only_in, program, screenshot_rgb, test, x_click
from xserver import XServer


@test
def the_picture_fits_below_the_toolbar_at_a_whole_scale():
    with program(width=1024, height=768) as page:
        page.shows(golden("rest-none"))
        rect = element_rect(CANVAS)
        bar_rect = element_rect("document.getElementById('toolbar')")
        bar = page.browser.evaluate(bar_rect)
        # A second row takes nothing of the picture here: every control stays in the toolbar, in two rows.
        assert bar[0] == 0 and bar[2] == 1024 and 60 <= bar[3] <= 80, bar
        assert page.browser.evaluate("document.getElementById('more').hidden"), "a control in the menu Mehr"
        below = bar[3] + (768 - bar[3] - 480) // 2
        assert page.browser.evaluate(rect) == [192, below, 640, 480], page.browser.evaluate(rect)
        page.browser.viewport(1400, 1040)
        page.browser.wait_for("(([x, y, w, h], [bx, by, bw, bh]) => JSON.stringify([x, y - bh - Math.floor((1040 - bh - 960) / 2), w, h]))"
                              "(%s, %s) === '[60,0,1280,960]'" % (rect, bar_rect),
                              what="the canvas at 2x below the toolbar after the resize")
        page.hold_click(600, 462)  # "Wand", at the scaled position
        page.browser.wait_for("%s === '0000ff'" % canvas_pixel(600, 200), what="the wall after a click on the scaled button")
        page.browser.viewport(640, 480)  # the window no larger than the picture: the picture shrinks
        page.browser.wait_for("(([x, y, w, h], [bx, by, bw, bh]) => y >= by + bh && w < 640 && Math.abs(w / h - 4 / 3) < 0.01)"
                              "(%s, %s)" % (rect, element_rect("document.getElementById('toolbar')")),
                              what="the picture below the toolbar, smaller")


@test
def the_full_screen_button_switches_full_screen_on_and_off():
    # Full screen needs a real click on a real window: the X server's.
    with XServer() as x, program(xserver=x) as page:
        label = "document.getElementById('fullscreen').textContent"
        assert page.browser.evaluate(label) == "Vollbild"
        x_click(x, page.browser, element_centre(page, "fullscreen"))
        page.browser.wait_for("!!(document.fullscreenElement || document.webkitFullscreenElement)", what="full screen")
        page.browser.wait_for("%s === 'Vollbild beenden'" % label, what="the button's label in full screen")
        # A person clicks again after seeing full screen, not within the same few frames: a click
        # that comes at once can be lost in WebKitGTK's change to full screen (once in ten runs).
        time.sleep(0.3)
        x_click(x, page.browser, element_centre(page, "fullscreen"))
        page.browser.wait_for("!(document.fullscreenElement || document.webkitFullscreenElement)", what="the window again")
        page.browser.wait_for("%s === 'Vollbild'" % label, what="the button's label in the window")
        # Alt+Enter, typed on the X server's keyboard, with the focus on a button of the toolbar: full
        # screen and back, and no click on the button.
        page.browser.evaluate("document.getElementById('freeze').focus()")
        for wanted in ("!!", "!"):
            x.run("xdotool", "key", "alt+Return")
            page.browser.wait_for("%s(document.fullscreenElement || document.webkitFullscreenElement)" % wanted,
                                  what="Alt+Enter switching full screen")
        assert page.browser.evaluate("document.getElementById('freeze').textContent") == "Standbild", \
            "Alt+Enter also pressed the button that had the focus"


def element_centre(page, element_id):
    left, top, width, height = page.browser.evaluate(element_rect("document.getElementById('%s')" % element_id))
    return left + width / 2, top + height / 2


@test
def the_first_click_after_coming_back_from_another_window_counts():
    with XServer() as x, program(xserver=x) as page:
        page.shows(golden("rest-none"))
        other = subprocess.Popen(["xlogo", "-geometry", "300x300+1500+600"], env=x.env)
        try:
            x.run("xdotool", "search", "--sync", "--onlyvisible", "--class", "xlogo")
            x.run("xdotool", "mousemove", "1650", "750", "click", "1")  # the other window takes the focus
            page.browser.wait_for("!document.hasFocus()", what="the page without the focus")
            x_click(x, page.browser, page.at(600, 462))  # "Wand", the first click back on the page
            page.browser.wait_for("%s === '0000ff'" % canvas_pixel(600, 200), what="the wall after the first click back")
            # Left and entered again (Firefox under its driver tells no second loss of focus here).
            x.run("xdotool", "mousemove", "1650", "750", "click", "1")
            x_click(x, page.browser, page.at(320, 200))  # back on the picture, then a key
            x.run("xdotool", "type", "m")
            page.shows(golden("rest-membrane"), what="the membrane after a key typed on the page entered again")
        finally:
            other.kill()
            other.wait()


@test
def tab_leads_from_the_picture_to_the_toolbar_and_keys_there_stay_the_controls():
    with program() as page:
        page.shows(golden("rest-none"))
        page.hold_click(320, 200)  # on the picture: it takes the focus
        page.browser.wait_for("document.activeElement === Module.webCanvas", what="the picture focused")
        order = []
        for _ in range(7):
            page.browser.key("Tab")
            order.append(page.browser.evaluate("document.activeElement.id"))
        assert order == ["freeze", "comparison", "hearing", "large-keys-button", "copy-link", "qr-button", "fullscreen"], \
            "Tab leads through %s" % order
        name = page.browser.evaluate("(b => b.textContent + '|' + b.title)(document.activeElement)")
        assert name == "Vollbild|Vollbild (F11)", name
        page.type("w")  # a letter typed anywhere but on the picture is still the program's
        page.shows(golden("rest-wall"), what="the wall after 'w' typed with the toolbar focused")
        for _ in range(7):
            page.browser.key("Tab", modifiers=("Shift",))
        page.browser.wait_for("document.activeElement === Module.webCanvas", what="the picture again by Shift+Tab")


@test
def a_hidden_page_stands_still_and_goes_on_where_it_was():
    with program() as page:
        page.type("ws")
        page.leaves(golden("rest-wall"), what="the wall's rest scene after the sine started")
        page.browser.set_hidden(True)
        frames = page.browser.evaluate("Module.webStats.waits")
        time.sleep(1)
        assert page.browser.evaluate("Module.webStats.waits") <= frames + 1, "frames ran while the page was hidden"
        still = page.picture()
        page.browser.set_hidden(False)
        page.leaves(still, what="the picture once the page is shown again")


@test
def a_short_tap_counts_at_the_slowest_speed():
    # A finger (in WebKit a pen) taps, far shorter than a frame of 1024 ms.
    with program() as page:
        page.shows(golden("rest-none"))
        page.hold_click(205, 462, seconds=2.5)  # slower, held until the slowest speed (after about 1 s)
        page.type("s")
        page.leaves(golden("rest-none"), what="the sine started")
        pictures = page.browser.evaluate("Module.webStats.pictures")
        time.sleep(2)
        assert page.browser.evaluate("Module.webStats.pictures") - pictures <= 3, "not the slowest speed"
        page.tap(600, 462)
        page.browser.wait_for("%s === '0000ff'" % canvas_pixel(600, 200), seconds=4, what="the wall after a short tap")


@test
def a_long_press_is_a_held_click():
    with program() as page:
        page.shows(golden("rest-none"))
        page.hold_click(600, 462, seconds=1, kind=page.browser.finger)  # "Wand", pressed long
        page.browser.wait_for("%s === '0000ff' && %s === 'ff0080'" % (canvas_pixel(600, 200), canvas_pixel(600, 466)),
                              what="the wall chosen by a long press")
        assert page.browser.evaluate("getSelection().isCollapsed"), "a long press selected something"


def as_shown():
    """What the tests of the screen's device pixels ask of the engine: WebKitGTK's canvas painted by
    the GPU, as for its users (webkit.py says why the other tests paint it without)."""
    return {"accelerated_canvas": True} if suite.ENGINE == "webkit" else {}


# Display scalings each engine's driver can set: Chromium and Firefox any, WebKitGTK on X11 only
# whole ones.
SCALES = {"chromium": (1.25, 1.5, 2, 3), "firefox": (1.25, 1.5, 2, 3), "webkit": (2, 3)}


@test
def the_picture_is_sharp_at_every_display_scaling():
    _, _, reference = png_rgb(os.path.join(suite.GOLDEN, "rest-none.png"))
    for scale in SCALES[suite.ENGINE]:
        with program(width=1000, height=800, scale=scale, **as_shown()) as page:
            page.shows(golden("rest-none"))
            deadline = time.time() + 5  # until the window has settled at its size
            while not sharp_picture(page, scale, reference):
                assert time.time() < deadline, "scale %s: the picture is not the reference in uniform blocks" % scale


def sharp_picture(page, scale, reference):
    """Whether a screenshot shows the picture in whole device pixels: its corner on a whole device
    pixel, each picture pixel a uniform k x k block of the reference's colour."""
    x, y, width, height = (v * scale for v in page.browser.evaluate(element_rect(CANVAS)))
    k = width / 640
    # Layout positions are kept in 64ths of a CSS pixel, so a whole device pixel may read a little off.
    if not all(abs(v - round(v)) < 0.05 for v in (x, y, k)):
        return False
    x, y, k = round(x), round(y), round(k)
    shot = screenshot_rgb(page.browser)
    expected = Image.frombytes("RGB", (640, 480), reference).resize((640 * k, 480 * k), Image.NEAREST)
    return shot.crop((x, y, x + 640 * k, y + 480 * k)).tobytes() == expected.tobytes()


def with_changed_browser(script):
    """A copy of the program's page that runs `script` first, as a browser that lacks something
    would; returns its address and the folder to remove."""
    folder = tempfile.mkdtemp(prefix="changed-browser-")
    page_text = open(suite.PROGRAM[len("file://"):], encoding="utf-8").read()
    changed = os.path.join(folder, "schallausbreitung.html")
    with open(changed, "w", encoding="utf-8") as out:
        out.write(page_text.replace("<head>", "<head><script>%s</script>" % script, 1))
    return "file://" + changed, folder


@test
def without_webassembly_the_page_says_what_is_missing():
    url, folder = with_changed_browser("delete window.WebAssembly;")
    try:
        with engines.start(suite.ENGINE) as browser:
            browser.open(url)
            text = browser.wait_for("!document.getElementById('problem').hidden && "
                                    "document.getElementById('problem').textContent", what="the message")
            assert "WebAssembly" in text and "Browser" in text, text
    finally:
        shutil.rmtree(folder)


@test
def without_full_screen_the_button_is_not_offered():
    # As on an iPhone: no full screen for a page, neither the standard call nor the prefixed one.
    url, folder = with_changed_browser(
        "for (const name of ['fullscreenEnabled', 'webkitFullscreenEnabled'])"
        " Object.defineProperty(Document.prototype, name, {get: () => false});")
    try:
        with Page(url, suite.ENGINE) as page:
            page.shows(golden("rest-none"))
            assert page.browser.evaluate("document.getElementById('fullscreen').hidden"), "Vollbild is offered"
            page.type("w")
            page.shows(golden("rest-wall"), what="the program going on")
    finally:
        shutil.rmtree(folder)


@test
@only_in("chromium")  # only Chromium's driver switches scripts off for a page
def without_javascript_the_page_says_so():
    with engines.start(suite.ENGINE) as browser:
        browser.send("Emulation.setScriptExecutionDisabled", value=True)
        browser.open(suite.PROGRAM)
        time.sleep(1)
        browser.send("Emulation.setScriptExecutionDisabled", value=False)
        text = browser.evaluate("[...document.querySelectorAll('.problem')].filter(e => e.getBoundingClientRect().height)"
                                ".map(e => e.textContent).join()")
        assert "JavaScript in den Einstellungen des Browsers ein" in text, "no visible message: %r" % text
        # On an iPad a file from the Files app or a mail is only previewed, with no scripts at all:
        # there no setting helps, and the message says what does.
        assert "iPad" in text and "Safari" in text and "Vorschau" in text, text


def shot_has_canvas(browser, frame):
    """Where the picture's corner stands in the frame at `frame` (CSS pixels of the page, scale 1),
    found in a screenshot, or None. The picture has a black edge; its pixel (1, 1) is the first of
    the panel's grey ground."""
    shot = screenshot_rgb(browser)
    for top in range(0, 200):
        for left in range(0, 200):
            x, y = frame[0] + left, frame[1] + top
            if shot.getpixel((x, y)) == (220, 220, 220) and shot.getpixel((x - 1, y)) == shot.getpixel((x, y - 1)) == (0, 0, 0):
                return left - 1, top - 1
    return None


def buttons_in_toolbar(shot, frame):
    """The page points in the middle of the toolbar buttons' faces in the frame's toolbar (its first
    two rows, 32 CSS pixels apart at scale 1), row by row and left to right, found in a screenshot
    along a line above their labels."""
    faces = []
    for y in (frame[1] + 9, frame[1] + 41):
        x = frame[0]
        while x < frame[0] + 800:
            if shot.getpixel((x, y)) in BUTTON_FACES:
                start = x
                while x < frame[0] + 800 and shot.getpixel((x, y)) in BUTTON_FACES:
                    x += 1
                faces.append(((start + x - 1) / 2, y))
            x += 1
    return faces


BUTTON_FACES = ((0x3a, 0x3a, 0x3a), (0x4a, 0x4a, 0x4a))  # the toolbar buttons' background in page.html, and under the pointer


def wait_for_pixel(browser, frame, origin, at, colour, what, seconds=5):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if screenshot_rgb(browser).getpixel((frame[0] + origin[0] + at[0], frame[1] + origin[1] + at[1])) == colour:
            return
        time.sleep(0.1)
    raise AssertionError("%s: the screenshot does not show %s" % (suite.ENGINE, what))


@test
def in_a_learning_platforms_frame_clicks_and_keys_reach_the_program():
    # A sandboxed frame, clicked into and typed at as a person does, with the X server's events.
    folder = os.path.dirname(suite.PROGRAM[len("file://"):])
    frame_page = os.path.join(tempfile.mkdtemp(prefix="frame-"), "kurs.html")
    with open(frame_page, "w") as out:
        out.write('<!doctype html><body style="margin:0"><p style="height:40px;margin:0">Kurs</p>'
                  '<iframe src="file://%s/schallausbreitung.html" sandbox="allow-scripts" width="800" height="600" '
                  'style="border:0"></iframe></body>' % folder)
    try:
        with XServer() as x, engines.start(suite.ENGINE, width=1000, height=700, xserver=x) as browser:
            browser.open("file://" + frame_page)
            frame = browser.wait_for("(r => r.width ? [r.left, r.top] : null)(document.querySelector('iframe')"
                                     ".getBoundingClientRect())", what="the frame")
            # The sandboxed frame cannot be read from outside: the picture is found in screenshots.
            deadline = time.time() + 10
            while time.time() < deadline and not shot_has_canvas(browser, frame):
                time.sleep(0.1)
            origin = shot_has_canvas(browser, frame)
            assert origin, "no picture in the frame"
            x_click(x, browser, (frame[0] + origin[0] + 600.5, frame[1] + origin[1] + 462.5))
            wait_for_pixel(browser, frame, origin, (600, 200), (0, 0, 255), "the wall chosen in the frame")
            x.run("xdotool", "type", "m")
            wait_for_pixel(browser, frame, origin, (600, 200), (220, 220, 220), "the membrane after 'm' in the frame")
            # No full screen in this frame, nor a tab of its own: "Vollbild" goes away, nothing breaks.
            # The toolbar's buttons: Standbild, Vergleich, Hören, Große Tasten, Link kopieren, QR-Code,
            # Vollbild, Diagramme, Aufgaben (Vollbild on the toolbar's first row or the next, the last
            # two on the next).
            buttons = buttons_in_toolbar(screenshot_rgb(browser), frame)
            assert len(buttons) == 9, "%d buttons in the frame's toolbar" % len(buttons)
            x_click(x, browser, buttons[6])
            deadline = time.time() + 5
            while len(buttons_in_toolbar(screenshot_rgb(browser), frame)) == len(buttons):
                assert time.time() < deadline, "the Vollbild button stays where it cannot work"
                time.sleep(0.1)
            browser.hold_click(frame[0] + origin[0] + 600.5, frame[1] + origin[1] + 462.5)
            wait_for_pixel(browser, frame, origin, (600, 200), (0, 0, 255), "the program going on in the frame")
    finally:
        shutil.rmtree(os.path.dirname(frame_page))


@test
def keys_arrive_as_on_the_desktop_and_shortcuts_stay_the_browsers():
    with Page(suite.DEMO, suite.ENGINE) as page:
        page.browser.evaluate("(window.prevented = [], window.addEventListener('keydown', "
                              "e => window.prevented.push(e.key + ':' + e.defaultPrevented)))")
        page.type("\u00e4")
        page.type("E")
        page.browser.key(" ")
        page.browser.key("ArrowDown")
        page.browser.key("a", modifiers=("Control",))
        page.browser.key("F1")
        page.type("q")  # the demo ends with status 3
        deadline = time.time() + 5
        while time.time() < deadline and "key 71" not in page.browser.console():
            time.sleep(0.05)
        keys = [line for line in page.browser.console() if line.startswith("key")]
        assert keys == ["key 84", "key 45", "key 20", "key ff 50", "key ff 3b", "key 71"], keys
        # Firefox and WebKit report a modifier's own press too; it is not the program's.
        prevented = [p for p in page.browser.evaluate("window.prevented") if not p.startswith("Control:")]
        assert prevented == ["\u00e4:true", "E:true", " :true", "ArrowDown:true", "a:false", "F1:false", "q:true"], prevented


# The screens of a lesson: page areas in CSS pixels at device pixels per CSS pixel, phones and
# tablets with touch screens (a touch screen's page in Chromium only: the other drivers show a
# desktop's window of that size), and the device pixels per picture pixel each shows the picture
# at (None: a phone upright, whose picture fills its width). WebKitGTK's window is at least 447
# pixels wide and takes whole ratios only.
SCREENS = [("a phone upright", 360, 640, 3, True, None), ("a large phone upright", 390, 844, 3, True, None),
           ("a phone on its side", 640, 360, 3, True, 2), ("a large phone on its side", 844, 390, 3, True, 2),
           ("a tablet upright", 768, 1024, 2, True, 2), ("a tablet on its side", 1024, 768, 2, True, 3),
           ("a large tablet upright", 820, 1180, 2, True, 2), ("a laptop", 1366, 768, 1, False, 1),
           ("a laptop at 125 %", 1536, 864, 1.25, False, 2)]
WEBKIT_NARROWEST = 447
TURNED = {"a phone upright": "a phone on its side", "a tablet upright": "a tablet on its side"}  # and back

# For the page's scripts below: an element's box as [left, top, right, bottom] in CSS pixels.
BOX = "const box = e => (r => [r.left, r.top, r.right, r.bottom])(e.getBoundingClientRect());"

# A script for the page: the window, the toolbar's controls, the toolbar and the picture.
LAYOUT = """(() => {
  %s
  const shown = e => e.getClientRects().length > 0;
  const toolbar = document.getElementById('toolbar');
  // A control where it lies once the toolbar is scrolled to it: a column at the side scrolls where
  // its controls do not fit (a phone on its side, with the large keys at its top).
  const reached = e => {
    if (toolbar.scrollHeight > toolbar.clientHeight) e.scrollIntoView({block: 'nearest'});
    return box(e);
  };
  const layout = {window: [innerWidth, innerHeight, devicePixelRatio, document.documentElement.scrollWidth,
                           window.visualViewport ? visualViewport.scale : 1],
                  controls: [...toolbar.querySelectorAll('button, input')].filter(shown).map(e => [e.id].concat(reached(e))),
                  toolbar: box(toolbar), picture: box(Module.webCanvas),
                  hint: shown(document.getElementById('turn-hint'))};
  toolbar.scrollTop = 0;
  return layout;
})()""" % BOX


def layout_faults(page, screen, reference):
    """What is wrong with the page's layout on a screen of SCREENS, as a list."""
    name, width, height, _, touch, scale = screen
    touch = touch and suite.ENGINE == "chromium"
    layout = page.browser.evaluate(LAYOUT)
    inner_width, inner_height, ratio, page_width, zoom = layout["window"]
    if [inner_width, inner_height] != [width, height] or zoom != 1:
        return ["%s: the page area is %sx%s at zoom %s" % (name, inner_width, inner_height, zoom)]
    faults = []
    if page_width > width:
        faults.append("%s: the page is %d pixels wide, wider than the screen" % (name, page_width))
    for control, left, top, right, bottom in layout["controls"]:
        if left < 0 or top < 0 or right > width or bottom > height:
            faults.append("%s: the control %s lies outside the window" % (name, control))
        if touch and (right - left < 44 or bottom - top < 44):
            faults.append("%s: the control %s is smaller than a finger" % (name, control))
    left, top, right, bottom = layout["picture"]
    bar_left, _, _, bar_bottom = layout["toolbar"]
    if left < 0 or top < 0 or right > width + 0.1 or bottom > height + 0.1:
        faults.append("%s: the picture %s is not wholly in the window" % (name, layout["picture"]))
    if (right > bar_left + 0.1) if bar_left > 0 else (top < bar_bottom - 0.1):
        faults.append("%s: the toolbar covers the picture" % name)
    if layout["hint"] != (scale is None):
        faults.append("%s: the hint to turn the device is %s" % (name, "shown" if layout["hint"] else "missing"))
    if scale is None:
        if right - left < 0.9 * width:
            faults.append("%s: the picture is %.1f pixels wide, not the screen's width" % (name, right - left))
    elif abs((right - left) * ratio - 640 * scale) > 0.5:
        faults.append("%s: the picture is %.2f device pixels wide, not %d" % (name, (right - left) * ratio, 640 * scale))
    elif not sharp_picture(page, ratio, reference):
        faults.append("%s: the picture is not the reference in uniform %dx%d blocks" % (name, scale, scale))
    return faults


def lays_out(page, screen, reference):
    deadline = time.time() + 5  # until the page has settled at its size
    while True:
        faults = layout_faults(page, screen, reference)
        if not faults:
            return
        assert time.time() < deadline, "; ".join(faults)
        time.sleep(0.1)


# A script for the page: the Diagramme panel scrolled to its end, and the picture.
PANEL_SCROLLED = """(() => {
  %s
  const panel = document.getElementById('graphs'), figures = panel.querySelectorAll('figure');
  panel.scrollTop = panel.scrollHeight;
  return [box(panel), box(figures[figures.length - 1]), box(Module.webCanvas)];
})()""" % BOX


@test
def every_screen_of_a_lesson_shows_the_whole_picture_and_the_whole_toolbar():
    # Each screen: no sideways scrolling and no zoomed-out page, every control of the toolbar in
    # the window (a finger's size on touch screens), the picture beside or below the toolbar and
    # wholly visible, at the table's whole scale and sharp, or filling a phone's width with a hint
    # to turn it; the Diagramme panel beside or below the picture (below it on a screen narrower
    # than the picture) with its last graph reachable by scrolling. A phone and a tablet are turned and turned back.
    _, _, reference = png_rgb(os.path.join(suite.GOLDEN, "rest-none.png"))
    screens = {screen[0]: screen for screen in SCREENS
               if suite.ENGINE != "webkit" or (screen[1] >= WEBKIT_NARROWEST and screen[3] == int(screen[3]))}
    for name, width, height, scale, touch, _ in screens.values():
        options = {"touch_screen": touch} if suite.ENGINE == "chromium" else as_shown()
        with program(width=width, height=height, scale=scale, **options) as page:
            page.shows(golden("rest-none"))
            lays_out(page, screens[name], reference)
            if TURNED.get(name) in screens:
                for turned in (screens[TURNED[name]], screens[name]):
                    page.browser.viewport(turned[1], turned[2])
                    lays_out(page, ("%s, turned" % turned[0],) + turned[1:], reference)
            page.click_element("graphs-button")
            panel, last_graph, picture = page.browser.evaluate(PANEL_SCROLLED)
            assert 0 <= panel[0] and panel[2] <= width + 0.1 and panel[3] <= height + 0.1, (name, panel)
            assert 0 <= picture[1] and picture[3] <= height + 0.1, (name, "the picture beside the panel", picture)
            below, beside = panel[1] >= picture[3] - 0.1, panel[0] >= picture[2] - 0.1
            assert below or beside, (name, "the panel covers the picture", panel, picture)
            assert below or width > 640, (name, "the panel is not below the picture on a narrow screen")
            assert last_graph[3] <= panel[3] + 0.5, (name, "the last graph cannot be scrolled to", last_graph, panel)
