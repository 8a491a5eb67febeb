// The runtime's view (web_runtime.js says how the files fit together): the canvas is the
// screen. Tall screens (a phone upright) are covered whole, the design area stretched to them;
// wider ones show the largest box of the design's shape, centred. The page's style sheet lays
// the canvas out the same way from the start, so that nothing moves when the game takes over;
// here the drawing buffer follows the box and its pixel density, up to the page's most pixels
// a design pixel (options.maxDensity: a phone's 3 device pixels a point would fill and
// composite more than twice the pixels of the 2x pictures, for nothing the player sees).
(function (rt) {
  'use strict';
  var view = (rt.view = {});
  var design = { width: 480, height: 800 };
  var maxDensity = rt.options.maxDensity > 0 ? rt.options.maxDensity : Infinity;
  var laidOutDensity = 0;
  var canvas = function () { return document.getElementById('screen'); };

  var layout = (view.layout = function () {
    var c = canvas();
    if (!c) return;
    var vw = window.innerWidth, vh = window.innerHeight;
    var w = vw, h = vh;
    if (vw / vh > 0.75) {
      h = Math.min(vh, (vw * design.height) / design.width);
      w = (h * design.width) / design.height;
    }
    var dpr = (laidOutDensity = window.devicePixelRatio || 1);
    var ratio = Math.min(dpr, maxDensity * Math.min(design.width / w, design.height / h));
    var pw = Math.max(1, Math.round(w * ratio)), ph = Math.max(1, Math.round(h * ratio));
    c.style.width = w + 'px';
    c.style.height = h + 'px';
    if (c.width !== pw) c.width = pw;
    if (c.height !== ph) c.height = ph;
    if (rt.app) _orbelune_web_resize(rt.app, w, h, pw, ph);
  });

  Module['preRun'] = [].concat(Module['preRun'] || [], layout);

  view.start = function (designWidth, designHeight) {
    design = { width: designWidth, height: designHeight };
    layout();
  };
  // A new pixel density at the same size (a window moved to another screen, a zoom) fires
  // no resize everywhere: the next frame is laid out again when it changed.
  view.checkDensity = function () {
    if ((window.devicePixelRatio || 1) !== laidOutDensity) layout();
  };
  view.canvas = canvas;
})(OrbeluneRuntime);
