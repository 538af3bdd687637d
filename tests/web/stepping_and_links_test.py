"""Stepping through time ("Standbild", the step buttons, the slider's keys, "Weiter") and scene links
(opening a scene, what a link does not understand, "Link kopieren")."""

import contextlib
import functools
import http.server
import os
import subprocess
import tempfile
import threading
import time

import suite
from program_page import Page, element_rect
from suite import (FRAME_NUMBER, follows_run, frame_shown, freeze_among, golden, link_by_hand, open_link, program, run_hashes,
                   stands_still, test)


@test
def standbild_steps_back_and_forward_exactly_and_weiter_goes_on():
    run = run_hashes("wall-sine", 80)
    with program() as page:
        page.shows(golden("rest-none"))
        page.type("ws")
        freeze_among(page, run[20:60])
        time.sleep(0.1)
        number, picture = frame_shown(page)
        i = run.index(picture, 20)
        stands_still(page, number, picture, "the frozen picture")
        for k in range(1, 11):
            page.click_element("back")
            stands_still(page, number - k, run[i - k], "%d frames back" % k)
        for k in range(9, -1, -1):
            page.click_element("forward")
            stands_still(page, number - k, run[i - k], "%d frames back, stepping forward" % k)
        page.click_element("forward")
        stands_still(page, number + 1, run[i + 1], "a new frame run by the step forward from the newest")
        page.browser.evaluate("document.getElementById('back').focus()")
        page.browser.key("ArrowLeft")
        stands_still(page, number, run[i], "the frame before, by the left arrow key in the toolbar")
        page.browser.key("Home")
        stands_still(page, 1, golden("rest-none"), "the oldest frame, by Home")
        page.browser.key("End")
        stands_still(page, number + 1, run[i + 1], "the newest frame, by End")
        for _ in range(5):
            page.browser.key("ArrowLeft")
        stands_still(page, number - 4, run[i - 4], "five frames back")
        page.click_element("freeze")
        page.browser.wait_for("document.getElementById('freeze').textContent === 'Standbild'", what="Standbild again")
        follows_run(page, lambda: None, run[i - 4:], 4 * (80 - i) * 0.032 + 3)
        assert frame_shown(page)[0] > number, "the frame number does not go on"


@test
def keys_on_the_picture_stay_the_programs_and_wait_while_time_stands_still():
    with program() as page:
        page.shows(golden("rest-none"))
        page.hold_click(320, 200)  # the picture takes the focus
        page.browser.wait_for("document.activeElement === Module.webCanvas", what="the picture focused")
        for key in ("ArrowLeft", "ArrowRight", "Home", "End", " "):
            page.browser.key(key)
        time.sleep(0.2)
        assert page.browser.evaluate("document.getElementById('freeze').textContent") == "Standbild", \
            "a key on the picture froze time"
        first = frame_shown(page)[0]
        time.sleep(0.5)
        assert frame_shown(page)[0] > first, "the frame number does not count while running"
        page.click_element("freeze")
        page.browser.wait_for("!document.getElementById('steps').hidden", what="the step buttons")
        names = page.browser.evaluate("[...document.querySelectorAll('#toolbar button:not([hidden]), #toolbar input')]"
                                      ".filter(e => e.offsetParent).map(e => e.getAttribute('aria-label') || e.textContent)")
        assert names == ["Weiter", "Ältestes Bild", "Ein Bild zurück", "Bild wählen", "Ein Bild vor", "Neuestes Bild",
                         "Vergleich", "Hören", "Große Tasten", "Link kopieren", "QR-Code", "Vollbild", "Diagramme", "Aufgaben"], names
        page.browser.evaluate("Module.webCanvas.focus()")
        page.type("m")
        number, picture = frame_shown(page)
        stands_still(page, number, picture, "the frozen picture after a key typed on it")
        page.click_element("freeze")
        page.shows(golden("rest-membrane"), what="the membrane chosen by the key typed while time stood still")
        page.type("e")
        page.browser.wait_for("!document.getElementById('ended').hidden", what="the end by 'e' after Weiter")
        assert page.browser.evaluate("document.getElementById('freeze').disabled"), "Standbild offered after the end"
        page.click_element("restart")
        page.click_element("freeze")
        page.browser.wait_for("document.getElementById('freeze').textContent === 'Weiter'", what="standing still again")
        # The old page is marked, so that the wait below cannot be met by it before the reload is done.
        page.browser.evaluate("(window.beforeReload = true, location.reload())")
        page.browser.wait_for("!window.beforeReload && typeof Module !== 'undefined' && !!Module.webCanvas && %s > 5"
                              % FRAME_NUMBER, what="a reload while time stood still starting afresh")
        assert page.browser.evaluate("document.getElementById('freeze').textContent") == "Standbild"


@test
def scene_links_open_their_scene_and_link_kopieren_gives_the_frame_shown():
    run = run_hashes("wall-sine", 80)  # "w" taken in frame 1, "s" in frame 2
    with Page(suite.PROGRAM + "#ende=wand&quelle=sinus&farbe=rot&bild=40", suite.ENGINE) as page:
        stands_still(page, 40, run[39], "frame 40 of the link")
        assert page.browser.evaluate("Module.webStats.pictures") == 1, "a picture was shown before the link's"
        assert page.browser.evaluate("document.getElementById('freeze').textContent") == "Weiter"
        note = page.browser.evaluate("document.getElementById('link-note').textContent")
        assert "farbe=rot" in note and "ende" not in note, note
        for _ in range(3):
            page.click_element("back")
        stands_still(page, 37, run[36], "three frames back")
        url = link_by_hand(page)
        assert url.endswith("#ende=wand&quelle=sinus&bild=37"), url
        open_link(page, url)
        stands_still(page, 37, run[36], "the copied link's frame")
        open_link(page, suite.PROGRAM + "#ende=wand&ms=64&quelle=sinus&halt=30")
        page.browser.wait_for("document.getElementById('freeze').textContent === 'Weiter'", what="standing still")
        stands_still(page, 30, run[28], "frame 30, a frame later in the run for the speed's frame")
        assert page.browser.evaluate("Module.webStats.lastWaitMs") == 64


# Links that are applied only in part, and the note that says so: (the fragment, the frame the page
# stands at, what the note names, or "" for no note).
PARTLY_APPLIED_LINKS = (
    ("ende=wand&ende=membran&bild=3", 3, "ende=membran: doppelt"),
    ("eingaben=5&ende=wand&quelle=sinus&bild=6", 6,
     "ende=wand: neben eingaben übergangen; quelle=sinus: neben eingaben übergangen"),
    ("quelle=sinus%00&ende=wand&bild=4", 4, "quelle=sinus%00: nicht verstanden"),
    ("ende=wand&quelle=sinus&ms=1&bild=2", 7, "bild=2: die Eingaben des Links brauchen 7 Bilder, Standbild bei Bild 7"),
    ("bild=5&halt=0", 5, "halt=0: neben bild"),
    ("quelle=sinus&bild=100000", 100000, ""),
    ("ende=wand&" + "x" * 4000 + "&bild=3", 0, "der Link ist zu lang (höchstens 4000 Zeichen)"),
)


@test
def every_part_of_a_link_is_applied_or_named_and_a_new_link_opens_in_the_open_page():
    with Page(suite.PROGRAM + "#" + PARTLY_APPLIED_LINKS[0][0], suite.ENGINE) as page:
        for index, (fragment, frame, note) in enumerate(PARTLY_APPLIED_LINKS):
            if index:  # a new fragment while the page is open, as a second QR code scanned in the same tab
                page.browser.evaluate("(window.beforeNewLink = true, location.hash = %r)" % fragment)
            standing = "document.getElementById('freeze').textContent === 'Weiter' && %s === %d" % (FRAME_NUMBER, frame)
            page.browser.wait_for("!window.beforeNewLink && typeof Module !== 'undefined' && !!Module.webCanvas && %s"
                                  % (standing if frame else "%s > 0" % FRAME_NUMBER), what=fragment[:40])
            shown = page.browser.evaluate("document.getElementById('link-note').textContent")
            assert shown == ("Zum Link: " + note if note else ""), "%s: the note says %r" % (fragment[:40], shown)
            if fragment.startswith("quelle=sinus%00"):
                page.shows(golden("rest-wall"), what="the wall the link chose after the part not understood")


@contextlib.contextmanager
def served(folder):
    """A web server for `folder` on 127.0.0.1, as a school's server would give the page; yields its
    address and stops when the block ends."""
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *arguments):
            pass
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=folder))
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield "http://127.0.0.1:%d" % server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()


def scanned(page):
    """What a QR code reader (Debian's zbarimg) reads off a screenshot of the page."""
    with tempfile.NamedTemporaryFile(suffix=".png") as shot:
        shot.write(page.browser.screenshot())
        shot.flush()
        found = subprocess.run(["zbarimg", "--quiet", "--raw", shot.name], capture_output=True, text=True)
    assert found.returncode == 0, "no QR code found: %s" % found.stderr
    return found.stdout.strip()


@test
def the_qr_code_scans_to_the_link_of_the_frame_shown_and_that_link_opens_it_on_another_page():
    run = run_hashes("wall-sine", 80)  # "w" taken in frame 1, "s" in frame 2
    with served(os.path.dirname(suite.PROGRAM[len("file://"):])) as server:
        page_address = server + "/schallausbreitung.html"
        with Page(page_address + "#ende=wand&quelle=sinus&bild=40", suite.ENGINE, width=1920, height=1080) as page:
            stands_still(page, 40, run[39], "frame 40 of the link")
            for _ in range(3):
                page.click_element("back")
            stands_still(page, 37, run[36], "three frames back")
            page.click_element("qr-button")
            page.browser.wait_for("!document.getElementById('qr-dialog').hidden", what="the QR code")
            height = page.browser.evaluate(element_rect("document.getElementById('qr-code')"))[3]
            assert height >= 1080 / 2, "the QR code is %d pixels high in a window 1080 high" % height
            link = scanned(page)
            assert link == page_address + "#ende=wand&quelle=sinus&bild=37", link
            assert page.browser.evaluate("document.getElementById('qr-link').textContent") == link
            page.browser.key("Escape")
            page.browser.wait_for("document.getElementById('qr-dialog').hidden", what="Escape closing the QR code")
            stands_still(page, 37, run[36], "the frame shown after the QR code")
        with Page(link, suite.ENGINE) as other:
            stands_still(other, 37, run[36], "the scanned link's frame on another page")
    with program() as page:  # opened as a file: no QR code, but what to do
        page.click_element("qr-button")
        page.browser.wait_for("!document.getElementById('qr-dialog').hidden", what="the dialog")
        assert page.browser.evaluate("document.getElementById('qr-code').hidden"), "a QR code of a file's address"
        text = page.browser.evaluate("document.getElementById('qr-file').textContent")
        assert "Datei" in text and "Lernplattform" in text, text
