// The page's side of the game, run before the program starts: the command line from the
// URL, the save folder in the browser's storage, the console, and sound after a gesture.

// `?seed=3&autopilot&lang=ja` is `--seed 3 --autopilot --lang ja`; the program's own parser
// reads them, so the switches and their errors are the command line's. `trace` without a
// file writes the trace to the console. The page is a touch screen (a mouse acts as a finger)
// and passes the browser's safe area unless the URL gives one.
Module['arguments'] = (function () {
  var params = new URLSearchParams(location.search);
  var args = [];
  params.forEach(function (value, name) {
    args.push('--' + name);
    if (value !== '') {
      args.push(value);
    } else if (name === 'trace') {
      args.push('/dev/stdout');
    }
  });
  if (!params.has('touch')) {
    args.push('--touch');
  }
  if (!params.has('safe-area')) {
    var inset = Module['safeAreaPixels'] ? Module['safeAreaPixels']() : null;
    if (inset && (inset[0] || inset[1] || inset[2] || inset[3])) {
      args.push('--safe-area', inset.join(','));
    }
  }
  return args;
})();

// Errors (the program's "error:" lines and its fatal "skater:" ones) are console errors;
// warnings and the rest of stderr are console warnings.
// A fatal one (a bad URL parameter) is also shown on the page.
Module['printErr'] = function (text) {
  if (/^(error|skater):/.test(text)) {
    console.error(text);
    if (/^skater:/.test(text) && Module['showError']) {
      Module['showError'](text);
    }
  } else {
    console.warn(text);
  }
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['SKATER_ASSETS'] = '/assets';
  // A mouse on a desktop browser plays as a finger does on a phone.
  ENV['SDL_MOUSE_TOUCH_EVENTS'] = '1';
  // SDL's per-user folder lives under /libsdl: kept in IndexedDB, read before the program
  // starts.
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('skater-saves');
  FS.syncfs(true, function (error) {
    if (error) {
      console.warn('saves: cannot read the browser storage (' + error + '); starting afresh');
    }
    removeRunDependency('skater-saves');
  });
});

// Writes the save folder to IndexedDB after a save; a write asked for while one runs starts
// when it ends, so the last state always reaches the storage.
Module['flushSaves'] = (function () {
  var running = false;
  var again = false;
  function run() {
    running = true;
    again = false;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) {
        console.warn('saves: cannot write the browser storage (' + error + ')');
      }
      if (again) {
        run();
      } else if (Module['onSavesFlushed']) {
        Module['onSavesFlushed']();
      }
    });
  }
  return function () {
    if (running) {
      again = true;
    } else {
      run();
    }
  };
})();
