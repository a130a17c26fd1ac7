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

    // A modeless one (`modeless`) holds no frame steps: the program goes on
    // working and takes its events as it pumps its messages (pendingEvent).
    function open(form, modeless) {
      menu.close();
      element = $("programdialog");
      $("programdialog-caption").textContent = form.caption;
      const body = $("programdialog-body");
      body.replaceChildren();
      body.style.width = form.width * DIALOG_UNIT_X + "px";
      body.style.height = form.height * DIALOG_UNIT_Y + "px";
      // Too wide for the screen, or on a touch screen: one column that fits.
      const compact = form.width * DIALOG_UNIT_X + 16 > innerWidth ||
                      matchMedia("(pointer: coarse)").matches;
      element.classList.toggle("compact", compact);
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
      dialogOpen = !modeless;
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

    // The next thing the user did, or null: nothing waits.
    function pendingEvent() {
      return events.length ? events.shift() : null;
    }

    // An edit field's text, every character as typed (the program takes it
    // as UTF-8).
    function fieldText(index) {
      const c = controls[index];
      if (!c || c.kind !== "edit") return "";
      return c.element.value;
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

    return { open, changed, nextEvent, pendingEvent, fieldText, close };
  })();

  // --- Save As: a name, then a download -------------------------------------

  // Asks for the file's name, starting from `name`, and its type among
  // `types` (their names, one a line; `type` the one offered, 0 the first);
  // resolves with {name, type}, the name "" when the user cancelled. The
  // browser then saves the download where it saves downloads.
  function saveAs(title, name, types = "", type = 0) {
    menu.close();
    const dialog = $("saveas");
    const field = $("saveas-name");
    const select = $("saveas-type");
    $("saveas-caption").textContent = title;
    field.value = name;
    const names = types ? types.split("\n") : [];
    select.replaceChildren(...names.map((n, i) => new Option(n, String(i), i === type, i === type)));
    select.hidden = names.length < 2;
    $("saveas-type-label").hidden = select.hidden;
    dialogOpen = true;
    return new Promise((resolve) => {
      const done = () => {
        dialog.removeEventListener("close", done);
        dialogOpen = false;
        const chosen = dialog.returnValue === "save" ? field.value.trim() : "";
        resolve({ name: chosen, type: names.length ? Number(select.value) : type });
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

  // --- Open: a file of the user's, read into the page ----------------------

  // Asks for a file (`accept`: ".csv" and the like) in the page's Open box or
  // by a file dropped on the page while it is open; resolves with {name,
  // bytes}, or null when the user cancelled.
  let droppedFile = null;  // dropped on the page: the next Open takes it
  function openFile(title, accept) {
    menu.close();
    if (droppedFile) {
      const file = droppedFile;
      droppedFile = null;
      return file.arrayBuffer().then((b) => ({ name: file.name, bytes: new Uint8Array(b) }),
                                     () => null);
    }
    const dialog = $("openfile");
    const field = $("openfile-file");
    $("openfile-caption").textContent = title;
    field.value = "";
    field.accept = accept;
    dialogOpen = true;
    return new Promise((resolve) => {
      let dropped = null;
      const onDrop = (e) => {
        e.preventDefault();
        if (e.dataTransfer && e.dataTransfer.files.length) {
          dropped = e.dataTransfer.files[0];
          dialog.close("open");
        }
      };
      const onDragOver = (e) => e.preventDefault();
      const done = async () => {
        dialog.removeEventListener("close", done);
        dialog.removeEventListener("drop", onDrop);
        dialog.removeEventListener("dragover", onDragOver);
        const file = dialog.returnValue === "open" ? dropped || field.files[0] : null;
        let answer = null;
        if (file) {
          try {
            answer = { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) };
          } catch (error) {
            console.warn("Spirelle: " + file.name + " could not be read: " + error);
          }
        }
        dialogOpen = false;
        resolve(answer);
        poke();
      };
      dialog.returnValue = "";
      dialog.addEventListener("close", done);
      dialog.addEventListener("drop", onDrop);
      dialog.addEventListener("dragover", onDragOver);
      dialog.showModal();
      field.focus();
    });
  }

  // A file dropped on the page opens as File > Open Curve Data... does (its
  // id defined for the script at build time, from app/menu_ids.h).
  function acceptDrops() {
    document.addEventListener("dragover", (e) => {
      if (!dialogOpen && !ended) e.preventDefault();
    });
    document.addEventListener("drop", (e) => {
      if (dialogOpen || ended) return;
      e.preventDefault();
      const files = e.dataTransfer ? e.dataTransfer.files : [];
      if (!files.length) return;
      droppedFile = files[0];
      push(EV_COMMAND, IDM_OPEN_CURVE_DATA, 0, 0);
    });
  }

  // Hands the bytes to the browser as a download named `name`.
  function download(name, bytes) {
    const type = /\.svg$/i.test(name) ? "image/svg+xml" : /\.jpe?g$/i.test(name) ? "image/jpeg"
               : /\.gif$/i.test(name) ? "image/gif" : /\.csv$/i.test(name) ? "text/csv"
               : "image/png";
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

  // --- the lesson's address -----------------------------------------------

  // The program's query for what it shows (its options as the address's
  // fields) becomes the page's address, without a history entry: Back still
  // leaves the page, and the address at any moment opens the same lesson.
  function replaceAddress(query) {
    try {
      history.replaceState(history.state, "", location.pathname + query + location.hash);
    } catch (e) {
      console.warn("Spirelle: the address could not be changed: " + e);
    }
  }

  // A lesson on a small sample file carries the file in its address,
  // deflated and in URL-safe base64 (curve-data=), so that the link opens
  // it without the file; one that packs into more than 4 kB asks for it.
  const largestPacked = 4096;
  let addressTurn = 0;

  async function packed(bytes) {
    if (typeof CompressionStream === "undefined") return null;
    const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream("deflate-raw"));
    const deflated = new Uint8Array(await new Response(stream).arrayBuffer());
    if (deflated.length > largestPacked) return null;
    let text = "";
    for (const b of deflated) text += String.fromCharCode(b);
    return btoa(text).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  }

  function showAddress(query, file) {
    const turn = ++addressTurn;
    replaceAddress(query);
    if (!file) return;
    packed(file).then((data) => {
      if (data && turn === addressTurn) replaceAddress(query + "&curve-data=" + data);
    }).catch(() => {});
  }

  // The file the address carries, unpacked (at most 1 MiB), or null.
  async function curveData() {
    if (!packedCurve || !/^[A-Za-z0-9_-]+$/.test(packedCurve) ||
        typeof DecompressionStream === "undefined")
      return null;
    try {
      const text = atob(packedCurve.replace(/-/g, "+").replace(/_/g, "/"));
      const deflated = Uint8Array.from(text, (c) => c.charCodeAt(0));
      const reader = new Blob([deflated]).stream()
        .pipeThrough(new DecompressionStream("deflate-raw")).getReader();
      const parts = [];
      let total = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        total += value.length;
        if (total > 1024 * 1024) {
          reader.cancel();
          return null;
        }
        parts.push(value);
      }
      const bytes = new Uint8Array(total);
      let at = 0;
      for (const p of parts) {
        bytes.set(p, at);
        at += p.length;
      }
      return bytes;
    } catch (e) {
      return null;
    }
  }

  // File > Copy Link, the page's own item: the address on the clipboard, and
  // a note that says so.
  function copyLink() {
    copyText(location.href);
    messageBox("Spirelle", "The link to this lesson is on the clipboard: opened anywhere, it " +
                           "shows the same picture.", 0x40);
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

