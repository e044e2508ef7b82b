// Runs before the program's main, while its code is still being compiled:
// the browser's storage is mounted at /data (the root the back end's folders
// lie under) and its files read in, so that this wait and the compile
// overlap instead of adding up. The back end awaits Module.lpStorageLoaded.
// Writing back is done one sync at a time, for the program and the page alike.
Module['preRun'] = [].concat(Module['preRun'] || [], function() {
  var root = '/data';
  var sync = function(populate) {
    return new Promise(function(resolve) {
      FS.syncfs(populate, function(err) {
        if (err && Module.onStorageError) Module.onStorageError(err);
        resolve();
      });
    });
  };
  FS.mkdir(root);
  FS.mount(IDBFS, {}, root);
  var last = sync(true);
  Module.lpStorageLoaded = last;
  Module.lpSaveStorage = function() {
    last = last.then(function() { return sync(false); });
    return last;
  };
});
