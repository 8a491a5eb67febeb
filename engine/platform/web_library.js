// The functions the engine's C++ calls in the browser (emscripten --js-library). Each only
// hands over to the runtime (web_runtime*.js), which holds the page's state.
mergeInto(LibraryManager.library, {
  orbelune_web_start: function (app, designWidth, designHeight) {
    OrbeluneRuntime.start(app, designWidth, designHeight);
  },
  orbelune_web_picture_state: function (density, path) {
    return OrbeluneRuntime.files.pictureState(density, UTF8ToString(path));
  },
  orbelune_web_set_density: function (density) {
    OrbeluneRuntime.files.setDensity(density);
  },
  // Fills out[0..7] with the held picture's id, width, height, opaque, left, top, right and
  // bottom; 0 when the browser holds no decoded picture of that file.
  orbelune_web_take_picture: function (path, out) {
    var taken = OrbeluneRuntime.files.takePicture(UTF8ToString(path));
    if (!taken) return 0;
    for (var i = 0; i < 8; i++) HEAP32[(out >> 2) + i] = taken[i];
    return 1;
  },
  // The held picture into the texture bound now, its pixels as they are (straight alpha, the
  // file's colours: the bitmap was decoded so); the picture is let go either way.
  orbelune_web_upload_held__deps: ['$GL'],
  // One the runtime uploaded already (web_runtime_files.js) takes the bound texture's GL name
  // and binding instead.
  orbelune_web_upload_held: function (id) {
    var picture = OrbeluneRuntime.files.releasePicture(id);
    if (!picture) return 0;
    var gl = GL.currentContext.GLctx, early = picture.early;
    try {
      if (early && early.gl === gl && !gl.isContextLost()) {
        var bound = gl.getParameter(gl.TEXTURE_BINDING_2D);  // the page's own record: no wait
        if (bound && bound.name && GL.textures[bound.name] === bound) {
          early.texture.name = bound.name;
          GL.textures[bound.name] = early.texture;
          gl.bindTexture(gl.TEXTURE_2D, early.texture);
          gl.deleteTexture(bound);
          early = null;
          return 1;
        }
      }
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, picture.bitmap);
      return 1;
    } catch (e) {
      console.warn('orbelune: a decoded picture could not be drawn: ' + e);
      return 0;
    } finally {
      if (early && !early.gl.isContextLost()) early.gl.deleteTexture(early.texture);
      if (picture.bitmap.close) picture.bitmap.close();
    }
  },
  orbelune_web_release_held: function (id) {
    var picture = OrbeluneRuntime.files.releasePicture(id);
    if (!picture) return;
    if (picture.early && !picture.early.gl.isContextLost()) picture.early.gl.deleteTexture(picture.early.texture);
    if (picture.bitmap.close) picture.bitmap.close();
  },
  // The program the page linked into the current context while the code downloaded
  // (page.js: options.shaders), as the renderer's GL name, with the bookkeeping this
  // emscripten's glCreateProgram and glLinkProgram give one; given once, and never once the
  // context was lost (its objects are gone). 0: none.
  orbelune_web_take_program__deps: ['$GL'],
  orbelune_web_take_program: function () {
    var early = OrbeluneRuntime.options.shaders;
    var gl = GL.currentContext && GL.currentContext.GLctx;
    var program = early && gl && early.gl === gl && !gl.isContextLost() ? early.program : null;
    if (early) early.program = null;
    if (!program) return 0;
    var id = GL.getNewId(GL.programs);
    program.name = id;
    program.maxUniformLength = program.maxAttributeLength = program.maxUniformBlockNameLength = 0;
    program.uniformIdCounter = 1;
    program.uniformLocsById = 0;
    program.uniformSizeAndIdsByName = {};
    GL.programs[id] = program;
    return id;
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
