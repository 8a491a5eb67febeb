// The browser tests of the web build, in headless Chromium with a phone's viewport and real
// touch events: node tests/web/e2e.mjs --root build/web/page (scripts/web.sh test runs it).
// Each check has a browser of its own (its own IndexedDB and service worker). Prints one
// line a check, then "N passed, N failed"; exits nonzero when one failed.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  cellPoint, expectColoursOf, histogram, largestGroup, launchBrowser, option, phone, phonePage, readBoard,
  repo, sleep, startServer, state, tapDesign, tapNode, until, waitForGame, waitForScreen, waitFrames,
} from './browser.mjs';

const root = path.resolve(option('root', path.join(repo, 'build/web/page')));
const only = option('only', '');
const checks = [];
const check = (name, fn) => checks.push({ name, fn });

const MAIN_MENU = 'Layer11', LEVEL_SELECT = 'Layer';
const LOCK = 'image1/button lock.png', WIN_PANEL = 'image1/panel_win.png';

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

// The label nearest a design point (the score and moves numbers sit on their badges).
async function labelNear(page, x, y) {
  const { labels } = await state(page);
  let best = null;
  for (const l of labels) {
    const d = Math.hypot(l.x - x, l.y - y);
    if (d < 40 && (!best || d < best.d)) best = { d, s: l.s };
  }
  return best ? best.s : null;
}
const score = (page) => labelNear(page, 410, 760);
const moves = (page) => labelNear(page, 70, 770);

async function openLevelSelect(page) {
  await waitForScreen(page, MAIN_MENU, 30);
  await waitFrames(page, 30);  // the title's pieces settle and the buttons take touches
  await tapNode(page, 'Button_13');
  await waitForScreen(page, LEVEL_SELECT);
  await waitFrames(page, 40);
}

// From the level select into level 1, its start panel closed: the board takes taps.
async function startLevel1(page) {
  const one = await page.evaluate(() => window.orbelune.findText('1'));
  expect(one, 'no level 1 button on the level select');
  await tapDesign(page, one);
  await until(page, () => window.orbelune.find('Button_1'), null, 'the start panel of level 1');
  await waitFrames(page, 90);
  await tapNode(page, 'Button_1');
  await waitFrames(page, 120);
}

// Until every cell shows its piece in place again and the board takes touches: the game
// turns input off while pieces fall.
async function settled(page) {
  for (let i = 0; i < 400; i++) {
    const grid = await readBoard(page);
    if (grid.every((row) => row.every((c) => c >= 0)) && (await page.evaluate(() => window.orbelune.state().input))) return;
    await sleep(50);
  }
  throw new Error('the board never settled');
}

const locks = async (page) =>
  (await page.evaluate(() => window.orbelune.pictures())).filter((p) => p.t === LOCK).length;

check('a player goes from the loading screen to level 1, pops a group and goes back with the phone', async ({ url, browser }) => {
  const page = await phonePage(browser);
  // As a phone's browser does, and headless Chromium does not: sound held until a touch.
  await page.evaluateOnNewDocument(() => {
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(o) { super(o); this.suspend(); }
    };
  });
  await page.goto(url);
  await waitForGame(page);
  await until(page, () => performance.getEntriesByName('orbelune:screen:loading').length > 0, null,
    'the loading screen drawn');
  await waitForScreen(page, MAIN_MENU, 30);
  await waitFrames(page, 150);
  const menuAudio = await page.evaluate(() => window.orbelune.audio());
  expect(menuAudio.music && menuAudio.state !== 'running',
    `before any touch the music is asked for and the sound is held back: ${JSON.stringify(menuAudio)}`);

  const shot = await page.screenshot({ type: 'png' });
  fs.writeFileSync(path.join(os.tmpdir(), 'orbelune-web-main-menu.png'), shot);
  const reference = await histogram(page, fs.readFileSync(path.join(repo, 'docs/screens/main_menu.png')));
  const seen = await histogram(page, shot);
  expect(seen.width === 390 * 3 && seen.height === 844 * 3, `screenshot ${seen.width}x${seen.height}`);
  expectColoursOf(seen, reference, 'main menu');

  const touchesBefore = await page.evaluate(() => window.orbelune.touchesBegun);
  await tapNode(page, 'Button_13');
  await waitForScreen(page, LEVEL_SELECT);
  const touches = (await page.evaluate(() => window.orbelune.touchesBegun)) - touchesBefore;
  expect(touches === 1, `one tap reached the game as ${touches} touches`);
  await until(page, () => window.orbelune.audio().state === 'running' && window.orbelune.audio().playing, null,
    'the music heard after the first touch');

  await waitFrames(page, 40);
  await startLevel1(page);
  const before = { score: await score(page), moves: await moves(page) };
  expect(before.score !== null && before.moves !== null, `no score or moves on the level: ${JSON.stringify(before)}`);
  const group = largestGroup(await readBoard(page));
  expect(group, 'no group of two on the board');
  await tapDesign(page, cellPoint(group));
  await waitFrames(page, 2);
  const after = { score: await score(page), moves: await moves(page) };
  expect(Number(after.score) > Number(before.score) && Number(after.moves) === Number(before.moves) - 1,
    `a tap on a group of ${group.size}: score and moves ${JSON.stringify(before)} -> ${JSON.stringify(after)}`);

  const address = page.url();
  await settled(page);
  await page.goBack();
  await waitForScreen(page, LEVEL_SELECT);
  expect(page.url() === address, `the page stayed: ${page.url()}`);
  // The page's own history entry is back: a second back press is the back key again.
  await waitFrames(page, 60);
  await page.goBack();
  await waitForScreen(page, MAIN_MENU);
  // The back key on the main menu ends the game: the loop stops on a quiet closing page.
  await waitFrames(page, 60);
  await page.keyboard.press('Escape');
  await until(page, () => document.getElementById('closed').classList.contains('shown'), null, 'the closing page');
  expect(!(await page.evaluate(() => window.orbelune.running)), 'the game still runs after it ended');
});

check('the page can go on a home screen: a manifest upright and standalone, with its icons', async ({ url, browser }) => {
  const page = await phonePage(browser, { sharp: false });
  await page.goto(url);
  await waitForGame(page);
  await page.evaluate(() => window.orbelune.offlineReady);
  const found = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    if (!link) return { error: 'no manifest link' };
    const manifest = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of manifest.icons || []) {
      const bitmap = await createImageBitmap(await (await fetch(new URL(icon.src, link.href))).blob());
      icons.push({ sizes: icon.sizes, got: `${bitmap.width}x${bitmap.height}` });
    }
    return { display: manifest.display, orientation: manifest.orientation, name: manifest.name, icons };
  });
  expect(found.display === 'standalone' && found.orientation === 'portrait' && found.name === 'Orbelune',
    `manifest: ${JSON.stringify(found)}`);
  expect(found.icons.length >= 2 && found.icons.every((i) => i.sizes === i.got) &&
    found.icons.some((i) => i.got === '512x512') && found.icons.some((i) => i.got === '256x256'),
    `icons: ${JSON.stringify(found.icons)}`);
});

check('a level won with a fixed seed is still unlocked after a reload', async ({ url, browser }) => {
  const page = await phonePage(browser, { sharp: false });
  await page.goto(`${url}?seed=5`);
  await waitForGame(page);
  await openLevelSelect(page);
  const lockedBefore = await locks(page);
  expect(lockedBefore > 0, 'no locked level on a new game');
  await startLevel1(page);
  const shows = async (t) => (await page.evaluate(() => window.orbelune.pictures())).some((p) => p.t === t);
  for (let move = 0; move < 80 && !(await shows(WIN_PANEL)); move++) {
    const group = largestGroup(await readBoard(page));
    if (!group) break;
    await tapDesign(page, cellPoint(group));
    await waitFrames(page, 2);
    await settled(page);
  }
  expect(await shows(WIN_PANEL), 'level 1 was not won');
  await until(page, () => window.orbelune.saves > 0, null, 'the progress saved to IndexedDB');
  await page.reload();
  await waitForGame(page);
  await openLevelSelect(page);
  const lockedAfter = await locks(page);
  expect(lockedAfter === lockedBefore - 1, `locked levels ${lockedBefore} before the win, ${lockedAfter} after the reload`);
});

check('after the first visit the game starts with the network cut', async ({ browser }) => {
  const server = await startServer(root);
  try {
    const page = await phonePage(browser, { sharp: false });
    await page.goto(server.url);
    await waitForGame(page);
    const offline = await page.evaluate(() => window.orbelune.offlineReady);
    expect(offline, 'the service worker did not take the game in');
    server.stop();
    const down = await fetch(server.url).then(() => false, () => true);
    expect(down, 'the server still answers');
    await page.reload();
    await waitForGame(page);
    await waitForScreen(page, MAIN_MENU, 30);
  } finally {
    server.stop();
  }
});

check('a second tab says the game is open in another tab, and starts once that one is closed', async ({ url, browser }) => {
  const first = await phonePage(browser, { sharp: false });
  await first.goto(url);
  await waitForGame(first);
  const second = await phonePage(browser, { sharp: false });
  await second.goto(url);
  await until(second, () => document.getElementById('another-tab').classList.contains('shown'), null,
    'the note of the second tab');
  expect(!(await second.evaluate(() => Boolean(window.orbelune))), 'the second tab started a game');
  await first.close();
  await waitForGame(second);
  expect(!(await second.evaluate(() => document.getElementById('another-tab').classList.contains('shown'))),
    'the note stayed over the game');
});

check('the canvas fills a phone upright and is the largest 480 x 800 box on a wide screen', async ({ url, browser }) => {
  const page = await phonePage(browser);
  await page.goto(url);
  await waitForGame(page);
  const view = () => page.evaluate(() => {
    const c = document.getElementById('screen');
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, pw: c.width, ph: c.height };
  });
  let v = await view();
  expect(v.left === 0 && v.top === 0 && v.width === 390 && v.height === 844 && v.pw === 1170 && v.ph === 2532,
    `phone upright: ${JSON.stringify(v)}`);
  // The same size at another pixel density (a window moved to another screen): sharp again.
  await page.setViewport({ ...phone, deviceScaleFactor: 2 });
  await until(page, () => document.getElementById('screen').width === 780, null, 'the canvas at the new density');
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 2, isMobile: false, hasTouch: false });
  await until(page, () => document.getElementById('screen').getBoundingClientRect().height === 720, null, 'the new layout');
  v = await view();
  expect(Math.abs(v.width - 432) < 0.5 && Math.abs(v.left - 424) < 0.5 && v.top === 0 && v.pw === 864 && v.ph === 1440,
    `wide screen: ${JSON.stringify(v)}`);
});

check('the main menu drawn again only where it moved shows what a whole frame shows, also after a resize', async ({ url, browser }) => {
  const page = await phonePage(browser);
  await page.goto(url);
  await waitForGame(page);
  await waitForScreen(page, MAIN_MENU, 30);
  // The canvas's pixels as they are, then again once the same frame is drawn whole.
  const compare = () => page.evaluate(() => {
    const c = document.getElementById('screen');
    const gl = c.getContext('webgl2') || c.getContext('webgl');
    const read = () => {
      const px = new Uint8Array(c.width * c.height * 4);
      gl.readPixels(0, 0, c.width, c.height, gl.RGBA, gl.UNSIGNED_BYTE, px);
      return px;
    };
    const before = read();
    const { kept } = window.orbelune.redrawWhole();
    const after = read();
    let differ = 0;
    for (let i = 0; i < before.length; i += 4)
      if (before[i] !== after[i] || before[i + 1] !== after[i + 1] || before[i + 2] !== after[i + 2]) differ++;
    return { kept, differ, width: c.width };
  });
  // Two seconds of clouds and birds drifting over the sky, each frame drawn in part.
  await waitFrames(page, 120);
  let r = await compare();
  expect(r.kept, 'the main menu was drawn whole: the screen kept no pixels');
  expect(r.differ === 0, `${r.differ} pixels differ from the whole frame`);
  await page.setViewport({ ...phone, deviceScaleFactor: 2 });
  await until(page, () => document.getElementById('screen').width === 780, null, 'the canvas at the new density');
  await waitFrames(page, 60);
  r = await compare();
  expect(r.kept && r.width === 780, `after the resize: ${JSON.stringify(r)}`);
  expect(r.differ === 0, `after the resize ${r.differ} pixels differ from the whole frame`);
});

check('the phone\'s back button on the main menu leaves the page, as an app closes', async ({ url, browser }) => {
  const page = await phonePage(browser, { sharp: false });
  await page.goto(url);
  await waitForGame(page);
  await waitForScreen(page, MAIN_MENU, 30);
  await waitFrames(page, 30);
  await page.goBack();
  for (let i = 0; i < 100 && page.url() !== 'about:blank'; i++) await sleep(50);
  expect(page.url() === 'about:blank', `the page stayed at ${page.url()}`);
});

check('a second finger is ignored while the first is down', async ({ url, browser }) => {
  const page = await phonePage(browser, { sharp: false });
  await page.goto(url);
  await waitForGame(page);
  await waitForScreen(page, MAIN_MENU, 30);
  const cdp = await page.createCDPSession();
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const first = { x: 60, y: 700, id: 1 }, second = { x: 300, y: 200, id: 2 };
  const before = await page.evaluate(() => window.orbelune.touchesBegun);
  await touch('touchStart', [first]);
  await touch('touchStart', [first, second]);
  await touch('touchMove', [first, { ...second, x: 310 }]);
  await touch('touchEnd', [first]);
  await touch('touchEnd', []);
  await waitFrames(page, 5);
  const touches = (await page.evaluate(() => window.orbelune.touchesBegun)) - before;
  expect(touches === 1, `two fingers reached the game as ${touches} touches`);
  await page.close();
});

check('the game steps 60 times a second on a 90 or 120 Hz screen', async ({ url, browser }) => {
  for (const hz of [120, 90]) {
    const page = await phonePage(browser, { sharp: false });
    // Animation frames at the screen's rate, as such a phone's browser gives them.
    await page.evaluateOnNewDocument((rate) => {
      window.animationFrames = 0;
      const period = 1000 / rate;
      let next = performance.now();
      window.requestAnimationFrame = (callback) => {
        next = Math.max(next + period, performance.now());
        return setTimeout(() => { window.animationFrames++; callback(performance.now()); }, next - performance.now());
      };
    }, hz);
    await page.goto(url);
    await waitForGame(page);
    await waitForScreen(page, MAIN_MENU, 30);
    const before = await page.evaluate(() => [window.orbelune.state().frame, window.animationFrames, performance.now()]);
    await sleep(3000);
    const after = await page.evaluate(() => [window.orbelune.state().frame, window.animationFrames, performance.now()]);
    const seconds = (after[2] - before[2]) / 1000;
    const steps = (after[0] - before[0]) / seconds, frames = (after[1] - before[1]) / seconds;
    expect(frames > hz * 0.8, `the ${hz} Hz frames came at ${frames.toFixed(0)} a second`);
    expect(steps > 55 && steps < 63, `at ${hz} Hz the game stepped ${steps.toFixed(1)} times a second`);
    await page.close();
  }
});

check('a hidden page is the game in the background: no frames, music paused', async ({ url, browser }) => {
  const page = await phonePage(browser, { sharp: false });
  await page.goto(url);
  await waitForGame(page);
  await waitForScreen(page, MAIN_MENU, 30);
  await tapNode(page, 'Button_13');  // a touch lets the music play
  await waitForScreen(page, LEVEL_SELECT);
  const setVisible = (visible) => page.evaluate((v) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (v ? 'visible' : 'hidden') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, visible);
  await setVisible(false);
  const frame = (await state(page)).frame;
  await sleep(500);
  const still = (await state(page)).frame;
  const audio = await page.evaluate(() => window.orbelune.audio());
  expect(still - frame <= 1, `${still - frame} frames stepped while hidden`);
  expect(!audio.playing, `music went on while hidden: ${JSON.stringify(audio)}`);
  await setVisible(true);
  await waitFrames(page, 10);
  await until(page, () => window.orbelune.audio().playing, null, 'the music back');
});

check('the privacy button opens the address of the settings file beside the page', async ({ browser }) => {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'orbelune-page-'));
  fs.cpSync(root, copy, { recursive: true });
  const server = await startServer(copy);
  try {
    fs.writeFileSync(path.join(copy, 'host.json'), JSON.stringify({ privacyPolicy: `${server.url}privacy`, str: 'javascript:alert(1)' }));
    const page = await phonePage(browser, { sharp: false });
    const logs = [];
    page.on('console', (m) => logs.push(m.text()));
    await page.goto(server.url);
    await waitForGame(page);
    await waitForScreen(page, MAIN_MENU, 30);
    await waitFrames(page, 120);
    const opened = new Promise((resolve) => browser.on('targetcreated', (t) => resolve(t.url())));
    await tapNode(page, 'privacy');
    const address = await Promise.race([opened, sleep(5000).then(() => null)]);
    expect(address === `${server.url}privacy`, `the privacy button opened ${address} (${logs.join(' | ')})`);
  } finally {
    server.stop();
    fs.rmSync(copy, { recursive: true, force: true });
  }
});

const server = await startServer(root);
let passed = 0, failed = 0;
try {
  for (const c of checks) {
    if (only && !c.name.includes(only)) continue;
    const { browser, close } = await launchBrowser();
    const started = Date.now();
    try {
      await c.fn({ url: server.url, browser });
      passed++;
      console.log(`ok: ${c.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed++;
      console.log(`FAIL: ${c.name}: ${e.message}`);
    } finally {
      await close();
    }
  }
} finally {
  server.stop();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
