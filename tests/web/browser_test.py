"""The browser build in Chromium, Firefox ESR and WebKitGTK, each driven with real input events of its
own driver (engines.py), the canvas read back exactly. The tests are grouped by the part they test:
the facility's page (facility_page_test.py), the program on it (program_page_test.py), stepping and
scene links (stepping_and_links_test.py), the teaching tools (teaching_tools_test.py), the
worksheet (worksheet_test.py), the comparison of two ends (comparison_test.py), the large keys
for fingers (large_keys_test.py), the tasks (tasks_test.py), the page's languages (languages_test.py) and
the sound of the receiver end (hearing_test.py).
Usage: browser_test.py [--workers N] BUILD_WEB_FOLDER GOLDEN_FOLDER NATIVE_BUILD_FOLDER [ENGINE[,ENGINE...] [TEST...]]
With N workers (1 by default), N tests run at once, each worker a process of its own with its
own browsers that takes the next test as it finishes one; a test marked `alone` runs while no other
does. Ends with the line "N passed, M failed, K skipped"; exits 1 if any failed."""

import contextlib
import io
import json
import os
import select
import signal
import subprocess
import sys
import time
import traceback

import engines
import suite
import watchdog
import webkit
# The parts' tests, each module adding its own to suite.TESTS; the parts with the longest tests first.
import comparison_test  # noqa: F401
import layout_test  # noqa: F401
import facility_page_test  # noqa: F401
import tasks_test  # noqa: F401
import languages_test  # noqa: F401
import stepping_and_links_test  # noqa: F401
import large_keys_test  # noqa: F401
import teaching_tools_test  # noqa: F401
import program_page_test  # noqa: F401
import watchdog_test  # noqa: F401
import graph_words_test  # noqa: F401
import worksheet_test  # noqa: F401
import hearing_test  # noqa: F401


def main():
    # Ended from outside (the stage's time limit): the browsers are ended too, in the finally below.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("ended from outside"))
    arguments = sys.argv[1:]
    workers = 1
    if arguments[0] == "--workers":
        workers, arguments = int(arguments[1]), arguments[2:]
    serving = arguments[0] == "--serve"
    if serving:
        arguments = arguments[1:]
    build, suite.GOLDEN, suite.NATIVE_BUILD = (os.path.abspath(a) for a in arguments[:3])
    suite.PROGRAM = "file://" + os.path.join(build, "schallausbreitung.html")
    suite.DEMO = "file://" + os.path.join(build, "screen_demo.html")
    webkit.ACCELERATED_CANVAS = False  # but where a test asks for it: webkit.py says why
    engines.REUSE = True
    try:
        if serving:
            return serve()
        chosen = arguments[3].split(",") if len(arguments) > 3 else engines.ENGINES
        only = arguments[4:]  # test names, to run a few by hand
        tests = [t for t in suite.TESTS if not only or t.__name__ in only]
        if workers == 1:
            return report([run(engine, test) for engine in chosen for test in tests])
        # Engine by engine, so that a worker soon takes its free browsers again; the tests that run
        # alone last, so that none waits for a long test in the other worker.
        units = [(engine, test) for engine in chosen for test in tests]
        units.sort(key=lambda unit: getattr(unit[1], "alone", False))
        return report(in_workers(workers, arguments[:3], units))
    finally:
        engines.end_all()


def run(engine, test):
    """Runs one test in one engine under its time limit and says how it went: "passed", "failed" or
    "skipped"."""
    if engine not in getattr(test, "engines", engines.ENGINES):
        print("SKIP %s %s (%s)" % (engine, test.__name__, test.skipped_because), flush=True)
        return "skipped"
    suite.ENGINE, suite.TEST = engine, test.__name__
    started, outcome = time.time(), "passed"
    try:
        with watchdog.limit(watchdog.TEST_SECONDS, "%s %s" % (engine, test.__name__)):
            test()
        print("PASS %s %s (%.1f s)" % (engine, test.__name__, time.time() - started), flush=True)
    except (Exception, watchdog.Expired):
        outcome = "failed"
        print("FAIL %s %s (%.1f s)" % (engine, test.__name__, time.time() - started), flush=True)
        traceback.print_exc(file=sys.stdout)
    for browser in list(engines.IN_USE):  # left behind by a test that failed before its `with`
        print("NOTE %s: a browser left in use, ended" % test.__name__, flush=True)
        browser.end()
    return outcome


def report(outcomes):
    print("%d passed, %d failed, %d skipped" % tuple(outcomes.count(o) for o in ("passed", "failed", "skipped")))
    return 1 if "failed" in outcomes else 0


def serve():
    """A worker: runs the tests named on its standard input, one "ENGINE TEST" a line, and answers
    each on its standard output with a line of JSON: how it went and all it printed. Whatever else
    writes to the standard output (a tool the test runs) goes to the standard error instead."""
    answers = os.fdopen(os.dup(1), "w")
    os.dup2(2, 1)
    tests = {t.__name__: t for t in suite.TESTS}
    for line in sys.stdin:
        engine, name = line.split()
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed):
            outcome = run(engine, tests[name])
        answers.write(json.dumps({"outcome": outcome, "printed": printed.getvalue()}) + "\n")
        answers.flush()
    return 0


def in_workers(count, folders, units):
    """Runs the (engine, test) units in `count` workers, in their order, each in the next worker
    free; a unit marked `alone` waits until no other runs, and none starts beside it. Prints what
    each printed as it ends, and returns the outcomes."""
    command = [sys.executable, os.path.abspath(__file__), "--serve"] + folders
    workers = [subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
               for _ in range(count)]
    running, outcomes = {}, []  # running: each busy worker's unit
    try:
        while units or running:
            while units:
                engine, test = units[0]
                if engine not in getattr(test, "engines", engines.ENGINES):
                    outcomes.append(run(engine, units.pop(0)[1]))  # said skipped at once
                    continue
                idle = [w for w in workers if w not in running]
                if not idle or running and any(getattr(t, "alone", False) for _, t in [units[0]] + list(running.values())):
                    break
                idle[0].stdin.write("%s %s\n" % (engine, test.__name__))
                idle[0].stdin.flush()
                running[idle[0]] = units.pop(0)
            if not running:
                continue
            for out in select.select([w.stdout for w in running], [], [])[0]:
                worker = next(w for w in running if w.stdout is out)
                line = out.readline()
                if not line:
                    raise RuntimeError("a worker ended while it ran %s in %s" % (running[worker][1].__name__,
                                                                                  running[worker][0]))
                answer = json.loads(line)
                print(answer["printed"], end="", flush=True)
                outcomes.append(answer["outcome"])
                del running[worker]
    finally:
        for worker in workers:
            worker.stdin.close()
            if worker in running:  # ended from outside, or a worker failed: their tests end too
                worker.terminate()
        for worker in workers:
            worker.wait()
    return outcomes


if __name__ == "__main__":
    sys.exit(main())
