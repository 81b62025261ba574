// Runs inside the program's module, before main: the folder the game keeps its settings in is mounted on the
// browser's lasting storage (IndexedDB) and filled from it first, so the saved level survives a reload. The game
// copies the folder back after each save.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('vanto-saved-game');
  FS.syncfs(true, function (err) {
    // Without the storage (some private windows) the game still plays; it only forgets on reload.
    if (err) console.error('vanto: the saved game could not be read from the browser storage: ' + err);
    removeRunDependency('vanto-saved-game');
  });
});

// Some browsers let a page's audio start only inside the handler of a tap or a click. The game opens its sound
// at the first finger down; a later tap resumes it here if the browser held it back.
['touchstart', 'mousedown', 'keydown'].forEach(function (kind) {
  window.addEventListener(kind, function () {
    try {
      var context = Module['SDL2'] && Module['SDL2'].audioContext;
      if (context && context.state === 'suspended') context.resume();
    } catch (e) {
    }
  }, {capture: true, passive: true});
});
