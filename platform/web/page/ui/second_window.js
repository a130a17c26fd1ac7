  // --- a second window ----------------------------------------------------

  // The program's second top-level window (the graphs beside the ribbon):
  // its caption with a close box and its own canvas. Showing or hiding it
  // changes the first window's client area, which then hears its new size.
  let secondContext = null;
  let secondSize = [-1, -1];

  function showSecond(caption) {
    $("caption2-text").textContent = caption;
    $("window2").hidden = false;
    document.body.classList.add("two-windows");
    secondSize = [-1, -1];
    onResize();
  }

  function hideSecond() {
    $("window2").hidden = true;
    document.body.classList.remove("two-windows");
    secondContext = null;
    onResize();
  }

  function secondClientSize() {
    const c = $("client2");
    secondSize = [device(c.clientWidth), device(c.clientHeight)];
    return secondSize;
  }

  function presentSecond(memory, pixels, width, height, top, bottom) {
    const canvas = $("surface2");
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      canvas.style.width = width / scale() + "px";
      canvas.style.height = height / scale() + "px";
      top = 0;
      bottom = height;
      secondContext = null;
    }
    if (width <= 0 || height <= 0 || bottom <= top) return;
    if (!secondContext) secondContext = canvas.getContext("2d", { alpha: false });
    const data = new Uint8ClampedArray(memory, pixels, width * height * 4);
    secondContext.putImageData(new ImageData(data, width, height), 0, 0, 0, top, width,
                               bottom - top);
  }

  function onSecondResize() {
    if ($("window2").hidden) return;
    const c = $("client2");
    const size = [device(c.clientWidth), device(c.clientHeight)];
    if (size[0] === secondSize[0] && size[1] === secondSize[1]) return;
    secondSize = size;
    push(EV_SIZE | SECOND_WINDOW, size[0], size[1], 0);
  }

  function initSecond() {
    const client = $("client2");
    const at = (e) => {
      const r = client.getBoundingClientRect();
      return [Math.floor((e.clientX - r.left) * scale()), Math.floor((e.clientY - r.top) * scale())];
    };
    client.addEventListener("mousedown", (e) => {
      if (ended || e.button > 2) return;
      e.preventDefault();
      push(EV_BUTTON | SECOND_WINDOW, e.button, ...at(e));
    });
    client.addEventListener("mouseup", (e) => {
      if (ended || e.button > 2) return;
      push(EV_BUTTON | SECOND_WINDOW, e.button | 0x100, ...at(e));
    });
    client.addEventListener("mousemove", (e) => {
      if (ended) return;
      const last = queue[queue.length - 1];
      if (last && last[0] === (EV_MOVE | SECOND_WINDOW)) queue.pop();
      const flags = (e.buttons & 1 ? 1 : 0) | (e.buttons & 2 ? 2 : 0) | (e.buttons & 4 ? 16 : 0);
      push(EV_MOVE | SECOND_WINDOW, flags, ...at(e));
    });
    client.addEventListener("pointerdown", (e) => {
      if (e.pointerType === "mouse") client.setPointerCapture(e.pointerId);
    });
    client.addEventListener("contextmenu", (e) => e.preventDefault());
    $("close2").addEventListener("click", () => push(EV_CLOSE | SECOND_WINDOW, 0, 0, 0));
    window.addEventListener("resize", onSecondResize);
    new ResizeObserver(onSecondResize).observe(client);
  }

