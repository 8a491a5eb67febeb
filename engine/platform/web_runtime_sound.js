// The runtime's sound (web_runtime.js says how the files fit together): music and effects
// through Web Audio, held until the first touch or key as browsers ask, files decoded off the
// main thread.
(function (rt) {
  'use strict';
  var audio = (rt.audio = {
    ctx: null,
    buffers: new Map(),
    music: { path: null, loop: false, paused: false, source: null, start: 0, offset: 0 },
    effects: new Map(),
    nextEffect: 1,
  });
  // The playing context is made at the first touch or key, when browsers let sound start:
  // making one takes the browser's audio service some 45 ms of the page's thread, which the
  // game's start does without. Sounds are decoded as they arrive all the same, by an offline
  // context (no audio device: made in well under a millisecond) at the files' own rate; the
  // playing context plays those buffers at its own. Where there is no offline context, they
  // wait undecoded for the playing one. What the game asked for before sound could start
  // (music playing or paused) is kept and heard from then on.
  var FILE_RATE = 44100;  // the asset generator's sounds
  var decoder = null;
  try {
    var OfflineContextClass = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    if (OfflineContextClass) decoder = new OfflineContextClass(1, 1, FILE_RATE);
  } catch (e) {
    decoder = null;
  }
  var waiting = new Map();  // a sound's path -> its bytes, until there is a context
  var decode = function (context, path, bytes) {
    return new Promise(function (resolve) {
      var decoded = function (buffer) {
        audio.buffers.set(path, buffer);
        if (audio.music.path === path && audio.ctx) audio.syncMusic();
        resolve();
      };
      var failed = function () {
        console.warn('orbelune: cannot decode sound ' + path);
        resolve();
      };
      // Older WebKit takes only the callbacks; where a promise comes too, the callbacks say it.
      var promise = context.decodeAudioData(bytes, decoded, failed);
      if (promise && promise.catch) promise.catch(function () { /* said by failed */ });
    });
  };
  var unlock = function () {
    if (!audio.ctx) {
      try {
        var AudioContextClass = window.AudioContext || window.webkitAudioContext;
        if (AudioContextClass) audio.ctx = new AudioContextClass();
      } catch (e) {
        audio.ctx = null;
      }
      if (!audio.ctx) return;
      waiting.forEach(function (bytes, path) { decode(audio.ctx, path, bytes); });
      waiting.clear();
      audio.syncMusic();
    }
    if (audio.ctx.state !== 'running') audio.ctx.resume();
  };
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlock, { capture: true, passive: true });
  });
  // Decoding happens off the main thread; the file counts as arrived once decoded, or once
  // its bytes wait for the context.
  audio.add = function (path, bytes) {
    if (decoder || audio.ctx) return decode(decoder || audio.ctx, path, bytes);
    waiting.set(path, bytes);
    return Promise.resolve();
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
  audio.describe = function () {
    var m = audio.music;
    return { state: audio.ctx ? audio.ctx.state : 'none', music: m.path, paused: m.paused, playing: !!m.source };
  };
})(OrbeluneRuntime);
