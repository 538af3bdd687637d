"""The worksheet ("Arbeitsblatt" in the "Diagramme" panel): its frame sequence saved as a PNG, each
strip cut exactly from the program's picture of its frame, with ticks at the balls' rest places,
frames not kept left out; the dialog keeping keys from the program; and the sheet printed alone on
one A4 page."""

import base64
import io
import os
import subprocess
import tempfile

from PIL import Image

import suite
from program_page import Page
from suite import FRAME_NUMBER, only_in, test
from teaching_tools_test import KEEP_DOWNLOADS, download

# A pulse against the wall, opened standing still at frame 40; the sheet's frame sequence by default:
# 6 frames 4 apart, ending at the frame shown.
SCENE, SHOWN = "ende=wand&quelle=rechts&bild=40", 40
FRAMES = [20, 24, 28, 32, 36, 40]
DIALOG = "document.getElementById('worksheet-dialog')"


def open_worksheet():
    """The page of the scene with the worksheet's dialog open."""
    page = Page(suite.PROGRAM + "#" + SCENE, suite.ENGINE)
    try:
        page.browser.wait_for("%s === %d" % (FRAME_NUMBER, SHOWN), what="frame %d" % SHOWN)
        page.click_element("graphs-button")
        page.click_element("worksheet-button")
        page.browser.wait_for("!%s.hidden && %s.contains(document.activeElement)" % (DIALOG, DIALOG), what="the dialog")
        return page
    except BaseException:
        page.browser.end()
        raise


# A script for the page: the band of the canvas's rows that the worksheet cuts (its top and height
# as the program gives them), as base64 of its RGB bytes.
CANVAS_BAND = """(() => {
  const rgba = Module.webCanvas.getContext("2d").getImageData(0, Module._pageBandTop(), 640, Module._pageBandHeight()).data;
  let s = "";
  for (let i = 0; i < rgba.length; i++) if (i % 4 !== 3) s += String.fromCharCode(rgba[i]);
  return btoa(s);
})()"""


def band_shown(page, number):
    """The band of the picture the canvas shows once the page has stepped to frame `number`."""
    page.browser.evaluate("(t => { t.value = %d; t.dispatchEvent(new Event('input')); return true; })"
                          "(document.getElementById('timeline'))" % number)
    page.browser.wait_for("%s === %d && !Module.webPicturePending()" % (FRAME_NUMBER, number), what="frame %d" % number)
    rgb = base64.b64decode(page.browser.evaluate(CANVAS_BAND))
    return Image.frombytes("RGB", (640, len(rgb) // (640 * 3)), rgb)


def find(picture, part):
    """Where `part` lies in `picture` pixel for pixel, as (x, y), or None."""
    width = picture.width * 3
    data, first = picture.tobytes(), part.crop((0, 0, part.width, 1)).tobytes()
    for y in range(picture.height - part.height + 1):
        row = data[y * width:(y + 1) * width]
        at = row.find(first)
        while at != -1:
            if at % 3 == 0 and picture.crop((at // 3, y, at // 3 + part.width, y + part.height)).tobytes() == part.tobytes():
                return at // 3, y
            at = row.find(first, at + 1)
    return None


def rest_centres(band_top, band_height):
    """The columns of the centres of the top row's balls at rest against the wall, read from the
    reference picture: the middles of the balls' widest runs of pixels (not the ground, not a plate)."""
    rest = Image.open(os.path.join(suite.GOLDEN, "rest-wall.png")).convert("RGB")
    ground, plates = rest.getpixel((1, 1)), {(0, 0, 0), (0, 0, 255)}
    rows = [[rest.getpixel((x, y)) not in plates | {ground} for x in range(640)]
            for y in range(band_top, band_top + band_height)]
    widest = max(rows, key=sum)
    return [(x + widest.index(False, x) - 1) // 2 for x in range(1, 640) if widest[x] and not widest[x - 1]]


@test
def the_frame_sequence_png_holds_the_programs_pictures_of_its_frames():
    with open_worksheet() as page:
        browser = page.browser
        browser.evaluate(KEEP_DOWNLOADS)
        # Keys typed in the dialog stay there: the program is told of none.
        browser.evaluate("(window.keysToProgram = 0, (k => Module._webKeyDown = (p, n) => (keysToProgram++, k(p, n)))"
                         "(Module._webKeyDown), true)")
        browser.type("m1")
        name, data = download(page, "worksheet-png", 1)
        assert name == "schallausbreitung-bildfolge-bild-20-bis-40.png", name
        # 10 apart, the frames before frame 1 are left out, and the note says so.
        labels = browser.evaluate(
            "(i => { i.value = '10'; i.dispatchEvent(new Event('change')); return [...%s.querySelectorAll("
            "'.worksheet-label')].map(l => l.textContent); })(document.getElementById('worksheet-step'))" % DIALOG)
        assert labels == ["Bild 10", "Bild 20", "Bild 30", "Bild 40"], labels
        note = browser.evaluate("document.getElementById('worksheet-note').textContent")
        assert "nur 4 der 6 Bilder" in note, note
        browser.key("Escape")
        browser.wait_for("%s.hidden && document.activeElement.id === 'worksheet-button'" % DIALOG,
                         what="the dialog closed, the focus back on its button")
        assert browser.evaluate("keysToProgram") == 0, "keys typed in the dialog reached the program"
        band_top, band_height = browser.evaluate("[Module._pageBandTop(), Module._pageBandHeight()]")
        bands = [band_shown(page, number) for number in FRAMES]
    png = Image.open(io.BytesIO(data)).convert("RGB")
    assert len({band.tobytes() for band in bands}) == len(FRAMES), "the pulse does not move from frame to frame"
    scale = next((s for s in (1, 2, 3, 4) if find(png, bands[0].resize((640 * s, band_height * s), Image.NEAREST))), None)
    assert scale, "frame %d's band is not in the PNG at any whole scale" % FRAMES[0]
    places = [find(png, band.resize((640 * scale, band_height * scale), Image.NEAREST)) for band in bands]
    for number, place in zip(FRAMES, places):
        assert place, "frame %d's band is not in the PNG (at scale %d)" % (number, scale)
    assert len({x for x, _ in places}) == 1, "the strips are not one under another: %s" % places
    tops = [y for _, y in places]
    assert all(b >= a + band_height * scale for a, b in zip(tops, tops[1:])), "the strips not in order: %s" % tops
    # The ticks above the first strip: at the rest places of the balls' centres.
    left = places[0][0]
    above = png.crop((left, 0, left + 640 * scale, tops[0])).convert("L")
    dark = sorted({x // scale for x in range(above.width) for y in range(above.height) if above.getpixel((x, y)) < 64})
    assert dark == rest_centres(band_top, band_height), "ticks at %s, not at the rest places" % dark


@test
@only_in("chromium", "firefox", why="WebKit's driver has no print command")
def the_sheet_prints_alone_on_one_a4_page():
    with open_worksheet() as page:
        pdf = page.browser.print_pdf()
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "sheet.pdf")
        with open(path, "wb") as out:
            out.write(pdf)
        suite.printed_on_one_a4_page(path)
        text = subprocess.run(["pdftotext", path, "-"], check=True, capture_output=True, text=True).stdout
        for part in ["Schallausbreitung im Teilchenmodell", "Schallempfänger: Wand", "Beobachtungen"] + \
                ["Bild %d" % n for n in FRAMES]:
            assert part in text, "%r not on the printed sheet" % part
        # Time stands still, so the toolbar says "Weiter" where it would say "Standbild".
        for part in ("Weiter", "Link kopieren", "Bild speichern", "Drucken", "Schließen"):
            assert part not in text, "%r of the page's controls printed" % part
        subprocess.run(["pdftoppm", "-r", "100", "-png", "-singlefile", path, os.path.join(folder, "sheet")], check=True)
        printed = Image.open(os.path.join(folder, "sheet.png")).convert("L")
    # The page's black ground not printed: white margins (a centimetre at 100 dpi), ink inside.
    width, height, margin = printed.width, printed.height, 39
    for box in ((0, 0, width, margin), (0, height - margin, width, height), (0, 0, margin, height),
                (width - margin, 0, width, height)):
        assert printed.crop(box).getextrema()[0] > 240, "the printed page's margin %s is not white" % (box,)
    assert printed.crop((margin, margin, width - margin, height - margin)).getextrema()[0] < 64, "nothing printed"
