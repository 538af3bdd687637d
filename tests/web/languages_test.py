"""The page's languages: "Sprache" chosen by keys in each language changes the page's words at
once (its toolbar, the graphs, a task, the text for screen readers) while the picture stays the
program's, frame for frame; Arabic runs the page's text right to left, the picture and its large
keys as they are; a link with sprache= opens the page in that language and "Link kopieren" keeps it."""

import json

import suite
from suite import FRAME_NUMBER, frame_shown, link_by_hand, open_link, test

WORDS = "Module.wordTables[%s].words[%s]"
CODES = "['de'].concat(Object.keys(Module.wordTables).filter(c => c !== 'de').sort())"


def word(page, code, key):
    return page.browser.evaluate(WORDS % (json.dumps(code), json.dumps(key)))


def text_of(page, element_id):
    return page.browser.evaluate("document.getElementById('%s').textContent" % element_id)


@test
def each_language_chosen_by_keys_speaks_at_once_and_leaves_the_picture_as_it_is():
    with suite.program("quelle=sinus&bild=1&aufgabe=7") as page:
        page.browser.wait_for("Module.tasks && Module.tasks.current() === 7 && %s === 1" % FRAME_NUMBER, what="task 7")
        page.click_element("graphs-button")
        page.browser.wait_for("!document.getElementById('graphs').hidden", what="the graphs")
        german = frame_shown(page)
        box = page.browser.evaluate("(r => [r.left, r.top, r.width])(Module.webCanvas.getBoundingClientRect())")
        codes = page.browser.evaluate(CODES)
        assert codes[0] == "de" and len(codes) >= 5, codes
        # The choice's keys, as a keyboard reaches them (a click would open its list, whose keys each
        # engine takes otherwise).
        if page.browser.evaluate("(m => m.hidden && m.contains(document.getElementById('language')))"
                                 "(document.getElementById('more-menu'))"):
            page.click_element("more")  # where the toolbar has no room for it
        page.browser.evaluate("document.getElementById('language').focus()")
        assert page.browser.evaluate("document.activeElement.id") == "language"
        for code in codes[1:]:
            page.browser.key("ArrowDown")
            page.browser.wait_for("Module.page.language() === %s" % json.dumps(code), what="%s chosen by a key" % code)
            page.browser.evaluate("new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() => done(true))))",
                                  await_promise=True)
            assert page.browser.evaluate("document.documentElement.lang") == code
            assert text_of(page, "freeze") == word(page, code, "go-on"), (code, text_of(page, "freeze"))
            assert text_of(page, "task-title") == word(page, code, "task.7.title"), code
            assert text_of(page, "tasks-button") == word(page, code, "tasks"), code
            caption = page.browser.evaluate("document.querySelector('#graphs figcaption span').textContent")
            assert caption == word(page, code, "graphs.time.caption"), (code, caption)
            assert page.browser.evaluate("document.getElementById('steps').getAttribute('aria-label')") == word(page, code, "steps")
            right_to_left = page.browser.evaluate("!!Module.wordTables[%s].rightToLeft" % json.dumps(code))
            assert page.browser.evaluate("document.documentElement.dir") == ("rtl" if right_to_left else "ltr"), code
            assert page.browser.evaluate("getComputedStyle(document.getElementById('large-keys')).direction") == "ltr", code
            assert frame_shown(page) == german, "%s: the picture changed" % code
            assert page.browser.evaluate("(r => [r.left, r.top, r.width])(Module.webCanvas.getBoundingClientRect())") == box, \
                "%s: the picture moved" % code
        # Back to German by the keys, every word as before.
        page.browser.key("Home")
        page.browser.wait_for("Module.page.language() === 'de'", what="German again")
        assert text_of(page, "freeze") == "Weiter" and text_of(page, "task-title") == "Die Periode"


@test
def a_link_with_a_language_opens_in_it_and_link_kopieren_keeps_it():
    with suite.program("ende=wand&bild=5&sprache=uk") as page:
        page.browser.wait_for("Module.page.language() === 'uk' && %s === 5" % FRAME_NUMBER, what="the page in Ukrainian")
        assert text_of(page, "freeze") == word(page, "uk", "go-on")
        assert page.browser.evaluate("document.getElementById('language').value") == "uk"
        assert link_by_hand(page).endswith("#ende=wand&bild=5&sprache=uk")
        open_link(page, suite.PROGRAM + "#sprache=xx&ende=wand")
        page.browser.wait_for("document.getElementById('link-note').textContent.includes('sprache=xx')", what="the note")
        assert page.browser.evaluate("Module.page.language()") == "de", "a page opened by a link without a language it has"
