// The browser's side of Spirelle's window: the caption, the menu bar, the
// client canvas, the two scroll bars, message boxes and the end of the
// program. The program (WebAssembly) drives it through SpirelleUI; what the
// user does goes into a queue of input events that the program's message
// loop takes out, so that no program code ever runs inside a browser event.
//
// The page loads this as one script, spirelle-ui.js, joined (and stripped
// of comments and spaces where Emscripten's minifier runs) at build time
// from the parts in platform/web/page/ui/ in the order that
// platform/web/CMakeLists.txt lists: this part opens the one function whose
// body the parts share (its state and helpers), each part after it adds one
// concern (the loop's waits, the canvas, the menu bar, the scroll bars, the
// dialogs, the input), and end.js closes it with what the program may call.
"use strict";

const SpirelleUI = (() => {
  // Input event kinds, as the program's layer reads them.
  const EV_CHAR = 1, EV_BUTTON = 2, EV_COMMAND = 3, EV_SCROLL = 4, EV_SIZE = 5, EV_MOVE = 6,
        EV_WHEEL = 7, EV_CLOSE = 8;
  // Added to an event's kind when it is the second window's.
  const SECOND_WINDOW = 0x100;
  // One notch of a wheel as Windows counts it (WHEEL_DELTA), and what the
  // browsers report for one: 100 pixels, or 3 lines.
  const WHEEL_DELTA = 120, NOTCH_PIXELS = 100, NOTCH_LINES = 3;
  // Scroll request codes (SB_...).
  const SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4,
        SB_THUMBTRACK = 5, SB_ENDSCROLL = 8;
  const SB_HORZ = 0, SB_VERT = 1;
  // Delays of a held scroll bar button, as on Windows.
  const REPEAT_DELAY_MS = 400, REPEAT_INTERVAL_MS = 50;
  // The page's own menu item File > Copy Link: no id of the program's.
  const COPY_LINK = -2;

  const $ = (id) => document.getElementById(id);
  const queue = [];
  let wake = null;         // resolves the loop's pending wait for its turn
  let wakeOnInput = null;  // resolves its wait for input alone
  let frameCount = 0;      // display frames seen
  let ended = false;
  let dialogOpen = false;
  let trackingBar = null;  // the scroll bar held by the mouse
  let surfaceContext = null;
  let presents = 0;        // pictures shown, for whoever watches the page
  let downloads = 0;       // files handed to the browser to save

  function push(...event) {
    if (ended) return;
    queue.push(event);
    poke();
    if (wakeOnInput) {
      const w = wakeOnInput;
      wakeOnInput = null;
      w();
    }
  }

  function poke() {
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  }

