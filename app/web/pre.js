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
