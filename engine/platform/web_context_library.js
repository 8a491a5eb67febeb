// What the engine tells the page about its drawing surface (emscripten --js-library): that
// the game cannot be played in this browser, and why ("webgl": no WebGL context; "lost": a
// lost one not given back), or that it can again. The page's window.orbeluneCannotPlay
// (app/web/cannot_play.js) shows and hides the message; without it only the console hears.
mergeInto(LibraryManager.library, {
  orbelune_web_cannot_play: function (reason) {
    var why = UTF8ToString(reason);
    if (window.orbeluneCannotPlay) window.orbeluneCannotPlay.show(why);
  },
  orbelune_web_can_play_again: function () {
    if (window.orbeluneCannotPlay) window.orbeluneCannotPlay.hide();
  },
});
