// The page around the game: one game per browser at a time (a second tab only says so, and
// the tab that plays keeps the game over a reload), the host activity's five methods, the
// game started with its file list, a quiet closing screen when it ends, and the service
// worker: offline play from the first visit on, and new builds, each whole, at the next start
// (or at once, from the main menu's "A new version is ready" line).
(function () {
  'use strict';
  if (window.orbeluneCannotPlay && !window.orbeluneCannotPlay.canStart()) return;  // cannot_play.js
  var HOST_CLASS = 'com/quenfold/orbelune/AppActivity';
  var PAGE_METHODS = ['rateMe', 'str', 'privacyPolicy'];
  var UPDATE_NOTICE = 3;  // the runtime's notice of a new version (web_runtime.js)
  var files = JSON.parse(document.getElementById('files').textContent);
  var started = false;

  // ------------------------------------------------------------ the screen's picture set
  // Picked by first_paint.js, which showed the loading screen's pictures from it.
  var firstPaint = window.orbeluneFirstPaint;
  var MAX_DENSITY = firstPaint.maxDensity;
  var box = firstPaint.box, ratio = firstPaint.ratio, density = firstPaint.density;
  var painted = firstPaint.painted, pictures = firstPaint.pictures;
  var ofDensity = function (f) { return !f.d || f.d === density; };
  var preload = function (href, as) {
    var link = document.createElement('link');
    link.rel = 'preload';
    link.as = as;
    if (as === 'fetch') link.crossOrigin = 'anonymous';
    link.href = href;
    document.head.appendChild(link);
  };

  // ------------------------------------------------------------ the start, ahead of the code
  // What the game's first frame waits for and needs no code of its own begins here, while the
  // code downloads (docs/web/startup.md). The code is asked for once the loading screen is on
  // the screen (first_paint.js): on a slow line the page's pictures come first. It compiles as
  // it streams in, off this thread; from a host that sends another type for it, once all its
  // bytes are in (the browser streams only "application/wasm").
  var codeAsked = new Promise(function (resolve) {
    firstPaint.whenOnScreen(function () {
      preload(files.code.js, 'script');
      // The first frame's other pictures, as the runtime will ask for them.
      files.list.forEach(function (f) {
        if (f.b && ofDensity(f) && !painted[new URL(f.u, location.href).href]) preload(f.u, 'fetch');
      });
      resolve();
    });
  });
  var compiled = codeAsked.then(function () { return fetch(files.code.wasm, { credentials: 'same-origin' }); }).then(function (r) {
    if (!r.ok) throw new Error('HTTP ' + r.status + ' for ' + files.code.wasm);
    var streams = WebAssembly.compileStreaming && /^application\/wasm\b/i.test(r.headers.get('Content-Type') || '');
    return streams ? WebAssembly.compileStreaming(r) : r.arrayBuffer().then(function (b) { return WebAssembly.compile(b); });
  });
  compiled.catch(function () { /* said when the game starts (cannotLoad) */ });
  // The WebGL context, made at the drawing buffer's size the runtime lays out: making one
  // waits for the browser's GPU process, and a buffer resized later waits for it again. The
  // attributes are the engine's (web_app.cpp), which is handed this context. The renderer's
  // program is compiled and linked at once, in the GPU process while the code downloads; the
  // renderer takes it (webgl_renderer.cpp) instead of waiting for a compile of its own.
  var shaders = (function () {
    var canvas = document.getElementById('screen');
    canvas.width = Math.max(1, Math.round(box.width * ratio));
    canvas.height = Math.max(1, Math.round(box.height * ratio));
    var attributes = { alpha: false, depth: false, stencil: false, antialias: false,
      premultipliedAlpha: false, preserveDrawingBuffer: true };
    try {
      var gl = canvas.getContext('webgl2', attributes) || canvas.getContext('webgl', attributes);
      if (!gl || !files.shaders) return null;
      var program = gl.createProgram();
      [[gl.VERTEX_SHADER, files.shaders.vertex], [gl.FRAGMENT_SHADER, files.shaders.fragment]].forEach(function (s) {
        var shader = gl.createShader(s[0]);
        gl.shaderSource(shader, s[1]);
        gl.compileShader(shader);
        gl.attachShader(program, shader);
        gl.deleteShader(shader);  // kept while attached
      });
      files.shaders.attributes.forEach(function (name, slot) { gl.bindAttribLocation(program, slot, name); });
      gl.linkProgram(program);
      gl.flush();
      return { gl: gl, program: program };
    } catch (e) {
      return null;  // the engine says so when it cannot draw
    }
  })();

  // The service worker keeps the set this page draws from (sw.js reads it from the cache).
  var noteDensity = function (d) {
    try {
      if (window.caches && window.isSecureContext) {
        return caches.open(files.cache).then(function (c) { return c.put('density', new Response(String(d))); })
          .catch(function () { /* the worker keeps the 1x set */ });
      }
    } catch (e) { /* no cache storage */ }
    return Promise.resolve();
  };

  var show = function (id) {
    document.getElementById('screen').style.display = 'none';
    document.getElementById('first-paint').classList.add('gone');
    document.getElementById(id).classList.add('shown');
  };
  var hide = function (id) {
    document.getElementById(id).classList.remove('shown');
    document.getElementById('screen').style.display = '';
  };
  var storage = function (kind) {
    try { return window[kind]; } catch (e) { return null; }  // refused in some private windows
  };
  var remember = function (kind, key, value) {
    try { if (value === null) storage(kind).removeItem(key); else storage(kind).setItem(key, value); } catch (e) { /* not kept */ }
  };
  var recall = function (kind, key) {
    try { return storage(kind).getItem(key); } catch (e) { return null; }
  };

  // The three page methods open the addresses of "host.json" beside the page, http(s) ones
  // only; with no address (or no file) they do nothing. Where a service worker can be in
  // charge, the file is asked for through it once it is: it answers "no settings" for a file
  // that is not there, so a start never shows a failed request.
  var workers = 'serviceWorker' in navigator ? navigator.serviceWorker : null;
  var addresses = {};
  var settingsRead = null;  // once the page asked for the file
  var readSettings = function () {
    settingsRead = fetch('host.json', { credentials: 'same-origin', cache: 'no-cache' })
      .then(function (r) { return r.ok ? r.json() : {}; })
      .then(function (settings) {
        PAGE_METHODS.forEach(function (m) {
          var a = settings && settings[m];
          if (typeof a === 'string' && /^https?:\/\/[^\s"'<>]+$/i.test(a)) addresses[m] = a;
        });
      })
      .catch(function () { /* no settings: the page methods do nothing */ });
    return settingsRead;
  };
  if (workers && !workers.controller && window.isSecureContext) {
    workers.addEventListener('controllerchange', readSettings, { once: true });
  } else {
    readSettings();
  }
  var host = {};
  PAGE_METHODS.forEach(function (m) {
    host[m] = function () {
      if (addresses[m]) window.open(addresses[m], '_blank', 'noopener,noreferrer');
    };
  });
  ['fullPageAd', 'hideAd'].forEach(function (m) {
    host[m] = function () { console.log('orbelune: host ' + m + ' (no advertisements in the browser)'); };
  });

  // ------------------------------------------------------------ the service worker
  var offlineReadyResolve;
  var offlineReady = new Promise(function (resolve) { offlineReadyResolve = resolve; });
  var controls = null;      // the runtime's, once the game runs
  var restarting = false;   // this page asked for the new build and reloads when it is in
  var hadController = !!(workers && workers.controller);
  if (workers) {
    workers.addEventListener('controllerchange', function () {
      // A new build took over: the tab that asked for it, or one that has not started its
      // game yet (its files are the old build's), loads again.
      if (restarting || (!started && hadController)) location.reload();
      hadController = true;
    });
  }
  var activateWaiting = function (registration) {
    if (!registration || !registration.waiting) return false;
    restarting = true;
    registration.waiting.postMessage('activate');
    return true;
  };
  // The requests this page made so far, the old build's worker answering them: Firefox fails
  // those still under way when a new worker takes over (the old one is stopped at once), so a
  // waiting build is asked for only once they are all in.
  var settled = function (link) {
    return new Promise(function (resolve) {
      if (performance.getEntriesByName(link.href).length) return resolve();
      link.addEventListener('load', resolve);
      link.addEventListener('error', resolve);
    });
  };
  var downloadsDone = function () {
    var loaded = new Promise(function (resolve) {
      if (document.readyState === 'complete') resolve();
      else window.addEventListener('load', resolve, { once: true });
    });
    // The code's requests (the script's preload, the module's fetch) are made once the loading
    // screen is on the screen.
    return codeAsked.then(function () {
      var links = Array.prototype.map.call(document.querySelectorAll('link[rel=preload]'), settled);
      return Promise.all([loaded, settingsRead, compiled.catch(function () { /* in or not, done */ })].concat(links));
    });
  };
  var watchUpdates = function (registration) {
    var announce = function () {
      if (controls && registration.waiting && workers.controller) controls.notify('update');
    };
    // The browser may have begun installing it before this page looked (at its navigation).
    var follow = function () {
      var installing = registration.installing;
      if (installing) installing.addEventListener('statechange', announce);
    };
    registration.addEventListener('updatefound', follow);
    follow();
    announce();
    // A long session finds new builds too: looked for whenever the page comes back.
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'visible') registration.update().catch(function () { /* offline */ });
    });
  };
  // The manifest and the icon are of no use before the game runs, and on a slow network
  // their downloads would delay it: they are named once the first frame is up.
  var addLink = function (rel, href) {
    var link = document.createElement('link');
    link.rel = rel;
    link.href = href;
    document.head.appendChild(link);
  };
  var registerWorker = function () {
    addLink('manifest', 'manifest.webmanifest');
    addLink('icon', 'icons/icon-192.png');
    if (!workers) return offlineReadyResolve(false);
    noteDensity(density)
      .then(function () { return workers.register('sw.js', { updateViaCache: 'none' }); })
      .then(function (registration) {
        watchUpdates(registration);
        return workers.ready;
      })
      .then(function (registration) {
        // Ready once this build's worker is in charge and keeps what a start needs.
        var ask = function () {
          var w = registration.active;
          if (!w) return offlineReadyResolve(false);
          var channel = new MessageChannel();
          channel.port1.onmessage = function (e) { offlineReadyResolve(!!e.data); };
          w.postMessage({ ready: files.version }, [channel.port2]);
        };
        ask();
      })
      .catch(function (e) {
        console.warn('orbelune: no offline play: ' + e);
        offlineReadyResolve(false);
      });
  };

  // ------------------------------------------------------------ the game
  var seed = new URLSearchParams(location.search).get('seed');
  // A file of this build is missing (the host has a newer one, and this page came from a
  // cache that kept it too long): the page is fetched afresh and loaded again, once.
  var refetch = function () {
    if (recall('sessionStorage', 'orbelune-refetched')) return false;
    remember('sessionStorage', 'orbelune-refetched', '1');
    fetch('./', { cache: 'reload', credentials: 'same-origin' })
      .catch(function () { /* offline: the reload says so */ })
      .then(function () { location.reload(); });
    return true;
  };
  var cannotLoad = function () {
    if (refetch()) return;
    document.getElementById('no-game').textContent = 'The game could not be loaded.';
    show('no-game');
  };
  var start = function () {
    return new Promise(function (ended) {
      var script = document.createElement('script');
      script.src = files.code.js;
      script.onerror = function () {
        cannotLoad();
        ended();
      };
      // The code's start is a few tasks rather than one long one (a slow phone stays
      // responsive between them): the script's own, the runtime's, the module's
      // instantiation, the files written (web_runtime_files.js), then the engine's.
      var nextTask = function () { return new Promise(function (resolve) { setTimeout(resolve, 0); }); };
      script.onload = function () { nextTask().then(launch); };
      var launch = function () {
        createOrbelune({
          arguments: seed && /^[0-9]{1,19}$/.test(seed) ? ['--seed', seed] : [],
          locateFile: function (name) { return /\.wasm$/.test(name) ? files.code.wasm : name; },
          instantiateWasm: function (imports, receive) {
            compiled.then(function (module) {
              return nextTask().then(function () { return WebAssembly.instantiate(module, imports); })
                .then(function (instance) { receive(instance, module); });
            }).catch(function (e) {
              console.warn('orbelune: the game could not start: ' + e);
              cannotLoad();
              ended();
            });
            return {};  // the exports come to receive
          },
          orbelune: {
            files: files.list,
            density: density,
            maxDensity: MAX_DENSITY,
            onDensity: function (d) {
              density = d;
              noteDensity(d);
            },
            inline: files.inline,
            pictures: pictures,
            cache: files.cache,
            shaders: shaders,
            host: (function () { var h = {}; h[HOST_CLASS] = host; return h; })(),
            onStarted: function (probe, runtime) {
              controls = runtime;
              remember('sessionStorage', 'orbelune-refetched', null);
              probe.offlineReady = offlineReady;
              probe.version = files.version;
              window.orbelune = probe;
              if (workers) workers.getRegistration().then(function (r) { if (r) watchUpdates(r); });
            },
            onFirstFrame: function () {
              document.getElementById('first-paint').classList.add('gone');
              registerWorker();
            },
            onNoticeTapped: function (id) {
              if (id !== UPDATE_NOTICE || !workers) return;
              workers.getRegistration().then(function (r) { if (!activateWaiting(r)) location.reload(); });
            },
            onEnded: function () {
              show('closed');
              ended();
            },
          },
        }).catch(function (e) {
          console.warn('orbelune: the game could not start: ' + e);
          cannotLoad();
          ended();
        });
      };
      codeAsked.then(function () { document.body.appendChild(script); });
    });
  };
  // A build downloaded earlier and waiting is taken before the game starts: the next start
  // always plays the newest build the browser has whole.
  var startNewest = function () {
    started = true;
    if (!workers || !workers.controller) return start();
    return workers.getRegistration().then(function (r) {
      if (!r || !r.waiting) return start();
      return downloadsDone().then(function () {
        var waiting = r.waiting;
        if (!waiting || !activateWaiting(r)) return start();
        // Reloads once the new worker is in charge. Should it be dropped instead, or not even
        // begin to take over for a long while, the game starts; a new worker that takes over
        // while the game loads fails the game's requests in Firefox as above (its sounds), so
        // on a busy phone that wait is long.
        return new Promise(function (resolve) {
          var give = function () {
            if (!restarting) return;
            restarting = false;
            resolve(start());
          };
          waiting.addEventListener('statechange', function () {
            if (waiting.state === 'activated') location.reload();
            if (waiting.state === 'redundant') give();
          });
          setTimeout(function () {
            if (waiting.state !== 'installed') return;
            console.warn('orbelune: the new build did not take over; this one starts');
            give();
          }, 20000);
        });
      });
    }, start);
  };

  // ------------------------------------------------------------ one game at a time
  // The lock is held while the game runs. A tab that cannot have it at once says why, and
  // starts its game when the other one is closed. A reload of the playing tab gets the game
  // back: a waiting tab handed the lock lets it go at once and takes it only if it is still
  // free a moment later, while the tab that played (its session remembers) takes it when it
  // comes. Nothing the going tab writes is read: another tab may see it too late.
  var HANDOVER_MS = 3000;
  var PLAYED_HERE = 'orbelune-played-here';
  if (navigator.locks && navigator.locks.request) {
    var granted = false;
    var note = setTimeout(function () { if (!granted) show('another-tab'); }, 1500);
    var play = function () {
      granted = true;
      clearTimeout(note);
      hide('another-tab');
      remember('sessionStorage', PLAYED_HERE, '1');
      return startNewest();
    };
    var ask = function () {
      navigator.locks.request('orbelune-game', { ifAvailable: true }, function (free) {
        if (free) return play();
        navigator.locks.request('orbelune-game', function () {
          if (recall('sessionStorage', PLAYED_HERE)) return play();
          setTimeout(ask, HANDOVER_MS);
          return undefined;  // the lock goes back at once
        });
        return undefined;
      });
    };
    ask();
  } else {
    startNewest();
  }
})();
