// New builds as players get them: build A served, then build B put up in its place at the same
// address, from the project's own server and from two plain static hosts (one sending
// Last-Modified only, one letting browsers keep everything for ten minutes). B must play
// within two starts, every start must reach the main menu, and a page must only ever run
// files of its own build.
import path from 'node:path';
import { makeBuild, publish, versionOf } from '../builds.mjs';
import { MAIN_MENU, expect } from '../game.mjs';
import '../servers.mjs';

export const UPDATE_LINE = 'A new version is ready: tap to restart';

// The game started on the main menu: which build plays, and whether it fetched a hashed file
// of another build.
async function started(page) {
  await page.waitForGame(60);
  await page.waitForScreen(MAIN_MENU, 60);
  return page.eval(() => {
    const files = JSON.parse(document.getElementById('files').textContent);
    const own = new Set([files.code.js, files.code.wasm, ...files.list.map((f) => f.u)]
      .map((u) => new URL(u, location.href).pathname));
    const foreign = performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname)
      .filter((p) => /\.[0-9a-f]{10}\.[a-z0-9]+$/.test(p) && !own.has(p));
    return { version: window.orbelune.version, foreign };
  });
}

const lineShown = (page) => page.eval((text) => window.orbelune.state().labels.some((l) => l.s === text), UPDATE_LINE);

// A served from a folder of its own, then B put up in its place.
async function fromAToB(ctx, kind) {
  // The site stays while the check's server serves it; the folder goes after the check.
  const dir = ctx.tempDir('orbelune-update-');
  const site = path.join(dir, 'site'), b = path.join(dir, 'b');
  publish(ctx.root, site);
  const a = versionOf(ctx.root);
  const server = await ctx.startServer({ root: site, kind });
  const page = await ctx.newPage({ sharp: false });
  await page.goto(server.url);
  const first = await started(page);
  expect(first.version === a && !first.foreign.length, `the first visit: ${JSON.stringify(first)}`);
  expect(await page.eval(() => window.orbelune.offlineReady), 'the first visit was not kept for offline play');
  const bVersion = makeBuild(b, 'B');
  ctx.preparePageCopy(b);
  expect(bVersion !== a, 'build B has the version of A');
  publish(b, site);
  return { page, a, b: bVersion, server };
}

const kinds = [
  ['own', 'the project\'s own server'],
  ['python', 'python3 -m http.server (Last-Modified only)'],
  ['maxAge', 'a host that sends Cache-Control: max-age=600'],
];

export const checks = [
  ...kinds.map(([kind, host]) => ({
    name: `a new build put up on ${host} plays within two starts, each start whole and of one build`,
    needs: ['serviceWorker'],
    seconds: 240,
    async run(ctx) {
      const { page, a, b } = await fromAToB(ctx, kind);
      const seen = [];
      for (let start = 1; start <= 2; start++) {
        await page.reload();
        const s = await started(page);
        seen.push(s.version === a ? 'A' : s.version === b ? 'B' : s.version);
        expect(!s.foreign.length, `start ${start} (${seen.at(-1)}) fetched another build's files: ${s.foreign.join(', ')}`);
        if (s.version === b) break;
        // The old build plays while the new one comes; once it is whole the menu says so.
        await page.until((text) => window.orbelune.state().labels.some((l) => l.s === text), UPDATE_LINE,
          'the main menu\'s line for the new version', 90);
      }
      expect(seen.at(-1) === 'B', `the builds of the starts after B was put up: ${seen.join(', ')}`);
      if (ctx.engine.can('console')) expect(!page.pageErrors().length, `page errors: ${page.pageErrors().join(' | ')}`);
    },
  })),
  {
    name: 'a tap on the main menu\'s "A new version is ready" line restarts the game in the new build',
    needs: ['serviceWorker'],
    seconds: 240,
    async run(ctx) {
      const { page, a, b } = await fromAToB(ctx, 'own');
      await page.reload();
      const s = await started(page);
      expect(s.version === a, `the start after B was put up already played ${s.version}`);
      await page.until((text) => window.orbelune.state().labels.some((l) => l.s === text), UPDATE_LINE,
        'the main menu\'s line for the new version', 90);
      expect(await lineShown(page), 'the line went');
      const line = await page.findText(UPDATE_LINE);
      await page.tap(line);
      await page.until((v) => window.orbelune && window.orbelune.running && window.orbelune.version === v, b,
        'the game again, in build B', 60);
      const after = await started(page);
      expect(after.version === b && !after.foreign.length, `after the tap: ${JSON.stringify(after)}`);
      expect(!(await lineShown(page)), 'the line is still on the menu of the new build');
    },
  },
];
