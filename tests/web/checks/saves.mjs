// No save dropped: a save reaches IndexedDB however the page goes right after it, also when
// an earlier save is still being written, and the browser killed at once keeps it.
import { LEVEL_SELECT, MAIN_MENU, WIN_PANEL, expect, locks, openLevelSelect, playLevel1ToTheEnd, shows, startLevel1 } from '../game.mjs';

// IndexedDB as on a slow phone's disk: the page hears that a write is done only 30 s after it
// is (reads as usual), so a save made meanwhile comes while the one before is, for the page, still running.
const slowWrites = () => {
  const later = (fn) => function (...a) { setTimeout(() => fn.apply(this, a), 30000); };
  const on = Object.getOwnPropertyDescriptor(IDBTransaction.prototype, 'oncomplete');
  Object.defineProperty(IDBTransaction.prototype, 'oncomplete', {
    configurable: true,
    get() { return on.get.call(this); },
    set(fn) { on.set.call(this, fn && this.mode === 'readwrite' ? later(fn) : fn); },
  });
  const add = EventTarget.prototype.addEventListener;
  IDBTransaction.prototype.addEventListener = function (type, fn, o) {
    return add.call(this, type, type === 'complete' && this.mode === 'readwrite' ? later(fn) : fn, o);
  };
};

// In the page: the saved store's text, or null.
const savedStore = () => new Promise((resolve) => {
  const open = indexedDB.open('/data', 21);
  open.onerror = () => resolve(null);
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
    const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/progress.txt');
    get.onsuccess = () => resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
    get.onerror = () => resolve(null);
  };
});

// After the kill: the same profile, the saved store read back.
async function afterKill(ctx) {
  await ctx.killBrowser();
  const page = await ctx.newPage({ sharp: false });
  await page.goto(`${ctx.url}icons/icon-192.png`);  // the game's origin, without the game
  return { page, store: await page.eval(savedStore) };
}

// Ways the page goes right after a save (the level select's first: its stars and level).
const goings = [
  ['the page is closed (pagehide)', async (page) => { await page.goto('about:blank'); }],
  ['the page is hidden', async (page) => {
    await page.eval(() => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
  }],
  ['the game is ended from the main menu', async (page) => {
    await page.back();
    await page.waitForScreen(MAIN_MENU, 30);
    await page.waitFrames(60);
    await page.key('Escape');
    await page.until(() => document.getElementById('closed').classList.contains('shown'), null, 'the closing page');
  }],
];

export const checks = [
  ...goings.map(([how, go]) => ({
    name: `a save is kept when ${how} and the browser is killed right after`,
    needs: ['kill', 'initScript'],
    async run(ctx) {
      const page = await ctx.newPage({ sharp: false });
      await page.addInitScript(slowWrites);
      await page.goto(ctx.url);
      await page.waitForGame();
      await openLevelSelect(page);
      await go(page);
      const { store } = await afterKill(ctx);
      expect(store && /^100=0$/m.test(store) && /^199=0$/m.test(store), `the store after the kill: ${JSON.stringify(store)}`);
    },
  })),
  {
    name: 'a save made while the one before is still being written is kept, the page closed and the browser killed at once',
    needs: ['kill', 'initScript'],
    seconds: 300,
    async run(ctx) {
      const page = await ctx.newPage({ sharp: false });
      await page.addInitScript(slowWrites);
      await page.goto(`${ctx.url}?seed=5`);
      await page.waitForGame();
      await openLevelSelect(page);
      await startLevel1(page);
      await playLevel1ToTheEnd(page);
      expect(await shows(page, WIN_PANEL), 'level 1 was not won');  // saved: its score and stars
      // The level list: the level select saves level 2 unlocked while the win's save runs.
      await page.until(() => window.orbelune.find('Button_2') || window.orbelune.find('Button_3'), null, 'the win panel\'s buttons');
      await page.waitFrames(60);
      await page.key('Escape');
      await page.waitForScreen(LEVEL_SELECT, 30);
      const before = await locks(page);
      await page.goto('about:blank');
      const { page: again, store } = await afterKill(ctx);
      expect(store && /^HighScore=1$/m.test(store), `the store after the kill: ${JSON.stringify(store)}`);
      await again.goto(ctx.url);
      await again.waitForGame();
      await openLevelSelect(again);
      expect((await locks(again)) === before, `locked levels: ${before} before the kill, ${await locks(again)} after`);
    },
  },
];
