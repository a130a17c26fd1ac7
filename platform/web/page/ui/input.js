  // --- input ----------------------------------------------------------------

  // Characters as Windows' TranslateMessage makes them from the keys.
  const CONTROL_CHARS = { Enter: 13, Backspace: 8, Tab: 9, Escape: 27 };

  function onKeyDown(e) {
    if (ended || dialogOpen) return;
    if (menu.onKeyDown(e)) return;
    // Ctrl+Plus and Ctrl+Minus are the program's (Larger Text, Smaller
    // Text), not the browser's zoom; a pinch still moves the view.
    if (e.ctrlKey && !e.metaKey && !e.altKey && CTRL_KEYS[e.key] !== undefined) {
      e.preventDefault();
      push(EV_CHAR, 0, CTRL_KEYS[e.key], 1);
      return;
    }
    // Ctrl+O and Ctrl+S are the program's (Open Curve Data, Save Picture), as
    // the characters Windows makes of them; the browser's other shortcuts
    // stay its own.
    if (e.ctrlKey && !e.metaKey && !e.altKey && (e.code === "KeyO" || e.code === "KeyS")) {
      e.preventDefault();
      push(EV_CHAR, e.code === "KeyO" ? 15 : 19, virtualKey(e), 0);
      return;
    }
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

  // VK_OEM_PLUS and VK_OEM_MINUS, the keys of "+" (with "=") and "-".
  const CTRL_KEYS = { "+": 0xbb, "=": 0xbb, "-": 0xbd };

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
    touch.init();
    acceptDrops();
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
    // The keys pressed from the moment OK is clicked are the program's (the
    // box's close event comes a task later).
    $("messagebox-ok").addEventListener("click", () => {
      dialogOpen = false;
      $("messagebox").close();
    });
    requestAnimationFrame(onAnimationFrame);
  }

  // The page's address as the program's arguments: ?kappa=1&tau=s gives
  // --kappa=1, --tau=s (the program quotes them into its command line); a
  // field with an equals sign and nothing after it is an empty value, one
  // without it a switch (?two-colour). The fields are the options of the
  // window program (spirelle --help), the same names without their dashes.
  // The query is read as an address, not as a form: a "+" is a plus
  // (?kappa=2+sin(3*s)), a blank is written %20; an escape that does not read
  // (a lone %) is kept as it is. ?help opens the help page in the program's
  // place; ?version is passed on, for a box with the version. Names that are
  // not plain option names are left out. A value with a control character is
  // refused by name (addressProblem), and nothing is passed.
  function decodeField(text) {
    try {
      return decodeURIComponent(text);
    } catch (e) {
      return text;
    }
  }
  let addressProblem = "";
  let packedCurve = "";  // the address's curve-data=, as it came
  function commandArguments(search) {
    const args = [];
    addressProblem = "";
    packedCurve = "";
    const query = search.startsWith("?") ? search.slice(1) : search;
    for (const field of query.split("&")) {
      if (field === "") continue;
      const equals = field.indexOf("=");
      const name = decodeField(equals < 0 ? field : field.slice(0, equals));
      const value = equals < 0 ? "" : decodeField(field.slice(equals + 1));
      if (!/^[A-Za-z0-9][A-Za-z0-9-]*$/.test(name)) {
        console.warn("Spirelle: the address option " + JSON.stringify(name) +
                     " is not an option name; left out");
        continue;
      }
      // The lesson's sample file, packed: the page's own, not an option.
      if (name === "curve-data") {
        packedCurve = value;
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
      args.push(equals < 0 ? "--" + name : "--" + name + "=" + value);
    }
    return args;
  }

