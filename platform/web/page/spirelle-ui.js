// The browser's side of Spirelle's window: the caption, the menu bar, the
// client canvas, the two scroll bars, message boxes and the end of the
// program. The program (WebAssembly) drives it through SpirelleUI; what the
// user does goes into a queue of input events that the program's message
// loop takes out, so that no program code ever runs inside a browser event.
"use strict";

const SpirelleUI = (() => {
  // Input event kinds, as the program's layer reads them.
  const EV_CHAR = 1, EV_BUTTON = 2, EV_COMMAND = 3, EV_SCROLL = 4, EV_SIZE = 5, EV_MOVE = 6,
        EV_WHEEL = 7;
  // One notch of a wheel as Windows counts it (WHEEL_DELTA), and what the
  // browsers report for one: 100 pixels, or 3 lines.
  const WHEEL_DELTA = 120, NOTCH_PIXELS = 100, NOTCH_LINES = 3;
  // Scroll request codes (SB_...).
  const SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4,
        SB_THUMBTRACK = 5, SB_ENDSCROLL = 8;
  const SB_HORZ = 0, SB_VERT = 1;
  // Delays of a held scroll bar button, as on Windows.
  const REPEAT_DELAY_MS = 400, REPEAT_INTERVAL_MS = 50;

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

  // --- the display's frames and the loop's waits --------------------------

  function onAnimationFrame() {
    if (ended) return;
    ++frameCount;
    poke();
    requestAnimationFrame(onAnimationFrame);
  }

  // Whether the program's loop must hold its frame steps: the menu loop and
  // the scroll bars' tracking hold it on Windows, and so does a message box.
  function held() {
    return inModalLoop() || dialogOpen;
  }

  // The user's own modal loops: a menu open or a scroll bar held.
  function inModalLoop() {
    return menu.isOpen() || trackingBar !== null;
  }

  // Resolves at the next display frame after `seen` in which nothing holds
  // the loop, or as soon as input waits, whichever comes first.
  function waitTurn(seen) {
    turnEnded();
    if (queue.length || (!held() && frameCount > seen)) {
      turnStarted();
      return Promise.resolve();
    }
    return new Promise((resolve) => {
      wake = () => {
        turnStarted();
        resolve();
      };
    });
  }

  // Resolves when input waits, or after `ms` milliseconds (negative: no
  // limit): the program has nothing to draw until the user does something.
  function waitInput(ms) {
    turnEnded();
    if (queue.length) {
      turnStarted();
      return Promise.resolve();
    }
    return new Promise((resolve) => {
      let timer = null;
      wakeOnInput = () => {
        if (timer !== null) clearTimeout(timer);
        turnStarted();
        resolve();
      };
      if (ms >= 0) timer = setTimeout(() => { if (wakeOnInput) wakeOnInput(); wakeOnInput = null; }, ms);
    });
  }

  // The time the program runs between two waits, summed: what it costs the
  // page per frame, for the frame-time measurements.
  let busyMs = 0, turns = 0, turnStart = null;
  function turnStarted() { turnStart = performance.now(); }
  function turnEnded() {
    if (turnStart === null) return;
    busyMs += performance.now() - turnStart;
    ++turns;
    turnStart = null;
  }

  // --- caption, canvas ---------------------------------------------------

  function setCaption(text) {
    document.title = text;
    $("caption-text").textContent = text;
  }

  // The program sees device pixels, as a Windows program that is aware of
  // the screen's resolution does: on a screen that shows two pixels to a CSS
  // pixel its surface has twice the pixels each way, its outlines stay one
  // pixel wide and the canvas goes to the screen one pixel to one.
  function scale() {
    return window.devicePixelRatio > 0 ? window.devicePixelRatio : 1;
  }
  const device = (cssPixels) => Math.round(cssPixels * scale());

  // The client area's size in the program's pixels.
  let lastSize = [-1, -1];
  function clientSize() {
    const c = $("client");
    lastSize = [device(c.clientWidth), device(c.clientHeight)];
    return lastSize;
  }

  // Shows rows [top, bottom) of the client surface, an RGBA picture of
  // width x height in the program's memory at `pixels`.
  function present(memory, pixels, width, height, top, bottom) {
    const canvas = $("surface");
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      canvas.style.width = width / scale() + "px";
      canvas.style.height = height / scale() + "px";
      top = 0;
      bottom = height;
      surfaceContext = null;
    }
    if (width <= 0 || height <= 0 || bottom <= top) return;
    if (!surfaceContext) surfaceContext = canvas.getContext("2d", { alpha: false });
    ++presents;
    const data = new Uint8ClampedArray(memory, pixels, width * height * 4);
    surfaceContext.putImageData(new ImageData(data, width, height), 0, 0, 0, top, width,
                                bottom - top);
  }

  function onResize() {
    const c = $("client");
    const size = [device(c.clientWidth), device(c.clientHeight)];
    if (size[0] === lastSize[0] && size[1] === lastSize[1]) return;
    lastSize = size;
    push(EV_SIZE, size[0], size[1], 0);
  }

  // --- the menu bar --------------------------------------------------------

  // A menu text with its & marks: the label in parts and the mnemonic.
  function parseText(text) {
    let right = false;
    if (text.startsWith("\b")) {
      right = true;
      text = text.slice(1);
    }
    const tab = text.indexOf("\t");
    const accelerator = tab >= 0 ? text.slice(tab + 1) : "";
    if (tab >= 0) text = text.slice(0, tab);
    const parts = [];
    let plain = "", mnemonic = "";
    for (let i = 0; i < text.length; ++i) {
      if (text[i] === "&" && i + 1 < text.length) {
        ++i;
        if (text[i] !== "&" && !mnemonic) {
          parts.push(plain);
          plain = "";
          mnemonic = text[i];
          parts.push({ underline: text[i] });
          continue;
        }
      }
      plain += text[i];
    }
    parts.push(plain);
    const label = parts.map((p) => (typeof p === "string" ? p : p.underline)).join("");
    // Without an & the first letter still answers, as in Windows' menus.
    const key = (mnemonic || label.trim().charAt(0)).toLowerCase();
    return { parts, label, key, right, accelerator };
  }

  function renderLabel(element, parsed) {
    for (const p of parsed.parts) {
      if (typeof p === "string") {
        element.append(p);
      } else {
        const u = document.createElement("u");
        u.textContent = p.underline;
        element.append(u);
      }
    }
  }

  const menu = (() => {
    let tops = [];           // {item, element, parsed}
    let itemsById = new Map();
    let mode = 0;            // 0 closed, 1 bar active, 2 popups open
    let activeTop = -1;
    let popups = [];         // open popups: {items, element, rows, active}
    let altAlone = false;

    function isOpen() { return mode !== 0; }

    function build(items) {
      const bar = $("menubar");
      bar.textContent = "";
      tops = [];
      itemsById = new Map();
      let right = false;
      items.forEach((item, index) => {
        const parsed = parseText(item.text);
        const el = document.createElement("div");
        el.className = "top";
        el.setAttribute("role", "menuitem");
        if (parsed.right && !right) {
          right = true;
          el.classList.add("right");
        }
        const label = document.createElement("span");
        renderLabel(label, parsed);
        el.append(label);
        el.addEventListener("mousedown", (e) => {
          if (e.button !== 0) return;
          e.preventDefault();
          e.stopPropagation();
          if (mode === 2 && activeTop === index && popups.length) close();
          else openTop(index, false);
        });
        el.addEventListener("mouseenter", () => {
          if (mode === 2 && activeTop !== index) openTop(index, false);
        });
        bar.append(el);
        tops.push({ item, element: el, parsed });
        index2map(item);
      });
    }

    function index2map(item) {
      if (item.id !== undefined && !item.popup) itemsById.set(item.id, item);
      if (item.popup) item.popup.forEach(index2map);
    }

    function setChecked(id, checked) {
      const item = itemsById.get(id);
      if (!item) return;
      item.checked = checked;
      if (item.row) item.row.classList.toggle("checked", checked);
    }

    function highlightTop(index) {
      activeTop = index;
      tops.forEach((t, i) => t.element.classList.toggle("active", i === index));
    }

    function closePopupsFrom(level) {
      while (popups.length > level) popups.pop().element.remove();
    }

    function close() {
      closePopupsFrom(0);
      highlightTop(-1);
      mode = 0;
    }

    function openTop(index, highlightFirst) {
      closePopupsFrom(0);
      mode = 2;
      highlightTop(index);
      const r = tops[index].element.getBoundingClientRect();
      openPopup(tops[index].item.popup || [], r.left, r.bottom, highlightFirst);
    }

    function openPopup(items, left, top, highlightFirst) {
      const el = document.createElement("div");
      el.className = "popup";
      el.setAttribute("role", "menu");
      const level = popups.length;
      const popup = { items, element: el, rows: [], active: -1 };
      items.forEach((item, i) => {
        if (item.separator) {
          const sep = document.createElement("div");
          sep.className = "separator";
          el.append(sep);
          popup.rows.push(null);
          return;
        }
        const parsed = parseText(item.text);
        const row = document.createElement("div");
        row.className = "item";
        row.setAttribute("role", "menuitem");
        if (item.checked) row.classList.add("checked");
        if (item.grayed) row.classList.add("grayed");
        const check = document.createElement("span");
        check.className = "check";
        const label = document.createElement("span");
        label.className = "label";
        renderLabel(label, parsed);
        // The key that does the same, in its own column at the right.
        const accelerator = document.createElement("span");
        accelerator.className = "accelerator";
        accelerator.textContent = parsed.accelerator;
        const arrow = document.createElement("span");
        if (item.popup) arrow.className = "arrow";
        row.append(check, label, accelerator, arrow);
        row.dataset.id = item.id !== undefined ? String(item.id) : "";
        item.row = row;
        item.parsed = parsed;
        row.addEventListener("mouseenter", () => {
          setActive(level, i);
          closePopupsFrom(level + 1);
          if (item.popup) openSub(level, false);
        });
        row.addEventListener("mousedown", (e) => {
          e.preventDefault();
          e.stopPropagation();
        });
        row.addEventListener("mouseup", (e) => {
          if (e.button !== 0) return;
          e.stopPropagation();
          choose(level, i);
        });
        el.append(row);
        popup.rows.push(row);
      });
      el.style.left = left + "px";
      el.style.top = top + "px";
      document.body.append(el);
      // Keep it on the page.
      const r = el.getBoundingClientRect();
      if (r.right > innerWidth) el.style.left = Math.max(0, innerWidth - r.width) + "px";
      if (r.bottom > innerHeight) el.style.top = Math.max(0, innerHeight - r.height) + "px";
      popups.push(popup);
      if (highlightFirst) move(level, 1, -1);
    }

    function setActive(level, index) {
      const p = popups[level];
      if (!p) return;
      p.active = index;
      p.rows.forEach((row, i) => row && row.classList.toggle("active", i === index));
    }

    // Moves the highlight of a popup by `step`, over separators, wrapping.
    function move(level, step, from) {
      const p = popups[level];
      const n = p.items.length;
      let i = from === undefined ? p.active : from;
      for (let k = 0; k < n; ++k) {
        i = (i + step + n) % n;
        if (!p.items[i].separator) {
          setActive(level, i);
          return;
        }
      }
    }

    function openSub(level, highlightFirst) {
      const p = popups[level];
      const item = p.items[p.active];
      if (!item || !item.popup || item.grayed) return;
      closePopupsFrom(level + 1);
      const r = p.rows[p.active].getBoundingClientRect();
      openPopup(item.popup, r.right - 2, r.top - 3, highlightFirst);
    }

    function choose(level, index) {
      const item = popups[level] && popups[level].items[index];
      if (!item || item.separator || item.grayed) return;
      if (item.popup) {
        setActive(level, index);
        openSub(level, true);
        return;
      }
      close();
      push(EV_COMMAND, item.id, 0, 0);
    }

    // A letter typed in the deepest popup: the one item with that mnemonic is
    // chosen; several take the highlight in turn.
    function mnemonic(key) {
      const level = popups.length - 1;
      const p = popups[level];
      const matches = [];
      p.items.forEach((item, i) => {
        if (!item.separator && item.parsed && item.parsed.key === key) matches.push(i);
      });
      if (matches.length === 1) choose(level, matches[0]);
      else if (matches.length > 1) {
        const next = matches.find((i) => i > p.active);
        setActive(level, next === undefined ? matches[0] : next);
      }
    }

    function topWithKey(key) {
      return tops.findIndex((t) => t.parsed.key === key);
    }

    function toggleBar() {
      if (mode === 0) {
        if (!tops.length) return;
        mode = 1;
        highlightTop(0);
      } else {
        close();
      }
    }

    // Keys while the menu bar is active or a popup open; true when used.
    function onMenuKey(e) {
      const key = e.key;
      const n = tops.length;
      if (key === "Escape") {
        if (popups.length > 1) closePopupsFrom(popups.length - 1);
        else if (popups.length === 1) {
          closePopupsFrom(0);
          mode = 1;
        } else close();
        return;
      }
      if (mode === 1) {
        if (key === "ArrowLeft") highlightTop((activeTop - 1 + n) % n);
        else if (key === "ArrowRight") highlightTop((activeTop + 1) % n);
        else if (key === "ArrowDown" || key === "ArrowUp" || key === "Enter") openTop(activeTop, true);
        else if (key.length === 1) {
          const t = topWithKey(key.toLowerCase());
          if (t >= 0) openTop(t, true);
        }
        return;
      }
      const level = popups.length - 1;
      const p = popups[level];
      const item = p.items[p.active];
      if (key === "ArrowDown") move(level, 1);
      else if (key === "ArrowUp") move(level, -1);
      else if (key === "ArrowRight") {
        if (item && item.popup) openSub(level, true);
        else openTop((activeTop + 1) % n, true);
      } else if (key === "ArrowLeft") {
        if (level > 0) closePopupsFrom(level);
        else openTop((activeTop - 1 + n) % n, true);
      } else if (key === "Enter") {
        if (p.active >= 0) choose(level, p.active);
      } else if (key.length === 1) {
        mnemonic(key.toLowerCase());
      }
    }

    function onKeyDown(e) {
      if (e.key === "Alt") {
        altAlone = !e.repeat;
        e.preventDefault();
        return true;
      }
      altAlone = false;
      if (e.key === "F10" && !e.shiftKey && !e.ctrlKey) {
        toggleBar();
        e.preventDefault();
        return true;
      }
      if (e.altKey && !e.ctrlKey && e.key.length === 1) {
        const t = topWithKey(e.key.toLowerCase());
        if (t >= 0) {
          openTop(t, true);
          e.preventDefault();
          return true;
        }
        return false;
      }
      if (mode === 0) return false;
      e.preventDefault();
      onMenuKey(e);
      return true;
    }

    function onKeyUp(e) {
      if (e.key === "Alt") {
        e.preventDefault();
        if (altAlone) toggleBar();
        altAlone = false;
        return true;
      }
      return false;
    }

    // A press anywhere else closes the menu and goes no further.
    function onPointerDownOutside(e) {
      if (mode === 0) return false;
      if (e.target.closest && (e.target.closest(".popup") || e.target.closest(".menubar")))
        return false;
      close();
      return true;
    }

    return { build, setChecked, isOpen, close, onKeyDown, onKeyUp, onPointerDownOutside };
  })();

  // --- scroll bars ---------------------------------------------------------

  function makeScrollBar(element, bar) {
    const vertical = bar === SB_VERT;
    const first = document.createElement("div");
    const second = document.createElement("div");
    const thumb = document.createElement("div");
    first.className = "arrow first";
    second.className = "arrow second";
    thumb.className = "thumb";
    element.append(first, second, thumb);
    const state = { min: 0, max: 100, pos: 0, trackPos: null };
    let repeat = null;

    const extent = () => (vertical ? element.clientHeight : element.clientWidth);
    const thickness = () => (vertical ? element.clientWidth : element.clientHeight);
    // Room for the thumb's travel between the two arrows.
    const travel = () => Math.max(0, extent() - 3 * thickness());

    function offsetOf(pos) {
      const range = state.max - state.min;
      return thickness() + (range > 0 ? Math.round(((pos - state.min) * travel()) / range) : 0);
    }

    function layout() {
      const pos = state.trackPos !== null ? state.trackPos : state.pos;
      const show = state.max > state.min && travel() > 0;
      thumb.style.display = show ? "" : "none";
      thumb.style[vertical ? "top" : "left"] = offsetOf(pos) + "px";
      element.setAttribute("aria-valuemin", state.min);
      element.setAttribute("aria-valuemax", state.max);
      element.setAttribute("aria-valuenow", state.pos);
    }

    function set(min, max, pos) {
      state.min = Math.min(min, max);
      state.max = Math.max(min, max);
      state.pos = pos;
      layout();
    }

    function send(code, pos) {
      push(EV_SCROLL, bar, code, pos);
    }

    function along(e) {
      const r = element.getBoundingClientRect();
      return vertical ? e.clientY - r.top : e.clientX - r.left;
    }

    function stopRepeat() {
      if (repeat) clearTimeout(repeat);
      repeat = null;
    }

    // A held arrow or trough repeats its request; the trough stops once the
    // thumb has reached the pointer.
    function startRepeat(code, pointer) {
      const step = () => {
        if (pointer !== null) {
          const t = offsetOf(state.pos);
          if (code === SB_PAGEUP ? t <= pointer : t + thickness() > pointer) return;
        }
        send(code, 0);
      };
      step();
      const again = () => {
        step();
        repeat = setTimeout(again, REPEAT_INTERVAL_MS);
      };
      repeat = setTimeout(again, REPEAT_DELAY_MS);
    }

    function positionAt(offset) {
      const range = state.max - state.min;
      const t = travel();
      if (t <= 0 || range <= 0) return state.pos;
      const p = state.min + Math.round(((offset - thickness()) * range) / t);
      return Math.max(state.min, Math.min(state.max, p));
    }

    element.addEventListener("pointerdown", (e) => {
      if (e.button !== 0 || ended) return;  // the middle button does nothing here
      e.preventDefault();
      element.setPointerCapture(e.pointerId);
      trackingBar = bar;
      const at = along(e);
      if (e.target === first || e.target === second) {
        e.target.classList.add("pressed");
        startRepeat(e.target === first ? SB_LINEUP : SB_LINEDOWN, null);
      } else if (e.target === thumb) {
        thumb.classList.add("pressed");
        const grab = at - offsetOf(state.pos);
        state.trackPos = state.pos;
        state.drag = (m) => {
          const p = positionAt(along(m) - grab);
          if (p !== state.trackPos) {
            state.trackPos = p;
            layout();
            send(SB_THUMBTRACK, p);
          }
        };
      } else {
        startRepeat(at < offsetOf(state.pos) ? SB_PAGEUP : SB_PAGEDOWN, at);
      }
    });
    element.addEventListener("pointermove", (e) => {
      if (state.drag) state.drag(e);
    });
    const release = (e) => {
      if (trackingBar !== bar) return;
      stopRepeat();
      for (const el of [first, second, thumb]) el.classList.remove("pressed");
      if (state.drag) {
        // The program hears where the thumb went only now.
        send(SB_THUMBPOSITION, state.trackPos);
        state.drag = null;
        state.trackPos = null;
        layout();
      }
      send(SB_ENDSCROLL, 0);
      trackingBar = null;
      if (e && e.pointerId !== undefined && element.hasPointerCapture(e.pointerId))
        element.releasePointerCapture(e.pointerId);
      poke();
    };
    element.addEventListener("pointerup", release);
    element.addEventListener("pointercancel", release);
    element.addEventListener("contextmenu", (e) => e.preventDefault());
    return { set, layout };
  }

  let scrollBars = [];

  // --- message boxes -------------------------------------------------------

  const ICONS = { 0x10: "error", 0x20: "question", 0x30: "warning", 0x40: "information" };

  // A modal box with the program's own text (never read as markup); resolves
  // with IDOK (1) when it closes, by OK, Enter, the space bar or Escape.
  function messageBox(caption, text, type) {
    menu.close();
    const dialog = $("messagebox");
    $("messagebox-caption").textContent = caption;
    $("messagebox-text").textContent = text;
    $("messagebox-icon").className = "messagebox-icon " + (ICONS[type & 0xf0] || "");
    dialogOpen = true;
    return new Promise((resolve) => {
      const done = () => {
        dialog.removeEventListener("close", done);
        dialogOpen = false;
        resolve(1);
        poke();
      };
      dialog.addEventListener("close", done);
      dialog.showModal();
      $("messagebox-ok").focus();
    });
  }

  // --- the program's dialogs ----------------------------------------------

  // A DIALOG resource shown as an HTML dialog: each control placed where the
  // resource puts it, in dialog units of an 8-point font at 96 dpi (a unit is
  // 1.5 pixels across and 1.625 down). What the user types and presses waits
  // in the dialog's own queue for the program, which answers through
  // dialogChanged; only the program ends the dialog (closeDialog).
  const DIALOG_UNIT_X = 1.5, DIALOG_UNIT_Y = 1.625;
  const programDialog = (() => {
    let element = null;
    let controls = [];   // {kind, id, element}
    let events = [];     // [1, index] text changed, [2, id] command
    let wakeDialog = null;

    function send(...event) {
      events.push(event);
      if (wakeDialog) {
        const w = wakeDialog;
        wakeDialog = null;
        w();
      }
    }

    function command(id) {
      const c = controls.find((c) => c.id === id && c.kind !== "edit" && c.kind !== "label");
      if (c && c.element.disabled) return;  // a disabled button does nothing
      send(2, id);
    }

    function place(node, c) {
      node.style.left = c.x * DIALOG_UNIT_X + "px";
      node.style.top = c.y * DIALOG_UNIT_Y + "px";
      node.style.width = c.width * DIALOG_UNIT_X + "px";
      node.style.height = c.height * DIALOG_UNIT_Y + "px";
    }

    function onKeyDown(e) {
      if (e.key === "Escape") {
        e.preventDefault();
        command(2);  // IDCANCEL
      } else if (e.key === "Enter" && !(e.target instanceof HTMLButtonElement)) {
        e.preventDefault();
        const def = controls.find((c) => c.kind === "default");
        if (def) command(def.id);
      } else if (e.altKey && e.key.length === 1) {
        // A label's mnemonic moves to the field after it, as in Windows.
        const key = e.key.toLowerCase();
        for (let i = 0; i < controls.length; ++i) {
          const c = controls[i];
          if (c.mnemonic !== key) continue;
          e.preventDefault();
          const next = c.kind === "label" ? controls.slice(i + 1).find((n) => n.kind === "edit")
                                          : c;
          if (next && next.kind === "edit") {
            next.element.focus();
            next.element.select();
          } else if (next) {
            command(next.id);
          }
          break;
        }
      }
    }

    function setText(c, text) {
      if (c.kind === "edit") {
        if (c.element.value !== text) c.element.value = text;
        return;
      }
      // Only a label that names a field, and a button, read & as a mnemonic;
      // other text (a formula's mistake) is shown as it is.
      if (!c.prefix) {
        c.element.textContent = text;
        return;
      }
      const parsed = parseText(text);
      c.mnemonic = text.includes("&") ? parsed.key : "";
      c.element.replaceChildren();
      renderLabel(c.element, parsed);
    }

    function open(form) {
      menu.close();
      element = $("programdialog");
      $("programdialog-caption").textContent = form.caption;
      const body = $("programdialog-body");
      body.replaceChildren();
      body.style.width = form.width * DIALOG_UNIT_X + "px";
      body.style.height = form.height * DIALOG_UNIT_Y + "px";
      events = [];
      controls = form.controls.map((c, index) => {
        let node;
        if (c.kind === "edit") {
          node = document.createElement("input");
          node.type = "text";
          node.spellcheck = false;
          node.autocomplete = "off";
          node.addEventListener("input", () => send(1, index));
        } else if (c.kind === "label") {
          node = document.createElement("div");
          node.className = "label";
        } else {
          node = document.createElement("button");
          node.type = "button";
          node.addEventListener("click", () => command(c.id));
        }
        place(node, c);
        body.append(node);
        const next = form.controls[index + 1];
        const prefix = c.kind === "button" || c.kind === "default" ||
                       (c.kind === "label" && next !== undefined && next.kind === "edit");
        const shown = { kind: c.kind, id: c.id, element: node, mnemonic: "", prefix };
        setText(shown, c.text);
        if (c.kind === "edit" || c.kind === "label") {
          node.id = "programdialog-control-" + c.id;
        }
        return shown;
      });
      // Labels name the field after them, for screen readers.
      controls.forEach((c, i) => {
        const next = controls[i + 1];
        if (c.kind === "label" && next && next.kind === "edit") {
          next.element.setAttribute("aria-labelledby", c.element.id);
        }
      });
      dialogOpen = true;
      element.addEventListener("keydown", onKeyDown);
      element.addEventListener("cancel", onCancel);
      element.showModal();
      const first = controls.find((c) => c.kind === "edit");
      if (first) {
        first.element.focus();
        first.element.select();
      }
    }

    // Escape closes an HTML dialog by itself: here the program decides.
    function onCancel(e) {
      e.preventDefault();
      command(2);
    }

    function changed(index, text, enabled, limit) {
      const c = controls[index];
      if (!c) return;
      setText(c, text);
      c.element.disabled = !enabled;
      if (c.kind === "edit") c.element.maxLength = limit > 0 ? limit : 524288;
    }

    // The next thing the user did, as [kind, value]; waits for one.
    function nextEvent() {
      if (events.length) return Promise.resolve(events.shift());
      return new Promise((resolve) => {
        wakeDialog = () => resolve(events.shift());
      });
    }

    // An edit field's text in the program's 8-bit set: characters beyond
    // Latin-1 become '?', as a Windows of that code page would type them.
    function fieldText(index) {
      const c = controls[index];
      if (!c || c.kind !== "edit") return "";
      return Array.from(c.element.value, (ch) => (ch.codePointAt(0) < 256 ? ch : "?")).join("");
    }

    function close() {
      if (!element) return;
      element.removeEventListener("keydown", onKeyDown);
      element.removeEventListener("cancel", onCancel);
      element.close();
      element = null;
      controls = [];
      events = [];
      wakeDialog = null;
      dialogOpen = false;
      poke();
    }

    return { open, changed, nextEvent, fieldText, close };
  })();

  // --- Save As: a name, then a download -------------------------------------

  // Asks for the file's name, starting from `name`; resolves with the name
  // chosen, or "" when the user cancelled. The browser then saves the
  // download where it saves downloads.
  function saveAs(title, name) {
    menu.close();
    const dialog = $("saveas");
    const field = $("saveas-name");
    $("saveas-caption").textContent = title;
    field.value = name;
    dialogOpen = true;
    return new Promise((resolve) => {
      const done = () => {
        dialog.removeEventListener("close", done);
        dialogOpen = false;
        const chosen = dialog.returnValue === "save" ? field.value.trim() : "";
        resolve(chosen);
        poke();
      };
      dialog.returnValue = "";
      dialog.addEventListener("close", done);
      dialog.showModal();
      field.focus();
      // The name without its extension is selected, as Save As dialogs do.
      const dot = name.lastIndexOf(".");
      field.setSelectionRange(0, dot > 0 ? dot : name.length);
    });
  }

  // Hands the bytes to the browser as a download named `name`.
  function download(name, bytes) {
    const type = /\.svg$/i.test(name) ? "image/svg+xml" : "image/png";
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    ++downloads;
  }

  // Puts text on the browser's clipboard where the page may (a page that is
  // not focused or not allowed keeps it in the program only).
  function copyText(text) {
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(() => {});
    }
  }

  // --- the help page and the end -------------------------------------------

  function openHelp(page) {
    window.open(page, "_blank", "noopener");
  }

  function programEnded(code) {
    ended = true;
    queue.length = 0;
    menu.close();
    $("window").classList.add("ended-state");
    $("ended-text").textContent =
      "Spirelle has ended" + (code ? " (exit code " + code + ")." : ".");
    $("ended").hidden = false;
    $("start-again").focus();
  }

  // The program stopped on an error of its runtime (never a message of its
  // own): before it had started, or on the way.
  function failed(message) {
    const starting = $("window").hasAttribute("aria-busy");
    ended = true;
    queue.length = 0;
    menu.close();
    $("window").classList.add("ended-state");
    $("status").textContent = starting
      ? "Spirelle could not start: " + message
      : "Spirelle stopped on an error (" + message + "); reload the page to start it again.";
  }

  // --- input ----------------------------------------------------------------

  // Characters as Windows' TranslateMessage makes them from the keys.
  const CONTROL_CHARS = { Enter: 13, Backspace: 8, Tab: 9, Escape: 27 };

  function onKeyDown(e) {
    if (ended || dialogOpen) return;
    if (menu.onKeyDown(e)) return;
    if (e.ctrlKey || e.metaKey || e.altKey) return;  // the browser's own shortcuts
    let code = 0;
    if (e.key.length === 1 || (e.key.length === 2 && e.key.codePointAt(0) > 0xffff)) {
      code = e.key.codePointAt(0);
    } else if (CONTROL_CHARS[e.key] !== undefined) {
      code = CONTROL_CHARS[e.key];
    }
    if (!code) return;
    e.preventDefault();  // no page scrolling by space, no quick find by '/'
    push(EV_CHAR, code, virtualKey(e), 0);
  }

  // Windows' virtual-key code of a key that typed something.
  const NUMPAD = { NumpadMultiply: 0x6a, NumpadAdd: 0x6b, NumpadSubtract: 0x6d,
                   NumpadDecimal: 0x6e, NumpadDivide: 0x6f, NumpadEnter: 0x0d };
  const NAMED = { Enter: 0x0d, Backspace: 0x08, Tab: 0x09, Escape: 0x1b, " ": 0x20 };
  function virtualKey(e) {
    if (NUMPAD[e.code] !== undefined) return NUMPAD[e.code];
    if (/^Numpad[0-9]$/.test(e.code)) return 0x60 + Number(e.code.slice(6));
    if (/^Key[A-Z]$/.test(e.code)) return e.code.charCodeAt(3);
    if (/^Digit[0-9]$/.test(e.code)) return e.code.charCodeAt(5);
    if (NAMED[e.key] !== undefined) return NAMED[e.key];
    return 0;
  }

  // The mouse buttons' MK_ flags: left 1, right 2, middle 16.
  function buttonFlags(buttons) {
    return (buttons & 1 ? 1 : 0) | (buttons & 2 ? 2 : 0) | (buttons & 4 ? 16 : 0);
  }

  function onKeyUp(e) {
    if (ended || dialogOpen) return;
    menu.onKeyUp(e);
  }

  function init() {
    scrollBars = [makeScrollBar($("hscroll"), SB_HORZ), makeScrollBar($("vscroll"), SB_VERT)];
    document.addEventListener("keydown", onKeyDown, true);
    document.addEventListener("keyup", onKeyUp, true);
    // A press outside an open menu closes it and goes no further.
    document.addEventListener("mousedown", (e) => {
      if (menu.onPointerDownOutside(e)) {
        e.preventDefault();
        e.stopPropagation();
      }
    }, true);
    const client = $("client");
    const at = (e) => {
      const r = client.getBoundingClientRect();
      return [Math.floor((e.clientX - r.left) * scale()), Math.floor((e.clientY - r.top) * scale())];
    };
    client.addEventListener("mousedown", (e) => {
      if (ended || e.button > 2) return;
      e.preventDefault();
      push(EV_BUTTON, e.button, ...at(e));
    });
    client.addEventListener("mouseup", (e) => {
      if (ended || e.button > 2) return;
      push(EV_BUTTON, e.button | 0x100, ...at(e));
    });
    client.addEventListener("mousemove", (e) => {
      if (ended) return;
      // Moves coalesce, as WM_MOUSEMOVE does: only the latest one waits.
      const last = queue[queue.length - 1];
      if (last && last[0] === EV_MOVE) queue.pop();
      push(EV_MOVE, buttonFlags(e.buttons), ...at(e));
    });
    // A drag that leaves the picture still belongs to it, as a captured
    // mouse does on Windows: its moves and its release come here.
    client.addEventListener("pointerdown", (e) => {
      if (e.pointerType === "mouse") client.setPointerCapture(e.pointerId);
    });
    // The wheel as WM_MOUSEWHEEL: positive away from the user, 120 a notch;
    // the parts of a notch that a touchpad gives add up.
    let wheelRest = 0;
    client.addEventListener("wheel", (e) => {
      e.preventDefault();  // the page itself never scrolls
      if (ended || !e.deltaY) return;
      const perNotch = e.deltaMode === 1 ? NOTCH_LINES : e.deltaMode === 2 ? 1 : NOTCH_PIXELS;
      wheelRest += (-e.deltaY * WHEEL_DELTA) / perNotch;
      const delta = Math.trunc(Math.max(-32768, Math.min(32767, wheelRest)));
      if (!delta) return;
      wheelRest -= delta;
      const keys = buttonFlags(e.buttons) | (e.shiftKey ? 4 : 0) | (e.ctrlKey ? 8 : 0);
      // Where the pointer is on the page, whose corner stands for the screen's.
      const x = Math.floor(e.clientX * scale()), y = Math.floor(e.clientY * scale());
      push(EV_WHEEL, delta, keys, (x & 0xffff) | (y << 16));
    }, { passive: false });
    client.addEventListener("contextmenu", (e) => e.preventDefault());
    window.addEventListener("resize", () => {
      onResize();
      scrollBars.forEach((s) => s.layout());
    });
    // Moved to a screen of another resolution (or zoomed): the same client
    // area has another number of pixels.
    const watchScale = () => {
      matchMedia(`(resolution: ${scale()}dppx)`).addEventListener("change", () => {
        onResize();
        watchScale();
      }, { once: true });
    };
    watchScale();
    window.addEventListener("blur", () => menu.close());
    $("start-again").addEventListener("click", () => location.reload());
    $("messagebox-ok").addEventListener("click", () => $("messagebox").close());
    requestAnimationFrame(onAnimationFrame);
  }

  // The page's address as the program's arguments: ?kappa=1&tau=s gives
  // --kappa=1, --tau=s (the program quotes them into its command line); an
  // empty value stays an empty value. ?help opens the help page in the
  // program's place; ?version is passed on, for a box with the version.
  // Names that are not plain option names are left out. A value with a
  // control character is refused by name (addressProblem), and none is passed.
  let addressProblem = "";
  function commandArguments(search) {
    const args = [];
    addressProblem = "";
    for (const [name, value] of new URLSearchParams(search)) {
      if (!/^[A-Za-z0-9][A-Za-z0-9-]*$/.test(name)) {
        console.warn("Spirelle: the address option " + JSON.stringify(name) +
                     " is not an option name; left out");
        continue;
      }
      if (name === "help") {
        location.replace(new URL("spirelle-help.html", location.href).href);
        return [];
      }
      const control = /[\u0000-\u001f\u007f-\u009f]/.exec(value);
      if (control) {
        const code = control[0].charCodeAt(0).toString(16).toUpperCase().padStart(4, "0");
        addressProblem = name + ": the value holds a control character (U+" + code + ")";
        return [];
      }
      args.push(name === "version" ? "--version" : "--" + name + "=" + value);
    }
    return args;
  }

  return {
    init, setCaption, scale, clientSize, present, messageBox, openHelp, programEnded, failed,
    saveAs, download, copyText, downloadCount: () => downloads,
    buildMenuBar: (items) => menu.build(items),
    checkMenuItem: (id, checked) => menu.setChecked(id, checked),
    setScrollBar: (bar, min, max, pos) => scrollBars[bar] && scrollBars[bar].set(min, max, pos),
    takeEvent: () => queue.shift(),
    frameCount: () => frameCount,
    presentCount: () => presents,
    busy: () => ({ ms: busyMs, turns, presents }),
    turnStarted, turnEnded,
    waitTurn, waitInput, held, inModalLoop, commandArguments,
    addressProblem: () => addressProblem,
    openDialog: programDialog.open,
    dialogChanged: programDialog.changed,
    dialogEvent: programDialog.nextEvent,
    dialogFieldText: programDialog.fieldText,
    closeDialog: programDialog.close,
    started() {
      $("status").textContent = "";
      $("window").removeAttribute("aria-busy");
    },
  };
})();

// The page's elements are all there: this script comes last in the body.
SpirelleUI.init();

// Emscripten's module settings, read by spirelle.js when it loads.
var Module = {
  onRuntimeInitialized() { SpirelleUI.started(); },
  onAbort(what) { SpirelleUI.failed(String(what)); },
  print(text) { console.log(text); },
  printErr(text) { console.warn(text); },
};
