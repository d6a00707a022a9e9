// Runs before the game's own code on the page: the player's data folder
// kept in IndexedDB, the page's address as flags, and where the game's lines
// and faults go.
Module.arguments = Module.arguments || [];
(function () {
  // ?level=5&skip-tutorial -> --level 5 --skip-tutorial (CLI11 checks them).
  // (Plain ES5 here: Emscripten's own minifier reads this file.)
  if (typeof location === 'undefined') return;
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (!/^[a-z][a-z-]*$/.test(key)) return;
    Module.arguments.push('--' + key);
    if (value !== '') Module.arguments.push(value);
  });
})();

// spdlog's lines: errors to the console's errors, the rest as warnings.
Module.printErr = function (text) {
  if (/\[(error|critical)\]/.test(text)) console.error(text);
  else console.warn(text);
};

Module.fwShowFault = function (message) {
  console.error('fuseworks: ' + message);
  var box = document.getElementById('fault');
  if (box) {
    box.textContent = message;
    box.hidden = false;
  }
};

// /data lives in IndexedDB: read in before the game starts, written back
// after each committed write. A write asked for while one runs is gathered
// into one more after it, so the last state always reaches the store.
Module.fwStorage = { syncing: false, again: false, done: 0, failed: 0 };
Module.fwSyncStorage = function () {
  var s = Module.fwStorage;
  if (s.syncing) {
    s.again = true;
    return;
  }
  s.syncing = true;
  FS.syncfs(false, function (err) {
    s.syncing = false;
    if (err) {
      s.failed++;
      console.error('fuseworks: the saved game could not be written to the browser storage: ' + err);
    } else {
      s.done++;
    }
    if (s.again) {
      s.again = false;
      Module.fwSyncStorage();
    }
  });
};
// Whether everything written so far is in the store (tests wait on it).
Module.fwStorageSettled = function () {
  return !Module.fwStorage.syncing && !Module.fwStorage.again;
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('fw-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('fuseworks: the saved game could not be read from the browser storage: ' + err);
    removeRunDependency('fw-data');
  });
});
// A page being left writes what is pending once more.
if (typeof window !== 'undefined') {
  window.addEventListener('pagehide', function () {
    if (Module.calledRun) Module.fwSyncStorage();
  });
}
