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

