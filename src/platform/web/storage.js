// Runs before the program's main, while its code is still being compiled:
// the browser's storage is mounted at /data (the root the back end's folders
// lie under) and its files read in, so that this wait and the compile
// overlap instead of adding up. The back end awaits Module.lpStorageLoaded.
// Writing back is done one sync at a time, for the program and the page
// alike, each within a time limit; one that fails leaves the work in memory
// and is tried again until the browser takes it.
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

  // Reads the storage into the folders, once, before the program starts.
  var readIn = function() {
    return new Promise(function(resolve) {
      IDBFS.syncfs(mount, true, function(err) {
        if (err && Module.onStorageError) Module.onStorageError(err);
        synced = signature();
        resolve();
      });
    });
  };

  // A write-back is given up after this long: a browser whose storage is
  // full may never finish one, and the program waits for its writes. A
  // write of the few files the editor keeps takes milliseconds.
  var writeLimit = 3000;
  // While the storage lags the folders, a write-back is tried this often.
  var retryEvery = 3000;
  // Why the last write-back failed, while the storage lags the folders; the
  // work meanwhile is in this page's memory only.
  var behind = null;
  var retry = 0;

  // One write-back: resolves with why it failed, or with null once the
  // storage holds the folders as they were when it began.
  var writeOnce = function() {
    var state = signature();
    return new Promise(function(resolve) {
      var timer = setTimeout(function() {
        resolve(new Error('the browser did not finish writing within ' + writeLimit / 1000 + ' seconds'));
      }, writeLimit);
      IDBFS.syncfs(mount, false, function(err) {
        clearTimeout(timer);
        resolve(err || null);
      });
    }).then(function(err) {
      if (err) {
        // A browser that failed a write may close the connection for good
        // (Chromium does when its disk is full): the next try opens anew.
        var db = IDBFS.dbs[root];
        delete IDBFS.dbs[root];
        if (db) db.close();
      } else {
        synced = state;
      }
      return err;
    });
  };

  // The page is told once when the storage starts to lag and once when it
  // holds everything again; between the two a retry is always due.
  var writeBack = function() {
    return writeOnce().then(function(err) {
      if (err) {
        if (!behind && Module.onStorageWriteFailed) Module.onStorageWriteFailed(err);
        behind = err;
        if (!retry) retry = setTimeout(function() { retry = 0; queue(); }, retryEvery);
        return;
      }
      if (behind) {
        behind = null;
        if (Module.onStorageWriteResumed) Module.onStorageWriteResumed();
        if (signature() != synced) queue(); // changed while this one was under way
      }
      letGoOnceStored();
    });
  };

  var queue = function() {
    last = last.then(writeBack);
    return last;
  };

  // One page of this site works on the storage at a time: a second tab's
  // write-back would make the storage its own copy and drop whatever the
  // first saved meanwhile. A second tab waits, and says so, until the first
  // is closed or lets go (Module.lpReleaseStorage, once its program has
  // ended and everything is stored); a reload waits only for the page it
  // replaces. (Browsers keep these locks only on pages served over https or
  // from this machine.)
  var letGo = null;
  var leaving = false, gone = false;
  // Called after each write-back that succeeded: a change made while it was
  // under way is written first.
  var letGoOnceStored = function() {
    if (!leaving || gone) return;
    if (signature() != synced) {
      queue();
      return;
    }
    if (letGo) letGo();
    letGo = null;
    gone = true;
  };
  var alone = function() {
    if (!navigator.locks) return Promise.resolve();
    return new Promise(function(resolve) {
      var told = setTimeout(function() {
        if (Module.onStorageBusy) Module.onStorageBusy();
      }, 500);
      navigator.locks.request('logicpad-storage', function() {
        clearTimeout(told);
        resolve();
        return new Promise(function(release) { letGo = release; });
      });
    });
  };

  // The C library's fsync() asks the mount's syncfs, which on IDBFS writes
  // the whole folder back with no time limit: a full disk stopped the
  // editor there for good. Here it is the write-back above, limited and
  // retried, and so it returns once the work is stored or known to lag
  // (and Messages says so).
  var storage = Object.create(IDBFS);
  storage.syncfs = function(mount, populate, done) {
    Module.lpSaveStorage().then(function() { done(null); });
  };
  FS.mkdir(root);
  FS.mount(storage, {}, root);
  var mount = FS.lookupPath(root).node.mount;
  var last = alone().then(readIn);
  Module.lpStorageLoaded = last;
  // While the storage lags, nobody waits for it: the retry writes what
  // there is, and the editor goes on. Once this tab has let go, the storage
  // is another's and nothing here is written to it.
  Module.lpSaveStorage = function() {
    return behind || gone ? Promise.resolve() : queue();
  };
  Module.lpReleaseStorage = function() {
    if (leaving) return;
    leaving = true;
    queue();
  };
  Module.lpStorageChanged = function() { return signature() != synced; };
});
