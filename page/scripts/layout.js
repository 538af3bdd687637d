// The page's layout: the one part that places every region of the page in the window, in this
// order: the toolbar, the large keys, the panels ("Aufgaben", then "Diagramme"), and the pictures
// (one, or two side by side or one above the other, never over each other). The toolbar stands above the pictures, or
// as a column at their right in a wide, low window (page.html's style); the controls that do not
// fit it go, in their order, into its menu "Mehr". Each tool declares its region
// (Module.layout.declare(name, region)): whether it is shown, what it needs, and `put`, which gives
// it the box chosen for it; no tool places another. Nothing stands over a picture but what the user
// opened: the menu and the dialogs (QR-Code, Arbeitsblatt), which cover the window while open.
// Areas and boxes are [left, top, width, height] in device pixels. The facility's placement
// (screen/web/placement.js) asks for the pictures' part of the window through the two hooks set
// here, and only here: webWindowArea (the window less the toolbar and the keys) and webPictureArea
// (that part less the panel, split between the pictures). Runs before the program starts, after
// the shell and before the tools.
//
// The regions the tools declare:
// - "keys" (large_keys.js): {element, gap, fonts, shown(size, ratio), heightAt(width, font),
//   widestKey()}; shown(size, ratio) says whether they are wanted, `size()` giving the first
//   picture's [width, height] without them; heightAt and widestKey measure them in CSS pixels.
//   They take a strip where the first picture keeps its size: below the pictures, as wide as their
//   part, else beside them, as narrow as their widest key allows at the largest text that fits;
//   else at the top of the toolbar's column at the side; else below all the same.
// - "tasks" (tasks.js) and "panel" (panel.js): {shown(), minWidth, minHeight, gap, put(box, ratio,
//   beside)}: the panels shown, beside the pictures where they keep as large a size there as below
//   them, else below them; two share their box, side by side where it is wider than high, else the
//   tasks above the graphs.

/**
 * The large keys' region (large_keys.js); its lengths are in CSS pixels.
 * @typedef {object} LayoutKeys
 * @property {HTMLElement} element
 * @property {number} gap Between the keys, and between them and the pictures.
 * @property {number[]} fonts The text sizes to try, largest first.
 * @property {(size: () => Size, ratio: number) => boolean} shown Whether they are wanted.
 * @property {(width: number, font: number) => number} heightAt Their height at that width and text size.
 * @property {() => number} widestKey The widest key's width.
 */
/**
 * A panel's region: "Aufgaben" (tasks.js), "Diagramme" (panel.js); its lengths are in CSS pixels.
 * @typedef {object} LayoutPanel
 * @property {() => boolean} shown
 * @property {number} minWidth
 * @property {number} minHeight
 * @property {number} gap
 * @property {(box: Area, ratio: number, beside: boolean) => void} put Gives it its box, beside the pictures or below.
 */
/**
 * The regions the tools declare, by name.
 * @typedef {{keys?: LayoutKeys, tasks?: LayoutPanel, panel?: LayoutPanel}} LayoutRegions
 */
/**
 * The page's layout (Module.layout), to which each tool declares its region.
 * @typedef {object} Layout
 * @property {<N extends keyof LayoutRegions>(name: N, region: NonNullable<LayoutRegions[N]>) => void} declare
 */

(() => {
  "use strict";
  const PICTURE_GAP = 8;  // CSS pixels between two pictures
  const MOST_ROWS = 2;    // the rows the toolbar above the pictures may take
  const MENU_MARGIN = 8;  // CSS pixels between the menu and the window's edges
  /** @type {LayoutRegions} */
  const regions = {};
  Module.layout = {declare: (name, region) => { regions[name] = region; }};

  // -- The toolbar and its menu. Its controls, in their order (page.html), stay in the toolbar as
  // far as they fit: within the window's height in the column at the side; above the pictures in
  // one row, or in MOST_ROWS rows where the pictures keep their size below them. The rest go, in
  // the same order, into the menu, which "Mehr" opens.
  const toolbar = /** @type {HTMLElement} */ (document.getElementById("toolbar")),
        more = /** @type {HTMLButtonElement} */ (document.getElementById("more"));
  const menu = /** @type {HTMLElement} */ (document.getElementById("more-menu")),
        turnHint = /** @type {HTMLElement} */ (document.getElementById("turn-hint"));
  const controls = Array.from(toolbar.children).filter(e => e !== more && e !== menu && e !== turnHint);
  const inColumn = () => toolbar.getBoundingClientRect().left > 0;
  // The rows of the toolbar's controls that are shown.
  const rows = () => {
    const shown = Array.from(toolbar.children).filter(e => e !== menu && e !== turnHint && e.getClientRects().length);
    let count = 0, rowBottom = -Infinity;
    for (const box of shown.map(e => e.getBoundingClientRect())) {
      if (box.top >= rowBottom - 0.5) {
        count++;
        rowBottom = box.bottom;
      } else rowBottom = Math.max(rowBottom, box.bottom);
    }
    return count;
  };
  /** @param {number} most */
  const fits = most => inColumn() ? toolbar.scrollHeight <= toolbar.clientHeight + 0.5 : rows() <= most;
  // Moves the controls that do not fit within `most` rows into the menu, the last ones first.
  /** @param {number} most */
  const fitInRows = most => {
    for (const control of controls) if (control.parentNode !== toolbar) more.before(control);
    more.hidden = true;
    if (fits(most)) return;
    more.hidden = false;
    for (let k = controls.length - 1; k >= 0 && !fits(most); k--) menu.prepend(controls[k]);
  };
  // The first picture's size below the toolbar as it stands now, in device pixels.
  const pictureSize = () => {
    const ratio = window.devicePixelRatio || 1;
    return Module.webPictureSizeIn(besideToolbar([0, 0, Math.floor(innerWidth * ratio), Math.floor(innerHeight * ratio)], ratio));
  };
  // While the menu is open its controls stay where they are (a control moved would lose the
  // focus, the menu its scrolling); a new size of the window closes it.
  const fitToolbar = () => {
    if (!menu.hidden) return placeMenu();
    const focused = document.activeElement;  // a control moved on trial loses the focus: it gets it back
    fitInRows(MOST_ROWS);
    if (!inColumn() && rows() >= 2) {
      const belowMore = pictureSize();
      fitInRows(1);
      const belowOne = pictureSize();
      if (belowOne[0] === belowMore[0] && belowOne[1] === belowMore[1]) fitInRows(MOST_ROWS);
    }
    if (focused instanceof HTMLElement && focused !== document.activeElement && focused.isConnected &&
        !focused.closest("[hidden]")) focused.focus({preventScroll: true});
  };
  // The menu under "Mehr", or at the left of the column, within the window.
  const placeMenu = () => {
    if (menu.hidden) return;
    const button = more.getBoundingClientRect();
    const top = inColumn() ? Math.max(MENU_MARGIN, button.bottom - menu.offsetHeight) : button.bottom + 4;
    Object.assign(menu.style, {top: top + "px", maxHeight: Math.max(innerHeight - top - MENU_MARGIN, Module.page.FINGER) + "px",
                               right: innerWidth - (inColumn() ? toolbar.getBoundingClientRect().left - 4 : button.right) + "px"});
  };
  /** @param {boolean} shown */
  const showMenu = shown => {
    if (shown === !menu.hidden) return;
    menu.hidden = !shown;
    more.setAttribute("aria-expanded", String(shown));
    if (shown) placeMenu();
    else Module.webPlacePicture();  // the toolbar fitted anew
  };
  window.addEventListener("resize", () => showMenu(false));
  more.addEventListener("click", () => showMenu(/** @type {boolean} */ (menu.hidden)));
  // A button chosen in the menu closes it, so that what it opens is seen; but for a button of a
  // group in it (the steps through the frames), which is pressed again and again.
  menu.addEventListener("click", event => {
    const button = /** @type {Element} */ (event.target).closest("button");
    if (button && button.parentElement === menu) showMenu(false);
  });
  // Escape on the menu or its button closes it, and stays theirs; a press elsewhere closes it too,
  // and does what it does there.
  for (const element of [menu, more])
    element.addEventListener("keydown", event => {
      if (event.key !== "Escape" || menu.hidden) return;
      event.stopPropagation();
      showMenu(false);
      more.focus();
    });
  window.addEventListener("pointerdown", event => {
    if (!menu.hidden && !menu.contains(/** @type {Node | null} */ (event.target)) &&
        !more.contains(/** @type {Node | null} */ (event.target))) showMenu(false);
  }, true);
  // A control that grows or shrinks (a new label, a status, the steps shown) may fit no longer, or again.
  const resized = new ResizeObserver(() => Module.webPlacePicture());
  resized.observe(toolbar);
  for (const control of controls) resized.observe(control);

  // The pictures' part of the window: below the toolbar, or at its left where it is a column.
  /**
   * @param {Area} whole
   * @param {number} ratio
   * @returns {Area}
   */
  const besideToolbar = (whole, ratio) => {
    const bar = toolbar.getBoundingClientRect();
    const barTop = Math.ceil(bar.bottom * ratio);
    return bar.left > 0 ? [0, 0, Math.floor(bar.left * ratio), whole[3]]
                        : [0, barTop, whole[2], Math.max(whole[3] - barTop, 1)];
  };

  // -- The large keys, in `area`; returns the pictures' part that they leave.
  /**
   * @param {Area} area
   * @param {number} ratio
   * @returns {Area}
   */
  const placeKeys = (area, ratio) => {
    const keys = regions.keys;
    if (!keys) return area;
    const element = keys.element, fonts = keys.fonts;
    /** @type {Size | null} */
    let first = null;  // the first picture's size without the keys
    const size = () => first || (first = Module.webPictureSizeIn(area));
    element.hidden = !keys.shown(size, ratio);
    if (element.hidden) return area;
    const gap = Math.round(keys.gap * ratio);
    /** @param {Area} rest */
    const keeps = rest => rest[2] > 0 && rest[3] > 0 &&
                          Module.webPictureSizeIn(rest).every((length, i) => length === size()[i]);
    /**
     * @param {Area} box
     * @param {number} font
     */
    const put = (box, font) => Object.assign(element.style, {left: box[0] / ratio + "px", top: box[1] / ratio + "px",
                                                             width: box[2] / ratio + "px", fontSize: font + "px"});
    const belowHeight = Math.ceil(keys.heightAt(area[2] / ratio, fonts[0]) * ratio) + gap;
    /** @type {Area} */
    const below = [area[0], area[1], area[2], area[3] - belowHeight];
    if (keeps(below)) {
      put([area[0], area[1] + below[3] + gap, area[2], belowHeight - gap], fonts[0]);
      return below;
    }
    for (const font of fonts) {
      keys.heightAt(area[2] / ratio, font);
      const widest = keys.widestKey();
      for (let columns = 4; columns >= 1; columns--) {
        const width = columns * widest + (columns - 1) * keys.gap;
        const besideWidth = Math.ceil(width * ratio) + gap;
        /** @type {Area} */
        const beside = [area[0], area[1], area[2] - besideWidth, area[3]];
        if (keys.heightAt(width, font) * ratio <= area[3] && keeps(beside)) {
          put([area[0] + beside[2] + gap, area[1], besideWidth - gap, area[3]], font);
          return beside;
        }
      }
    }
    if (inColumn()) {  // at the top of the column, more keys in a row
      Object.assign(element.style, {left: "", top: "", width: "", fontSize: fonts[1] + "px"});
      toolbar.prepend(element);
      return area;
    }
    put([area[0], area[1] + below[3] + gap, area[2], belowHeight - gap], fonts[0]);
    return below;
  };

  Module.webWindowArea = (whole, ratio) => {
    const keys = regions.keys && regions.keys.element;
    if (keys && keys.parentNode === toolbar) toolbar.after(keys);  // measured out of the toolbar
    fitToolbar();
    const rest = placeKeys(besideToolbar(whole, ratio), ratio);
    if (keys && keys.parentNode === toolbar) fitToolbar();
    return rest;
  };

  // -- The panels, in `area`, where the pictures have the size `pictureSize(width, height)` in an
  // area of that size; returns the pictures' part that they leave.
  /**
   * @param {Area} area
   * @param {number} ratio
   * @param {(width: number, height: number) => Size} pictureSize
   * @returns {Area}
   */
  const placePanels = (area, ratio, pictureSize) => {
    const panels = [regions.tasks, regions.panel].flatMap(panel => panel && panel.shown() ? [panel] : []);
    if (!panels.length) return area;
    const left = area[0], top = area[1], width = area[2], height = area[3];
    const gap = Math.round(Math.max(...panels.map(panel => panel.gap)) * ratio);
    const minWidth = Math.max(...panels.map(panel => panel.minWidth)), minHeight = Math.max(...panels.map(panel => panel.minHeight));
    const beside = pictureSize(Math.max(width - Math.round(minWidth * ratio) - gap, 1), height);
    const below = pictureSize(width, Math.max(height - Math.round(minHeight * ratio) - gap, 1));
    if (beside[0] >= below[0]) {
      sharePanels(panels, [left + beside[0] + gap, top, width - beside[0] - gap, height], gap, ratio, true);
      return [left, top, beside[0], height];
    }
    sharePanels(panels, [left, top + below[1] + gap, width, height - below[1] - gap], gap, ratio, false);
    return [left, top, width, below[1]];
  };
  // Gives each panel its part of `box`: the whole, or a half, side by side where it is wider than high.
  /** @type {(panels: LayoutPanel[], box: Area, gap: number, ratio: number, beside: boolean) => void} */
  const sharePanels = (panels, box, gap, ratio, beside) => {
    if (panels.length === 1) return panels[0].put(box, ratio, beside);
    const across = box[2] > box[3], first = Math.floor(((across ? box[2] : box[3]) - gap) / 2);
    panels[0].put(across ? [box[0], box[1], first, box[3]] : [box[0], box[1], box[2], first], ratio, beside);
    panels[1].put(across ? [box[0] + first + gap, box[1], box[2] - first - gap, box[3]]
                         : [box[0], box[1] + first + gap, box[2], box[3] - first - gap], ratio, beside);
  };

  // -- The pictures: one takes the whole part; two have the same size, side by side or one above
  // the other, whichever gives each the larger size, together in the middle of their part.
  // Returns each picture's part by its number.
  Module.webPictureArea = (area, ratio, pictureSize) => {
    const numbers = Module.webCanvases.flatMap((canvas, number) => canvas ? [number] : []);
    if (numbers.length < 2) return placePanels(area, ratio, pictureSize);
    const gap = Math.round(PICTURE_GAP * ratio);
    /**
     * @param {number} width
     * @param {number} height
     * @returns {{beside: boolean, size: Size}}
     */
    const pair = (width, height) => {
      const beside = pictureSize(Math.max(Math.floor((width - gap) / 2), 1), height);
      const below = pictureSize(width, Math.max(Math.floor((height - gap) / 2), 1));
      return beside[0] >= below[0] ? {beside: true, size: [2 * beside[0] + gap, beside[1]]}
                                   : {beside: false, size: [below[0], 2 * below[1] + gap]};
    };
    const room = placePanels(area, ratio, (width, height) => pair(width, height).size);
    const chosen = pair(room[2], room[3]);
    const left = room[0] + Math.floor((room[2] - chosen.size[0]) / 2);
    const top = room[1] + Math.floor((room[3] - chosen.size[1]) / 2);
    const width = chosen.beside ? (chosen.size[0] - gap) / 2 : chosen.size[0];
    const height = chosen.beside ? chosen.size[1] : (chosen.size[1] - gap) / 2;
    /** @type {Area[]} */
    const parts = [];
    parts[numbers[0]] = [left, top, width, height];
    parts[numbers[1]] = chosen.beside ? [left + width + gap, top, width, height] : [left, top + height + gap, width, height];
    return parts;
  };
})();
