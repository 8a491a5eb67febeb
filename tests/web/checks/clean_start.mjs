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
      const shot = await page.screenshot();
      // The game's own loading screen as the committed screenshot has it (480 x 800); its bar's
      // fill is left out, as the game moves it. Compared block by block (20 design units
      // square), each block's mean colour.
      const layout = JSON.parse(fs.readFileSync(path.join(repo, 'assets/loading.csb'), 'utf8'));
      const bar = layout.root.children.find((n) => n.type === 'LoadingBar');
      const [bw, bh] = pngSize(path.join(repo, 'assets', bar.image));
      const masked = (x, y) => x < bar.position[0] + bw / 2 && x + 20 > bar.position[0] - bw / 2 &&
        y < bar.position[1] + bh / 2 && y + 20 > bar.position[1] - bh / 2;
      const blocks = [];
      for (let y = 0; y < 800; y += 20) for (let x = 0; x < 480; x += 20) if (!masked(x, y)) blocks.push({ x, y });
      // A design block's pixels in a picture of `area` (its pixels: the box the screen covers).
      const rectsIn = (area) => blocks.map(({ x, y }) => ({
        left: Math.round(area.left + (x / 480) * area.width), right: Math.round(area.left + ((x + 20) / 480) * area.width),
        top: Math.round(area.top + ((800 - y - 20) / 800) * area.height), bottom: Math.round(area.top + ((800 - y) / 800) * area.height),
      }));
      const view = await page.eval(() => {
        const r = document.getElementById('first-paint').getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height, innerWidth, innerHeight };
      });
      const [sw, sh] = [shot.readUInt32BE(16), shot.readUInt32BE(20)];
      const sx = sw / view.innerWidth, sy = sh / view.innerHeight;
      const shown = await page.pngSummary(shot, rectsIn({ left: view.left * sx, top: view.top * sy, width: view.width * sx, height: view.height * sy }));
      const game = await page.pngSummary(fs.readFileSync(path.join(repo, 'docs/screens/loading.png')),
        rectsIn({ left: 0, top: 0, width: 480, height: 800 }));
      let worst = { diff: 0 };
      blocks.forEach((b, i) => {
        const diff = Math.max(...shown.means[i].map((v, c) => Math.abs(v - game.means[i][c])));
        if (diff > worst.diff) worst = { diff, ...b, shown: shown.means[i].map(Math.round), game: game.means[i].map(Math.round) };
      });
      expect(worst.diff < 16, `the HTML loading screen differs from the game's: ${JSON.stringify(worst)}`);
    },
  },
];
