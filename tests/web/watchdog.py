"""A time limit for a browser test: past it the test fails at once, whatever it waits in (a driver's
answer, a sleep, a loop), with what each of its browsers was doing, and their processes are ended
by their pid, so that one hang costs its own test only."""

import contextlib
import signal
import time

import engines

TEST_SECONDS = 300  # the limit of one browser test


class Expired(BaseException):
    """Raised in the test past its limit: a BaseException, so that no `except Exception` of the
    test's own takes it for a failure it may wait out."""


@contextlib.contextmanager
def limit(seconds, what):
    """Runs the `with` block under a limit of `seconds`; a limit around it (an outer block) keeps
    running meanwhile and comes back after."""
    def expired(signum, frame):
        raise Expired("%s is past its limit of %d s; %s" % (what, seconds, engines.describe_and_end()))

    outer_left, started = signal.alarm(0), time.time()
    if outer_left and outer_left <= seconds:  # the outer limit comes first: it alone counts
        signal.alarm(outer_left)
        yield
        return
    previous = signal.signal(signal.SIGALRM, expired)
    signal.alarm(seconds)
    try:
        yield
    finally:
        signal.alarm(0)
        signal.signal(signal.SIGALRM, previous)
        if outer_left:
            signal.alarm(max(1, round(outer_left - (time.time() - started))))
