"""The graphs' words (titles, legends, axis numbers, and the frame's number a saved PNG adds): at
every size the Diagramme panel can give a graph, each inside its canvas and none over another, and
those shortened or left out still there in full for screen readers. Read from the boxes the drawing
notes (graph.words), which the canvas's pixels outside the plot must lie in."""

import json

from suite import FRAME_NUMBER, only_in, program, test
from teaching_tools_test import PANEL_OPEN

SCENE = "ende=wand&quelle=sinus&halt=120"  # a sine against the wall, standing still at frame 120
SECOND_PARTICLE = 14
# Each graph's words in full (and those of the second particle and of the second picture's run).
WHOLE = {
    "zeitverlauf": ["Auslenkung in Pixel", "Bild", "Teilchen 9"],
    "auslenkung": ["Auslenkung in Pixel", "Teilchen-Nummer"],
    "dichte": ["Dichteänderung in %", "Teilchen-Nummer"],
    "ort-zeit": ["Bild", "Ort in Pixel"],
}
WITH_SECOND = {"zeitverlauf": ["Teilchen %d" % SECOND_PARTICLE]}
WITH_COMPARISON = "Vergleich: Membran"

# A script for the page: sizes every graph to each of `sizes` ([width, height, text size] in CSS
# pixels, at one device pixel each; null: as the panel sized them), draws them, and returns what is
# wrong with their words, drawn and in the copy to save: a word's box outside its canvas, two boxes
# that overlap, a pixel of the canvas that is not white outside the plot (and the marks' reach over
# its edge) and outside every box (by a pixel's antialiasing), an axis without a number, a word in
# full neither drawn nor in the canvas's title, or on a graph 640 pixels wide or more, a title at all.
CHECK = """((sizes, whole) => {
  const graphs = Module.graphs, wrong = [], overlap = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
  const outsideWords = (g, canvas, words) => {
    const ratio = g.ratio, w = canvas.width, h = canvas.height, box = g.plot.box, reach = 5 * g.plot.scale;
    const data = canvas.getContext("2d").getImageData(0, 0, w, h).data, covered = new Uint8Array(w * h);
    for (const word of words) {
      const b = word.box;
      for (let y = Math.max(0, Math.floor((b[1] - 1) * ratio)); y < Math.min(h, Math.ceil((b[3] + 1) * ratio)); y++)
        covered.fill(1, y * w + Math.max(0, Math.floor((b[0] - 1) * ratio)), y * w + Math.min(w, Math.ceil((b[2] + 1) * ratio)));
    }
    let count = 0, first = null;
    for (let y = 0; y < h; y++)
      for (let x = 0; x < w; x++) {
        const cx = (x + 0.5) / ratio, cy = (y + 0.5) / ratio, i = y * w + x;
        if (covered[i] || (data[4 * i] & data[4 * i + 1] & data[4 * i + 2]) === 255) continue;
        if (cx > box.left - reach && cx < box.right + reach && cy > box.top - reach && cy < box.bottom + reach) continue;
        count++;
        first = first || [Math.round(cx), Math.round(cy)];
      }
    return count ? count + " pixels drawn outside the plot and the words, the first at " + first : "";
  };
  for (const size of sizes) {
    if (size) for (const g of graphs.list) graphs.size(g, size[0], size[1], 1, size[2]);
    graphs.draw(Module._stepFrameShown(0));
    for (const g of graphs.list) {
      const at = g.name + " " + g.width + "x" + g.height + " at " + g.text + ": ";
      const saved = graphs.copyToSave(g), box = g.plot.box;
      for (const [what, words, canvas] of [["drawn", g.words, g.canvas], ["saved", saved.words, saved.canvas]]) {
        words.forEach((word, k) => {
          const b = word.box;
          if (b[0] < 0 || b[1] < 0 || b[2] > g.width || b[3] > g.height) wrong.push(at + what + " " + JSON.stringify(word) + " leaves the canvas");
          for (const other of words.slice(k + 1))
            if (overlap(b, other.box)) wrong.push(at + what + " " + JSON.stringify(word) + " overlaps " + JSON.stringify(other));
        });
        const stray = outsideWords(g, canvas, words);
        if (stray) wrong.push(at + what + ": " + stray);
      }
      const numbers = g.words.filter(word => /^-?[0-9]+(,[0-9]+)?$/.test(word.text));
      if (!numbers.some(word => word.box[2] <= box.left)) wrong.push(at + "no number on the y axis");
      if (!numbers.some(word => word.box[1] >= box.bottom)) wrong.push(at + "no number on the x axis");
      const texts = g.words.map(word => word.text);
      for (const text of whole[g.name])
        if (!texts.includes(text) && !g.canvas.title.includes(text)) wrong.push(at + JSON.stringify(text) + " neither drawn nor in the title");
      if (g.width >= 640 && g.canvas.title) wrong.push(at + "shortened: " + JSON.stringify(g.canvas.title) + ", drawn " + JSON.stringify(texts));
    }
  }
  return wrong;
})"""

SIZES = [[width, height, text] for width in (190, 230, 300, 420, 640, 1000) for height in (100, 160, 300, 600)
         for text in (11, 14, 18)]


def whole_words(second, comparison):
    words = {name: list(texts) for name, texts in WHOLE.items()}
    for name in words:
        words[name] += (WITH_SECOND.get(name, []) if second else []) + ([WITH_COMPARISON] if comparison else [])
    return words


def words_wrong(page, sizes, second, comparison):
    return page.browser.evaluate("%s(%s, %s)" % (CHECK, json.dumps(sizes), json.dumps(whole_words(second, comparison))))


def at_the_scene(page):
    """On the scene's page: opens the Diagramme panel and waits until the graphs show its last frame."""
    page.browser.wait_for("document.getElementById('freeze').textContent === 'Weiter' && %s === 120" % FRAME_NUMBER,
                          seconds=20, what="standing still at frame 120")
    page.click_element("graphs-button")
    page.browser.wait_for(PANEL_OPEN + " && Module.graphsDrawn.zeitverlauf && Module.graphsDrawn.zeitverlauf.frame === 120",
                          what="the graphs of frame 120")


def with_comparison(page):
    """Opens "Vergleich" (the membrane) and waits until the graphs show its run too."""
    page.click_element("comparison")
    page.browser.wait_for("Module.graphsDrawn.zeitverlauf.comparedValues.filter(v => v !== null).length >= 100",
                          what="the second picture's run in the time graph")


def no_words_wrong(wrong):
    assert not wrong, "%d faults, the first %s" % (len(wrong), "\n".join(wrong[:12]))


@test
def the_graphs_words_fit_at_every_size_of_the_panel():
    with program(SCENE) as page:
        at_the_scene(page)
        no_words_wrong(words_wrong(page, SIZES, False, False))
        with_comparison(page)
        page.browser.evaluate("Module.graphPointing.setSecond(%d)" % SECOND_PARTICLE)
        no_words_wrong(words_wrong(page, SIZES, True, True))


@test
@only_in("chromium", why="only Chromium's driver emulates a phone's touch screen")
def the_graphs_words_fit_on_a_phone_with_vergleich():
    with program(SCENE, width=390, height=844, scale=3, touch_screen=True) as page:
        at_the_scene(page)
        with_comparison(page)
        sizes = page.browser.evaluate("Module.graphs.list.map(g => [g.width, g.height, g.text, g.ratio])")
        assert all(size[3] == 3 for size in sizes), "the graphs not at the phone's 3 device pixels: %s" % sizes
        no_words_wrong(words_wrong(page, [None], False, True))
