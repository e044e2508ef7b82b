// The browser back end's JavaScript: the functions web_backend.cpp declares
// extern "C" and calls, linked into the program as an emscripten library
// (cmake/web.cmake passes it with --js-library). The canvas, its listeners
// and the queue they fill live here; the listeners only record, and the
// program takes the events in at its polls.
//
// Every Module.lp* and Module.on* name used here is one of the page's
// contract with the program, declared and described in web/contract.js.
//
// Emscripten copies each function below into the program by its source
// text, so none of them may use anything defined beside it in this file:
// what they share lives on Module.lpWeb. The ones that wait hand a promise
// to Asyncify and are marked NAME__async: cmake/web.cmake names those to
// Asyncify, which must know every function that may unwind the program.
mergeInto(LibraryManager.library, {
  // Attaches the canvas as graphics mode starts, making the listeners and
  // Module.lpWeb the first time. The event kinds and the key-name size come
  // from the C++ side, which reads the events back (takeAll).
  web_attach: function(none, motion, buttons, key, control, shift, keyNameSize) {
    var w = Module.lpWeb;
    if (!w) {
      w = Module.lpWeb = { events: [], wake: null };
      w.kind = { none: none, motion: motion, buttons: buttons, key: key, control: control, shift: shift };
      w.keyNameSize = keyNameSize;
      var canvas = document.getElementById('screen');
      w.canvas = canvas;
      w.ctx = canvas.getContext('2d', { alpha: false });
      var at = function(e) {
        var r = canvas.getBoundingClientRect();
        var x = Math.floor((e.clientX - r.left) * canvas.width / r.width);
        var y = Math.floor((e.clientY - r.top) * canvas.height / r.height);
        return [Math.min(Math.max(x, 0), canvas.width - 1), Math.min(Math.max(y, 0), canvas.height - 1)];
      };
      var push = function(ev) {
        if (w.closed) return;
        w.events.push(ev);
        if (w.wake) w.wake();
      };
      // A finger hides what it aims at: a wire's end it lays is taken to the
      // nearest pin within this many CSS pixels (the program is told it in
      // screen pixels). A mouse or a pen aims exactly.
      var fingerReach = 12;
      var reach = function(e) {
        if (e.pointerType != 'touch') return 0;
        return Math.floor(fingerReach * canvas.width / canvas.getBoundingClientRect().width);
      };
      // A mouse reports its buttons in the same bits as the mask; a touch
      // or a pen tip is the left button, whatever else it reports.
      var mask = function(e) {
        if (e.pointerType == 'mouse') return e.buttons & 7;
        return e.buttons ? 1 : 0;
      };
      // A touch that answered a dialog is the page's: none of it reaches
      // the program, which would take it for a press once the dialog ends.
      var answeredBy = null;
      var answersDialog = function(e) {
        if (e.pointerType == 'mouse' || !w.waiting || !Module.onDialogTap) return false;
        return Module.onDialogTap();
      };
      // Two fingers are the page's, to pinch and pan the view: the first
      // finger's press is let go where it is as the second comes down, and
      // no finger reaches the program again until all are lifted.
      var fingersDown = 0, pinched = false;
      var countFingers = function(e) {
        if (e.pointerType != 'touch') return;
        if (e.type == 'pointerdown') ++fingersDown;
        if (e.type == 'pointerup' || e.type == 'pointercancel') fingersDown = Math.max(fingersDown - 1, 0);
        if (fingersDown > 1 && !pinched) {
          pinched = true;
          if (w.lastMask) {
            w.lastMask = 0;
            push({ k: w.kind.buttons, x: w.lastAt[0], y: w.lastAt[1], m: 0, r: reach(e) });
          }
        }
      };
      var onPointer = function(e) {
        if (answeredBy != null && e.pointerId == answeredBy) {
          if (e.type == 'pointerup' || e.type == 'pointercancel') answeredBy = null;
          return;
        }
        if (pinched) {
          if (fingersDown == 0) pinched = false;
          return;
        }
        if (!e.isPrimary && e.pointerType != 'mouse') return; // a second finger
        var p = at(e);
        w.lastAt = p;
        if (e.type == 'pointermove' && mask(e) == w.lastMask) {
          push({ k: w.kind.motion, x: p[0], y: p[1] });
          return;
        }
        var m = e.type == 'pointerup' || e.type == 'pointercancel'
          ? (e.pointerType == 'mouse' ? e.buttons & 7 : 0)
          : mask(e);
        w.lastMask = m;
        push({ k: w.kind.buttons, x: p[0], y: p[1], m: m, r: reach(e) });
      };
      w.lastMask = 0;
      w.lastAt = [0, 0];
      canvas.addEventListener('pointerdown', function(e) {
        countFingers(e);
        if (e.isPrimary && answersDialog(e)) {
          answeredBy = e.pointerId;
          e.preventDefault();
          return;
        }
        canvas.focus();
        try {
          canvas.setPointerCapture(e.pointerId); // a drag goes on outside the canvas
        } catch (err) {}
        e.preventDefault();
        onPointer(e);
      });
      canvas.addEventListener('pointermove', onPointer);
      canvas.addEventListener('pointerup', function(e) {
        countFingers(e);
        onPointer(e);
      });
      canvas.addEventListener('pointercancel', function(e) {
        countFingers(e);
        onPointer(e);
      });
      canvas.addEventListener('contextmenu', function(e) {
        e.preventDefault();
      });
      canvas.addEventListener('keydown', function(e) {
        if (e.key == 'Shift') push({ k: w.kind.shift, m: 1 });
        if ((e.metaKey || e.ctrlKey) && !e.altKey) {
          // Cmd works as Ctrl. The editor's own shortcuts (undo, redo,
          // select all, copy, paste) are taken; every other one stays the
          // browser's.
          if (e.key.length != 1 || 'acvyzACVYZ'.indexOf(e.key) < 0) return;
          e.preventDefault();
          push({ k: w.kind.control, key: e.key, m: e.shiftKey ? 1 : 0 });
          return;
        }
        // Esc outside a dialog would end the editor, which a browser ends by
        // closing its tab: pressed to clear a selection it would stop the
        // work at once. In a dialog it cancels as ever.
        if (e.key == 'Escape' && !w.waiting) {
          e.preventDefault();
          return;
        }
        // How many codes the key gives, asked of the program's key table,
        // so that every other key is left to the browser.
        stringToUTF8(e.key, Module._web_key_name_buffer(), w.keyNameSize);
        if (!Module._web_key_code_count()) return;
        // Tab still moves the focus on to the page's controls and the
        // function keys keep their browser meaning (F5 reloads): the editor
        // reads neither.
        var functionKey = e.key.length > 1 && e.key.charAt(0) == 'F' && !isNaN(Number(e.key.substring(1)));
        if (e.key != 'Tab' && !functionKey) e.preventDefault();
        push({ k: w.kind.key, key: e.key });
      });
      canvas.addEventListener('keyup', function(e) {
        if (e.key == 'Shift') push({ k: w.kind.shift, m: 0 });
      });
      // A Shift let go elsewhere is never reported here.
      canvas.addEventListener('blur', function(e) {
        push({ k: w.kind.shift, m: 0 });
      });
      // The page's controls type into the program as a keyboard would:
      // `key` is a key's DOM name ("a", "Enter", "Backspace", "Delete").
      Module.lpKey = function(key) {
        push({ k: w.kind.key, key: key });
      };
      // ... and a Ctrl letter as Ctrl held with it ("z" undoes, "y" redoes).
      Module.lpControl = function(letter) {
        push({ k: w.kind.control, key: letter, m: 0 });
      };
      // ... and Shift held or let go, as the Shift key gives it.
      Module.lpShift = function(held) {
        push({ k: w.kind.shift, m: held ? 1 : 0 });
      };
      Module.lpQuit = function() {
        w.quitAsked = true;
        if (w.wake) w.wake();
      };
      canvas.focus();
    }
    w.closed = false;
    w.waiting = false;
    w.quitAsked = false;
    w.ctx.fillStyle = '#000';
    w.ctx.fillRect(0, 0, w.canvas.width, w.canvas.height);
  },

  // Graphics mode has ended: the canvas keeps its last picture and the
  // system pointer, and takes no more input.
  web_detach: function() {
    var w = Module.lpWeb;
    if (!w) return;
    w.closed = true;
    w.events = [];
    w.canvas.style.cursor = 'auto';
  },

  // One event from the queue into `out` (x, y, mask; for a Ctrl letter or
  // Shift, whether Shift is down) and, for a key or a Ctrl letter, its name
  // into `key`; its kind, none when the queue is empty.
  web_next_event: function(out, key, keySize) {
    var e = Module.lpWeb.events.shift();
    if (!e) return Module.lpWeb.kind.none;
    if (e.key) stringToUTF8(e.key, key, keySize);
    HEAP32[out >> 2] = e.x || 0;
    HEAP32[(out >> 2) + 1] = e.y || 0;
    HEAP32[(out >> 2) + 2] = e.m || 0;
    HEAP32[(out >> 2) + 3] = e.r || 0;
    return e.k;
  },

  // Resolves on the next input event or after `ms` (never, when below 0);
  // with `frames` above 0, at the start of that many animation frames from
  // now instead of on an event. What the page asked for while the program
  // was busy elsewhere (an event, the end, a test's failure) ends the wait
  // at once.
  web_wait__async: true,
  web_wait: function(ms, frames) {
    return Asyncify.handleAsync(async function() {
      var w = Module.lpWeb;
      await new Promise(function(resolve) {
        var timer = 0, raf = 0;
        var done = function() {
          clearTimeout(timer);
          if (raf) cancelAnimationFrame(raf);
          w.wake = null;
          resolve();
        };
        var frame = function() {
          if (--frames > 0) raf = requestAnimationFrame(frame);
          else done();
        };
        // Waits ended by their time are counted for the page's tests.
        var timedOut = function() {
          w.timedWakes = (w.timedWakes || 0) + 1;
          done();
        };
        if (ms >= 0) timer = setTimeout(timedOut, ms);
        if (frames > 0) raf = requestAnimationFrame(frame);
        else if (w.events.length || w.quitAsked || Module.lpThrowAtPoll) done();
        else w.wake = done;
      });
    });
  },

  // Puts the part (x, y, w, h) of the picture `rgba` on the canvas.
  web_present: function(rgba, width, height, x, y, w, h) {
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    Module.lpWeb.ctx.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
    if (Module.onFrame) Module.onFrame();
  },

  web_show_pointer: function(shown) {
    Module.lpWeb.canvas.style.cursor = shown ? 'default' : 'none';
  },

  // What a dialog waits for, told to the page: kind 0 nothing, 1 a line of
  // text, 2 digits, 3 any key, 4 Y or N; the field in screen pixels; what
  // it holds (for Y or N, the answers' names, a line each).
  web_text_input: function(kind, x, y, w, h, most, text) {
    var kinds = ['none', 'line', 'digits', 'anyKey', 'yesNo'];
    Module.lpWeb.waiting = kind != 0;
    if (Module.onTextInput) {
      Module.onTextInput({ kind: kinds[kind], x: x, y: y, w: w, h: h, most: most, text: UTF8ToString(text) });
    }
  },

  // Whether the page asked the program to end since the last poll.
  web_take_quit_request: function() {
    var asked = Module.lpWeb.quitAsked;
    Module.lpWeb.quitAsked = false;
    return asked ? 1 : 0;
  },

  // The page's test-only way to make the program fail at its next poll.
  web_take_throw_request: function() {
    var asked = Module.lpThrowAtPoll;
    Module.lpThrowAtPoll = false;
    return asked ? 1 : 0;
  },

  // Waits until the storage is read into the folders (storage.js started it).
  web_load_storage__async: true,
  web_load_storage: function() {
    return Asyncify.handleAsync(async function() {
      await Module.lpStorageLoaded;
    });
  },

  // Called once the folders are in place, before the editor starts.
  web_storage_ready: function(work, state) {
    if (Module.onStorageReady) Module.onStorageReady(UTF8ToString(work), UTF8ToString(state));
  },

  // Whether the folders differ from what the browser's storage was last given.
  web_storage_changed: function() {
    return Module.lpStorageChanged && Module.lpStorageChanged() ? 1 : 0;
  },

  // Writes every change of the folders back to the browser's storage.
  web_save_storage__async: true,
  web_save_storage: function() {
    return Asyncify.handleAsync(async function() {
      await Module.lpSaveStorage();
      if (Module.onFilesChanged) Module.onFilesChanged();
    });
  },

  web_set_title: function(title) {
    document.title = UTF8ToString(title);
  },

  web_announce_end: function(status) {
    if (Module.onEnded) Module.onEnded(status);
  },

  web_announce_error: function(what) {
    if (Module.onError) Module.onError(UTF8ToString(what));
  },
});
