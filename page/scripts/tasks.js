// "Aufgaben": tasks that ask a pupil to commit to what they expect before the run shows it. A
// task (task_list.js) opens by its link, the task's scene with aufgabe=N, and stands at its first
// frame: time is held there (Module.stepping.hold) while the pupil predicts, in one of the ways of
// predictions.js. "Vorhersage festlegen" locks the prediction, and the scene runs from the first
// frame on at its speed; "Standbild", the steps and the graphs work as always. Once the run has
// come to the frame the answer needs, the page shows the prediction beside what happened, a field
// for the pupil's own explanation, and then the task's explanation.
// A teacher's own task comes the same way, by a link that holds it (frage= and what belongs to it,
// page/scene_links.h); "Eigene Aufgabe stellen" writes one for the frame shown. What the pupil did
// is kept in this tab of this device only (sessionStorage), so that it stays when the next task's
// link opens, and "Ergebnisse" prints it on one A4 page with name, class and date; nothing is sent
// anywhere. The panel is a region of the page's layout (layout.js). Runs before the program
// starts, after the stepping and before the links.

/**
 * The tasks for the links (Module.tasks).
 * @typedef {object} Tasks
 * @property {(number: number) => string} open Opens task `number` as a link asks for it (0: none); returns
 *   what of the link's aufgabe= the page cannot apply, "" where it applies all.
 * @property {() => number} current The task open: its number, OWN_TASK for the link's teacher's task, 0 for none.
 * @property {() => string} newTaskFragment The teacher's new task of the form, as the parts of a link.
 */
/**
 * What a pupil did in a task: the prediction once locked (a curve's values at each frame, see
 * Predicted), what happened (null before the run came to the answer), how far apart they are and
 * whether the prediction was right, the task's explanation with the values measured, the pupil's
 * own, and whether the task's was shown.
 * @typedef {object} TaskResult
 * @property {number} prediction
 * @property {number[]} [curve]
 * @property {string} predictionText
 * @property {number | null} observed
 * @property {number[]} [seenCurve]
 * @property {string} observedText
 * @property {number} frame The frame that shows what happened.
 * @property {number} apart
 * @property {boolean} right
 * @property {string} explanation
 * @property {string} own
 * @property {boolean} explained
 * @property {string} [title] A teacher's task's title (its question); a prepared task's is the list's.
 * @property {boolean} [judged] Whether the task has a right answer (a teacher's may have none).
 */
/**
 * Everything kept: the name and class for the results, and each task's result by its number.
 * @typedef {{name: string, group: string, results: Record<string, TaskResult>}} TaskRecord
 */

(() => {
  "use strict";
  const TASKS = Module.taskList, keptFrames = Module.keptFrames, predictions = Module.taskPredictions;
  const element = Module.page.element, say = Module.page.say;
  const REGION = {minWidth: 340, minHeight: 220, gap: 8};  // CSS pixels
  const STORE = "schallausbreitung-aufgaben";
  const OWN_TASK = -1;  // the teacher's task of the link, for linkToShown (page_main.cpp), as NEW_TASK
  const NEW_TASK = -2;
  const OWN_KEY = "eigene:";  // before its question, a teacher's task's key among the results
  const OWN_WATCH_FRAMES = 40;  // where a teacher's task says no frame: its comparison comes this many frames after its start
  const PLACE_LEAST = 0.5;  // a teacher's place task's least tolerance, in the row's spacings

  const STYLE = `
    #tasks { position: absolute; box-sizing: border-box; padding: 8px 10px; overflow: auto; background: #1c1c1c; color: #fff;
             font: 15px/1.35 sans-serif; font-size: var(--text, 15px); }
    #tasks[hidden] { display: none; }
    #tasks h2 { margin: 4px 0 6px; font-size: 1.15em; }
    #tasks p { margin: 6px 0; }
    #tasks button, #tasks input, #tasks textarea { font: inherit; }
    #tasks button { padding: 4px 12px; color: #fff; background: #3a3a3a; border: 1px solid #777; border-radius: 4px; }
    #tasks button:hover:not(:disabled) { background: #4a4a4a; }
    #tasks button:disabled { opacity: 0.5; }
    #tasks a { color: #9cf; }
    #tasks :focus-visible { outline: 3px solid #ffd24a; outline-offset: 1px; }
    #tasks [hidden] { display: none !important; }
    #tasks .task-list { margin: 6px 0; padding-left: 1.8em; }
    #tasks .task-list li { margin: 5px 0; }
    #tasks .task-grades, #tasks .task-where { color: #bbb; }
    #tasks .task-state { margin-left: 0.4em; color: #ffd24a; }
    #tasks .task-actions { display: flex; flex-wrap: wrap; align-items: center; gap: 8px 12px; margin: 8px 0; }
    #tasks .task-number { width: 6em; }
    #tasks textarea { display: block; width: 100%; box-sizing: border-box; min-height: 4.5em; margin-top: 4px; }
    #tasks .task-right { color: #8f8; }
    #tasks .task-wrong { color: #fa8; }
    #tasks .task-field { display: block; margin: 6px 0; }
    #tasks .task-field input, #tasks .task-field select, #tasks .task-field textarea { display: block; width: 100%;
      box-sizing: border-box; margin-top: 2px; font: inherit; }
    @media (pointer: coarse) {
      #tasks button, #tasks input, #tasks a { min-height: var(--finger); }
      #tasks button { min-width: var(--finger); }
      #tasks .task-list a { display: inline-flex; align-items: center; }
    }`;
  Module.page.addStyle(STYLE);

  // -- What is kept: in this tab only, and in memory where the browser keeps nothing.
  /** @type {TaskRecord} */
  let record = {name: "", group: "", results: {}};
  try {
    record = Object.assign(record, JSON.parse(sessionStorage.getItem(STORE) || "{}"));
  } catch (error) {  // no storage here, or something else in it: the page starts with nothing kept
  }
  const store = () => {
    try {
      sessionStorage.setItem(STORE, JSON.stringify(record));
    } catch (error) {  // kept in memory only
    }
  };

  // -- The panel and its button.
  const toolbar = /** @type {HTMLElement} */ (document.getElementById("toolbar"));
  const button = /** @type {HTMLButtonElement} */ (document.getElementById("tasks-button"));
  const panel = element("section", {id: "tasks", hidden: true});
  Module.page.named(panel, {sayLabel: "tasks"});
  toolbar.after(panel);  // after the toolbar, so that Tab leads from the toolbar into the panel
  // Keys typed in the panel are its own (a number, an explanation, the place's keys), never the program's.
  panel.addEventListener("keydown", event => event.stopPropagation());
  let shown = false;
  /** @param {boolean} now */
  const show = now => {
    shown = now;
    panel.hidden = !now;
    button.setAttribute("aria-expanded", String(now));
    Module.webPlacePicture();
  };
  button.addEventListener("click", () => {
    if (!panel.hasChildNodes()) showList();
    show(!shown);
  });
  /** @type {LayoutPanel["put"]} */
  const put = (box, ratio) => {
    const width = box[2] / ratio, height = box[3] / ratio;
    Object.assign(panel.style, {left: box[0] / ratio + "px", top: box[1] / ratio + "px", width: width + "px", height: height + "px"});
    panel.style.setProperty("--text", Math.max(13, Math.min(20, Math.round(Math.min(width / 30, height / 22)))) + "px");
  };
  Module.layout.declare("tasks", {shown: () => shown, minWidth: REGION.minWidth, minHeight: REGION.minHeight,
                                  gap: REGION.gap, put});

  /** @param {number} number */
  const linkOf = number => "#" + TASKS[number - 1].scene + "&aufgabe=" + number;

  // -- The list.
  const stateOf = (/** @type {number} */ number) => {
    const result = record.results[number];
    return !result ? "" : say(result.observed === null ? "tasks.state.predicted" : result.right ? "tasks.state.right" : "tasks.state.wrong");
  };
  let shownView = () => {};  // what the panel shows: the list, a task or the form, made again in another language
  const showList = () => {
    shownView = showList;
    panel.textContent = "";
    element("h2", {textContent: say("tasks")}, panel);
    element("p", {textContent: say("tasks.about")}, panel);
    const list = element("ol", {className: "task-list"}, panel);
    TASKS.forEach((task, k) => {
      const item = element("li", {}, list);
      element("a", {href: linkOf(k + 1), textContent: task.title}, item);
      element("span", {className: "task-grades", textContent: " · " + say("tasks.grades", {grades: task.grades})}, item);
      if (stateOf(k + 1)) element("span", {className: "task-state", textContent: stateOf(k + 1)}, item);
    });
    update = () => {};
    const actions = element("div", {className: "task-actions"}, panel);
    if (current) element("button", {type: "button", textContent: current > 0 ? say("tasks.back", {number: current}) : say("tasks.back.own")},
                         actions)
      .addEventListener("click", showTask);
    element("button", {type: "button", id: "task-results-button", textContent: say("tasks.results"), ariaHasPopup: "dialog"}, actions)
      .addEventListener("click", openResults);
    element("button", {type: "button", id: "task-new", textContent: say("tasks.new")}, actions).addEventListener("click", showForm);
  };

  // -- The task open: its scene stands at its first frame while the pupil predicts.
  let current = 0;  // the task open: its number, OWN_TASK for the link's teacher's task, 0 for none
  /** @type {PreparedTask | null} */
  let own = null;  // the link's teacher's task, as a prepared one is
  const openTask = () => current > 0 ? TASKS[current - 1] : /** @type {PreparedTask} */ (own);
  const keyOf = () => current > 0 ? String(current) : OWN_KEY + openTask().question;  // its result's among the results
  // The task's first frame: where its scene stands, or the frame it goes back to.
  /** @type {(task: PreparedTask) => number} */
  const startOf = task => task.from || Number(/** @type {RegExpMatchArray} */ (task.scene.match(/bild=(\d+)/))[1]);
  /** @type {SeenFrame | null} */
  let seen = null;  // the band and the frame that show what happened, once this page's run came to them
  let update = () => {};  // brings the task's view up to date while it is shown

  const showTask = () => {
    shownView = showTask;
    const number = current, key = keyOf(), task = openTask(), start = startOf(task);
    const resultOf = () => record.results[key];
    panel.textContent = "";
    const head = element("div", {className: "task-actions"}, panel);
    element("button", {type: "button", id: "task-all", textContent: say("tasks.all")}, head).addEventListener("click", showList);
    element("span", {className: "task-where", textContent: number > 0
      ? say("tasks.where", {number, count: TASKS.length}) + " · " + say("tasks.grades", {grades: task.grades})
      : say("tasks.from-link")}, head);
    element("h2", {id: "task-title", textContent: task.title}, panel);
    element("p", {id: "task-question", textContent: task.question}, panel);
    const predictor = predictions.make(element("div", {}, panel), task, start, resultOf(), () => update());
    const lockButton = element("button", {type: "button", id: "task-lock"}, panel);
    const hint = element("p", {id: "task-hint"}, panel);
    hint.setAttribute("role", "status");
    lockButton.addEventListener("click", () => {
      const predicted = predictor.predicted();
      if (resultOf() || !predicted) return;
      record.results[key] = {prediction: predicted.prediction, predictionText: predicted.text, observed: null, observedText: "",
                             frame: 0, apart: 0, right: false, explanation: "", own: "", explained: false};
      if (predicted.curve) record.results[key].curve = predicted.curve;
      if (number === OWN_TASK) record.results[key].title = task.question;
      store();
      Module.stepping.hold("");
      Module.stepping.standStill(false);  // the run from the first frame on
      update();
      watchButton.focus();
    });

    // After the lock: what to watch, the run again, then what happened and the explanations.
    const after = element("div", {}, panel);
    element("p", {textContent: task.observe}, after);
    const watchButton = element("button", {type: "button", id: "task-watch", textContent: say("tasks.watch")}, after);
    watchButton.addEventListener("click", () => {
      Module.stepping.show(start);
      Module.stepping.standStill(false);
    });
    const compare = element("div", {id: "task-compare", className: "task-compare"}, after);
    compare.setAttribute("role", "status");
    const explainBox = element("div", {}, after);
    const own = element("textarea", {id: "task-own"}, element("label", {textContent: say("tasks.own")}, explainBox));
    own.addEventListener("input", () => {
      resultOf().own = own.value;
      store();
    });
    const explainButton = element("button", {type: "button", id: "task-explain", textContent: say("tasks.explain")}, explainBox);
    const explanation = element("p", {id: "task-explanation", tabIndex: -1}, explainBox);
    explainButton.addEventListener("click", () => {
      resultOf().explained = true;
      store();
      update();
      explanation.focus();
    });
    const next = element("div", {className: "task-actions"}, panel);
    if (number > 0 && number < TASKS.length) element("a", {id: "task-next", href: linkOf(number + 1), textContent: say("tasks.next")},
                                                      next);
    element("button", {type: "button", textContent: say("tasks.results"), ariaHasPopup: "dialog"}, next).addEventListener("click", openResults);

    update = () => {
      const result = resultOf(), predicted = predictor.predicted(), unreadable = predictor.unreadable();
      predictor.show(result);
      lockButton.disabled = !!result || !predicted;
      lockButton.textContent = say(result ? "tasks.locked" : "tasks.lock");
      hint.textContent = result ? "" : predicted ? say("tasks.hint.changeable") : unreadable || say("tasks.hint.standing");
      after.hidden = !result;
      compare.textContent = "";
      const observed = !!result && result.observed !== null;
      if (result && !observed)
        element("p", {textContent: say("tasks.compare.later", {frame: task.until})}, compare);
      if (result && observed && result.judged === false) {
        element("p", {textContent: say("tasks.compare.predicted", {prediction: result.predictionText})}, compare);
        element("p", {textContent: say("tasks.compare.unjudged", {frame: result.frame})}, compare);
      } else if (result && observed) {
        element("p", {textContent: say("tasks.compare.predicted", {prediction: result.predictionText})}, compare);
        element("p", {textContent: say("tasks.compare.observed", {frame: result.frame, observed: result.observedText})}, compare);
        element("p", {className: result.right ? "task-right" : "task-wrong",
                      textContent: say(result.right ? "tasks.right" : "tasks.wrong") + predictor.verdict(result)}, compare);
        predictor.compare(compare, result, seen);
      }
      explainBox.hidden = !observed;
      if (result && own.value !== result.own) own.value = result.own;
      explainButton.hidden = !result || result.explained || !result.explanation;
      explanation.hidden = !(result && result.explained && result.explanation);
      explanation.textContent = result ? result.explanation : "";
    };
    update();
  };

  // Once the run has come to the frame the task's answer needs (each frame from the first on
  // kept), what happened is read from its frames, once in each run; the first run's is kept.
  let readInRun = -1;
  Module.page.on("webOnWait", () => {
    const result = current ? record.results[keyOf()] : null;
    if (!result || readInRun === keptFrames.renewed()) return;
    const task = openTask(), start = startOf(task);
    if (Module._stepFrameNewest(0) < task.until) return;
    for (let n = start; n <= task.until; n++) if (!keptFrames.at(n)) return;
    readInRun = keptFrames.renewed();
    const answer = task.answer({start, until: task.until, at: n => /** @type {KeptFrame} */ (keptFrames.at(n))});
    const frame = /** @type {KeptFrame} */ (keptFrames.at(answer.frame));
    if (result.observed === null) {
      const judged = !Number.isNaN(answer.value), apart = judged ? predictions.apart(result, answer) : 0;
      Object.assign(result, {observed: judged ? answer.value : 0, frame: answer.frame, explanation: answer.explanation, judged,
                             observedText: judged ? predictions.answerText(task, answer, frame, start) : say("tasks.unjudged"),
                             apart, right: judged && apart <= task.predict.tolerance + 1e-9});
      if (answer.curve) result.seenCurve = answer.curve;
      store();
    }
    seen = {band: /** @type {ImageData} */ (keptFrames.band(result.frame)), frame};
    update();
  });

  // -- Opening a task as a link asks: its own scene (a link with another is opened anew with the
  // task's, the page's choices kept), its first frame held while the pupil predicts.
  /** @type {Tasks["open"]} */
  const open = number => {
    if (!number) return openOwn();
    if (number > TASKS.length) return say("tasks.no-such", {number, count: TASKS.length});
    const task = TASKS[number - 1];
    if (UTF8ToString(Module._linkScene()) !== task.scene) {
      location.replace("#" + [task.scene, UTF8ToString(Module._linkPageChoices())].filter(Boolean).join("&"));
      return "";
    }
    current = number;
    if (task.from) Module.stepping.show(task.from);  // back from the frame its strips show
    if (!record.results[number]) Module.stepping.hold(say("tasks.held"));
    if (task.hearing && !Module.hearing.on()) Module.hearing.choose(true, false);
    showTask();
    show(true);
    return "";
  };
  // The teacher's task of the link, if it holds one (linkOwnText, linkOwnNumber in page_main.cpp):
  // its answer and explanation the teacher's, a place's answer the rest place of a particle, its
  // tolerance in the row's spacings, at least PLACE_LEAST (a place pointed at is the nearest particle's).
  const openOwn = () => {
    const question = UTF8ToString(Module._linkOwnText(0));
    if (!question) return "";
    const place = Module._linkOwnNumber(0) === 1, answer = Module._linkOwnNumber(1), tolerance = Module._linkOwnNumber(2);
    const scene = UTF8ToString(Module._linkScene()), explanation = UTF8ToString(Module._linkOwnText(2)), start = Module._linkStandAt();
    const until = Math.max(Module._linkOwnNumber(3) || start + OWN_WATCH_FRAMES, start);
    const spacing = /** @type {KeptFrame} */ (keptFrames.at(start)).spacing;
    own = {title: say("tasks.own-task"), grades: "", scene, question, until, observe: say("tasks.own-task.observe", {frame: until}),
           predict: place ? {kind: "ort", tolerance: Math.max(tolerance, PLACE_LEAST) * spacing}
                          : {kind: "zahl", unit: UTF8ToString(Module._linkOwnText(1)), tolerance, digits: Module._linkTaskDecimals()},
           answer: frames => ({value: place && !Number.isNaN(answer) ? keptFrames.restPlace(frames.at(until), answer) : answer,
                               frame: until, explanation})};
    current = OWN_TASK;
    if (!record.results[keyOf()]) Module.stepping.hold(say("tasks.held"));
    showTask();
    show(true);
    return "";
  };

  // -- A teacher's own task: its parts written in a form, its link made for the frame shown (with
  // the scene up to it and the page's choices). Opened by that link, "Link kopieren" and "QR-Code"
  // pass it on.
  /** @type {Record<string, HTMLInputElement | HTMLTextAreaElement | HTMLSelectElement>} */
  const form = {};
  /** @type {(name: string) => string} */
  const formText = name => form[name] ? form[name].value.trim().replace(/\s+/g, " ") : "";
  const newTaskFragment = () => {
    const place = formText("kind") === "ort";
    /** @type {Array<[string, string]>} */
    const parts = [["frage", formText("question")], ["vorhersage", formText("kind")], ["antwort", formText("answer").replace(",", ".")],
                   ["toleranz", formText("tolerance").replace(",", ".")], ["einheit", place ? "" : formText("unit")],
                   ["erklaerung", formText("explanation")], ["bis", formText("until")]];
    return parts.filter(part => part[1]).map(part => part[0] + "=" + encodeURIComponent(part[1])).join("&");
  };
  const showForm = () => {
    shownView = showForm;
    panel.textContent = "";
    const head = element("div", {className: "task-actions"}, panel);
    element("button", {type: "button", textContent: say("tasks.all")}, head).addEventListener("click", showList);
    element("h2", {textContent: say("tasks.new")}, panel);
    const where = element("p", {className: "task-where"}, panel);
    // A field of the form, in a label whose words are returned.
    /** @type {(name: string, tag: "input" | "textarea" | "select", properties: object) => {label: HTMLElement, words: HTMLElement}} */
    const add = (name, tag, properties) => {
      const label = element("label", {className: "task-field"}, panel), words = element("span", {}, label);
      form[name] = /** @type {HTMLInputElement} */ (element(tag, Object.assign({id: "task-new-" + name, autocomplete: "off"},
                                                                             properties), label));
      return {label, words};
    };
    add("question", "textarea", {}).words.textContent = say("tasks.new.question");
    add("kind", "select", {}).words.textContent = say("tasks.new.kind");
    element("option", {value: "zahl", textContent: say("tasks.new.number")}, form.kind);
    element("option", {value: "ort", textContent: say("tasks.new.place")}, form.kind);
    const answer = add("answer", "input", {type: "text", inputMode: "decimal"}).words;
    const tolerance = add("tolerance", "input", {type: "text", inputMode: "decimal"}).words;
    const unit = add("unit", "input", {type: "text"});
    unit.words.textContent = say("tasks.new.unit");
    add("until", "input", {type: "text", inputMode: "numeric"}).words.textContent = say("tasks.new.until", {frames: OWN_WATCH_FRAMES});
    add("explanation", "textarea", {}).words.textContent = say("tasks.new.explanation");
    const made = element("div", {className: "task-actions"}, panel);
    const openLink = element("a", {id: "task-new-open", textContent: say("tasks.new.open")}, made);
    const notes = element("p", {id: "task-new-notes"}, panel);
    notes.setAttribute("role", "status");
    update = () => {
      const place = form.kind.value === "ort";
      answer.textContent = say(place ? "tasks.new.answer.place" : "tasks.new.answer.number");
      tolerance.textContent = say(place ? "tasks.new.tolerance.place" : "tasks.new.tolerance.number");
      unit.label.hidden = place;
      where.textContent = say("tasks.new.start", {frame: Module._stepFrameShown(0)});
      openLink.hidden = !formText("question");
      if (openLink.hidden) {
        notes.textContent = say("tasks.new.question-first");
        return;
      }
      openLink.href = Module.pageShownAddress(NEW_TASK);
      const said = UTF8ToString(Module._linkNewTaskNotes());
      notes.textContent = said ? say("link.notes", {notes: said}) : say("tasks.new.pass-on");
    };
    for (const name of Object.keys(form)) form[name].addEventListener("input", update);
    openLink.addEventListener("click", () => update());  // for the frame shown now
    update();
    form.question.focus();
  };

  // -- The results: one A4 page of the tasks done, with name, class and date.
  const dialog = Module.sheetDialog("task-results", "tasks.results", "tasks.results.sheet");
  /** @type {(label: string, id: string, key: "name" | "group") => void} */
  const field = (label, id, key) => {
    const wrap = element("label");
    Module.page.named(element("span", {}, wrap), {say: label});
    wrap.append(" ");
    dialog.printButton.before(wrap);
    const input = element("input", {id, value: record[key], autocomplete: "off"}, wrap);
    input.style.width = "12em";
    input.addEventListener("input", () => {
      record[key] = input.value;
      store();
      makeResults();
    });
  };
  field("tasks.results.name", "task-results-name", "name");
  field("tasks.results.group", "task-results-group", "group");
  const RESULT_STYLE = `
    .task-results-table { width: 100%; border-collapse: collapse; margin-top: 10px; font-size: 12px; }
    .task-results-table th, .task-results-table td { border: 1px solid #777; padding: 3px 5px; text-align: left; vertical-align: top; }
    #task-results-sheet .task-results-name { margin: 10px 0 8px; padding-bottom: 6px; border-bottom: 2px solid #000; white-space: pre; }`;
  Module.page.addStyle(RESULT_STYLE);
  const makeResults = () => {
    const sheet = dialog.sheet;
    sheet.textContent = "";
    element("h1", {textContent: say("tasks.results.title")}, sheet);
    element("p", {className: "task-results-name", textContent: say("sheet.name", {name: record.name || "_".repeat(30),
      group: record.group || "_".repeat(8), date: new Date().toLocaleDateString("de-DE")})}, sheet);
    const done = TASKS.map((task, k) => ({title: k + 1 + ". " + task.title, result: record.results[k + 1]}))
      .concat(Object.keys(record.results).filter(key => key.startsWith(OWN_KEY))
                .map(key => ({title: say("tasks.own-task") + ": " + record.results[key].title, result: record.results[key]})))
      .filter(entry => entry.result);
    if (!done.length) element("p", {textContent: say("tasks.results.none")}, sheet);
    else {
      const table = element("table", {className: "task-results-table"}, sheet);
      const head = element("tr", {}, element("thead", {}, table));
      for (const title of [say("tasks.results.task"), say("tasks.results.prediction"), say("tasks.results.observed"),
                           say("tasks.results.outcome"), say("tasks.results.own")])
        element("th", {textContent: title}, head);
      const body = element("tbody", {}, table);
      for (const entry of done) {
        const row = element("tr", {}, body), result = entry.result;
        for (const text of [entry.title, result.predictionText, result.observed === null ? "–" : result.observedText,
                            say(result.observed === null ? "tasks.results.not-observed" : result.judged === false ? "tasks.unjudged"
                              : result.right ? "tasks.state.right" : "tasks.state.wrong"), result.own])
          element("td", {textContent: text}, row);
      }
    }
    element("p", {textContent: say("tasks.results.kept")}, sheet);
  };
  const openResults = () => {
    makeResults();
    dialog.open();
  };

  // In another language the panel, the results and the reason time is held say it anew. (What a
  // pupil predicted and saw keeps the words of the language it was locked in.)
  Module.page.onLanguage(() => {
    if (panel.hasChildNodes()) shownView();
    if (dialog.shown()) makeResults();
    if (current && !record.results[keyOf()]) Module.stepping.hold(say("tasks.held"));
  });

  Module.tasks = {open, current: () => current, newTaskFragment};
})();
