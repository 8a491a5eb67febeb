// When this browser cannot play the game, the page says so in the game's own look (the
// loading screen's sky and title, a panel like the game's) with what to try, instead of a
// blank screen: no WebAssembly, no WebGL, or a lost drawing surface that the browser does
// not give back. Runs inside the page before page.js, as window.orbeluneCannotPlay:
// canStart() tells at once what can be known before the game's code is fetched; the engine
// calls show(reason) and hide() for the rest (engine/platform/web_context_library.js).
(function () {
  'use strict';
  var SAY = {
    wasm: ['This browser cannot run Orbelune: WebAssembly is missing or switched off.',
      'Open the game in another browser, or turn off the setting that blocks WebAssembly ' +
      '(Lockdown Mode on an iPhone, a strict security mode in some browsers).'],
    webgl: ['This browser cannot draw Orbelune: WebGL is not available here.',
      'Turn hardware acceleration on in the browser\'s settings and try again, or open the game in another browser.'],
    lost: ['Orbelune lost its picture, and the browser has not given it back.',
      'Try again: your progress is kept. If it happens again, turn hardware acceleration on or try another browser.'],
  };
  var STYLE =
    '#cannot-play{position:fixed;inset:0;z-index:10;display:flex;flex-direction:column;align-items:center;' +
    'justify-content:center;gap:3vh;padding:4vh 6vw;box-sizing:border-box;text-align:center;' +
    'background:#6f5bd0 url("MENU") center/cover no-repeat;' +
    'font:600 clamp(16px,2.6vh,22px)/1.35 Comfortaa,"Varela Round",Nunito,system-ui,sans-serif}' +
    '#cannot-play .title{display:flex;flex-direction:column;align-items:center;width:min(72vw,40vh)}' +
    '#cannot-play .title img{width:100%;height:auto}' +
    '#cannot-play .title img+img{width:90%;margin:-2vh 0 0 20%}' +
    '#cannot-play .panel{max-width:24em;padding:1.2em 1.3em 1.4em;border:4px solid #8b5633;border-radius:22px;' +
    'background:linear-gradient(#fffaf0,#ffe8c8);color:#6b3f24;box-shadow:0 6px 0 rgba(60,30,80,.35)}' +
    '#cannot-play .say{margin:0 0 .7em;font-size:1.12em;color:#5a3018}' +
    '#cannot-play .try{margin:0 0 1.1em;font-weight:500}' +
    '#cannot-play a{display:inline-block;padding:.45em 1.6em;border:3px solid #3d2257;border-radius:999px;' +
    'background:linear-gradient(#9467c4,#6b4396);color:#fff;text-decoration:none;font-weight:700}';

  // A picture's address: the page's file list names it (under its build's name, where files
  // carry one); else it sits under assets/.
  var address = function (name) {
    try {
      var list = JSON.parse(document.getElementById('files').textContent).list;
      for (var i = 0; i < list.length; i++) if (list[i].p === name && list[i].u) return list[i].u;
    } catch (e) { /* no list: the plain name */ }
    return 'assets/' + name;
  };

  var shown = null;
  var element = function (tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text) e.textContent = text;
    return e;
  };

  var show = function (reason) {
    var words = SAY[reason] || SAY.webgl;
    hide();
    if (!document.getElementById('cannot-play-style')) {
      var style = element('style');
      style.id = 'cannot-play-style';
      style.textContent = STYLE.replace('MENU', address('image1/menu.jpg'));
      document.head.appendChild(style);
    }
    var page = element('div');
    page.id = 'cannot-play';
    page.setAttribute('role', 'alert');
    page.setAttribute('data-reason', reason);
    var title = element('div', 'title');
    ['title_orbe.png', 'title_lune.png'].forEach(function (name) {
      var img = element('img');
      img.src = address('image1/' + name);
      img.alt = '';
      title.appendChild(img);
    });
    title.firstChild.alt = 'Orbelune';
    var panel = element('div', 'panel');
    panel.appendChild(element('p', 'say', words[0]));
    panel.appendChild(element('p', 'try', words[1]));
    var again = element('a', '', 'Try again');
    again.href = location.pathname + location.search;
    panel.appendChild(again);
    page.appendChild(title);
    page.appendChild(panel);
    document.body.appendChild(page);
    shown = page;
    console.warn('orbelune: cannot play here (' + reason + ')');
  };

  var hide = function () {
    if (shown && shown.parentNode) shown.parentNode.removeChild(shown);
    shown = null;
  };

  var canStart = function () {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      show('wasm');
      return false;
    }
    if (!window.WebGLRenderingContext) {
      show('webgl');
      return false;
    }
    return true;
  };

  window.orbeluneCannotPlay = { canStart: canStart, show: show, hide: hide };
})();
