// Progress where the browser's storage fails: the game starts and plays with its progress in
// memory and says so once, on the main menu; a damaged record is set aside, never written
// over; the browser is asked to keep the game's storage.
import { LEVEL_SELECT, MAIN_MENU, expect, openLevelSelect, startLevel1 } from '../game.mjs';

const CANNOT_KEEP = 'Progress cannot be kept in this browser';
const SET_ASIDE = 'Saved progress was damaged and set aside: a fresh start';

const labels = async (page) => (await page.state()).labels.map((l) => l.s);

// In the page: the records of the game's database, as {key: {kind, text}} (text: the bytes of
// a file as text, or what else the record holds as JSON).
const readRecords = () => new Promise((resolve, reject) => {
  const open = indexedDB.open('/data', 21);
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const os = open.result.transaction('FILE_DATA').objectStore('FILE_DATA');
    const keys = os.getAllKeys(), values = os.getAll();
    os.transaction.oncomplete = () => {
      const out = {};
      keys.result.forEach((k, i) => {
        const v = values.result[i];
        out[k] = v && v.contents instanceof Uint8Array
          ? { kind: 'file', text: new TextDecoder().decode(v.contents) } : { kind: 'other', text: JSON.stringify(v) };
      });
      open.result.close();
      resolve(out);
    };
  };
});
const writeRecord = ([key, value]) => new Promise((resolve, reject) => {
  const open = indexedDB.open('/data', 21);
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const tx = open.result.transaction('FILE_DATA', 'readwrite');
    tx.objectStore('FILE_DATA').put(value.bytes ? { timestamp: new Date(), mode: 33206, contents: new TextEncoder().encode(value.bytes) } : value.raw, key);
    tx.oncomplete = () => { open.result.close(); resolve(true); };
    tx.onabort = () => reject(tx.error);
  };
});

// Ways IndexedDB fails, each put in place before the page's own scripts run.
const failures = [
  ['there is no IndexedDB', () => { Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => undefined }); }],
  ['opening IndexedDB throws', () => {
    IDBFactory.prototype.open = function () { throw new DOMException('storage is switched off', 'SecurityError'); };
  }],
  ['opening IndexedDB fails', () => {
    IDBFactory.prototype.open = function () {
      const request = { result: undefined, error: null };
      setTimeout(() => {
        request.error = new DOMException('the database cannot be opened', 'UnknownError');
        if (request.onerror) request.onerror({ preventDefault() {} });
      }, 20);
      return request;
    };
  }],
  ['every write is refused as over quota', () => {
    IDBObjectStore.prototype.put = function () { throw new DOMException('the disk is full', 'QuotaExceededError'); };
  }],
];

export const checks = [
  ...failures.map(([how, failure]) => ({
    name: `when ${how}, the game plays with its progress in memory and the main menu says once that it cannot be kept`,
    needs: ['initScript'],
    async run(ctx) {
      const page = await ctx.newPage({ sharp: false });
      await page.addInitScript(failure);
      await page.goto(ctx.url);
      await page.waitForGame();
      // Three visits to the main menu: a failure known at the start is told on the first,
      // a refused write on the one after the first save (the level select's); never twice.
      const seen = [];
      for (let visit = 0; visit < 3; visit++) {
        await page.waitForScreen(MAIN_MENU, 30);
        await page.waitFrames(60);
        seen.push((await labels(page)).includes(CANNOT_KEEP));
        await page.tapNode('Button_13');
        await page.waitForScreen(LEVEL_SELECT);
        await page.waitFrames(40);
        expect(!(await labels(page)).includes(CANNOT_KEEP), 'the line is on the level select');
        await page.back();
      }
      const told = how.includes('quota') ? 1 : 0;
      expect(seen.filter(Boolean).length === 1 && seen[told], `the line on the three main menus: ${seen.join(', ')}`);
      const storage = await page.eval(() => window.orbelune.storage());
      expect(how.includes('quota') ? storage.failed > 0 && storage.saved === 0 : storage.state === 'memory',
        `storage: ${JSON.stringify(storage)}`);
      await openLevelSelect(page);
      await startLevel1(page);
      const full = (await page.readBoard()).every((row) => row.every((c) => c >= 0));
      expect(full && (await page.state()).input, 'level 1 does not play');
    },
  })),
  {
    name: 'a damaged saved record is set aside under another key, never written over, and the main menu says so once',
    needs: ['initScript'],
    async run(ctx) {
      // A record that is not a file, and a file whose text is not a store.
      for (const [what, record] of [
        ['a record that is not a file', { raw: { mode: 33206, contents: 'not bytes' } }],
        ['a file that is not a store', { bytes: 'HighScore=7\n\u0000\u0001 not a store \u00ff' }],
      ]) {
        const page = await ctx.newPage({ sharp: false });
        await page.goto(ctx.url);
        await page.waitForGame();
        await page.eval(writeRecord, ['/data/progress.txt', record]);
        await page.reload();
        await page.waitForGame();
        await page.waitForScreen(MAIN_MENU, 30);
        await page.until((t) => window.orbelune.state().labels.some((l) => l.s === t), SET_ASIDE, `the line for ${what}`);
        await page.until(() => window.orbelune.storage().saved > 0 || window.orbelune.storage().setAside.length > 0, null, 'the record set aside');
        const records = await page.eval(readRecords);
        const aside = Object.keys(records).filter((k) => k.startsWith('/data/progress.txt.damaged'));
        expect(aside.length === 1, `${what}: records ${JSON.stringify(records)}`);
        const kept = records[aside[0]];
        expect(record.raw ? kept.text === JSON.stringify(record.raw) : kept.text === record.bytes,
          `${what}: set aside as ${JSON.stringify(kept)}`);
        // Once: a new visit to the main menu has no line, and what was set aside stays.
        await openLevelSelect(page);
        await page.back();
        await page.waitForScreen(MAIN_MENU, 30);
        await page.waitFrames(10);
        expect(!(await labels(page)).includes(SET_ASIDE), `${what}: the line was shown again`);
        await page.reload();
        await page.waitForGame();
        await page.waitForScreen(MAIN_MENU, 30);
        await page.waitFrames(10);
        expect(!(await labels(page)).includes(SET_ASIDE), `${what}: the line came back at the next start`);
        const again = await page.eval(readRecords);
        expect(JSON.stringify(again[aside[0]]) === JSON.stringify(kept), `${what}: the record set aside changed`);
        await page.eval(() => new Promise((resolve) => {
          const r = indexedDB.deleteDatabase('/data');
          r.onsuccess = r.onerror = r.onblocked = () => resolve(true);
        }));
        await page.close();
      }
    },
  },
  {
    name: 'once something is saved the game asks the browser to keep its storage',
    needs: ['initScript'],
    async run(ctx) {
      const page = await ctx.newPage({ sharp: false });
      await page.addInitScript(() => {
        window.persistAsked = 0;
        const manager = window.StorageManager && StorageManager.prototype;
        if (!manager || !manager.persist) return;
        window.canPersist = true;
        manager.persisted = () => Promise.resolve(false);
        manager.persist = () => { window.persistAsked += 1; return Promise.resolve(true); };
      });
      await page.goto(ctx.url);
      await page.waitForGame();
      if (!(await page.eval(() => Boolean(window.canPersist)))) ctx.notRun('this browser has no navigator.storage.persist()');
      await page.waitForScreen(MAIN_MENU, 30);
      expect(await page.eval(() => window.persistAsked === 0), 'asked before anything was saved');
      await openLevelSelect(page);
      await page.until(() => window.persistAsked === 1 && window.orbelune.storage().persist === 'granted', null,
        'the browser asked to keep the storage');
    },
  },
];
