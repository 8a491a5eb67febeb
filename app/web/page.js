// The page around the game: one game per browser at a time (a second tab only says so), the
// host activity's five methods, the game started with its file list, a quiet closing screen
// when it ends, and the service worker for offline play once every file is here.
(function () {
  'use strict';
  if (window.orbeluneCannotPlay && !window.orbeluneCannotPlay.canStart()) return;  // cannot_play.js
  var HOST_CLASS = 'com/quenfold/orbelune/AppActivity';
  var PAGE_METHODS = ['rateMe', 'str', 'privacyPolicy'];
  var files = JSON.parse(document.getElementById('files').textContent);

  var show = function (id) {
    document.getElementById('screen').style.display = 'none';
    document.getElementById(id).classList.add('shown');
  };
  var hide = function (id) {
    document.getElementById(id).classList.remove('shown');
    document.getElementById('screen').style.display = '';
  };

  // The three page methods open the addresses of "host.json" beside the page, http(s) ones
  // only; without the file (or the method in it) they do nothing.
  var addresses = {};
  fetch('host.json', { credentials: 'same-origin' })
    .then(function (r) { return r.ok ? r.json() : {}; })
    .then(function (settings) {
      PAGE_METHODS.forEach(function (m) {
        var a = settings && settings[m];
        if (typeof a === 'string' && /^https?:\/\/[^\s"'<>]+$/i.test(a)) addresses[m] = a;
      });
    })
    .catch(function () { /* no settings: the page methods do nothing */ });
  var host = {};
  PAGE_METHODS.forEach(function (m) {
    host[m] = function () {
      if (addresses[m]) window.open(addresses[m], '_blank', 'noopener,noreferrer');
    };
  });
  ['fullPageAd', 'hideAd'].forEach(function (m) {
    host[m] = function () { console.log('orbelune: host ' + m + ' (no advertisements in the browser)'); };
  });

  var offlineReadyResolve;
  var offlineReady = new Promise(function (resolve) { offlineReadyResolve = resolve; });
  // The manifest and the icon are of no use before the game runs, and on a slow network
  // their downloads would delay it: they are named once every file of the game is here.
  var addLink = function (rel, href) {
    var link = document.createElement('link');
    link.rel = rel;
    link.href = href;
    document.head.appendChild(link);
  };
  var registerWorker = function () {
    addLink('manifest', 'manifest.webmanifest');
    addLink('icon', 'icons/icon-256.png');
    if (!('serviceWorker' in navigator)) return offlineReadyResolve(false);
    navigator.serviceWorker.register('sw.js')
      .then(function () { return navigator.serviceWorker.ready; })
      .then(function () { offlineReadyResolve(true); })
      .catch(function (e) {
        console.warn('orbelune: no offline play: ' + e);
        offlineReadyResolve(false);
      });
  };

  var seed = new URLSearchParams(location.search).get('seed');
  var start = function () {
    return new Promise(function (ended) {
      var script = document.createElement('script');
      script.src = 'orbelune.js';
      script.onerror = function () {
        document.getElementById('no-game').textContent = 'The game could not be loaded.';
        show('no-game');
        ended();
      };
      script.onload = function () {
        createOrbelune({
          arguments: seed && /^[0-9]{1,19}$/.test(seed) ? ['--seed', seed] : [],
          orbelune: {
            files: files.list,
            inline: files.inline,
            base: 'assets/',
            host: (function () { var h = {}; h[HOST_CLASS] = host; return h; })(),
            onStarted: function (probe) {
              probe.offlineReady = offlineReady;
              window.orbelune = probe;
            },
            onAllArrived: registerWorker,
            onEnded: function () {
              show('closed');
              ended();
            },
          },
        });
      };
      document.body.appendChild(script);
    });
  };

  // One game at a time: the lock is held while the game runs. A tab that cannot have it at
  // once says why, and starts its game when the other one is closed (a reload lands here
  // too, for the moment the page it replaces still holds the lock).
  if (navigator.locks && navigator.locks.request) {
    var granted = false;
    var note = setTimeout(function () { if (!granted) show('another-tab'); }, 1500);
    navigator.locks.request('orbelune-game', function () {
      granted = true;
      clearTimeout(note);
      hide('another-tab');
      return start();
    });
  } else {
    start();
  }
})();
