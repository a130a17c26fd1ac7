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

    // File > Copy Link: the page's own item, after Copy View as Command.
    function withCopyLink(items) {
      const file = items.find((t) => parseText(t.text).label === "File");
      if (!file || !file.popup || file.popup.some((i) => i.id === COPY_LINK)) return items;
      const after = file.popup.findIndex((i) => i.text && i.text.startsWith("&Copy View as Command"));
      file.popup.splice(after < 0 ? file.popup.length : after + 1, 0,
                        { text: "Copy &Link", id: COPY_LINK });
      return items;
    }

    function build(items) {
      items = withCopyLink(items);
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

    // `beside`, for a submenu: the row it opens from, which it must not
    // cover (a finger lifted there would choose what came under it).
    function openPopup(items, left, top, highlightFirst, beside) {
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
      // Keep it on the page: a submenu without room on the right opens on the
      // left, as on Windows, and without room there either, below its row
      // (or above it).
      const r = el.getBoundingClientRect();
      if (beside && r.right > innerWidth) {
        const parent = popups[popups.length - 1].element.getBoundingClientRect();
        if (parent.left - r.width + 2 >= 0) {
          el.style.left = parent.left - r.width + 2 + "px";
        } else {
          el.style.left = Math.max(0, Math.min(beside.left + 16, innerWidth - r.width)) + "px";
          const below = beside.bottom + r.height <= innerHeight;
          el.style.top = (below ? beside.bottom : Math.max(0, beside.top - r.height)) + "px";
        }
      } else {
        if (r.right > innerWidth) el.style.left = Math.max(0, innerWidth - r.width) + "px";
        // A menu of the bar stays below it, scrolling when the screen is too
        // low for it (a phone on its side): moved up, it would cover its own
        // title, where the finger that opened it still is.
        if (r.bottom > innerHeight && !beside && innerHeight - top >= 120) {
          el.style.boxSizing = "border-box";
          el.style.maxHeight = innerHeight - top + "px";
        }
        else if (r.bottom > innerHeight)
          el.style.top = Math.max(0, innerHeight - r.height) + "px";
      }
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
      openPopup(item.popup, r.right - 2, r.top - 3, highlightFirst, r);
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
      if (item.id === COPY_LINK) copyLink();
      else push(EV_COMMAND, item.id, 0, 0);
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

