// The functions the engine's C++ calls in the browser (emscripten --js-library). Each only
// hands over to the runtime (web_runtime*.js), which holds the page's state.
mergeInto(LibraryManager.library, {
  orbelune_web_start: function (app, designWidth, designHeight) {
    OrbeluneRuntime.start(app, designWidth, designHeight);
  },
  orbelune_web_assets_pending: function () {
    return OrbeluneRuntime.files.pending;
  },
  orbelune_web_asset_state: function (path) {
    return OrbeluneRuntime.files.state(UTF8ToString(path));
  },
  orbelune_web_store_changed: function () {
    OrbeluneRuntime.store.changed();
  },
  orbelune_web_frame_drawn: function (cpuMs, screen) {
    OrbeluneRuntime.frameDrawn(cpuMs, UTF8ToString(screen));
  },
  orbelune_web_waiting: function (waiting) {
    OrbeluneRuntime.waiting = waiting !== 0;
  },
  orbelune_web_ended: function () {
    OrbeluneRuntime.ended();
  },
  orbelune_web_music_play: function (path, loop) {
    OrbeluneRuntime.audio.playMusic(UTF8ToString(path), loop !== 0);
  },
  orbelune_web_music_pause: function () {
    OrbeluneRuntime.audio.pauseMusic();
  },
  orbelune_web_music_resume: function () {
    OrbeluneRuntime.audio.resumeMusic();
  },
  orbelune_web_music_stop: function () {
    OrbeluneRuntime.audio.stopMusic();
  },
  orbelune_web_effect_play: function (path, loop, pitch, pan, gain) {
    return OrbeluneRuntime.audio.playEffect(UTF8ToString(path), loop !== 0, pitch, pan, gain);
  },
  orbelune_web_host_has: function (classPath, method) {
    return OrbeluneRuntime.host.has(UTF8ToString(classPath), UTF8ToString(method)) ? 1 : 0;
  },
  orbelune_web_host_call: function (classPath, method) {
    OrbeluneRuntime.host.call(UTF8ToString(classPath), UTF8ToString(method));
  },
  orbelune_web_next_warm_picture: function (buffer, size) {
    var path = OrbeluneRuntime.files.nextWarm();
    if (!path) return 0;
    stringToUTF8(path, buffer, size);
    return 1;
  },
  orbelune_web_notice_tapped: function (id) {
    OrbeluneRuntime.noticeTapped(id);
  },
});
