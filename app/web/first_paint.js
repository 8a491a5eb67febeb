// The loading screen in HTML, shown from the moment the page's pictures are parsed, long before
// the game's code is in (it sits right after them in the page): it picks the picture set the
// screen takes and gives each picture its address in that set. page.js, further down the
// page, takes what is decided here (window.orbeluneFirstPaint).
(function () {
  'use strict';
  // The drawing buffer holds at most twice the design size's pixels (960 x 1600): past that a
  // phone fills and composites millions of pixels a frame for edges no one can tell from
  // the 2x set's (docs/web/density.md). The runtime lays the canvas out so (web_runtime_view.js).
  var MAX_DENSITY = 2;
  var DESIGN = { width: 480, height: 800 };
  var box = document.getElementById('screen').getBoundingClientRect();
  var ratio = Math.min(window.devicePixelRatio || 1,
    MAX_DENSITY * Math.min(DESIGN.width / Math.max(box.width, 1), DESIGN.height / Math.max(box.height, 1)));
  // The set the engine takes for that buffer (content_density_for in
  // engine/platform/content_density.cpp, which decides: the runtime follows it should the two
  // differ), known here so that the first pictures come from it before the code is in.
  var density = (function () {
    var scale = Math.max(Math.round(box.width * ratio) / DESIGN.width, Math.round(box.height * ratio) / DESIGN.height);
    return box.width > 0 && box.height > 0 ? Math.min(3, Math.max(1, Math.ceil(scale - 0.05))) : 1;
  })();
  var painted = {};   // the addresses of the files shown here
  var pictures = {};  // a file's address -> the same bytes inside the page (make_page.mjs)
  var shown = document.querySelectorAll('#first-paint img');
  Array.prototype.forEach.call(shown, function (img) {
    img.src = img.getAttribute('data-d' + density);
    [1, 2, 3].forEach(function (d) {
      var u = img.getAttribute('data-u' + d);
      if (u) pictures[new URL(u, location.href).href] = img.getAttribute('data-d' + d);
    });
    painted[new URL(img.getAttribute('data-u' + density) || img.src, location.href).href] = true;
  });
  // What waits for the loading screen to be on the screen: page.js's downloads of the code, so
  // that on a slow line they do not share it with the page's own pictures. On the screen means
  // the browser reported the paint, or, where it reports none, the frame after every picture
  // arrived; at the latest a moment after this script (a hidden tab draws no frame).
  var waiting = [];
  var onScreen = false;
  var nowOnScreen = function () {
    if (onScreen) return;
    onScreen = true;
    waiting.splice(0).forEach(function (f) { f(); });
  };
  var LATEST_MS = 500;
  setTimeout(nowOnScreen, LATEST_MS);
  var reportsPaint = window.PerformanceObserver && PerformanceObserver.supportedEntryTypes &&
    PerformanceObserver.supportedEntryTypes.indexOf('paint') >= 0;
  if (reportsPaint) {
    new PerformanceObserver(function (list) {
      if (list.getEntries().some(function (e) { return e.name === 'first-contentful-paint'; })) setTimeout(nowOnScreen, 0);
    }).observe({ type: 'paint', buffered: true });
  }
  window.orbeluneFirstPaint = { maxDensity: MAX_DENSITY, box: box, ratio: ratio, density: density,
                                painted: painted, pictures: pictures,
                                whenOnScreen: function (f) { if (onScreen) f(); else waiting.push(f); } };

  // The moment the player sees the whole loading screen: every one of its pictures shown, in
  // the task after the frame that follows the last one's arrival (the game's first frame may
  // come later, when its code is in, and draws the same screen).
  var arrived = function (img) {
    return new Promise(function (resolve) {
      if (img.complete) return resolve();
      img.addEventListener('load', resolve, { once: true });
      img.addEventListener('error', resolve, { once: true });
    });
  };
  if (typeof Promise !== 'function' || !window.requestAnimationFrame || !window.performance || !performance.mark) return nowOnScreen();
  Promise.all(Array.prototype.map.call(shown, arrived)).then(function () {
    if (!Array.prototype.every.call(shown, function (img) { return img.naturalWidth > 0; })) return nowOnScreen();
    requestAnimationFrame(function () {
      setTimeout(function () {
        if (!document.getElementById('first-paint').classList.contains('gone')) performance.mark('orbelune:loading-painted');
        if (!reportsPaint) nowOnScreen();
      }, 0);
    });
  });
})();
