// For screen readers: the picture gets a German text that says what it shows (its
// aria-describedby), and a polite live region tells, at most every SAY_EVERY_MS, what changed: a
// drive started, the wave at the end, a barrier chosen, time standing still or going on. Read from
// the program's kept frames; with a second picture ("Vergleich", comparison.js) from both, each
// told apart by its end. Runs before the program starts.

/**
 * What was last looked at of a run: its kept frames (none while there is no second picture), the
 * frame last looked at, the frames' renewal then, whether the wave had reached the end, and the
 * key of the words that tell whose run a change is ("" for the first picture's).
 * @typedef {{frames: KeptFrames | null, watched: KeptFrame | null, renewed: number, endReached: boolean,
 *            says: string}} WatchedRun
 */

(() => {
  "use strict";
  const DESCRIBE_EVERY_MS = 250;  // the picture's text is brought up to date at most this often
  const SAY_EVERY_MS = 2000;      // changes are told at most this often
  const AT_REST = 0.05;           // a displacement below this many pixels counts as rest
  const REACHED = 0.5;            // the wave has reached a particle that moved this many pixels
  const keptFrames = Module.keptFrames, words = Module.page.say;  // (say, below, is what is told at once)

  const STYLE = `
    .for-screen-readers { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0);
                          white-space: nowrap; }`;
  Module.page.addStyle(STYLE);
  /** @param {string} id */
  const hidden = id => Module.page.element("p", {id, className: "for-screen-readers"}, document.body);
  const description = hidden("picture-description");
  /** @type {HTMLCanvasElement} */ (document.getElementById("canvas")).setAttribute("aria-describedby", description.id);
  const news = hidden("picture-news");
  news.setAttribute("aria-live", "polite");

  // The picture's text is brought up to date at most every DESCRIBE_EVERY_MS after a picture, a
  // wait of the program or an input on the toolbar.
  let watchTimer = 0, standing = false;
  // What was last looked at of a run: the first picture's, and the second picture's.
  /** @type {WatchedRun} */
  const firstRun = {frames: keptFrames, watched: null, renewed: -1, endReached: false, says: ""};
  /** @type {WatchedRun} */
  const secondRun = {frames: null, watched: null, renewed: -1, endReached: false, says: "reader.second"};
  /** @param {WatchedRun} run */
  const whose = run => run.says ? words(run.says) : "";
  const watchSoon = () => {
    if (!watchTimer) watchTimer = setTimeout(watch, DESCRIBE_EVERY_MS);
  };
  const watch = () => {
    watchTimer = 0;
    const shown = Module._stepFrameShown(0), second = Module.comparison.second();
    secondRun.frames = second ? second.keptFrames : null;
    noteStanding();
    if (!standing) {
      followNewFrames(firstRun);
      if (secondRun.frames) followNewFrames(secondRun);
    }
    const frame = keptFrames.read(shown), other = secondRun.frames && secondRun.frames.read(shown);
    const text = !frame ? words("reader.starts")
      : other ? words("reader.both", {first: describe(frame), second: describe(other)}) : describe(frame);
    if (description.textContent !== text) description.textContent = text;
  };
  // Tells when time comes to stand still or goes on, with the frame shown.
  const noteStanding = () => {
    if (Module.webTimeStandsStill() === standing) return;
    standing = !standing;
    const shown = Module._stepFrameShown(0);
    say(words(standing ? "reader.standing" : "reader.going-on", {frame: shown}));
  };
  /** @param {KeptFrame} frame */
  const describe = frame => {
    const last = frame.lastIndex;
    let largest = 1;
    for (let i = 1; i < last; i++) if (Math.abs(frame.u[i]) > Math.abs(frame.u[largest])) largest = i;
    /** @param {number} v */
    const way = v => words(v < 0 ? "displaced.left" : "displaced.right", {pixels: Module.page.numeral(Math.abs(v), 1)});
    const marked = frame.u[frame.marked];
    return words("reader.frame", {frame: frame.number, last: last - 1, end: keptFrames.BARRIERS[frame.barrier],
                                  drive: keptFrames.DRIVES[frame.drive], ms: frame.delayMs}) + " " +
      (Math.abs(frame.u[largest]) < AT_REST ? words("reader.at-rest")
        : words(Math.abs(marked) < AT_REST ? "reader.largest.marked-rests" : "reader.largest",
                {particle: largest, way: way(frame.u[largest]), marked: frame.marked, markedWay: way(marked)}));
  };
  // Goes through the frames run since the last look, from the newest looked at, and tells what
  // changed; after a fresh start or going on from an earlier frame it starts at the newest.
  /** @param {WatchedRun} run (one with its frames) */
  const followNewFrames = run => {
    const frames = /** @type {KeptFrames} */ (run.frames), newest = Module._stepFrameNewest(0), renewed = frames.renewed();
    if (!run.watched || renewed !== run.renewed || !frames.read(run.watched.number)) {
      run.watched = frames.read(newest);
      run.renewed = renewed;
      run.endReached = !!run.watched && Math.abs(run.watched.u[run.watched.lastIndex - 1]) > REACHED;
      return;
    }
    for (let n = run.watched.number + 1; n <= newest; n++) {
      const frame = frames.read(n);
      if (!frame) break;
      tellChanges(run, run.watched, frame);
      run.watched = frame;
    }
  };
  /**
   * @param {WatchedRun} run
   * @param {KeptFrame} before
   * @param {KeptFrame} frame
   */
  const tellChanges = (run, before, frame) => {
    if (frame.barrier !== before.barrier) {
      run.endReached = false;
      say(whose(run) + words("reader.end-chosen", {end: keptFrames.BARRIERS[frame.barrier]}));
    }
    if (frame.drive && (frame.drive !== before.drive || frame.clock < before.clock)) {
      run.endReached = false;
      // the same in both pictures: told once
      if (run === firstRun) say(words("reader.drive", {drive: keptFrames.DRIVES[frame.drive]}));
    }
    if (!run.endReached && Math.abs(frame.u[frame.lastIndex - 1]) > REACHED) {
      run.endReached = true;
      say(whose(run) + words(frame.barrier === "wand" ? "reader.reaches.wall" : frame.barrier === "membran"
                             ? "reader.reaches.membrane" : "reader.reaches.none"));
    }
  };
  let saidAt = -SAY_EVERY_MS, untold = /** @type {string[]} */ ([]), sayTimer = 0;
  /** @param {string} text */
  const say = text => {
    if (!untold.includes(text)) untold.push(text);
    sayUntold();
  };
  const sayUntold = () => {
    if (sayTimer || !untold.length) return;
    const wait = saidAt + SAY_EVERY_MS - performance.now();
    if (wait > 0) {
      sayTimer = setTimeout(() => {
        sayTimer = 0;
        sayUntold();
      }, wait);
      return;
    }
    news.textContent = untold.slice(-3).join(" ");
    untold = [];
    saidAt = performance.now();
  };

  Module.page.on("webOnPicture", () => watchSoon());
  Module.page.on("webOnWait", () => watchSoon());
  for (const type of ["click", "input", "keydown"])
    /** @type {HTMLElement} */ (document.getElementById("toolbar")).addEventListener(type, () => {  // after the control's own handler
      noteStanding();
      watchSoon();
    });
})();
