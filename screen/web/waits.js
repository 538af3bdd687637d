// The programs' waits (webWait): the pictures run in step, so the page has one wait at a time,
// the first picture's, and resumes every picture's program when it ends (webResume). A wait ends
// at its deadline, or at the next input event when it waits for input. Browsers hold a timer
// nested in another to at least 4 ms and let it run late, so waits of 4 ms or less are waited out
// by yielding to the browser in short turns (see shortTurn). While the page is hidden, or time
// stands still (webStandStill), no wait ends: the programs stand where they are and go on with the
// time their wait had left when the page is shown again or time goes on.

(() => {
  "use strict";
  const stats = Module.webStats;
  /** @type {(() => void) | null} */
  let inputArrived = null;  // ends the wait in progress that waits for input
  /** @type {((endNow: boolean | undefined) => void) | null} */
  let parked = null;        // goes on with the wait in progress that stands still
  let frozen = false;       // time stands still
  const standing = () => document.hidden || frozen;
  // Goes on with the wait that stands still, unless the page still stands; with `endNow` the wait
  // ends at once. A wait for input always ends at once: input may have come in the meantime.
  /** @param {boolean | undefined} endNow */
  const resume = endNow => {
    if (!parked || standing()) return;
    const goOn = parked;
    parked = null;
    goOn(endNow);
  };
  const TIMER_FLOOR_MS = 4;
  const FRAME_MS = 16;

  const clockTick = (() => {  // the smallest step of performance.now(), in milliseconds
    let tick = Infinity;
    for (let i = 0; i < 3; i++) {
      const start = performance.now();
      let now = start;
      while (now === start) now = performance.now();
      tick = Math.min(tick, now - start);
    }
    return tick;
  })();
  // Firefox and WebKit tell the time of a page opened from a file in whole milliseconds only. A wait
  // that ends when such a clock has gone on n ticks lasts n ticks less the part of a tick that had
  // passed at its start: about nothing when the wait starts just after the tick that ended the
  // wait before (a frame takes a fraction of a tick), half a tick on average otherwise. The part of
  // a tick that a wait could not take is carried to the next, so that waits last as long as asked
  // on average, and 1 ms between frames stays 1 ms.
  let owedTicks = 0;
  let tickSeenStarting = -1;  // the clock's reading when a wait last saw it tick over
  /**
   * @param {number} now
   * @param {number} ms
   * @returns {number}
   */
  const deadlineAfter = (now, ms) => {
    if (clockTick < 0.5) return now + ms;
    const passed = now === tickSeenStarting ? 0 : 0.5;
    const wanted = ms / clockTick + owedTicks;
    const ticks = Math.max(1, Math.round(wanted + passed));
    owedTicks = wanted - (ticks - passed);
    return now + ticks * clockTick;
  };
  // One short turn of the browser: a message to this window runs after the events already queued.
  // A window message is the quickest such turn in WebKit (a MessageChannel takes ten times as long).
  // Firefox puts such messages before its drawing, so while a picture has waited for an animation
  // frame longer than a frame lasts, the turn is taken after the next animation frame instead
  // (webLate, pictures.js).
  const TURN = "screen-page-turn";
  /** @type {Array<() => void>} */
  const turns = [];
  window.addEventListener("message", event => {
    if (event.source === window && event.data === TURN) /** @type {() => void} */ (turns.shift())();
  });
  /** @param {() => void} then */
  const shortTurn = then => {
    if (Module.webLate(() => shortTurn(then))) return;
    turns.push(then);
    window.postMessage(TURN, "*");
  };

  // The programs go on after the page's script that ended their wait, as the browser's own
  // promises would go on.
  const resumePrograms = () => queueMicrotask(() => Module._webResume());
  // A wait runs from the moment the first picture's program came to it: the other pictures' frames,
  // which the page runs after the first's, take their time from it, as a program's own frame would
  // if it ran on its own beside it.
  let began = 0;
  Module.webWaitBegins = () => {
    began = performance.now();
  };
  Module.webWait = (ms, forInput) => {
    stats.waits++;
    if (!forInput) stats.lastWaitMs = ms;
    for (const hook of Module.webOnWait) hook();
    if (ms >= FRAME_MS) Module.webPresentNow();
    /** @type {number} */
    let left, deadline = forInput ? began + ms : deadlineAfter(began, ms), done = false;
    const finish = () => {
      if (done) return;
      done = true;
      inputArrived = null;
      resumePrograms();
    };
    if (forInput) inputArrived = finish;
    let spinning = false;  // in short turns: the wait ends just as the clock reaches its deadline
    // A wait whose time ran out before it began (the frames took longer than it lasts) still gives
    // the browser a short turn: else the programs would go on from promise to promise, and the page
    // would neither draw nor take input nor answer.
    let turned = false;
    const step = () => {
      if (done) return;
      if (standing()) {
        left = deadline - performance.now();
        parked = endNow => {
          deadline = performance.now() + (endNow || forInput ? 0 : Math.max(0, left));
          step();
        };
        return;
      }
      const now = performance.now();
      left = deadline - now;
      if (left <= 0 && turned) {
        if (spinning) tickSeenStarting = now;
        finish();
      } else if (left > TIMER_FLOOR_MS) {
        turned = true;
        setTimeout(step, left);
      } else {
        turned = true;
        spinning = left > 0;
        shortTurn(step);
      }
    };
    step();
  };
  Module.webWake = () => {
    if (inputArrived && !standing()) inputArrived();
  };
  document.addEventListener("visibilitychange", () => resume(false));

  // When time goes on with `endWaitNow`, the wait in progress ends at once instead of running out
  // the time it had left.
  Module.webStandStill = (now, endWaitNow) => {
    frozen = now;
    resume(endWaitNow);
  };
  Module.webTimeStandsStill = () => frozen;
  Module.webRestart = () => Module._webRestart();
})();
