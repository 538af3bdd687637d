// What the page adds to the program's module (screen/web/facility.d.ts): the helpers its scripts
// share, each tool's record for the others (its type beside the tool, in its script), and the
// functions page_main.cpp exports to the scripts (a picture by its number p, text and buffers by
// their address in the WebAssembly's memory).

interface ProgramModule {
  page: SharedHelpers;
  /** The tables of the page's words, by language (page/words/). */
  wordTables: Record<string, WordTable>;
  /** The keys a button keeps from the program; those a control of the toolbar keeps. */
  pageButtonKeys: string[];
  pageToolbarKeys: string[];
  /** The link's fragment as the address holds it, for the program. */
  pageLinkFragment(): string;
  /** The link to what is shown; with `task`, to that task (as linkToShown in page_main.cpp takes it). */
  pageShownAddress(task?: number): string;

  // -- Each tool's record for the others; each type is declared in the tool's script.
  layout: Layout;
  keptFrames: KeptFrames;
  keptFramesOf(picture: number): KeptFrames;
  plot: Plots;
  graphs: Graphs;
  graphsDrawn: GraphsDrawn;
  downloads: Downloads;
  graphPointing: GraphPointing;
  worksheet: Worksheet;
  stepping: Stepping;
  comparison: Comparison;
  largeKeys: LargeKeys;
  hearing: Hearing;
  sheetDialog(name: string, heading: string, sheetLabel: string): SheetDialog;
  taskList: PreparedTask[];
  taskPredictions: TaskPredictions;
  tasks: Tasks;

  // -- Stepping through the kept frames ("Standbild").
  _stepFrameShown(picture: number): number;
  _stepFrameOldest(picture: number): number;
  _stepFrameNewest(picture: number): number;
  _stepShowFrame(picture: number, frame: number): void;
  _stepGoOn(picture: number): number;
  _stepGoOnAfresh(picture: number): void;
  // -- "Vergleich": a further picture with another end; the picture's own inputs.
  _pageAddPicture(end: number): number;
  _pageRemovePicture(picture: number): void;
  _pageBetweenFrames(picture: number): number;
  _pageChoosesEndAt(x: number, y: number): number;
  _pageChoosesEndByKey(character: number): number;
  // -- The scene link the page was opened with, and the link to what is shown.
  _linkStandAt(): number;
  _linkNotes(): number;
  _linkComparedEnd(): number;
  _linkSecondParticle(): number;
  _linkLargeKeys(): number;
  _linkHearing(): number;
  _linkLastParticle(): number;
  _linkTask(): number;
  _linkLanguage(): number;
  _linkOwnText(part: number): number;
  _linkOwnNumber(part: number): number;
  _linkTaskDecimals(): number;
  _linkNewTaskNotes(): number;
  _linkScene(): number;
  _linkPageChoices(): number;
  _linkToShown(standing: number, secondParticle: number, comparedEnd: number, largeKeys: number, hearing: number,
               task: number): number;
  // -- The kept frames, the scene's words and the places in the picture.
  _pageValueName(index: number): number;
  _pageSceneWords(): number;
  _pageKeptFrame(picture: number, frame: number): number;
  _pageKeptBand(picture: number, frame: number, given: number): number;
  _pageGivenDisplacements(): number;
  _pageKeptFramesRenewed(picture: number): number;
  _pageBandHeight(): number;
  _pageBallCentre(): number;
  _pageButtonBand(entry: number): number;
}

// The QR encoder from npm (lean-qr), given to the page before the module.
declare var leanQr: {
  generate(text: string): {size: number; get(x: number, y: number): boolean};
};
