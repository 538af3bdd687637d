// The contract of the facility's browser window: every hook on Module, by who sets it (the backend
// web_window.cpp through Emscripten, the facility's scripts in this folder, or the program's page),
// and what the program's WebAssembly exports to the scripts. TypeScript checks the scripts against
// it (tsconfig.json); the scripts run in the order start.js names. A program's page adds its own
// members to ProgramModule in a declaration file of its own.

/** x, y, width, height: a rectangle of the window in device pixels. */
type Area = [number, number, number, number];
/** width, height in device pixels. */
type Size = [number, number];
/** The name of one of the program's events. */
type ProgramEvent = keyof ProgramEvents;

/** The lists of hooks on the program's events; whichever script comes first makes a list. */
interface ProgramEvents {
  /** Each called at the start of each of the programs' waits. */
  webOnWait: Array<() => void>;
  /** Each called after each picture shown (or found the same). */
  webOnPicture: Array<() => void>;
  /** Each called (true, p) when picture p's program ended, (false, 0) on a restart. */
  webOnEnd: Array<(ended: boolean, picture: number) => void>;
  /** Each called (p, canvas) when picture p comes. */
  webOnPictureAdded: Array<(picture: number, canvas: HTMLCanvasElement) => void>;
  /** Each called after the pictures were placed: whether they fill the window's width. */
  webOnPlaced: Array<(filling: boolean) => void>;
}

/** The pictures' name, size and the key buffer, as the backend listened (webListen). */
interface WebSetup {
  pictureName: string;
  width: number;
  height: number;
  /** Where in the WebAssembly's memory the name of a key typed goes, and its room in bytes. */
  keyName: number;
  keySize: number;
}

/** Counts for the benchmarks and tests. */
interface WebStats {
  waits: number;
  lastWaitMs: number;
  firstPictureMs: number;
  pictures: number;
}

interface ProgramModule extends ProgramEvents {
  // -- Called by the backend.
  /** Names the page and its width x height pictures, connects the events. */
  webListen(title: string, pictureName: string, width: number, height: number, keyName: number, keySize: number): void;
  /** Picture p came (its canvas is made). */
  webPictureAdded(picture: number): void;
  /** Picture p left. */
  webPictureRemoved(picture: number): void;
  /** The first picture's program came to its wait: its time runs from now. */
  webWaitBegins(): void;
  /** The programs' wait: resumes them at its deadline, or at an input where forInput is set. */
  webWait(ms: number, forInput: number): void;
  /** Picture p changed: it is shown at the next animation frame. */
  webPictureChanged(picture: number): void;
  /** Puts rowCount rows of RGBA pixels (a view of the WebAssembly's memory) on p's canvas from row firstRow on. */
  webShowRows(picture: number, rgba: Uint8Array<ArrayBuffer>, width: number, firstRow: number, rowCount: number): void;
  /** Tells picture p whether the page has the focus. */
  webSyncFocus(picture: number): void;
  /** Picture p's program ended; its last picture stays. */
  webEnded(picture: number): void;

  // -- Set by the facility's scripts, for each other and for the page.
  /** An input event came: a wait for input ends. */
  webWake(): void;
  /** Shows a changed picture at once. */
  webPresentNow(): void;
  /** Keeps `then` for after a picture that comes late; says whether it did. */
  webLate(then: () => void): boolean;
  webSetup: WebSetup;
  /** A page point (CSS pixels) in device pixels from p's canvas corner. */
  webCanvasPoint(picture: number, clientX: number, clientY: number): Size;
  /** The pictures' canvases by number (null where a picture left); the first's, once it came. */
  webCanvases: Array<HTMLCanvasElement | null>;
  webCanvas: HTMLCanvasElement;
  /** The pointer on p's pixel (x, y), as on the picture; tap set as a finger touches down. */
  webPointAtPixel(picture: number, x: number, y: number, buttons: number, tap: number | boolean): void;
  /** Starts the first picture's program afresh. */
  webRestart(): void;
  /** Lets time stand still (now set), or go on; endWaitNow ends the wait it stood in at once. */
  webStandStill(now: boolean, endWaitNow?: boolean): void;
  webTimeStandsStill(): boolean;
  /** Whether a changed picture waits for the next animation frame. */
  webPicturePending(): boolean;
  /** Places the pictures anew (the page's parts changed). */
  webPlacePicture(): void;
  /** The first picture's size, were the pictures' area `area`. */
  webPictureSizeIn(area: Area): Size;
  webStats: WebStats;
  /** Emscripten's: starts the WebAssembly embedded in the page. */
  instantiateWasm(imports: WebAssembly.Imports, receive: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void): object;
  onAbort(what: unknown): void;

  // -- Set by the page where it has something to say; the facility does without them.
  /** The window less the page's own controls. */
  webWindowArea?: (whole: Area, ratio: number) => Area;
  /** That part less the page's tools: one area for all pictures, or each picture's by its number. */
  webPictureArea?: (area: Area, ratio: number, pictureSize: (width: number, height: number) => Size) => Area | Area[];
  /** Whether a control of the page keeps the key (the program does not get it). */
  webKeepsKey?: (event: KeyboardEvent) => boolean;
  /** The [picture, key] pairs a key typed on picture p reaches. */
  webKeyTargets?: (picture: number, key: string) => Array<[number, string]>;
  /** The pictures a pointer on picture p at point (null: none, or no buttons) reaches. */
  webPointerTargets?: (picture: number, point: [number, number] | null, buttons: number) => number[];

  // -- The backend's exports (web_window.cpp).
  _webResume(): void;
  _webRestart(): void;
  _webPresent(): void;
  _webLayout(picture: number, width: number, height: number, fill: number | boolean): number;
  _webKeyDown(picture: number, name: number): number;
  _webPointer(picture: number, x: number, y: number, buttons: number, tap: number | boolean): void;
  _webPointerAtPixel(picture: number, x: number, y: number, buttons: number, tap: number | boolean): void;
  _webPointerLeft(picture: number): void;
  _webPicturePoint(picture: number, x: number, y: number): number;
  _webActivated(picture: number, active: number | boolean): void;
}

declare var Module: ProgramModule;
// Emscripten's views of the WebAssembly's memory, and its helpers.
// (The memory is no shared one: the program runs in one thread.)
declare var HEAPU8: Uint8Array<ArrayBuffer>;
declare var HEAP32: Int32Array<ArrayBuffer>;
declare var HEAPF64: Float64Array<ArrayBuffer>;
declare function UTF8ToString(pointer: number, maxBytes?: number): string;
declare function stringToUTF8(text: string, pointer: number, maxBytes: number): number;
declare function tryParseAsDataURI(address: string): Uint8Array<ArrayBuffer>;
declare var wasmBinaryFile: string;
