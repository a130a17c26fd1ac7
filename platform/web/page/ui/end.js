  return {
    init() {
      init();
      initSecond();
    },
    setCaption, scale, clientSize, present, fullScreen, messageBox, openHelp, programEnded, failed,
    saveAs, openFile, showAddress, curveData, opened: null, download, copyText, downloadCount: () => downloads,
    showSecond, hideSecond, secondClientSize, presentSecond,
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
    pendingDialogEvent: programDialog.pendingEvent,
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
