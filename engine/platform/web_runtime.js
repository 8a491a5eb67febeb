// Orbelune's browser runtime, run inside the module before the game starts (emscripten
// --pre-js). It streams the asset files in (the first screen's before the game starts, the
// rest while it runs, in the page's order), keeps the store's folder in IndexedDB, plays
// sound through Web Audio, and turns the page's touches, keys, back button, visibility and
// size into calls of the engine (web_app.cpp). The page passes its options as
// Module.orbelune: {files: [{p: path, b: needed before the first frame}], inline: {path:
// text of a file that came inside the page}, base, host, onStarted(probe), onAllArrived(),
// onEnded()}.
var OrbeluneRuntime = (function () {
  'use strict';
  var options = Module['orbelune'] || {};
  var rt = { app: 0, waiting: false, running: false };
  var hasOwn = function (o, k) { return o != null && Object.prototype.hasOwnProperty.call(o, k); };

  // ---------------------------------------------------------------- sound
  var audio = (rt.audio = {
    ctx: null,
    buffers: new Map(),
    music: { path: null, loop: false, paused: false, source: null, start: 0, offset: 0 },
    effects: new Map(),
    nextEffect: 1,
  });
  try {
    var AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (AudioContextClass) audio.ctx = new AudioContextClass();
  } catch (e) {
    audio.ctx = null;
  }
  // Browsers keep sound off until the first touch or key: start it then. What the game asked
  // for before (music playing or paused) is kept and simply heard from then on.
  var unlock = function () {
    if (audio.ctx && audio.ctx.state !== 'running') audio.ctx.resume();
  };
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlock, { capture: true, passive: true });
  });
  // Decoding happens off the main thread; the file counts as arrived once decoded.
  audio.add = function (path, bytes) {
    if (!audio.ctx) return Promise.resolve();
    return audio.ctx.decodeAudioData(bytes).then(
      function (buffer) {
        audio.buffers.set(path, buffer);
        if (audio.music.path === path) audio.syncMusic();
      },
      function () {
        console.warn('orbelune: cannot decode sound ' + path);
      }
    );
  };
  audio.stopSource = function () {
    var m = audio.music;
    if (m.source) {
      m.source.onended = null;
      try { m.source.stop(); } catch (e) { /* already stopped */ }
      m.source = null;
    }
  };
  audio.syncMusic = function () {
    var m = audio.music;
    var buffer = m.path && audio.buffers.get(m.path);
    if (!buffer || m.paused || m.source) return;
    var source = audio.ctx.createBufferSource();
    source.buffer = buffer;
    source.loop = m.loop;
    source.connect(audio.ctx.destination);
    var offset = m.loop ? m.offset % buffer.duration : Math.min(m.offset, buffer.duration);
    source.start(0, offset);
    m.start = audio.ctx.currentTime - offset;
    m.source = source;
    source.onended = function () {
      if (m.source === source) { m.source = null; m.path = null; }
    };
  };
  audio.playMusic = function (path, loop) {
    audio.stopSource();
    audio.music = { path: path, loop: loop, paused: false, source: null, start: 0, offset: 0 };
    if (audio.ctx) audio.syncMusic();
  };
  audio.pauseMusic = function () {
    var m = audio.music;
    if (!m.path || m.paused) return;
    if (m.source) m.offset = audio.ctx.currentTime - m.start;
    audio.stopSource();
    m.paused = true;
  };
  audio.resumeMusic = function () {
    var m = audio.music;
    if (!m.path || !m.paused) return;
    m.paused = false;
    if (audio.ctx) audio.syncMusic();
  };
  audio.stopMusic = function () {
    audio.stopSource();
    audio.music.path = null;
  };
  audio.playEffect = function (path, loop, pitch, pan, gain) {
    var ctx = audio.ctx;
    var buffer = audio.buffers.get(path);
    // An effect asked for before sound is allowed, or before it arrived, is not kept for
    // later: it belongs to its moment.
    if (!ctx || ctx.state !== 'running' || !buffer) return 0;
    var source = ctx.createBufferSource();
    source.buffer = buffer;
    source.loop = loop;
    source.playbackRate.value = pitch > 0 ? pitch : 1;
    var level = ctx.createGain();
    level.gain.value = Math.min(Math.max(gain, 0), 1);
    var last = level;
    if (ctx.createStereoPanner) {
      var panner = ctx.createStereoPanner();
      panner.pan.value = Math.min(Math.max(pan, -1), 1);
      level.connect(panner);
      last = panner;
    }
    source.connect(level);
    last.connect(ctx.destination);
    var id = audio.nextEffect++;
    audio.effects.set(id, source);
    source.onended = function () { audio.effects.delete(id); };
    source.start();
    return id;
  };

  // ---------------------------------------------------------------- files
  var list = Array.isArray(options.files) ? options.files : [];
  var base = options.base || 'assets/';
  var files = (rt.files = { pending: 0, states: new Map() });
  var ON_ITS_WAY = 1, ARRIVED = 2, FAILED = 3;
  var inline = options.inline && typeof options.inline === 'object' ? options.inline : {};
  var inlineNames = Object.keys(inline).filter(function (p) { return typeof inline[p] === 'string'; });
  list.forEach(function (f) { files.states.set(f.p, ON_ITS_WAY); });
  inlineNames.forEach(function (p) { files.states.set(p, ARRIVED); });
  files.pending = list.length;
  files.state = function (path) { return files.states.get(path) || 0; };
  var bootLeft = list.filter(function (f) { return f.b; }).length;
  var bootBlocked = false;
  var fsReady = false;
  var early = [];  // files that came before the file system was there
  var isSound = function (p) { return /\.(ogg|mp3|wav)$/i.test(p); };
  var write = function (path, bytes) {
    var slash = path.lastIndexOf('/');
    if (slash > 0) FS.mkdirTree('/assets/' + path.substring(0, slash));
    FS.writeFile('/assets/' + path, typeof bytes === 'string' ? bytes : new Uint8Array(bytes));
  };
  var settle = function (f, state) {
    files.states.set(f.p, state);
    files.pending -= 1;
    if (f.b && --bootLeft === 0 && bootBlocked) removeRunDependency('orbelune-boot');
    if (files.pending === 0 && options.onAllArrived) options.onAllArrived();
  };
  var fetchOne = function (f, tries) {
    // Paths are the build's own file names; each part is escaped, never read as markup.
    var url = base + f.p.split('/').map(encodeURIComponent).join('/');
    return fetch(url, { credentials: 'same-origin' })
      .then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.arrayBuffer();
      })
      .then(function (bytes) {
        if (isSound(f.p)) return audio.add(f.p, bytes).then(function () { settle(f, ARRIVED); });
        if (fsReady) write(f.p, bytes);
        else early.push([f.p, bytes]);
        settle(f, ARRIVED);
      })
      .catch(function (e) {
        if (tries > 1) {
          return new Promise(function (resolve) { setTimeout(resolve, 500); }).then(function () {
            return fetchOne(f, tries - 1);
          });
        }
        console.warn('orbelune: cannot load ' + f.p + ': ' + e.message);
        settle(f, FAILED);
      });
  };
  // A few at a time, in the page's order: what the next screen shows comes first. The files
  // of later screens wait for the first frame, so that on a slow network they do not share
  // it with the game's code and the loading screen's files.
  var next = 0;
  var inFlight = 0;
  var laterFiles = false;
  var pump = function () {
    while (inFlight < 6 && next < list.length && (laterFiles || list[next].b)) {
      var f = list[next++];
      inFlight += 1;
      fetchOne(f, 3).then(function () {
        inFlight -= 1;
        pump();
      });
    }
  };
  pump();

  // ---------------------------------------------------------------- store
  // The store's folder lives in memory and is copied to IndexedDB after every write of the
  // store file, in one transaction: what is kept is always a whole old or new file.
  var store = (rt.store = { busy: false, again: false, saved: 0 });
  store.changed = function () {
    if (store.busy) { store.again = true; return; }
    store.busy = true;
    FS.syncfs(false, function (err) {
      store.busy = false;
      if (err) console.warn('orbelune: cannot save progress: ' + err);
      else store.saved += 1;
      if (store.again) { store.again = false; store.changed(); }
    });
  };

  // While the game's code is still on its way (preInit runs once this script has): the
  // progress database is opened meanwhile, so that reading it back later is quick. Its files
  // can only be written once the game's memory exists (preRun).
  Module['preInit'] = [].concat(Module['preInit'] || [], function () {
    try { IDBFS.getDB('/data', function () {}); } catch (e) { /* read later, or not at all */ }
  });
  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    performance.mark('orbelune:code-ready');
    FS.mkdir('/assets');
    fsReady = true;
    inlineNames.forEach(function (p) { write(p, inline[p]); });
    early.forEach(function (e) { write(e[0], e[1]); });
    early = [];
    if (bootLeft > 0) { bootBlocked = true; addRunDependency('orbelune-boot'); }
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('orbelune-store');
    FS.syncfs(true, function (err) {
      if (err) console.warn('orbelune: saved progress cannot be read here: ' + err);
      performance.mark('orbelune:store-read');
      removeRunDependency('orbelune-store');
    });
    layout();
  });

  // ---------------------------------------------------------------- view
  // The WebGL context is made while the game's code is still on its way: making one waits for
  // the browser's GPU process. The engine asks for it later with the same attributes
  // (web_app.cpp) and is handed this one.
  (function () {
    var c = document.getElementById('screen');
    var attrs = { alpha: false, depth: false, stencil: false, antialias: false,
      premultipliedAlpha: false, preserveDrawingBuffer: true };
    try {
      if (c && !c.getContext('webgl2', attrs)) c.getContext('webgl', attrs);
    } catch (e) { /* the engine says so when it cannot draw */ }
  })();
  var design = { width: 480, height: 800 };
  var laidOutDensity = 0;
  var canvas = function () { return document.getElementById('screen'); };
  // The canvas is the screen. Tall screens (a phone upright) are covered whole, the design
  // area stretched to them; wider ones show the largest box of the design's shape, centred.
  var layout = function () {
    var c = canvas();
    if (!c) return;
    var vw = window.innerWidth, vh = window.innerHeight;
    var w = vw, h = vh;
    if (vw / vh > 0.75) {
      h = Math.min(vh, (vw * design.height) / design.width);
      w = (h * design.width) / design.height;
    }
    var dpr = (laidOutDensity = window.devicePixelRatio || 1);
    var pw = Math.max(1, Math.round(w * dpr)), ph = Math.max(1, Math.round(h * dpr));
    c.style.width = w + 'px';
    c.style.height = h + 'px';
    if (c.width !== pw) c.width = pw;
    if (c.height !== ph) c.height = ph;
    if (rt.app) _orbelune_web_resize(rt.app, w, h, pw, ph);
  };

  // ---------------------------------------------------------------- input and lifecycle
  var BACK = 6;
  // Keys by where they sit (W A S D on any layout) to the focus's actions: the four moves in
  // the engine's order, then the press; 5 says the mouse was moved.
  var FOCUS_KEYS = {
    ArrowUp: 0, KeyW: 0, ArrowDown: 1, KeyS: 1, ArrowLeft: 2, KeyA: 2, ArrowRight: 3, KeyD: 3,
    Enter: 4, NumpadEnter: 4, Space: 4,
  };
  var POINTER_MOVED = 5;
  var active = null;  // the one pointer the game follows
  var lastHistoryBack = -Infinity;
  var listeners = [];
  var listen = function (target, type, fn, opts) {
    target.addEventListener(type, fn, opts);
    listeners.push([target, type, fn, opts]);
  };
  var touchesBegun = 0;
  var touch = function (phase, e) {
    if (phase === 0) touchesBegun += 1;
    var r = canvas().getBoundingClientRect();
    _orbelune_web_touch(rt.app, phase, e.clientX - r.left, e.clientY - r.top);
  };
  var backKey = function () {
    _orbelune_web_key(rt.app, BACK, 1);
    _orbelune_web_key(rt.app, BACK, 0);
  };

  rt.start = function (app, designWidth, designHeight) {
    performance.mark('orbelune:launched');
    rt.app = app;
    rt.running = true;
    design = { width: designWidth, height: designHeight };
    var c = canvas();
    // Pointer events only: a touch is never seen again as a mouse click.
    listen(c, 'pointerdown', function (e) {
      if (active !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
      active = e.pointerId;
      try { c.setPointerCapture(e.pointerId); } catch (err) { /* already gone */ }
      e.preventDefault();
      touch(0, e);
    });
    listen(c, 'pointermove', function (e) {
      if (e.pointerId === active) touch(1, e);
      else if (active === null && e.pointerType === 'mouse') _orbelune_web_focus(rt.app, POINTER_MOVED, 1);
    });
    listen(c, 'pointerup', function (e) {
      if (e.pointerId !== active) return;
      active = null;
      touch(2, e);
    });
    listen(c, 'pointercancel', function (e) {
      if (e.pointerId !== active) return;
      active = null;
      touch(3, e);
    });
    listen(c, 'contextmenu', function (e) { e.preventDefault(); });
    var key = function (pressed) {
      return function (e) {
        if (e.ctrlKey || e.altKey || e.metaKey) return;  // the browser's own shortcuts
        var action = FOCUS_KEYS[e.code];
        if (action !== undefined) {
          e.preventDefault();
          // Held arrows move again at the system's rate; a held Enter presses once.
          if (action < 4 || !e.repeat) _orbelune_web_focus(rt.app, action, pressed);
          return;
        }
        if (e.key !== 'Escape' && e.key !== 'Backspace') return;
        e.preventDefault();
        if (!e.repeat) _orbelune_web_key(rt.app, BACK, pressed);
      };
    };
    listen(window, 'keydown', key(1));
    listen(window, 'keyup', key(0));
    // The phone's back button: the page keeps one history entry of its own above where it
    // was opened; going back is the back key, and the entry is put back so the page stays.
    if (!(history.state && history.state.orbelune === 'game')) {
      history.replaceState({ orbelune: 'base' }, '');
      history.pushState({ orbelune: 'game' }, '');
    }
    listen(window, 'popstate', function () {
      lastHistoryBack = performance.now();
      history.pushState({ orbelune: 'game' }, '');
      backKey();
    });
    var visibility = function () {
      _orbelune_web_visibility(rt.app, document.visibilityState === 'visible' ? 1 : 0);
    };
    listen(document, 'visibilitychange', visibility);
    listen(window, 'resize', layout);
    listen(window, 'orientationchange', layout);
    layout();
    if (document.visibilityState !== 'visible') visibility();
    if (options.onStarted) options.onStarted(probe);
  };

  rt.ended = function () {
    rt.running = false;
    listeners.forEach(function (l) { l[0].removeEventListener(l[1], l[2], l[3]); });
    listeners = [];
    if (options.onEnded) options.onEnded();
    // Ended by the phone's back button: the player meant to leave the page, so leave it.
    if (performance.now() - lastHistoryBack < 2000) history.go(-2);
  };

  // ---------------------------------------------------------------- frames and probes
  var stats = { drawn: 0, cpu: [] };
  var screensSeen = new Set();
  rt.frameDrawn = function (cpuMs, screen) {
    // A new pixel density at the same size (a window moved to another screen, a zoom) fires
    // no resize everywhere: the next frame is laid out again when it changed.
    if ((window.devicePixelRatio || 1) !== laidOutDensity) layout();
    stats.drawn += 1;
    stats.cpu.push(cpuMs);
    if (stats.cpu.length > 240) stats.cpu.shift();
    if (stats.drawn === 1) {
      performance.mark('orbelune:first-frame');
      laterFiles = true;
      pump();
    }
    if (!screensSeen.has(screen)) {
      screensSeen.add(screen);
      performance.mark('orbelune:screen:' + screen);
    }
  };
  // What tests and benchmarks read: the game's state, without changing it.
  var probe = {
    get running() { return rt.running; },
    state: function () {
      var s = JSON.parse(ccall('orbelune_web_describe', 'string', ['number'], [rt.app]));
      s.ended = s.ended || !rt.running;
      return s;
    },
    find: function (name) {
      return JSON.parse(ccall('orbelune_web_find', 'string', ['number', 'string'], [rt.app, String(name)]));
    },
    findText: function (text) {
      return JSON.parse(ccall('orbelune_web_find_text', 'string', ['number', 'string'], [rt.app, String(text)]));
    },
    pictures: function () {
      return JSON.parse(ccall('orbelune_web_pictures', 'string', ['number'], [rt.app]));
    },
    stats: function () { return { drawn: stats.drawn, cpu: stats.cpu.slice() }; },
    // Draws the frame on screen again, whole (the game itself is left as it is); tells
    // whether the frame before was drawn in part over the last one's pixels: {kept}.
    redrawWhole: function () {
      return JSON.parse(ccall('orbelune_web_redraw_whole', 'string', ['number'], [rt.app]));
    },
    // Touches the game was given, and saves of the progress that reached IndexedDB.
    get touchesBegun() { return touchesBegun; },
    get saves() { return store.saved; },
    audio: function () {
      var m = audio.music;
      return { state: audio.ctx ? audio.ctx.state : 'none', music: m.path, paused: m.paused, playing: !!m.source };
    },
  };

  // ---------------------------------------------------------------- host
  var hosts = options.host || {};
  rt.host = {
    has: function (classPath, method) {
      return hasOwn(hosts, classPath) && hasOwn(hosts[classPath], method) &&
        typeof hosts[classPath][method] === 'function';
    },
    call: function (classPath, method) {
      try { hosts[classPath][method](); } catch (e) { console.warn('orbelune: host ' + method + ': ' + e); }
    },
  };
  return rt;
})();
