// A clean start as the web judges it: nothing in the console, a page head a phone and a
// search engine understand, zoom left to the page, and a first paint of the loading screen in
// HTML that the game's first frame replaces in the same box, nothing moving.
import fs from 'node:fs';
import path from 'node:path';
import { MAIN_MENU, expect } from '../game.mjs';
import { repo } from '../server.mjs';

// A PNG's size, from its header.
const pngSize = (file) => { const b = fs.readFileSync(file); return [b.readUInt32BE(16), b.readUInt32BE(20)]; };

export const checks = [
  {
    name: 'a normal start logs no error (the settings file absent included) and fetches nothing that fails',
    needs: ['console'],
    async run(ctx) {
      for (const settings of [true, false]) {
        // Without the settings file: a copy of the check's own (engines run side by side
        // serve the same page folder).
        const root = settings ? ctx.root : ctx.tempDir('orbelune-page-');
        if (!settings) {
          fs.cpSync(ctx.root, root, { recursive: true });
          fs.rmSync(path.join(root, 'host.json'));
          ctx.preparePageCopy(root);
        }
        const server = settings ? { url: ctx.url } : await ctx.startServer({ root });
        const page = await ctx.newPage({ sharp: false });
        await page.goto(server.url);
        await page.waitForGame();
        await page.waitForScreen(MAIN_MENU, 30);
        await page.eval(() => window.orbelune.offlineReady);
        await page.waitFrames(60);
        const errors = page.consoleMessages().filter((m) => m.type === 'error').map((m) => m.text);
        expect(!errors.length && !page.pageErrors().length,
          `${settings ? 'with' : 'without'} host.json: ${JSON.stringify([...errors, ...page.pageErrors()])}`);
        await page.close();
      }
    },
  },
  {
    name: 'the page names a description, a theme colour and its icons (192, 512, maskable, Apple\'s), and leaves zoom to the page',
    async run(ctx) {
      const page = await ctx.newPage({ sharp: false });
      await page.goto(ctx.url);
      await page.waitForGame();
      await page.eval(() => window.orbelune.offlineReady);
      const head = await page.eval(async () => {
        const meta = (n) => (document.querySelector(`meta[name="${n}"]`) || {}).content || '';
        const size = async (href) => {
          const b = await createImageBitmap(await (await fetch(href)).blob());
          return `${b.width}x${b.height}`;
        };
        const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
        const icons = [];
        for (const i of manifest.icons) icons.push({ purpose: i.purpose, sizes: i.sizes, got: await size(i.src) });
        return {
          description: meta('description'), theme: meta('theme-color'), viewport: meta('viewport'),
          touchAction: getComputedStyle(document.getElementById('screen')).touchAction,
          apple: await size(document.querySelector('link[rel=apple-touch-icon]').href), icons,
        };
      });
      expect(head.description.length > 50 && /^#[0-9a-f]{6}$/i.test(head.theme), `head: ${JSON.stringify(head)}`);
      expect(!/user-scalable\s*=\s*no|maximum-scale/.test(head.viewport) && head.touchAction === 'none',
        `zoom: viewport "${head.viewport}", the canvas's touch-action ${head.touchAction}`);
      expect(head.apple === '180x180', `Apple's icon: ${head.apple}`);
      const has = (purpose, sizes) => head.icons.some((i) => i.purpose === purpose && i.sizes === sizes && i.got === sizes);
      expect(has('any', '192x192') && has('any', '512x512') && has('maskable', '512x512'), `icons: ${JSON.stringify(head.icons)}`);
    },
  },
  {
    name: 'the loading screen is painted in HTML before the code is in, in the box the game then draws in, nothing moving',
    needs: ['initScript'],
    async run(ctx) {
      const page = await ctx.newPage({ sharp: false });
      await page.addInitScript(() => {
        window.shifts = 0;
        try {
          new PerformanceObserver((list) => { for (const e of list.getEntries()) if (!e.hadRecentInput) window.shifts += e.value; })
            .observe({ type: 'layout-shift', buffered: true });
        } catch (e) { window.shifts = null; }  // an engine that does not report shifts
        document.addEventListener('DOMContentLoaded', () => {
          const box = (id) => { const r = document.getElementById(id).getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };
          window.early = { paint: box('first-paint'), canvas: box('screen'),
            pictures: [...document.querySelectorAll('#first-paint img')].map((i) => i.getAttribute('src')),
            game: Boolean(window.orbelune) };
        });
      });
      await page.goto(ctx.url);
      await page.waitForGame();
      await page.waitForScreen(MAIN_MENU, 30);
      const seen = await page.eval(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        return { early: window.early, canvas: [r.left, r.top, r.width, r.height], shifts: window.shifts,
          gone: getComputedStyle(document.getElementById('first-paint')).display === 'none',
          loaded: [...document.querySelectorAll('#first-paint img')].every((i) => i.complete && i.naturalWidth > 0) };
      });
      const same = (a, b) => a.every((v, i) => Math.abs(v - b[i]) < 0.5);
      expect(!seen.early.game && seen.early.pictures.length >= 4 && seen.loaded,
        `the first paint: ${JSON.stringify(seen.early)}, pictures loaded ${seen.loaded}`);
      expect(same(seen.early.paint, seen.canvas) && same(seen.early.canvas, seen.canvas),
        `boxes: first paint ${seen.early.paint}, canvas at first ${seen.early.canvas}, canvas now ${seen.canvas}`);
      expect(seen.gone, 'the HTML loading screen is still over the game');
      expect(seen.shifts === null || seen.shifts < 0.01, `layout shift ${seen.shifts}`);
    },
  },
  {
    name: 'the HTML loading screen shows what the game\'s loading screen shows, before the code is in',
    needs: ['initScript'],
    async run(ctx) {
      const page = await ctx.newPage({ sharp: false });
      // The code never arrives: what the player sees until it does.
      await page.addInitScript(() => {
        const never = () => new Promise(() => {});
        WebAssembly.compileStreaming = never;
        WebAssembly.compile = never;
        WebAssembly.instantiate = never;
      });
      await page.goto(ctx.url);
      await page.until(() => performance.getEntriesByName('orbelune:loading-painted').length > 0, null, 'the HTML loading screen', 30);
      const shot = (await page.screenshot()).toString('base64');
      // The game's own loading screen as the committed screenshot has it (480 x 800); its bar's
      // fill is left out, as the game moves it. Compared block by block (20 design units
      // square), each block's mean colour.
      const layout = JSON.parse(fs.readFileSync(path.join(repo, 'assets/loading.csb'), 'utf8'));
      const bar = layout.root.children.find((n) => n.type === 'LoadingBar');
      const [bw, bh] = pngSize(path.join(repo, 'assets', bar.image));
      const mask = { x0: bar.position[0] - bw / 2, x1: bar.position[0] + bw / 2, y0: bar.position[1] - bh / 2, y1: bar.position[1] + bh / 2 };
      const reference = fs.readFileSync(path.join(repo, 'docs/screens/loading.png')).toString('base64');
      const worst = await page.eval(async ({ shot, reference, mask }) => {
        const pixels = async (b64) => {
          const img = new Image();
          img.src = 'data:image/png;base64,' + b64;
          await img.decode();
          const c = document.createElement('canvas');
          c.width = img.naturalWidth;
          c.height = img.naturalHeight;
          const g = c.getContext('2d');
          g.drawImage(img, 0, 0);
          return { w: c.width, h: c.height, data: g.getImageData(0, 0, c.width, c.height).data };
        };
        const s = await pixels(shot), r = await pixels(reference);
        const box = document.getElementById('first-paint').getBoundingClientRect();
        const sx = s.w / innerWidth, sy = s.h / innerHeight;
        // The mean colour of a design rectangle (y up) in an image covering `area` (its pixels).
        const mean = (im, area, x0, y0, x1, y1) => {
          const px = (x) => Math.round(area.left + (x / 480) * area.width), py = (y) => Math.round(area.top + ((800 - y) / 800) * area.height);
          const sum = [0, 0, 0];
          let n = 0;
          for (let y = py(y1); y < py(y0); y++) {
            for (let x = px(x0); x < px(x1); x++) {
              const i = (y * im.w + x) * 4;
              sum[0] += im.data[i]; sum[1] += im.data[i + 1]; sum[2] += im.data[i + 2];
              n++;
            }
          }
          return sum.map((v) => v / Math.max(n, 1));
        };
        const shotArea = { left: box.left * sx, top: box.top * sy, width: box.width * sx, height: box.height * sy };
        const refArea = { left: 0, top: 0, width: r.w, height: r.h };
        let found = { diff: 0 };
        for (let y = 0; y < 800; y += 20) {
          for (let x = 0; x < 480; x += 20) {
            if (x < mask.x1 && x + 20 > mask.x0 && y < mask.y1 && y + 20 > mask.y0) continue;
            const a = mean(s, shotArea, x, y, x + 20, y + 20), b = mean(r, refArea, x, y, x + 20, y + 20);
            const diff = Math.max(...a.map((v, i) => Math.abs(v - b[i])));
            if (diff > found.diff) found = { diff, x, y, shown: a.map(Math.round), game: b.map(Math.round) };
          }
        }
        return found;
      }, { shot, reference, mask });
      expect(worst.diff < 16, `the HTML loading screen differs from the game's: ${JSON.stringify(worst)}`);
    },
  },
];
