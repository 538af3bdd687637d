"""The browser build in Chromium, Firefox ESR and WebKitGTK, each driven with real input events of its
own driver (engines.py), the canvas read back exactly. The tests are grouped by the part they test:
the facility's page (facility_page_test.py), the program on it (program_page_test.py), stepping and
scene links (stepping_and_links_test.py), the teaching tools (teaching_tools_test.py), the
worksheet (worksheet_test.py), the comparison of two ends (comparison_test.py), the large keys
for fingers (large_keys_test.py) and the sound of the receiver end (hearing_test.py).
Usage: browser_test.py BUILD_WEB_FOLDER GOLDEN_FOLDER NATIVE_BUILD_FOLDER [ENGINE[,ENGINE...] [TEST...]]
Ends with the line "N passed, M failed, K skipped"; exits 1 if any failed."""

import os
import signal
import sys
import time
import traceback

import engines
import suite
import watchdog
import webkit
# The parts' tests, each module adding its own to suite.TESTS; the longest first.
import layout_test  # noqa: F401
import program_page_test  # noqa: F401
import facility_page_test  # noqa: F401
import stepping_and_links_test  # noqa: F401
import teaching_tools_test  # noqa: F401
import graph_words_test  # noqa: F401
import worksheet_test  # noqa: F401
import comparison_test  # noqa: F401
import large_keys_test  # noqa: F401
import hearing_test  # noqa: F401
import watchdog_test  # noqa: F401


def main():
    # Ended from outside (the stage's time limit): the browsers are ended too, in the finally below.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("ended from outside"))
    try:
        return run_tests()
    finally:
        engines.end_all()


def run_tests():
    build, suite.GOLDEN, suite.NATIVE_BUILD = (os.path.abspath(a) for a in sys.argv[1:4])
    suite.PROGRAM = "file://" + os.path.join(build, "schallausbreitung.html")
    suite.DEMO = "file://" + os.path.join(build, "screen_demo.html")
    only = sys.argv[5:]  # test names, to run a few by hand
    webkit.ACCELERATED_CANVAS = False  # but where a test asks for it: webkit.py says why
    engines.REUSE = True
    passed = failed = skipped = 0
    for engine in sys.argv[4].split(",") if len(sys.argv) > 4 else engines.ENGINES:
        suite.ENGINE = engine
        for function in suite.TESTS:
            if only and function.__name__ not in only:
                continue
            if engine not in getattr(function, "engines", engines.ENGINES):
                skipped += 1
                print("SKIP %s %s (%s)" % (engine, function.__name__, function.skipped_because), flush=True)
                continue
            started = time.time()
            try:
                with watchdog.limit(watchdog.TEST_SECONDS, "%s %s" % (engine, function.__name__)):
                    function()
                passed += 1
                print("PASS %s %s (%.1f s)" % (engine, function.__name__, time.time() - started), flush=True)
            except (Exception, watchdog.Expired):
                failed += 1
                print("FAIL %s %s (%.1f s)" % (engine, function.__name__, time.time() - started), flush=True)
                traceback.print_exc()
            for browser in list(engines.IN_USE):  # left behind by a test that failed before its `with`
                print("NOTE %s: a browser left in use, ended" % function.__name__, flush=True)
                browser.end()
        engines.end_all()  # the engine's free browsers
    print("%d passed, %d failed, %d skipped" % (passed, failed, skipped))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
