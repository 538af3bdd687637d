// Reading the programs' kept frames for the page's tools (graphs, downloads, the text for screen
// readers): each frame's values as the program names them (pageKeptFrame and the names beside it
// in page/page_main.cpp), the German words for them, and which frame the canvas shows. Runs before
// the program starts; the other tools use Module.keptFrames, the first picture's, and
// Module.keptFramesOf(p) for picture p's.

/**
 * A kept frame: the values the program names (pageKeptFrame), the barrier and the drive by the
 * names links give them ("wand", "sinus", ..., no drive ""), `u` the displacements of particles 0
 * to lastIndex (pixels, positive to the right), and the extremes the graphs scale to: the largest
 * displacement, the largest change of density when compressed and when rarefied (percent).
 * @typedef {object} KeptFrame
 * @property {number} number
 * @property {number} lastIndex
 * @property {string} barrier
 * @property {string} drive
 * @property {number} delayMs
 * @property {number} clock
 * @property {number} marked
 * @property {number} spacing
 * @property {number} originX
 * @property {Float64Array} u
 * @property {number} largest
 * @property {number} compressed
 * @property {number} rarefied
 */
/**
 * An end or a source as the scene's words give it: the program's number, the link's name, the German label.
 * @typedef {{number: number, name: string, label: string}} SceneWord
 */
/**
 * The scene's words (pageSceneWords), with the German labels by name added.
 * @typedef {{ends: SceneWord[], sources: SceneWord[], standInKey: string,
 *            barriers: Record<string, string>, drives: Record<string, string>}} SceneWords
 */
/**
 * A picture's kept frames (Module.keptFrames, Module.keptFramesOf(p)), each frame by its number.
 * @typedef {object} KeptFrames
 * @property {(number: number) => KeptFrame | null} read The frame read afresh; null when it is not kept.
 * @property {(number: number) => number | null} receiver The receiver end's displacement; null when not kept.
 * @property {(number: number) => KeptFrame | null} at The frame, read once while the frames stay the same.
 * @property {(first: number, last: number) => KeptFrame[]} between The kept frames from `first` to `last`.
 * @property {(first: number, most: number) => void} forgetBefore Forgets frames read before `first` past `most`.
 * @property {() => number} renewed Changes when the record names other frames by the same numbers.
 * @property {() => number} onCanvas The frame whose picture the canvas shows.
 * @property {(number: number, displacements?: ArrayLike<number>) => ImageData | null} band The band of the frame's
 *   picture that holds the top row of balls with both plates (pageKeptBand), the program's own pixels; null when the
 *   frame is not kept. Given `displacements` (particles 0 to the last), the program draws its particles so instead.
 * @property {(frame: KeptFrame | null) => number[]} densities Each change of density between particles, in percent.
 * @property {(frame: KeptFrame, i: number) => number} restPlace Where the centre of particle i's ball is at rest,
 *   in picture pixels from the left.
 * @property {(name: string) => number} barrierNumber The program's number of a barrier by its link name; -1 for none.
 * @property {SceneWord[]} ENDS
 * @property {Record<string, string>} BARRIERS
 * @property {Record<string, string>} DRIVES
 * @property {string} STAND_IN_KEY
 */

(() => {
  "use strict";
  // The names of a kept frame's values in their order, and the scene's words: the ends and the
  // sources by number, link name and German label, as the program gives them (read when first needed).
  let valueNames = /** @type {string[] | null} */ (null), sceneWords = /** @type {SceneWords | null} */ (null);
  /** @param {SceneWord[]} list */
  const labels = list => Object.fromEntries(list.map(word => [word.name, word.label]));
  /** @returns {SceneWords} */
  const words = () => {
    if (!sceneWords) {
      sceneWords = /** @type {SceneWords} */ (JSON.parse(UTF8ToString(Module._pageSceneWords())));
      sceneWords.barriers = labels(sceneWords.ends);
      sceneWords.drives = labels(sceneWords.sources);
    }
    return sceneWords;
  };
  /**
   * @param {"barrier" | "drive"} kind
   * @param {number} number
   */
  const nameOf = (kind, number) => {
    const word = words()[kind === "barrier" ? "ends" : "sources"].find(w => w.number === number);
    return word ? word.name : "";
  };
  const readValueNames = () => {
    const list = [];
    for (let i = 0, name; (name = Module._pageValueName(i)); i++) list.push(UTF8ToString(name));
    return list;
  };

  // The density between particles i and i + 1 against the density at rest, as a change in percent:
  // above 0 compressed, below 0 rarefied.
  /**
   * @param {KeptFrame} frame
   * @param {number} i
   */
  const densityChange = (frame, i) => {
    const distance = Math.max(frame.spacing + frame.u[i + 1] - frame.u[i], 1);
    return 100 * (frame.spacing / distance - 1);
  };
  /** @param {KeptFrame | null} frame */
  const densities = frame => {
    const values = [];
    for (let i = 0; frame && i < frame.lastIndex; i++) values.push(densityChange(frame, i));
    return values;
  };

  // Picture `picture`'s kept frames (the first's: 0).
  /** @param {number} picture */
  const framesOf = picture => {
    // Kept frame `number` as an object: the values the program names (the barrier and the drive by
    // the names links give them: "wand", "sinus", ..., no drive ""), `u` the displacements of
    // particles 0 to lastIndex, and the extremes the graphs scale to. Null when the frame is not kept.
    /**
     * @param {number} number
     * @returns {KeptFrame | null}
     */
    const read = number => {
      const address = Module._pageKeptFrame(picture, number);
      if (!address) return null;
      valueNames = valueNames || readValueNames();
      // (Filled in by the values' names; the barrier and the drive come as the program's numbers.)
      const at = address / 8, frame = /** @type {KeptFrame} */ ({number});
      for (let k = 0; k < valueNames.length; k++)
        /** @type {Record<string, number>} */ (/** @type {unknown} */ (frame))[valueNames[k]] = HEAPF64[at + k];
      frame.barrier = nameOf("barrier", /** @type {number} */ (/** @type {unknown} */ (frame.barrier)));
      frame.drive = nameOf("drive", /** @type {number} */ (/** @type {unknown} */ (frame.drive)));
      frame.u = HEAPF64.slice(at + valueNames.length, at + valueNames.length + frame.lastIndex + 1);
      frame.largest = frame.compressed = frame.rarefied = 0;
      for (let i = 0; i <= frame.lastIndex; i++) {
        frame.largest = Math.max(frame.largest, Math.abs(frame.u[i]));
        if (i === frame.lastIndex) break;
        const change = densityChange(frame, i);
        frame.compressed = Math.max(frame.compressed, change);
        frame.rarefied = Math.max(frame.rarefied, -change);
      }
      return frame;
    };

    // The receiver end's displacement in kept frame `number` (what an ear behind it follows), read
    // without making the frame's object; null when the frame is not kept.
    /**
     * @param {number} number
     * @returns {number | null}
     */
    const receiver = number => {
      const address = Module._pageKeptFrame(picture, number);
      if (!address) return null;
      valueNames = valueNames || readValueNames();
      const at = address / 8;
      return HEAPF64[at + valueNames.length + HEAPF64[at + valueNames.indexOf("lastIndex")]];
    };

    // Frames read before, while the record names the same frames by the same numbers (renewed()).
    /** @type {Map<number, KeptFrame>} */
    const cache = new Map();
    let cacheRenewed = -1;
    const renewed = () => Module._pageKeptFramesRenewed(picture);
    /** @param {number} number */
    const at = number => {
      if (renewed() !== cacheRenewed) cache.clear();
      cacheRenewed = renewed();
      /** @type {KeptFrame | null | undefined} */
      let frame = cache.get(number);
      if (!frame) {
        frame = read(number);
        if (frame) cache.set(number, frame);
      }
      return frame;
    };
    // Forgets the frames read before frame `first` once more than `most` are kept here.
    /**
     * @param {number} first
     * @param {number} most
     */
    const forgetBefore = (first, most) => {
      if (cache.size <= most) return;
      for (const number of Array.from(cache.keys()))
        if (number < first) cache.delete(number);
    };
    // The kept frames from `first` to `last`, those not kept left out.
    /**
     * @param {number} first
     * @param {number} last
     */
    const between = (first, last) => {
      /** @type {KeptFrame[]} */
      const frames = [];
      for (let n = first; n <= last; n++) {
        const frame = at(n);
        if (frame) frames.push(frame);
      }
      return frames;
    };

    // The frame whose picture the canvas shows: the frame shown, unless its picture still waits for
    // the next animation frame. (Read while the picture is on the page: a second picture that left
    // has no program to ask.)
    let pictureFrame = 0;
    Module.page.on("webOnPicture", () => {
      if (Module.webCanvases[picture]) pictureFrame = Module._stepFrameShown(picture);
    });
    const onCanvas = () => Module.webPicturePending() ? pictureFrame : Module._stepFrameShown(picture);

    /** @type {KeptFrames["band"]} */
    const band = (number, displacements) => {
      if (displacements) HEAPF64.set(displacements, Module._pageGivenDisplacements() / 8);
      const address = Module._pageKeptBand(picture, number, displacements ? 1 : 0);
      if (!address) return null;
      const width = Module.webCanvas.width, height = Module._pageBandHeight();
      return new ImageData(new Uint8ClampedArray(HEAPU8.slice(address, address + width * height * 4)), width, height);
    };
    return {read, receiver, at, between, forgetBefore, renewed, onCanvas, band};
  };

  // The program's number of the barrier that links name `name` ("ohne", "membran", "wand"), -1 for none.
  /** @param {string} name */
  const barrierNumber = name => {
    const end = words().ends.find(word => word.name === name);
    return end ? end.number : -1;
  };

  // ENDS: the ends in the program's order, each {number, name, label}; BARRIERS and DRIVES: the
  // ends' and the sources' German labels by the names the frames give them (no drive: "").
  // The pictures' kept frames, made when first asked for, each with the words shared by all.
  /** @type {KeptFrames[]} */
  const pictures = [];
  /** @type {(frame: KeptFrame, i: number) => number} */
  const restPlace = (frame, i) => frame.originX + i * frame.spacing + Module._pageBallCentre();
  const shared = {densities, barrierNumber, restPlace,
                  get ENDS() { return words().ends; },
                  get BARRIERS() { return words().barriers; },
                  get DRIVES() { return words().drives; },
                  get STAND_IN_KEY() { return words().standInKey; }};
  Module.keptFramesOf = picture =>
    pictures[picture] = pictures[picture] ||
      /** @type {KeptFrames} */ (Object.defineProperties(framesOf(picture), Object.getOwnPropertyDescriptors(shared)));
  Module.keptFrames = Module.keptFramesOf(0);
})();
