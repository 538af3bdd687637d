// The page around the program's canvas: the toolbar, where the canvas stands, the page's events
// turned into calls of the window backend (web_window.cpp), the waits of the program, and putting
// pictures on the canvas. Runs before the program starts.
//
// The page's hooks, all on Module and all defined here: those the backend calls, and those a
// program's tools on the page (scripts linked with the program) use. Tools may run before or after
// this script, so a list is made by whoever comes first.
//
// | hook                                 | used by | what it is                                                     |
// |--------------------------------------|---------|----------------------------------------------------------------|
// | webListen(title, name, w, h, key, n) | backend | names the page and its w x h picture, connects the events      |
// | webWait(ms, forInput)                | backend | the program's wait: resumes it at its deadline or input        |
// | webPictureChanged()                  | backend | the visible page changed: show it at the next animation frame  |
// | webShowRows(rgba, width, first, n)   | backend | puts n rows of RGBA pixels on the canvas from row `first` on   |
// | webSyncFocus()                       | backend | tells the backend whether the page has the focus               |
// | webEnded()                           | backend | greys the picture, offers "Neu starten" (restarts the program) |
// | webOnWait (list)                     | tools   | each called at the start of each of the program's waits        |
// | webOnPicture (list)                  | tools   | each called after each picture shown (or found the same)       |
// | webOnEnd (list)                      | tools   | each called with true when the program ended, false on restart |
// | webButtonKeys                        | tools   | the keys a button keeps from the program                       |
// | webToolbarKeys (list)                | tools   | the keys a control of the toolbar keeps: a button's, a tool's  |
// | webStandStill(now, endWaitNow)       | tools   | lets time stand still, or go on                                |
// | webTimeStandsStill()                 | tools   | whether time stands still                                      |
// | webPicturePending()                  | tools   | whether a changed picture waits for the next animation frame   |
// | webPictureArea(area, ratio, size)    | tools   | set by a tool that keeps a part of the window for itself       |
// | webPlacePicture()                    | tools   | places the picture anew (a tool's part changed)                |
// | webShownAddress()                    | tools   | set by a tool: the address that opens what is shown            |
// | webCanvas, webStats                  | tools   | the canvas; counts for the benchmarks and tests                |
// | webLockstep                          | maker   | the pictures that run in lockstep (see below); given or made   |
// | webCanvasElement                     | maker   | given to a further picture: its canvas, placed in the page     |
// | webStandInKey, webPressStays         | tools   | set by a tool: an input that stays with its own picture        |
// | webLeave()                           | maker   | takes a further picture out of the lockstep and off the page   |
// | webKeyQueue(), webReplaceKeyQueue(b) | maker   | the keys not yet taken (bytes); the queue made anew from them  |
// | instantiateWasm(imports, receive)    | startup | Emscripten's: starts the WebAssembly embedded in the page      |
//
// Pictures in lockstep. A page may show several programs at once, each an instance of this module
// (startProgram(Module) once for each, with its own memory), that run frame for frame together:
// they share Module.webLockstep ({pictures: [...]}, made by the first), every wait of one ends only
// when each of them has come to its wait and seen it end, and an input made on any picture or typed
// on the page reaches all of them in the same event, except what a tool says stays with its own
// picture: a press for which webPressStays(x, y) (picture pixels) is true, and a key for which
// webStandInKey(key) names a stand-in, a key the other pictures get instead (so that their queues of
// keys stay in step). The first picture has the page's toolbar and #canvas; a
// further one is given its canvas (webCanvasElement) and the part of the window it stands in (its
// own webPictureArea), and leaves with webLeave.

(() => {
  "use strict";
  const stats = {waits: 0, lastWaitMs: 0, firstPictureMs: 0, pictures: 0};
  Module.webStats = stats;
  const lockstep = Module.webLockstep = Module.webLockstep || {pictures: []};
  const me = {module: Module, arrived: null};  // arrived: goes on from this picture's wait that has ended
  lockstep.pictures.push(me);
  const first = () => lockstep.pictures[0] === me;
  const listening = () => lockstep.pictures.filter(picture => picture.canvas);  // those whose program has started
  // Every listener of this picture goes with it when it leaves the page.
  const leaving = new AbortController(), own = {signal: leaving.signal};

  // -- Starting. The program's WebAssembly is embedded in the page as a data: address, which
  // Emscripten's start-up would fetch: Chromium took 30 ms for that (measured from the start-up's
  // call to the compiling), a fifth of the time to the first picture. The page decodes it at once
  // instead, with the start-up's own decoder (Emscripten calls this hook with the imports and what
  // takes the instance).
  // The pictures in lockstep compile it once.
  Module.instantiateWasm = (imports, receiveInstance) => {
    lockstep.compiled = lockstep.compiled || WebAssembly.compile(tryParseAsDataURI(wasmBinaryFile));
    lockstep.compiled.then(module => WebAssembly.instantiate(module, imports).then(instance => receiveInstance(instance, module)))
      .catch(Module.onAbort);
    return {};
  };

  // -- Waiting. A wait ends at its deadline, or at the next input event when it waits for input.
  // Browsers hold a timer nested in another to at least 4 ms and let it run late, so waits of 4 ms
  // or less are waited out by yielding to the browser in short turns (see shortTurn). While the page is hidden,
  // or time stands still ("Standbild"), no wait ends: the program stands where it is and goes on
  // with the time its wait had left when the page is shown again or "Weiter" is pressed.
  let inputArrived = null;  // ends the wait in progress that waits for input
  let parked = null;        // goes on with the wait in progress that stands still
  let frozen = false;       // time stands still
  const standing = () => document.hidden || frozen;
  // Goes on with the wait that stands still, unless the page still stands; with `endNow` the wait
  // ends at once. A wait for input always ends at once: input may have come in the meantime.
  const resume = endNow => {
    if (!parked || standing()) return;
    const goOn = parked;
    parked = null;
    goOn(endNow);
  };
  const TIMER_FLOOR_MS = 4;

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
  const deadlineAfter = ms => {
    const now = performance.now();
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
  // frame longer than a frame lasts, the turn is taken after the next animation frame instead.
  const TURN = "screen-page-turn-" + (lockstep.made = (lockstep.made || 0) + 1);  // this picture's
  const FRAME_MS = 16;
  const turns = [];
  window.addEventListener("message", event => {
    if (event.source === window && event.data === TURN) turns.shift()();
  }, own);
  let framePending = false, pendingSinceMs = 0, afterFrame = [];
  const shortTurn = then => {
    if (framePending && performance.now() - pendingSinceMs > FRAME_MS) {
      afterFrame.push(then);
      return;
    }
    turns.push(then);
    window.postMessage(TURN, "*");
  };

  // The program goes on after the page's script that ended its wait, as the browser's own
  // promises would go on.
  const resumeProgram = () => queueMicrotask(() => Module._webResume());
  Module.webWait = (ms, forInput) => {
    stats.waits++;
    if (!forInput) stats.lastWaitMs = ms;
    for (const hook of Module.webOnWait) hook();
    if (ms >= FRAME_MS) presentNow();
    // A further picture's wait ends with the first's, which takes as long (the programs take the
    // same waits), so only the first measures the time: two would take the browser's turns twice.
    const now = performance.now();
    let left, deadline = !first() ? now : forInput ? now + ms : deadlineAfter(ms), done = false;
    const finish = () => {
      if (done) return;
      done = true;
      inputArrived = null;
      me.arrived = resumeProgram;
      goOnTogether();
    };
    if (forInput) inputArrived = finish;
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
      if (left <= 0) {
        if (spinning) tickSeenStarting = now;
        finish();
      } else if (left > TIMER_FLOOR_MS) {
        setTimeout(step, left);
      } else {
        spinning = true;
        shortTurn(step);
      }
    };
    let spinning = false;  // in short turns: the wait ends just as the clock reaches its deadline
    step();
  };

  document.addEventListener("visibilitychange", () => resume(false), own);

  // The waits of the pictures in lockstep end together, once each has seen its own end: the
  // programs then run their next frames one after the other in the same turn of the browser.
  const goOnTogether = () => {
    if (lockstep.pictures.some(picture => !picture.arrived)) return;
    const waiting = lockstep.pictures.map(picture => picture.arrived);
    for (const picture of lockstep.pictures) picture.arrived = null;
    for (const goOn of waiting) goOn();
  };
  // The program's keys not yet taken as bytes (webKeyQueue in web_window.cpp), and its queue made
  // anew from such bytes: a further picture that joins the lockstep takes over the others' keys.
  Module.webKeyQueue = () => {
    const size = Module._webKeyQueue(), at = Module._webKeyQueueBytes();
    return HEAPU8.slice(at, at + size);
  };
  Module.webReplaceKeyQueue = bytes => {
    HEAPU8.set(bytes, Module._webKeyQueueRoom(bytes.length));
    Module._webReplaceKeyQueue();
  };
  Module.webLeave = () => {
    leaving.abort();
    cancelAnimationFrame(frameRequest);
    lockstep.pictures.splice(lockstep.pictures.indexOf(me), 1);
    goOnTogether();
  };

  // -- Pictures. A changed picture is put on the canvas at the browser's next animation frame, so
  // fast speeds do not draw pictures nobody sees; the backend puts only the rows that changed.
  // A wait as long as an animation frame or longer puts the picture on the canvas at once instead:
  // that spares the browser the animation frame. Pictures in lockstep at the fastest speeds (waits
  // of TIMER_FLOOR_MS and less, 250 frames a second and more, where each picture shown is some
  // frames on from the one before anyway) are put on their canvases at every second animation
  // frame, all at the same one: two canvases changed at every animation frame kept WebKitGTK's
  // page thread so busy that at 1 ms its programs ran 40 % of the desktop program's frames (57 %
  // now, as many as one picture; doc/performance.md).
  let canvas, context, frameRequest = 0;
  Module.webPictureChanged = () => {
    if (framePending) return;
    framePending = true;
    pendingSinceMs = performance.now();
    frameRequest = requestAnimationFrame(function presentAt(time) {
      if (time !== lockstep.frameTime) {  // the first picture called at this animation frame
        lockstep.frameTime = time;
        lockstep.oddFrame = !lockstep.oddFrame;
      }
      const waiting = afterFrame;
      afterFrame = [];
      if (lockstep.pictures.length > 1 && stats.lastWaitMs <= TIMER_FLOOR_MS && lockstep.oddFrame) {
        pendingSinceMs = performance.now();
        frameRequest = requestAnimationFrame(presentAt);
      } else {
        framePending = false;
        present();
      }
      // After every picture of this animation frame: a program that went on at once could show a
      // later frame in the pictures that come after.
      for (const then of waiting) shortTurn(then);
    });
  };
  const presentNow = () => {
    if (!framePending || afterFrame.length) return;
    cancelAnimationFrame(frameRequest);
    framePending = false;
    present();
  };
  const present = () => {
    Module._webPresent();
    for (const hook of Module.webOnPicture) hook();
  };
  Module.webShowRows = (rgba, width, firstRow, rowCount) => {
    context.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length), width, rowCount),
                         0, firstRow);
    stats.pictures++;
    if (!stats.firstPictureMs) stats.firstPictureMs = performance.now();
  };

  // -- Where the canvas stands. The picture area is the window less the toolbar (above the
  // picture, or at its right in a window too low for that: see page.html), less what a tool of the
  // program's keeps beside it (Module.webPictureArea, below). The picture is
  // placed in device pixels, at a whole number of them per picture pixel, so that it stays sharp at
  // any display scaling (125 %, 150 %, ...). Its corner goes on a device pixel that is also a whole
  // CSS pixel: browsers keep layout positions in fractions of a CSS pixel (64ths in Chromium), and a
  // corner between them would be rounded to a neighbouring device pixel and the picture stretched.
  // A window held upright that is narrower than the picture (a phone) would show it small at a
  // whole scale: there it fills the width at any scale, at the top of its area (the room below is
  // the panel's), and a hint suggests turning the device.
  const toolbar = document.getElementById("toolbar"), turnHint = document.getElementById("turn-hint");
  const FILL_BELOW = 0.9;  // the share of the width below which a phone's picture fills the width
  let canvasLeft = 0, canvasTop = 0;  // the canvas's corner, in device pixels
  let filling = false;  // the picture fills the width at any scale
  const onWholeCssPixel = (devicePosition, ratio) => {
    for (let d = 0; d < 64; d++)
      for (const p of [devicePosition - d, devicePosition + d])
        if (Math.abs(p / ratio - Math.round(p / ratio)) < 1e-6) return p;
    return devicePosition;
  };
  const layout = () => {
    const ratio = window.devicePixelRatio || 1;
    const bar = toolbar.getBoundingClientRect();
    const windowWidth = Math.floor(window.innerWidth * ratio), windowHeight = Math.floor(window.innerHeight * ratio);
    const barTop = Math.ceil(bar.bottom * ratio);
    let area = bar.left > 0 ? [0, 0, Math.floor(bar.left * ratio), windowHeight]
                            : [0, barTop, windowWidth, Math.max(windowHeight - barTop, 1)];
    filling = window.innerHeight > window.innerWidth && window.innerWidth < canvas.width &&
              placeIn(area[2], area[3], false)[2] < FILL_BELOW * area[2];
    turnHint.hidden = !filling;
    if (Module.webPictureArea) area = Module.webPictureArea(area, ratio, pictureSize);
    const [x, y, width, height] = placeIn(area[2], area[3], filling);
    canvasLeft = Math.max(area[0], onWholeCssPixel(area[0] + x, ratio));
    canvasTop = Math.max(area[1], onWholeCssPixel(area[1] + (filling ? 0 : y), ratio));
    const style = canvas.style;
    style.left = canvasLeft / ratio + "px";
    style.top = canvasTop / ratio + "px";
    style.width = cssSize(width, ratio);
    style.height = cssSize(height, ratio);
  };
  // The picture's place [x, y, width, height] in an area of width x height device pixels, at a
  // whole scale or filling the area; and its [width, height] as the layout now places it.
  const placeIn = (width, height, fill) => {
    const place = Module._webLayout(width, height, fill) >> 2;
    return Array.from(HEAP32.subarray(place, place + 4));
  };
  const pictureSize = (width, height) => placeIn(width, height, filling).slice(2);
  // A size that is no whole number of CSS pixels gets a 64th of one more, so that the browser,
  // which keeps it in such fractions, does not round it below its whole device pixels.
  const cssSize = (deviceSize, ratio) => {
    const size = deviceSize / ratio;
    return (Number.isInteger(size) ? size : size + 1 / 64) + "px";
  };
  // A change of the display scaling (browser zoom, another screen) without a change of size.
  const watchRatio = () => {
    matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)").addEventListener("change", () => {
      layout();
      watchRatio();
    }, {once: true, signal: leaving.signal});
  };

  // -- Full screen: the standard call, else the prefixed one of older Safari. Where neither works
  // (an iPhone, a learning platform's frame without permission) the button opens the page in a
  // tab of its own, where full screen works; where that is refused too, the button goes away.
  const fullScreen = {
    enabled: () => !!(document.fullscreenEnabled || document.webkitFullscreenEnabled),
    element: () => document.fullscreenElement || document.webkitFullscreenElement,
    enter: () => {
      const root = document.documentElement;
      return (root.requestFullscreen || root.webkitRequestFullscreen).call(root);
    },
    leave: () => (document.exitFullscreen || document.webkitExitFullscreen).call(document),
  };
  const inFrame = (() => {
    try {
      return window.top !== window.self;
    } catch (error) {
      return true;
    }
  })();
  const fullScreenButton = document.getElementById("fullscreen");
  const elsewhere = () => {
    let opened = null;
    try {
      if (inFrame) opened = window.open(Module.webShownAddress ? Module.webShownAddress() : location.href, "_blank");
    } catch (error) {  // Firefox throws in a sandboxed frame where others give null
    }
    if (!opened) fullScreenButton.hidden = true;
  };
  const toggleFullScreen = () => {
    try {
      if (fullScreen.element()) Promise.resolve(fullScreen.leave()).catch(() => {});
      else if (!fullScreen.enabled()) elsewhere();
      else Promise.resolve(fullScreen.enter()).catch(elsewhere);
    } catch (error) {
      elsewhere();
    }
  };
  const labelFullScreenButton = () => {
    fullScreenButton.textContent = fullScreen.element() ? "Vollbild beenden" : "Vollbild";
  };
  labelFullScreenButton();
  const fullScreenChanged = () => {
    labelFullScreenButton();
    layout();
  };

  // -- Hooks for the program's tools on the page (see the table at the top): each is told of the
  // program's waits and of its end, and may let time stand still.
  Module.webOnWait = Module.webOnWait || [];
  Module.webOnEnd = Module.webOnEnd || [];
  // The keys a button keeps from the program, and those a control of the toolbar keeps: a button's
  // and a tool's own.
  Module.webButtonKeys = ["Tab", "Enter", " "];
  Module.webToolbarKeys = (Module.webToolbarKeys || []).concat(Module.webButtonKeys);
  // When time goes on with `endWaitNow`, the program's wait in progress ends at once instead of
  // running out the time it had left.
  Module.webStandStill = (now, endWaitNow) => {
    frozen = now;
    resume(endWaitNow);
  };
  Module.webTimeStandsStill = () => frozen;
  Module.webOnPicture = Module.webOnPicture || [];
  Module.webPicturePending = () => framePending;
  // A tool that keeps a part of the window beside the picture sets Module.webPictureArea(area,
  // ratio, pictureSize): given the picture area ([left, top, width, height] in device pixels), the
  // device pixel ratio and pictureSize above, it returns the part for the picture. It calls
  // Module.webPlacePicture when its part changes.

  // -- Focus. The facility drops the buttons held when the page gets or loses the focus; a press
  // on the picture counts as coming back to the page, since some engines send it before the focus.
  let active = false;
  const setActive = now => {
    if (now === active) return;
    active = now;
    Module._webActivated(now ? 1 : 0);
    wake();
  };
  Module.webSyncFocus = () => {  // at each start of the program, whose facility starts inactive
    active = null;
    setActive(document.hasFocus());
  };
  const wake = () => {
    if (inputArrived && !standing()) inputArrived();
  };

  Module.webListen = (title, pictureName, width, height, keyName, size) => {
    document.title = title;
    canvas = Module.webCanvasElement || document.getElementById("canvas");
    if (!canvas.getAttribute("aria-label")) canvas.setAttribute("aria-label", pictureName);
    canvas.width = width;
    canvas.height = height;
    context = canvas.getContext("2d");
    Module.webCanvas = me.canvas = canvas;
    document.addEventListener("fullscreenchange", fullScreenChanged, own);
    document.addEventListener("webkitfullscreenchange", fullScreenChanged, own);
    window.addEventListener("resize", layout, own);
    const toolbarWatch = new ResizeObserver(layout);  // a toolbar that wraps to more rows, or fewer
    toolbarWatch.observe(toolbar);
    leaving.signal.addEventListener("abort", () => toolbarWatch.disconnect());
    Module.webPlacePicture = layout;
    layout();
    watchRatio();

    // A key typed on a picture (or anywhere but on a control of the toolbar) is the programs'; the
    // toolbar's controls keep the keys they work with. A key that stays with its own picture goes
    // to the picture that has the focus, or the first.
    window.addEventListener("keydown", event => {
      if (toolbar.contains(event.target) && Module.webToolbarKeys.includes(event.key)) return;
      // Browser shortcuts (Ctrl, Cmd, Alt with a key) stay the browser's; AltGr types characters.
      const typing = event.getModifierState("AltGraph");
      if (!typing && (event.ctrlKey || event.metaKey || (event.altKey && event.key !== "Enter"))) return;
      const focused = lockstep.pictures.find(picture => picture.canvas === document.activeElement);
      const standIn = Module.webStandInKey ? Module.webStandInKey(event.key) : "";
      setActive(true);
      stringToUTF8(standIn && (focused || lockstep.pictures[0]) !== me ? standIn : event.key, keyName, size);
      if (Module._webKeyDown(keyName)) event.preventDefault();
      wake();
    }, own);

    // Mouse, pen and touch alike. The mouse reports the buttons it holds; a finger or a pen is the
    // left button, and its touching down is a tap that the program sees even when it is over
    // before the next frame. What the pointer does on one picture, it does on all at the same
    // place, except a press that stays with its own picture (webPressStays): that press, until every
    // button is up again, is this picture's alone.
    let finger = null;  // the pointer id of the finger or pen on the picture
    let pressStays = false;
    const report = (event, buttons, tap) => {
      const ratio = window.devicePixelRatio || 1;
      const x = Math.floor(event.clientX * ratio) - canvasLeft, y = Math.floor(event.clientY * ratio) - canvasTop;
      if (buttons && !pressStays && Module.webPressStays) {
        const point = Module._webPicturePoint(x, y);
        pressStays = point >= 0 && Module.webPressStays(point & 0xFFFF, point >> 16);
      }
      for (const picture of pressStays ? [me] : listening()) picture.pointer(x, y, buttons, tap);
      if (!buttons) pressStays = false;
    };
    me.pointer = (x, y, buttons, tap) => {
      if (buttons) setActive(true);
      Module._webPointer(x, y, buttons, tap);
      wake();
    };
    me.pointerLeft = () => {
      Module._webPointerLeft();
      wake();
    };
    canvas.addEventListener("pointerdown", event => {
      canvas.focus({preventScroll: true});  // a press also focuses the picture by default; in a frame that may come late
      canvas.setPointerCapture(event.pointerId);
      if (event.pointerType === "mouse") return report(event, event.buttons, 0);
      if (!event.isPrimary) return;
      finger = event.pointerId;
      report(event, 1, 1);
    }, own);
    canvas.addEventListener("pointermove", event => {
      if (event.pointerType === "mouse") report(event, event.buttons, 0);
      else if (event.pointerId === finger) report(event, 1, 0);
    }, own);
    for (const type of ["pointerup", "pointercancel"])
      canvas.addEventListener(type, event => {
        if (event.pointerType === "mouse") return report(event, event.buttons, 0);
        if (event.pointerId !== finger) return;
        finger = null;
        report(event, 0, 0);
      }, own);
    canvas.addEventListener("pointerleave", event => {
      if (event.pointerType !== "mouse") return;
      for (const picture of pressStays ? [me] : listening()) picture.pointerLeft();
    }, own);
    canvas.addEventListener("contextmenu", event => event.preventDefault(), own);
    window.addEventListener("focus", () => setActive(true), own);
    window.addEventListener("blur", () => setActive(false), own);
    if (!first()) return;

    // F11 and Alt+Enter switch full screen wherever the focus is: taken before any control keeps
    // the key, and Alt+Enter is no click on the control that has the focus.
    window.addEventListener("keydown", event => {
      if (event.key !== "F11" && !(event.key === "Enter" && event.altKey)) return;
      toggleFullScreen();
      if (event.key === "Enter" && event.target !== canvas) event.preventDefault();
    }, true);
    if (!fullScreen.enabled() && !inFrame) fullScreenButton.hidden = true;
    fullScreenButton.addEventListener("click", toggleFullScreen);
    canvas.focus({preventScroll: true});
  };

  // -- The end: the last picture greyed, "Programm beendet." and "Neu starten" (the first
  // picture's: a further picture that ended stays so until it leaves; its maker may start anew).
  Module.webEnded = () => {
    const ended = document.getElementById("ended");
    canvas.classList.add("ended");
    if (!first()) return;
    ended.hidden = false;
    for (const hook of Module.webOnEnd) hook(true);
    document.getElementById("restart").onclick = () => {
      ended.hidden = true;
      for (const hook of Module.webOnEnd) hook(false);
      canvas.classList.remove("ended");
      canvas.focus({preventScroll: true});
      Module._webRestart();
    };
  };
})();
