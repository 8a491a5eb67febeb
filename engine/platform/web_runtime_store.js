// The runtime's store (web_runtime.js says how the files fit together). The store's folder
// (/data: progress.txt, and any damaged copy set aside beside it) lives in memory and is kept
// in IndexedDB, one record a file, in the layout emscripten's IDBFS gave it (database "/data",
// object store "FILE_DATA"), so progress saved by earlier builds is read.
//
// Every save writes every file in one transaction, begun at once and committed at once: saves
// reach IndexedDB in the order they were made, one made while another is being written follows
// it, and the last one before the page is hidden or closed is already on its way.
//
// What cannot be kept is never lost silently: without IndexedDB, when it cannot be opened or
// read, or when a save fails (a full disk), the game plays with its progress in memory and the
// player is told once, on the main menu. Nothing is written after a failed read, so what
// could not be read stays as it was. A record that is not a file is set aside under another
// key (".damaged", ".damaged.1", ...), as the store sets a damaged file aside, and the player
// is told.
(function (rt) {
  'use strict';
  var DB_NAME = '/data', DB_VERSION = 21, STORE = 'FILE_DATA', ROOT = '/data';
  var FILE_MODE = 33206;  // a regular file, as IDBFS wrote it
  var ASIDE = /\.damaged(\.\d+)?$/;
  var store = (rt.store = { saved: 0, failed: 0, state: 'opening', reason: '', persist: 'not asked', setAside: [] });
  var db = null;
  var loaded = new Map();   // path -> bytes, as read
  var written = new Set();  // keys whose records are ours to replace or delete
  var untouchable = new Set();  // records set aside that are not files: never written over
  var told = false;
  var readDone;
  var read = new Promise(function (resolve) { readDone = resolve; });

  var cannotKeep = function (why) {
    console.warn('orbelune: progress cannot be kept: ' + why);
    if (told) return;
    told = true;
    rt.notify(rt.NOTICE.cannotKeep);
  };
  var memoryOnly = function (why) {
    store.state = 'memory';
    store.reason = String(why);
    if (db) { try { db.close(); } catch (e) { /* closed */ } }
    db = null;
    cannotKeep(why);
    readDone();
  };

  var isFile = function (v) {
    return v && typeof v === 'object' && typeof v.mode === 'number' && (v.mode & 61440) === 32768 &&
      (v.contents instanceof Uint8Array || v.contents instanceof ArrayBuffer || ArrayBuffer.isView(v.contents));
  };
  var isFolder = function (v) {
    return v && typeof v === 'object' && typeof v.mode === 'number' && (v.mode & 61440) === 16384;
  };
  var bytesOf = function (c) {
    if (c instanceof Uint8Array) return c;
    if (c instanceof ArrayBuffer) return new Uint8Array(c);
    return new Uint8Array(c.buffer, c.byteOffset, c.byteLength);
  };

  // Records that are not files go under a name of their own, beside the original.
  var setAside = function (damaged, keys) {
    if (!damaged.length) return readDone();
    var taken = new Set(keys);
    var tx;
    try {
      tx = db.transaction(STORE, 'readwrite');
      var os = tx.objectStore(STORE);
      damaged.forEach(function (d) {
        var name = d.key + '.damaged';
        for (var i = 1; taken.has(name); i++) name = d.key + '.damaged.' + i;
        taken.add(name);
        os.put(d.value, name);
        os.delete(d.key);
        untouchable.add(name);
        store.setAside.push(name);
      });
    } catch (e) {
      return memoryOnly('a damaged record cannot be set aside: ' + e);
    }
    tx.oncomplete = function () {
      console.warn('orbelune: damaged saved progress set aside as ' + store.setAside.join(', '));
      rt.notify(rt.NOTICE.setAside);
      readDone();
    };
    tx.onabort = function () { memoryOnly('a damaged record cannot be set aside: ' + tx.error); };
  };

  var readAll = function () {
    var tx, keys, values;
    try {
      tx = db.transaction(STORE, 'readonly');
      var os = tx.objectStore(STORE);
      keys = os.getAllKeys();
      values = os.getAll();
    } catch (e) {
      return memoryOnly('saved progress cannot be read: ' + e);
    }
    tx.onabort = function () { memoryOnly('saved progress cannot be read: ' + tx.error); };
    tx.oncomplete = function () {
      var damaged = [];
      keys.result.forEach(function (key, i) {
        var value = values.result[i];
        if (typeof key !== 'string' || key.indexOf(ROOT + '/') !== 0) return;  // not ours
        if (isFile(value)) {
          loaded.set(key, bytesOf(value.contents));
          written.add(key);
        } else if (ASIDE.test(key)) {
          untouchable.add(key);  // set aside before: left as it is
        } else if (!isFolder(value)) {
          damaged.push({ key: key, value: value });
        }
      });
      store.state = 'ready';
      setAside(damaged, keys.result);
    };
  };

  // Opened while the game's code is still on its way, so that the game starts at once after.
  var open = function () {
    var idb = null, request;
    try { idb = window.indexedDB; } catch (e) { return memoryOnly('no IndexedDB: ' + e); }
    if (!idb) return memoryOnly('no IndexedDB in this browser');
    try {
      request = idb.open(DB_NAME, DB_VERSION);
    } catch (e) {
      return memoryOnly('IndexedDB cannot be opened: ' + e);
    }
    request.onupgradeneeded = function () {
      var d = request.result;
      if (!d.objectStoreNames.contains(STORE)) d.createObjectStore(STORE).createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onerror = function (e) {
      if (e && e.preventDefault) e.preventDefault();
      memoryOnly('IndexedDB cannot be opened: ' + request.error);
    };
    request.onsuccess = function () {
      db = request.result;
      // Another build of the game wants the database: it gets it, and this page stops saving.
      db.onversionchange = function () { memoryOnly('the database was taken by another version of the game'); };
      readAll();
    };
  };
  Module['preInit'] = [].concat(Module['preInit'] || [], open);

  // The files read go into the folder before the game starts.
  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    FS.mkdir(ROOT);
    addRunDependency('orbelune-store');
    read.then(function () {
      loaded.forEach(function (bytes, path) {
        var slash = path.lastIndexOf('/');
        if (slash > ROOT.length) FS.mkdirTree(path.substring(0, slash));
        FS.writeFile(path, bytes);
      });
      // The names of records set aside stay taken, so that the store never sets a damaged
      // file aside under one of them.
      untouchable.forEach(function (path) {
        try { FS.writeFile(path, new Uint8Array(0)); } catch (e) { /* a folder in the way */ }
      });
      performance.mark('orbelune:store-read');
      removeRunDependency('orbelune-store');
    });
  });

  var snapshot = function () {
    var out = new Map();
    var walk = function (dir) {
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        var mode = FS.stat(path).mode;
        if (FS.isDir(mode)) walk(path);
        else if (FS.isFile(mode) && !untouchable.has(path)) out.set(path, FS.readFile(path));
      });
    };
    walk(ROOT);
    return out;
  };

  var askToPersist = function () {
    var s = navigator.storage;
    if (store.persist !== 'not asked' || !s || !s.persist) return;
    store.persist = 'asked';
    (s.persisted ? s.persisted() : Promise.resolve(false))
      .then(function (already) { return already || s.persist(); })
      .then(function (granted) { store.persist = granted ? 'granted' : 'refused'; },
        function () { store.persist = 'refused'; });
  };

  var pending = 0;
  store.changed = function () {
    if (store.state !== 'ready' || !db) return;
    var files = snapshot();
    var tx;
    try {
      tx = db.transaction(STORE, 'readwrite', { durability: 'strict' });
      var os = tx.objectStore(STORE);
      var now = new Date();
      files.forEach(function (bytes, path) { os.put({ timestamp: now, mode: FILE_MODE, contents: bytes }, path); });
      written.forEach(function (path) { if (!files.has(path)) os.delete(path); });
      files.forEach(function (bytes, path) { written.add(path); });
      if (tx.commit) tx.commit();
    } catch (e) {
      store.failed += 1;
      return cannotKeep('a save failed: ' + (e && e.name ? e.name : e));
    }
    pending += 1;
    tx.oncomplete = function () {
      pending -= 1;
      store.saved += 1;
      // A player with something to lose: ask the browser not to evict it on a crowded phone.
      askToPersist();
    };
    tx.onabort = function () {
      pending -= 1;
      store.failed += 1;
      cannotKeep('a save failed: ' + (tx.error ? tx.error.name + ' ' + tx.error.message : 'aborted'));
    };
  };

  // The game has started: a damaged file the store set aside on its way in, and the clean file
  // that took its place, are kept at once, and the player is told.
  store.started = function () {
    if (store.state !== 'ready') return;
    var now = snapshot(), changed = false, aside = false;
    now.forEach(function (bytes, path) {
      var before = loaded.get(path);
      if (before && before.length === bytes.length && before.every(function (b, i) { return b === bytes[i]; })) return;
      changed = true;
      if (ASIDE.test(path)) { aside = true; store.setAside.push(path); }
    });
    if (aside) rt.notify(rt.NOTICE.setAside);
    if (changed) store.changed();
  };

  store.describe = function () {
    return { state: store.state, reason: store.reason, saved: store.saved, failed: store.failed,
      pending: pending, persist: store.persist, setAside: store.setAside.slice() };
  };
})(OrbeluneRuntime);
