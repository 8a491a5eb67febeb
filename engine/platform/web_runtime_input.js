// The runtime's input and lifecycle (web_runtime.js says how the files fit together): the
// page's touches, mouse, keys and the phone's back button become the engine's touches, focus
// moves and back key; the page hidden or shown is the app going to the background and back;
// saves are kept at once when the page is hidden or goes.
(function (rt) {
  'use strict';
  var input = (rt.input = { touchesBegun: 0 });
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
  var touch = function (phase, e) {
    if (phase === 0) input.touchesBegun += 1;
    var r = rt.view.canvas().getBoundingClientRect();
    _orbelune_web_touch(rt.app, phase, e.clientX - r.left, e.clientY - r.top);
  };
  var backKey = function () {
    _orbelune_web_key(rt.app, BACK, 1);
    _orbelune_web_key(rt.app, BACK, 0);
  };

  input.start = function () {
    var c = rt.view.canvas();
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
    listen(window, 'resize', rt.view.layout);
    listen(window, 'orientationchange', rt.view.layout);
    if (document.visibilityState !== 'visible') visibility();
  };

  input.stop = function () {
    listeners.forEach(function (l) { l[0].removeEventListener(l[1], l[2], l[3]); });
    listeners = [];
  };
  // Ended by the phone's back button: the player meant to leave the page, so leave it.
  input.leaveIfBackButton = function () {
    if (performance.now() - lastHistoryBack < 2000) history.go(-2);
  };
})(OrbeluneRuntime);
