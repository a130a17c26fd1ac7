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
    // Where the bar stands, and a position held within its range (for the
    // two-finger pan, which moves the picture as the bars do).
    const position = () => state.pos;
    const clamp = (p) => Math.max(state.min, Math.min(state.max, p));
    return { set, layout, position, clamp };
  }

  let scrollBars = [];

