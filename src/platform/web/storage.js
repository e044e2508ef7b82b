// Runs before the program's main, while its code is still being compiled:
// the browser's storage is mounted at /data (the root the back end's folders
// lie under) and its files read in, so that this wait and the compile
// overlap instead of adding up. The back end awaits Module.lpStorageLoaded.
// Writing back is done one sync at a time, for the program and the page alike.
// The Module.lp* and Module.on* names here are declared in web/contract.js.
Module['preRun'] = [].concat(Module['preRun'] || [], function() {
  var root = '/data';
  var synced = '';

  // Every file and folder under the root with its size and time: what the
  // storage holds as of the last write-back, to see a removal or a rename
  // that no write announced.
  var signature = function() {
    var out = [];
    var walk = function(dir) {
      var names = FS.readdir(dir);
      for (var i = 0; i < names.length; i++) {
        if (names[i] == '.' || names[i] == '..') continue;
        var path = dir + '/' + names[i];
        var st = FS.stat(path);
        out.push(path + ' ' + st.size + ' ' + st.mtime.getTime());
        if (FS.isDir(st.mode)) walk(path);
      }
    };
    walk(root);
    return out.join('\n');
  };

  var sync = function(populate) {
    return new Promise(function(resolve) {
      var state = populate ? null : signature();
      FS.syncfs(populate, function(err) {
        if (err && Module.onStorageError) Module.onStorageError(err);
        synced = populate ? signature() : state;
        resolve();
      });
    });
  };

  // One page of this site works on the storage at a time: a second tab's
  // write-back would make the storage its own copy and drop whatever the
  // first saved meanwhile. A second tab waits, and says so, until the first
  // is closed or hands the storage over (Module.lpReleaseStorage, once its
  // program has ended and its last write-back is done); a reload waits only
  // for the page it replaces. (Browsers keep these locks only on pages
  // served over https or from this machine.)
  var alone = function() {
    if (!navigator.locks) return Promise.resolve();
    return new Promise(function(resolve) {
      var told = setTimeout(function() {
        if (Module.onStorageBusy) Module.onStorageBusy();
      }, 500);
      navigator.locks.request('logicpad-storage', function() {
        clearTimeout(told);
        resolve();
        return new Promise(function(release) { Module.lpReleaseStorage = release; });
      });
    });
  };

  FS.mkdir(root);
  FS.mount(IDBFS, {}, root);
  var last = alone().then(function() { return sync(true); });
  Module.lpStorageLoaded = last;
  Module.lpSaveStorage = function() {
    last = last.then(function() { return sync(false); });
    return last;
  };
  Module.lpStorageChanged = function() { return signature() != synced; };
});
