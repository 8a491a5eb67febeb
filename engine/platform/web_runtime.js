// Orbelune's browser runtime, run inside the module before the game starts (emscripten
// --pre-js, one file a concern: this one, then web_runtime_sound, _files, _store, _view and
// _input). This one holds what the others share: the page's options, the engine's start and
// end, the frames, what tests read (the probe), the host's methods and the notices for the
// player. The page passes its options as Module.orbelune: {files: [{p: path, u: address,
// b: needed before the first frame, w: decoded ahead once here, and for a picture d: its
// set's density, h: its file's first bytes up to its size (base64), c: what it shows}],
// density: the set to download first, maxDensity: the drawing buffer's most pixels a design
// pixel, inline: {path: text of a file that came inside the page}, cache: the name of this
// build's offline copy, host, shaders: {gl: the context, program: the renderer's program,
// linked by the page} (taken by web_library.js), onStarted(probe, controls), onFirstFrame(),
// onDensity(d), onEnded(), onNoticeTapped(id)}.
var OrbeluneRuntime = (function () {
  'use strict';
  var options = Module['orbelune'] || {};
  var rt = { options: options, app: 0, waiting: false, running: false };
  rt.hasOwn = function (o, k) { return o != null && Object.prototype.hasOwnProperty.call(o, k); };

  // ---------------------------------------------------------------- notices for the player
  // Shown by the game on its main menu (engine PlayerNotices); a lasting one until tapped.
  rt.NOTICE = {
    cannotKeep: { id: 1, text: 'Progress cannot be kept in this browser', lasting: false },
    setAside: { id: 2, text: 'Saved progress was damaged and set aside: a fresh start', lasting: false },
    update: { id: 3, text: 'A new version is ready: tap to restart', lasting: true },
  };
  var notices = [];  // posted before the engine exists
  var post = function (n) {
    ccall('orbelune_web_notice', null, ['number', 'number', 'string', 'number'], [rt.app, n.id, n.text, n.lasting ? 1 : 0]);
  };
  rt.notify = function (notice) {
    if (rt.app) post(notice);
    else notices.push(notice);
  };
  rt.noticeTapped = function (id) {
    if (options.onNoticeTapped) options.onNoticeTapped(id);
  };

  // ---------------------------------------------------------------- start and end
  rt.start = function (app, designWidth, designHeight) {
    performance.mark('orbelune:launched');
    rt.app = app;
    rt.running = true;
    rt.view.start(designWidth, designHeight);
    rt.input.start();
    rt.store.started();
    notices.forEach(post);
    notices = [];
    if (options.onStarted) {
      options.onStarted(probe, {
        notify: function (name) { if (rt.NOTICE[name]) rt.notify(rt.NOTICE[name]); },
      });
    }
  };

  rt.ended = function () {
    rt.running = false;
    rt.input.stop();
    if (options.onEnded) options.onEnded();
    rt.input.leaveIfBackButton();
  };

  // ---------------------------------------------------------------- frames and probes
  var stats = { drawn: 0, cpu: [] };
  var screensSeen = new Set();
  rt.frameDrawn = function (cpuMs, screen) {
    rt.view.checkDensity();
    stats.drawn += 1;
    stats.cpu.push(cpuMs);
    if (stats.cpu.length > 240) stats.cpu.shift();
    if (stats.drawn === 1) {
      performance.mark('orbelune:first-frame');
      rt.files.firstFrame();
      if (options.onFirstFrame) options.onFirstFrame();
    }
    if (!screensSeen.has(screen)) {
      screensSeen.add(screen);
      performance.mark('orbelune:screen:' + screen);
    }
  };
  var ask = function (fn, types, args) {
    return JSON.parse(ccall(fn, 'string', ['number'].concat(types || []), [rt.app].concat(args || [])));
  };
  // What tests and benchmarks read: the game's state, without changing it.
  var probe = {
    get running() { return rt.running; },
    state: function () {
      var s = ask('orbelune_web_describe');
      s.ended = s.ended || !rt.running;
      return s;
    },
    find: function (name) { return ask('orbelune_web_find', ['string'], [String(name)]); },
    findText: function (text) { return ask('orbelune_web_find_text', ['string'], [String(text)]); },
    pictures: function () { return ask('orbelune_web_pictures'); },
    stats: function () { return { drawn: stats.drawn, cpu: stats.cpu.slice() }; },
    // Draws the frame on screen again, whole (the game itself is left as it is); tells
    // whether the frame before was drawn in part over the last one's pixels: {kept}.
    redrawWhole: function () { return ask('orbelune_web_redraw_whole'); },
    // Touches the game was given, saves of the progress that reached IndexedDB, and how the
    // progress is kept ({state: 'ready' | 'memory', saved, failed, persist, setAside}).
    get touchesBegun() { return rt.input.touchesBegun; },
    get saves() { return rt.store.saved; },
    storage: function () { return rt.store.describe(); },
    audio: function () { return rt.audio.describe(); },
  };

  // ---------------------------------------------------------------- host
  var hosts = options.host || {};
  rt.host = {
    has: function (classPath, method) {
      return rt.hasOwn(hosts, classPath) && rt.hasOwn(hosts[classPath], method) &&
        typeof hosts[classPath][method] === 'function';
    },
    call: function (classPath, method) {
      try { hosts[classPath][method](); } catch (e) { console.warn('orbelune: host ' + method + ': ' + e); }
    },
  };
  return rt;
})();
