  // --- touch and pen --------------------------------------------------------

  // Fingers and pens on the picture, as pointer events, turned into what the
  // mouse and the scroll bars do: one finger dragging turns the view (the
  // middle-button drag), two fingers pinching move nearer or farther (the
  // wheel), two fingers dragging pan (the scroll bars), a tap is a left
  // click (nearer) and a tap of two fingers a right click (farther). The page
  // neither zooms nor scrolls under the picture (touch-action: none).
  const TAP_SLOP = 10;              // CSS pixels a tap may wander
  const TAP_MS = 500;               // longer is not a tap
  const NOTCHES_PER_DOUBLING = 2;   // a pinch to twice the spread: two notches

  const touch = (() => {
    const pointers = new Map();  // pointerId -> {x, y} in CSS pixels of the page
    let gesture = null;

    function point(x, y) {
      const r = $("client").getBoundingClientRect();
      return [Math.floor((x - r.left) * scale()), Math.floor((y - r.top) * scale())];
    }

    function spread() {
      const [a, b] = [...pointers.values()];
      return { mid: [(a.x + b.x) / 2, (a.y + b.y) / 2], distance: Math.hypot(a.x - b.x, a.y - b.y) };
    }

    function endTurn(at) {
      if (gesture && gesture.turning) push(EV_BUTTON, 1 | 0x100, ...at);
      if (gesture) gesture.turning = false;
    }

    function endPan() {
      if (!gesture || !gesture.panned) return;
      for (const bar of [SB_HORZ, SB_VERT]) push(EV_SCROLL, bar, SB_ENDSCROLL, 0);
      gesture.panned = false;
    }

    function onDown(e) {
      if (e.pointerType === "mouse" || ended || dialogOpen) return;
      e.preventDefault();  // no mouse events made up from it, no page gestures
      if (menu.isOpen()) menu.close();
      $("client").setPointerCapture(e.pointerId);
      pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
      const now = performance.now();
      if (pointers.size === 1) {
        gesture = { fingers: 1, start: [e.clientX, e.clientY], time: now, turning: false,
                    moved: false };
      } else if (pointers.size === 2 && gesture) {
        const last = pointers.get([...pointers.keys()][0]);
        endTurn(point(last.x, last.y));
        const s = spread();
        gesture = { fingers: 2, start: s.mid, distance: s.distance, time: gesture.time,
                    moved: gesture.moved, zoomRest: 0, panned: false,
                    from: scrollBars.map((b) => b.position()), sent: [null, null] };
      } else {
        gesture = { fingers: pointers.size, done: true };  // three fingers: nothing
      }
    }

    function onMove(e) {
      const p = pointers.get(e.pointerId);
      if (!p || !gesture || gesture.done) return;
      e.preventDefault();
      p.x = e.clientX;
      p.y = e.clientY;
      if (gesture.fingers === 1) {
        const far = Math.hypot(p.x - gesture.start[0], p.y - gesture.start[1]) > TAP_SLOP;
        if (!gesture.turning && far) {
          gesture.turning = gesture.moved = true;
          push(EV_BUTTON, 1, ...point(...gesture.start));
        }
        if (gesture.turning) {
          const last = queue[queue.length - 1];
          if (last && last[0] === EV_MOVE) queue.pop();  // moves coalesce
          push(EV_MOVE, 16, ...point(p.x, p.y));        // MK_MBUTTON
        }
        return;
      }
      // Each finger's move comes as an event of its own: two fingers are
      // looked at together once a display frame, so that a pan does not
      // read as a pinch between the two halves of one move.
      if (gesture.fingers !== 2 || pointers.size !== 2 || gesture.pending) return;
      gesture.pending = requestAnimationFrame(() => twoFingers(gesture));
    }

    function twoFingers(g) {
      if (!g || g !== gesture || !g.pending) return;
      g.pending = 0;
      if (pointers.size !== 2) return;
      const s = spread();
      const dx = s.mid[0] - g.start[0], dy = s.mid[1] - g.start[1];
      if (Math.hypot(dx, dy) > TAP_SLOP || Math.abs(s.distance - g.distance) > TAP_SLOP)
        g.moved = true;
      // Spreading the fingers moves nearer, as the wheel turned away does.
      if (g.distance > 0 && s.distance > 0) {
        g.zoomRest += WHEEL_DELTA * NOTCHES_PER_DOUBLING * Math.log2(s.distance / g.distance);
        g.distance = s.distance;
        const delta = Math.trunc(Math.max(-32768, Math.min(32767, g.zoomRest)));
        if (delta) {
          g.zoomRest -= delta;
          const x = Math.floor(s.mid[0] * scale()), y = Math.floor(s.mid[1] * scale());
          push(EV_WHEEL, delta, 0, (x & 0xffff) | (y << 16));
        }
      }
      // The picture follows the fingers, as far as the scroll bars go.
      const moves = [dx, dy];
      [SB_HORZ, SB_VERT].forEach((bar) => {
        const b = scrollBars[bar];
        const target = b.clamp(Math.round(g.from[bar] - moves[bar] * scale()));
        if (target !== g.sent[bar] && (g.sent[bar] !== null || target !== g.from[bar])) {
          g.sent[bar] = target;
          g.panned = true;
          push(EV_SCROLL, bar, SB_THUMBPOSITION, target);
        }
      });
    }

    function onUp(e, cancelled) {
      const p = pointers.get(e.pointerId);
      if (!p) return;
      if (gesture && gesture.pending) {
        cancelAnimationFrame(gesture.pending);
        twoFingers(gesture);  // the last move counts
      }
      pointers.delete(e.pointerId);
      if (!gesture) return;
      const tap = !cancelled && !gesture.moved && !gesture.done &&
                  performance.now() - gesture.time < TAP_MS;
      if (gesture.fingers === 1) {
        const at = point(p.x, p.y);
        if (gesture.turning) {
          endTurn(at);
        } else if (tap) {
          push(EV_BUTTON, 0, ...at);
          push(EV_BUTTON, 0x100, ...at);
        }
      } else if (gesture.fingers === 2) {
        endPan();
        if (tap) {
          const at = point((p.x + [...pointers.values()][0].x) / 2,
                           (p.y + [...pointers.values()][0].y) / 2);
          push(EV_BUTTON, 2, ...at);
          push(EV_BUTTON, 2 | 0x100, ...at);
        }
      }
      // The fingers left on the glass start nothing until all are lifted.
      gesture = pointers.size ? { fingers: pointers.size, done: true } : null;
    }

    function init() {
      const client = $("client");
      client.addEventListener("pointerdown", onDown);
      client.addEventListener("pointermove", onMove);
      client.addEventListener("pointerup", (e) => onUp(e, false));
      client.addEventListener("pointercancel", (e) => onUp(e, true));
    }

    return { init };
  })();
