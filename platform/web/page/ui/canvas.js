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

  // View > Full Screen: the browser's own full screen for the page. When
  // the browser leaves it (its Escape, or it refused), the program hears
  // Escape, which takes its window out of full screen too.
  let fullScreenAsked = false;
  function fullScreen(on) {
    fullScreenAsked = on;
    if (on && !document.fullscreenElement) {
      const asked = document.documentElement.requestFullscreen
        ? document.documentElement.requestFullscreen() : Promise.reject(new Error("none"));
      asked.catch(() => leftFullScreen());
    } else if (!on && document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    }
  }
  function leftFullScreen() {
    if (!fullScreenAsked) return;
    fullScreenAsked = false;
    push(EV_CHAR, 0x1b, 0x1b, 0);
  }
  document.addEventListener("fullscreenchange", () => {
    if (!document.fullscreenElement) leftFullScreen();
    // The caption comes and goes: the client area's size changes even where
    // the browser's window keeps its own.
    requestAnimationFrame(onResize);
  });

  function onResize() {
    const c = $("client");
    const size = [device(c.clientWidth), device(c.clientHeight)];
    if (size[0] === lastSize[0] && size[1] === lastSize[1]) return;
    lastSize = size;
    push(EV_SIZE, size[0], size[1], 0);
  }

