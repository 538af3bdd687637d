// Measuring with the graphs: pointing at a graph (mouse, pen or finger, or the arrow keys on a graph
// that has the focus) shows the value under the pointer in German with its unit and marks the same
// particle and frame in the other graphs; a click, a tap or Enter picks a point, and two points on
// one graph show what lies between them (a wave's speed, period or wavelength). A point picked on a
// frame (the time graph, the position-time picture) brings the picture to that frame, standing
// still; a particle picked in the displacement graph becomes the time graph's second particle,
// which also has a field of its own. Runs before the program starts, after panel.js.

/**
 * The pointing at the graphs for the links (Module.graphPointing): `setSecond` sets the time
 * graph's second particle (-1 for none).
 * @typedef {{setSecond: (number: number) => void}} GraphPointing
 */

(() => {
  "use strict";
  const graphs = Module.graphs, marks = graphs.marks;
  const STYLE = `
    #graphs .readout { position: absolute; width: 1px; height: 1px; overflow: hidden; clip-path: inset(50%); }
    #graphs canvas { touch-action: pan-y; }
    #graphs canvas:focus-visible { outline: 3px solid #ffd24a; outline-offset: 1px; }
    #second-particle { width: 4em; font: inherit; }`;
  Module.page.addStyle(STYLE);
  const say = Module.page.say;

  // -- The second particle: a field in the panel's row of downloads, and a tap in the
  // displacement graph.
  const saves = /** @type {HTMLDivElement} */ (document.querySelector("#graphs .saves"));  // panel.js's
  saves.insertAdjacentHTML("beforeend",
    '<label data-say-title="graphs.second.title"><span data-say="graphs.second"></span> ' +
    '<input id="second-particle" type="number" min="0" step="1" inputmode="numeric"></label>');
  Module.page.sayIn(saves);
  const secondField = /** @type {HTMLInputElement} */ (document.getElementById("second-particle"));
  secondField.addEventListener("keydown", event => event.stopPropagation());  // typing a number is no key of the program's
  // A particle of the row the picture shows now (its end's row: the field's highest number follows
  // it, set anew before each draw of the graphs).
  /** @param {number} number */
  const isParticle = number => Number.isInteger(number) && number >= 0 && number <= Module._linkLastParticle();
  const followRow = () => {
    const last = String(Module._linkLastParticle());
    if (secondField.max !== last) secondField.max = last;
  };
  graphs.beforeDraw.push(followRow);
  // Sets the second particle (-1 for none), in the graphs and the field. (links.js calls it at each
  // start of the program.)
  /** @type {GraphPointing["setSecond"]} */
  const setSecond = number => {
    number = isParticle(number) ? number : -1;
    followRow();
    secondField.value = number >= 0 ? String(number) : "";
    if (number !== marks.second) graphs.setMarks({second: number});
  };
  secondField.addEventListener("input", () => {
    const number = secondField.value === "" ? -1 : Number(secondField.value);
    if (number === -1 || isParticle(number)) graphs.setMarks({second: number});
  });

  // -- Each graph is a control of its own, with its readout in an element for screen readers (the
  // graph draws it over its plot, at the top, on the side away from the pointer).
  for (const graph of graphs.list) {
    const readout = document.createElement("output");
    readout.className = "readout";
    readout.id = "readout-" + graph.name;
    readout.setAttribute("aria-live", "polite");
    graph.canvas.after(readout);
    graph.readout = readout;
    graph.canvas.tabIndex = 0;
    graph.canvas.setAttribute("role", "img");
    graph.canvas.removeAttribute("aria-hidden");
    const name = () => graph.canvas.setAttribute("aria-label", graph.caption + ". " + say("graphs.help"));
    name();
    Module.page.onLanguage(name);
    graph.canvas.setAttribute("aria-describedby", readout.id);
  }
  // The readout on `graph` of `pointed` (a point of graphs.at, or null) and of the points picked on
  // it: its text, on which side it stands (away from the pointer at `x`), and whether a screen
  // reader tells it (`spoken`); with a key that says all of it.
  /** @type {(graph: Graph, pointed: GraphPoint | null, x?: number, spoken?: boolean) => GraphReadout} */
  const readoutOf = (graph, pointed, x, spoken) => {
    const lines = [];
    if (pointed) lines.push(pointed.text);
    if (marks.pointsOn === graph.name && marks.points.length === 1) lines.push(say("graphs.point-a", {point: marks.points[0].text}));
    if (marks.pointsOn === graph.name && marks.points.length === 2)
      lines.push(say("graphs.a-to-b", {between: graphs.between(graph, marks.points[0], marks.points[1])}));
    const box = graph.plot.box, text = lines.join("\n"), onLeft = x === undefined || x > (box.left + box.right) / 2;
    return {text, onLeft, spoken, key: [text, onLeft, spoken].join("|")};
  };
  // Puts the readout on the graph (graphs.js draws it as a note over the plot) and, where a screen
  // reader tells it, into its element (which a change of the page's text would cost the browser a
  // layout at each move of the mouse).
  /** @type {(graph: Graph, readout: GraphReadout) => void} */
  const putReadout = (graph, readout) => {
    graph.note = readout.text ? {text: readout.text, onLeft: readout.onLeft} : null;
    const told = readout.spoken ? readout.text : "";
    if (graph.readout.textContent !== told) graph.readout.textContent = told;
  };
  // The readouts that changed, by graph, put on the page with the graphs' next draw: the panel
  // draws them with the program's next picture while pictures come, so that a readout's change
  // costs the browser no drawing of its own. Before each draw of another frame, what the mouse, pen
  // or finger rests on is read anew in that frame, so that its readout follows the running picture
  // (one the keyboard reached keeps its frame: a screen reader would tell each frame's).
  /** @type {Map<Graph, GraphReadout>} */
  const pending = new Map();
  graphs.beforeDraw.push(view => {
    for (const graph of graphs.list) {
      const place = graph.pointerPlace;
      if (!place || place.frame === view.shown) continue;
      place.frame = view.shown;
      pointAt(graph, graphs.at(graph, place.x, place.y, view), place.x, false);
    }
    pending.forEach((readout, graph) => putReadout(graph, readout));
    pending.clear();
  });

  // Points at `point` on `graph` (null for nothing): the readouts, and the same particle and frame
  // in the others.
  /** @type {(graph: Graph, point: GraphPoint | null, x?: number, spoken?: boolean) => void} */
  const pointAt = (graph, point, x, spoken) => {
    graph.cursor = point;
    const particle = point ? point.particle : -1, frame = point ? point.frame : 0;
    let changed = particle !== marks.particle || frame !== marks.frame;
    for (const other of graphs.list) {
      if (!other.plot) continue;
      const readout = other === graph ? readoutOf(graph, point, x, spoken) : readoutOf(other, null);
      if (other.readoutWanted && readout.key === other.readoutWanted.key) continue;
      pending.set(other, readout);
      other.readoutWanted = readout;
      changed = true;
    }
    if (changed) graphs.setMarks({particle, frame});
  };
  // Picks `point` on `graph`: the first or second point (a third starts anew), the frame shown, the
  // second particle.
  /** @type {(graph: Graph, point: GraphPoint, x: number, spoken: boolean) => void} */
  const pick = (graph, point, x, spoken) => {
    const points = marks.pointsOn === graph.name && marks.points.length === 1 ? [marks.points[0], point] : [point];
    graphs.setMarks({points, pointsOn: graph.name});
    if (point.frame > 0) Module.stepping.show(point.frame);
    if (graph.name === "auslenkung" && point.particle !== graph.view.marked) setSecond(point.particle);
    pointAt(graph, point, x, spoken);
  };

  // -- The pointer: a mouse points as it moves, a pen or a finger while it touches.
  // The pointer's place on `graph` (CSS pixels of its canvas, and the frame shown) and the point there.
  /** @type {(graph: Graph, event: MouseEvent) => {point: GraphPoint | null, x: number, place: PointerPlace}} */
  const pointOf = (graph, event) => {
    const rect = graph.canvas.getBoundingClientRect(), x = event.clientX - rect.left, y = event.clientY - rect.top;
    return {point: graphs.at(graph, x, y), x, place: {x, y, frame: graph.view && graph.view.shown}};
  };
  for (const graph of graphs.list) {
    const canvas = graph.canvas;
    canvas.addEventListener("pointermove", event => {
      const found = pointOf(graph, event);
      graph.pointerPlace = found.place;
      pointAt(graph, found.point, found.x, false);
    });
    canvas.addEventListener("pointerleave", () => {
      graph.pointerPlace = null;
      pointAt(graph, null);
    });
    canvas.addEventListener("click", event => {
      const found = pointOf(graph, event);
      if (found.point) pick(graph, found.point, found.x, false);
    });
    // The keyboard: the arrow keys move the pointer by a particle or a frame, Home and End to the
    // ends, Enter and Space pick, Escape forgets the points. Kept from the program.
    canvas.addEventListener("keydown", event => {
      if (event.altKey || event.ctrlKey || event.metaKey || !graph.plot) return;
      graph.pointerPlace = null;  // the keyboard's pointer now
      const key = event.key, box = graph.plot.box;
      const start = graph.cursor || graphs.at(graph, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
      if (!start) return;
      const place = graphs.placeOfPoint(graph, start);
      let point = null;
      if (key === "ArrowLeft" || key === "ArrowRight") point = nextPoint(graph, start, place, key === "ArrowLeft" ? -1 : 1, 0);
      else if (key === "ArrowUp" || key === "ArrowDown") point = nextPoint(graph, start, place, 0, key === "ArrowUp" ? -1 : 1);
      else if (key === "Home" || key === "End") point = graphs.at(graph, key === "Home" ? box.left : box.right, place[1]);
      else if (key === "Enter" || key === " ") pick(graph, start, place[0], true);
      else if (key === "Escape") {
        graphs.setMarks({points: [], pointsOn: ""});
        pointAt(graph, null);
      } else return;
      event.preventDefault();
      event.stopPropagation();
      if (point) pointAt(graph, point, place[0], true);
    });
    canvas.addEventListener("blur", () => {
      graph.cursor = graph.pointerPlace = null;
      pointAt(graph, null);
    });
  }
  // The next point from `point` (at `place`) in the direction (dx, dy): the first other particle or
  // frame found pixel by pixel that way; `point` itself at the plot's edge.
  /** @type {(graph: Graph, point: GraphPoint, place: [number, number], dx: number, dy: number) => GraphPoint} */
  const nextPoint = (graph, point, place, dx, dy) => {
    const box = graph.plot.box;
    for (let x = place[0] + dx, y = place[1] + dy; x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
         x += dx, y += dy) {
      const found = graphs.at(graph, x, y);
      if (found && (found.particle !== point.particle || found.frame !== point.frame)) return found;
    }
    return point;
  };

  Module.graphPointing = {setSecond};
})();
