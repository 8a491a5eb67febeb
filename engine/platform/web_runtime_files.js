// The runtime's files (web_runtime.js says how the files fit together): the asset files stream
// in, in the page's order, a few at a time: the first screen's before the game starts, the
// rest once its first frame is up, so that on a slow network they do not share the line with
// the game's code. Each file goes into the file system as it arrives (sounds to the sound
// module) and, where no service worker is in charge yet, into this build's offline copy, so
// that a player who has seen the game can start it again with no network.
(function (rt) {
  'use strict';
  var options = rt.options;
  var list = Array.isArray(options.files) ? options.files : [];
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
  // Pictures of the next screens that have arrived, for the engine to decode ahead (w: 1).
  var warm = [];
  files.nextWarm = function () { return warm.shift() || ''; };
  var settle = function (f, state) {
    files.states.set(f.p, state);
    if (f.w && state === ARRIVED) warm.push(f.p);
    files.pending -= 1;
    if (f.b && --bootLeft === 0 && bootBlocked) removeRunDependency('orbelune-boot');
    if (files.pending === 0 && options.onAllArrived) options.onAllArrived();
  };

  // This build's offline copy, filled by the page until the service worker takes over (it
  // keeps what passes through it itself).
  var copy = null;
  var keep = function (url, response) {
    try {
      if (!options.cache || !window.caches || (navigator.serviceWorker && navigator.serviceWorker.controller)) return;
      if (!copy) copy = caches.open(options.cache);
      copy.then(function (c) { return c.put(url, response); }).catch(function () { /* kept later by the worker */ });
    } catch (e) { /* no offline copy in this browser */ }
  };

  var address = function (f) {
    // Paths are the build's own file names; each part is escaped, never read as markup.
    return typeof f.u === 'string' ? f.u : 'assets/' + f.p.split('/').map(encodeURIComponent).join('/');
  };
  var fetchOne = function (f, tries) {
    var url = address(f);
    // A name with its content's hash never changes: whatever the browser's cache has of it
    // (a picture the page's HTML showed, say) is used without asking the host again.
    return fetch(url, { credentials: 'same-origin', cache: typeof f.u === 'string' ? 'force-cache' : 'default' })
      .then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        keep(url, r.clone());
        return r.arrayBuffer();
      })
      .then(function (bytes) {
        if (isSound(f.p)) return rt.audio.add(f.p, bytes).then(function () { settle(f, ARRIVED); });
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
  // A few at a time, in the page's order: what the next screen shows comes first.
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
  files.firstFrame = function () {
    laterFiles = true;
    pump();
  };

  // Once the game's memory exists: the files that came inside the page and those that came
  // before; the game starts when the first screen's are all here.
  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    performance.mark('orbelune:code-ready');
    FS.mkdir('/assets');
    fsReady = true;
    inlineNames.forEach(function (p) { write(p, inline[p]); });
    early.forEach(function (e) { write(e[0], e[1]); });
    early = [];
    if (bootLeft > 0) { bootBlocked = true; addRunDependency('orbelune-boot'); }
  });
})(OrbeluneRuntime);
