// The runtime's files (web_runtime.js says how the files fit together): the asset files stream
// in, in the page's order, a few at a time: the first screen's before the game starts, the
// rest once its first frame is up, so that on a slow network they do not share the line with
// the game's code. Each file goes into the file system as it arrives (sounds to the sound
// module) and, where no service worker is in charge yet, into this build's offline copy, so
// that a player who has seen the game can start it again with no network.
//
// Pictures come in sets by density (make_page.mjs): only the set the screen draws from is
// downloaded ("/assets@3x/image/0.png" for density 3), and another one when the engine asks
// for it (a window moved to another screen). Until a picture arrives its file holds only its
// first bytes, up to its size, so that a sprite knows its size at once. The browser decodes
// each picture itself (createImageBitmap, off the page's thread) once the engine wants it,
// or as soon as it arrives for the next screens; the engine takes the decoded picture
// (takePicture) and the renderer makes its texture from it. Where the browser cannot decode,
// the engine decodes the file's bytes itself.
(function (rt) {
  'use strict';
  var options = rt.options;
  var list = Array.isArray(options.files) ? options.files : [];
  var ON_ITS_WAY = 1, ARRIVED = 2, FAILED = 3;
  var files = (rt.files = { density: [1, 2, 3].indexOf(options.density) >= 0 ? options.density : 1 });
  var inline = options.inline && typeof options.inline === 'object' ? options.inline : {};
  var pictures = options.pictures && typeof options.pictures === 'object' ? options.pictures : {};
  var inlineNames = Object.keys(inline).filter(function (p) { return typeof inline[p] === 'string'; });
  var isSound = function (p) { return /\.(ogg|mp3|wav)$/i.test(p); };
  var folder = function (d) { return d > 1 ? '/assets@' + d + 'x/' : '/assets/'; };

  // One record a file and density (0: a file of no set), from the page's list.
  var records = new Map();
  var key = function (p, d) { return (d || 0) + ':' + p; };
  list.forEach(function (f) { records.set(key(f.p, f.d), { f: f, state: 0 }); });
  inlineNames.forEach(function (p) { records.set(key(p, 0), { f: { p: p }, state: ARRIVED }); });
  // A file the page lists is on its way from the moment it is planned, though it may still
  // wait its turn in the queue (the music, say, behind the next screens' pictures).
  files.state = function (path) {
    var r = records.get(key(path, 0));
    if (!r) return 0;
    return r.state || (r.planned ? ON_ITS_WAY : 0);
  };

  var fsReady = false;
  var early = [];  // files that came before the file system was there
  // Text as UTF-8 by the browser's own encoder: the file system's own, a loop in script, took
  // a few ms for the layouts inside the page on a slow phone, before the first frame.
  var utf8 = typeof TextEncoder === 'function' ? new TextEncoder() : null;
  var write = function (path, bytes) {
    FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
    if (typeof bytes === 'string' && utf8) bytes = utf8.encode(bytes);
    FS.writeFile(path, typeof bytes === 'string' ? bytes : new Uint8Array(bytes));
  };
  var pathOf = function (r) { return (r.f.d ? folder(r.f.d) : '/assets/') + r.f.p; };
  var fromBase64 = function (base64) {
    var text = atob(base64), bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    return bytes;
  };
  var header = function (r) { return fromBase64(r.f.h); };
  // A planned picture's first bytes, until the whole file replaces them.
  var writeHeader = function (r) {
    if (fsReady && r.f.h && r.state !== ARRIVED) write(pathOf(r), header(r));
  };

  // ---------------------------------------------------------------- decoding
  var canDecode = typeof createImageBitmap === 'function' && typeof Blob === 'function';
  var decodeQueue = [], decoding = 0, warnedDecode = false;
  // Pictures of the next screens that are decoded, for the engine to take ahead (w: 1).
  var warm = [];
  files.nextWarm = function () { return warm.shift() || ''; };
  var decodeNext = function () {
    while (decoding < 4 && decodeQueue.length) {
      var r = decodeQueue.shift();
      decoding += 1;
      // Straight alpha and the file's own colours, as the engine's own decoder gives them.
      createImageBitmap(r.blob, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' })
        .then(function (bitmap) { this.bitmap = bitmap; }.bind(r), function (e) {
          this.cannotDecode = true;
          if (!warnedDecode) console.warn('orbelune: the browser cannot decode ' + this.f.p + ' (' + e + '): the game decodes it');
          warnedDecode = true;
        }.bind(r))
        .then(function () {
          this.decoding = false;
          decoding -= 1;
          if (this.f.w && this.bitmap) warm.push(this.f.p);
          decodeNext();
          if (!this.boot || !this.bitmap) return booted(this);
          // A task of its own for each: none long.
          var r = this;
          r.uploading = true;
          setTimeout(function () {
            uploadEarly(r);
            r.uploading = false;
            booted(r);
          }, 0);
        }.bind(r));
    }
  };
  // The first frame's pictures go into textures of the page's context as each is decoded,
  // while the code still downloads or starts: uploaded in the first frame, they made it a
  // long task (a fifth of the engine's start on a slow phone). The renderer's texture takes
  // this one's place (web_library.js); its sampling is the renderer's (bound_new_texture in
  // webgl_renderer.cpp). The bitmap is kept for a context lost in between.
  var uploadEarly = function (r) {
    var gl = options.shaders && options.shaders.gl;
    if (!gl || gl.isContextLost()) return;
    try {
      var texture = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, texture);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, r.bitmap);
      gl.bindTexture(gl.TEXTURE_2D, null);
      r.texture = { gl: gl, texture: texture };
    } catch (e) { /* uploaded by the renderer as any other */ }
  };
  var decode = function (r) {
    if (r.decoding || r.bitmap || r.cannotDecode || !canDecode || !r.blob) return;
    r.decoding = true;
    decodeQueue.push(r);
    decodeNext();
  };
  // Decoded pictures the engine took, until the renderer has made their textures.
  var held = new Map(), heldNext = 1;
  var fromPath = function (path) {
    var m = /^\/assets(?:@([23])x)?\/(.+)$/.exec(path);
    if (!m) return null;
    var d = m[1] ? Number(m[1]) : 1;
    return records.get(key(m[2], d)) || null;
  };
  // For the engine's decoder: [id, width, height, opaque, left, top, right, bottom] of the
  // picture decoded from the file at `path`, or nothing where the browser holds none.
  files.takePicture = function (path) {
    var r = fromPath(path);
    if (!r || !r.bitmap || !Array.isArray(r.f.c)) return null;
    var id = heldNext++;
    held.set(id, { bitmap: r.bitmap, early: r.texture || null });
    r.bitmap = null;  // decoded again from the file should it be wanted again (a lost context)
    r.texture = null;
    return [id].concat(r.f.c);
  };
  // The held picture, {bitmap, early: {gl, texture} uploaded already or null}, let go here.
  files.releasePicture = function (id) {
    var picture = held.get(id);
    held.delete(id);
    return picture || null;
  };

  // ---------------------------------------------------------------- what the engine asks
  // The state of the picture `p` in the set of density `d`, as the engine's texture cache
  // sees it: 1 while it (or what stands in for it) is on its way or being decoded, 2 once
  // the engine can have it, 0 for a picture the page does not know.
  files.pictureState = function (d, p) {
    var r = records.get(key(p, d)) || (d > 1 ? standIn(p) : null);
    if (!r || !r.planned) return r ? plan(r) : 0;
    if (r.state === FAILED && r.f.d > 1) {
      // The set's file is missing: the 1x picture is drawn instead (the engine warns once).
      var one = standIn(p);
      return one ? files.pictureState(1, p) : ARRIVED;
    }
    if (r.state === 0 || r.state === ON_ITS_WAY) {
      r.wanted = true;
      return ON_ITS_WAY;
    }
    if (r.state === FAILED || r.bitmap || r.cannotDecode || !canDecode) return ARRIVED;
    decode(r);
    return ON_ITS_WAY;
  };
  // The 1x picture, planned, for a set that lacks one.
  var standIn = function (p) {
    var r = records.get(key(p, 1));
    if (r && !r.planned) plan(r);
    return r || null;
  };

  // ---------------------------------------------------------------- fetching
  var keep = function (url, response) {
    try {
      if (!options.cache || !window.caches || (navigator.serviceWorker && navigator.serviceWorker.controller)) return;
      if (!copy) copy = caches.open(options.cache);
      copy.then(function (c) { return c.put(url, response); }).catch(function () { /* kept later by the worker */ });
    } catch (e) { /* no offline copy in this browser */ }
  };
  var copy = null;  // this build's offline copy, filled until the service worker takes over

  var bootLeft = 0, bootBlocked = false;
  var booted = function (r) {
    if (!r.boot || r.decoding || r.uploading) return;
    r.boot = false;
    if (--bootLeft === 0 && bootBlocked) removeRunDependency('orbelune-boot');
  };
  var settle = function (r, state) {
    r.state = state;
    if (state === ARRIVED && r.f.d && (r.wanted || r.f.b || r.f.w)) decode(r);
    booted(r);
  };
  // A picture inside the page ("data:<type>;base64,..."), as the host would have answered it:
  // decoded here, in a task of its own, rather than fetched (no request, not even a local one).
  var fromPage = function (address) {
    return new Promise(function (resolve) { setTimeout(resolve, 0); }).then(function () {
      var bytes = fromBase64(address.substring(address.indexOf(',') + 1));
      var type = /^data:([^;,]+)/.exec(address);
      return new Response(bytes, { headers: { 'Content-Type': type ? type[1] : 'application/octet-stream' } });
    });
  };
  var fetchOne = function (r, tries) {
    var f = r.f;
    // A name with its content's hash never changes: whatever the browser's cache has of it
    // (a picture the page's HTML showed, say) is used without asking the host again.
    // The loading screen's pictures may be inside the page (page.js: options.pictures).
    var inside = pictures[new URL(f.u, location.href).href];
    return (inside ? fromPage(inside) : fetch(f.u, { credentials: 'same-origin', cache: 'force-cache' }))
      .then(function (response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        keep(f.u, response.clone());
        return response.arrayBuffer();
      })
      .then(function (bytes) {
        if (isSound(f.p)) return rt.audio.add(f.p, bytes).then(function () { settle(r, ARRIVED); });
        if (f.d) r.blob = new Blob([bytes]);
        r.state = ARRIVED;  // no header written over it from now on
        if (fsReady) write(pathOf(r), bytes);
        else early.push([pathOf(r), bytes]);
        settle(r, ARRIVED);
      })
      .catch(function (e) {
        if (tries > 1) {
          return new Promise(function (resolve) { setTimeout(resolve, 500); }).then(function () {
            return fetchOne(r, tries - 1);
          });
        }
        console.warn('orbelune: cannot load ' + f.u + ': ' + e.message);
        settle(r, FAILED);
      });
  };
  // A few at a time, in the page's order: what the next screen shows comes first. Four, and
  // the worker's first-visit keep two (sw.js): six, a host's connections, so that on a slow
  // line the next screen's files do not share it with a dozen later ones.
  var queue = [];
  var inFlight = 0;
  var laterFiles = false;
  var pump = function () {
    while (inFlight < 4 && queue.length && (laterFiles || queue[0].f.b)) {
      var r = queue.shift();
      r.state = ON_ITS_WAY;
      inFlight += 1;
      fetchOne(r, 3).then(function () {
        inFlight -= 1;
        pump();
      });
    }
  };
  files.firstFrame = function () {
    laterFiles = true;
    pump();
  };
  var plan = function (r) {
    if (r.planned) return r.state || ON_ITS_WAY;
    r.planned = true;
    if (r.state === ARRIVED) return ARRIVED;
    queue.push(r);
    writeHeader(r);
    pump();
    return ON_ITS_WAY;
  };
  // The files of one density: its set's pictures (the 1x one where it lacks one) and, the
  // first time, the files of no set, in the page's order.
  var planDensity = function (d) {
    var has = new Set(list.filter(function (f) { return f.d === d; }).map(function (f) { return f.p; }));
    list.forEach(function (f) {
      if ((!f.d && !files.planned) || f.d === d || (f.d === 1 && !has.has(f.p))) {
        var r = records.get(key(f.p, f.d));
        if (!r.planned && f.b && !files.planned) {
          r.boot = true;
          bootLeft += 1;
        }
        plan(r);
      }
    });
    files.planned = true;
  };
  planDensity(files.density);
  // From the engine: the screen now takes the set of density `d`.
  files.setDensity = function (d) {
    if ([1, 2, 3].indexOf(d) < 0 || d === files.density) return;
    files.density = d;
    // What the next screens show goes first, as on the first visit.
    planDensity(d);
    if (options.onDensity) options.onDensity(d);
  };

  // Once the game's memory exists: the files that came inside the page, the first bytes of
  // the pictures still on their way, and those that came before; the game starts when the
  // first screen's are all here and decoded.
  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    performance.mark('orbelune:code-ready');
    FS.mkdir('/assets');
    [2, 3].forEach(function (d) { FS.mkdir(folder(d)); });
    fsReady = true;
    // Written a few milliseconds at a time, in tasks of their own (some hundred files): the
    // game starts once all are in. A file that arrives meanwhile is written as it comes; the
    // first bytes of one that has arrived are never written over it (writeHeader).
    var jobs = [];
    inlineNames.forEach(function (p) { jobs.push(function () { write('/assets/' + p, inline[p]); }); });
    early.forEach(function (e) { jobs.push(function () { write(e[0], e[1]); }); });
    early = [];
    records.forEach(function (r) { if (r.planned) jobs.push(function () { writeHeader(r); }); });
    addRunDependency('orbelune-files');
    var next = 0;
    var writeSome = function () {
      var until = performance.now() + 6;
      while (next < jobs.length && performance.now() < until) jobs[next++]();
      if (next < jobs.length) setTimeout(writeSome, 0);
      else removeRunDependency('orbelune-files');
    };
    writeSome();
    if (bootLeft > 0) { bootBlocked = true; addRunDependency('orbelune-boot'); }
  });
})(OrbeluneRuntime);
