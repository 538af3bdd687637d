"""The suite's own watchdog (watchdog.py): a page that stops answering ends its test within the
test's limit, says where it hung, and leaves no process of its browser behind."""

import time

import suite
import watchdog
from suite import test


def running(pid):
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


@test
def a_page_that_stops_answering_ends_its_test_and_says_where():
    page = suite.program()
    pids = page.browser.process_ids()
    try:
        with watchdog.limit(8, "the hung page"):
            with page:
                page.browser.wait_for("Module.webStats.waits > 3", what="the program running")
                page.browser.evaluate("setTimeout(() => { for (;;); }, 300), true")
                page.browser.wait_for("false", seconds=60, what="an answer from the hung page")
        raise AssertionError("the hung page's test went on")
    except watchdog.Expired as expired:
        said = str(expired)
    for part in ("the hung page is past its limit of 8 s", "%s: the last request" % suite.ENGINE,
                 "waiting for an answer from the hung page (60 s)", "the page now: no answer"):
        assert part in said, "the watchdog's report lacks %r: %s" % (part, said)
    # Each process ended by its pid goes once the kernel has ended it (one in the middle of a call
    # to the kernel may take a moment).
    deadline = time.time() + 10
    while any(running(pid) for pid in pids) and time.time() < deadline:
        time.sleep(0.05)
    alive = [pid for pid in pids if running(pid)]
    assert not alive, "the hung browser's processes %s are still there 10 s after they were ended" % alive
