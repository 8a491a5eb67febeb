// The browser tests: every check of checks/*.mjs in every chosen engine.
//   node tests/web/run.mjs --root build/web/page [--engine chromium,firefox,webkit] [--only TEXT]
//   [--parallel N] (engines run at once; all of them unless told)
// (scripts/web.sh test runs it). A check module exports `checks`: [{name, needs, browser,
// seconds, run(ctx)}]. `needs` names the capabilities it cannot do without: an engine whose
// driver lacks one reports the check as not run, with the reason. `browser` launches the
// check's browser without something ({webgl: false}, {wasm: false}). Each check has a page
// server and a browser profile of its own.
//
// ctx: engine {name, can(capability)}, root (the page folder served), url (a server of it,
// the project's own), startServer({root, kind}) (more servers, stopped with the check; kinds
// in server.mjs), newPage({sharp}) (a page driver, drivers/page.mjs), notRun(reason),
// log(text), killBrowser() ('kill'), openAddresses() (every page open in the check's
// browser), preparePageCopy(dir) (a page folder the check copied itself, made ready for the
// engine: WebKit's gets the console listener), tempDir(prefix) (a folder removed after the
// check).
//
// Prints one line a check and engine, a table of engine x check, what was not run and why,
// and last "N passed, N failed"; exits nonzero when one failed.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from './drivers/chromium.mjs';
import { firefox } from './drivers/firefox.mjs';
import { patience } from './drivers/page.mjs';
import { webkit } from './drivers/webkit.mjs';
import { repo, serverKinds } from './server.mjs';

const engines = { chromium, firefox, webkit };

const USAGE = 'usage: node tests/web/run.mjs [--root DIR] [--engine chromium,firefox,webkit] [--only TEXT] [--parallel N]';
const OPTIONS = ['root', 'engine', 'only', 'parallel'];
const args = process.argv.slice(2);
if (args.includes('--help')) {
  console.log(USAGE);
  process.exit(0);
}
// A misspelt option would otherwise run the whole suite in every engine.
for (let i = 0; i < args.length; i += 2) {
  if (!OPTIONS.includes(args[i].replace(/^--/, '')) || !args[i].startsWith('--') || i + 1 >= args.length) {
    console.error(`run.mjs: ${i + 1 >= args.length && args[i].startsWith('--') ? `${args[i]} needs a value` : `unknown argument ${args[i]}`}\n${USAGE}`);
    process.exit(2);
  }
}
const option = (name, fallback) => {
  const i = args.indexOf(`--${name}`);
  return i >= 0 ? args[i + 1] : fallback;
};
const root = path.resolve(option('root', path.join(repo, 'build/web/page')));
const only = option('only', '');
const chosen = option('engine', Object.keys(engines).join(',')).split(',').filter(Boolean);
const parallel = Math.max(1, Number(option('parallel', String(chosen.length))) || 1);
patience.factor = Math.min(parallel, chosen.length);
for (const e of chosen)
  if (!engines[e]) {
    console.error(`run.mjs: no engine ${e} (${Object.keys(engines).join(', ')})`);
    process.exit(2);
  }

const checksDir = path.join(path.dirname(new URL(import.meta.url).pathname), 'checks');
const checks = [];
for (const file of fs.readdirSync(checksDir).filter((f) => f.endsWith('.mjs')).sort()) {
  const module = await import(pathToFileURL(path.join(checksDir, file)).href);
  for (const c of module.checks || []) checks.push({ ...c, file });
}
const selected = checks.filter((c) => !only || c.name.includes(only));
if (!selected.length) {
  console.error(`run.mjs: no check's name has ${JSON.stringify(only)}`);
  process.exit(2);
}

class NotRun extends Error {}

// Stopped from outside (Ctrl-C, a CI's time limit): the browsers, displays, sound servers
// and page servers started so far are stopped too, not left running.
const stopping = new Set();  // what to call to stop something still running
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.once(signal, async () => {
    console.log(`run.mjs: ${signal}: stopping the browsers and servers`);
    const give = setTimeout(() => process.exit(128 + os.constants.signals[signal]), 10000);
    for (const stop of [...stopping].reverse()) await Promise.resolve().then(stop).catch(() => {});
    clearTimeout(give);
    process.exit(128 + os.constants.signals[signal]);
  });
}

const secondsSince = (t) => ((Date.now() - t) / 1000).toFixed(1);

// One check in one engine: 'ok', 'FAIL' or 'not run', with what to say.
async function runCheck(engine, check) {
  const missing = (check.needs || []).filter((n) => !engine.has.includes(n));
  if (missing.length)
    return { result: 'not run', why: missing.map((n) => engine.lacks[n] || `its driver has no ${n}`).join('; ') };
  const log = (text) => console.log(`    [${engine.name}] ${text}`);
  const cleanup = [];
  const session = engine.session(log, check.browser);
  const closeSession = () => session.close();
  stopping.add(closeSession);
  const copies = [];
  const removeCopies = () => { for (const dir of copies) fs.rmSync(dir, { recursive: true, force: true }); };
  stopping.add(removeCopies);
  const preparePageCopy = (dir) => {
    if (path.resolve(dir) === root) throw new Error('preparePageCopy: the page as built is never changed; copy it first');
    if (engine.preparePageCopy) engine.preparePageCopy(dir);
    return dir;
  };
  // A folder of the check's own, removed once its servers and browser are stopped.
  const tempDir = (prefix = 'orbelune-check-') => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
    copies.push(dir);
    return dir;
  };
  const copyOfRoot = () => {
    const dir = tempDir('orbelune-page-');
    fs.cpSync(root, dir, { recursive: true });
    return preparePageCopy(dir);
  };
  const startServer = async ({ root: dir, kind = 'own' } = {}) => {
    const start = serverKinds[kind];
    if (!start) throw new Error(`no server of kind ${kind}`);
    const server = await start(path.resolve(dir));
    cleanup.push(server.stop);
    stopping.add(server.stop);
    return server;
  };
  const started = Date.now();
  let timer;
  try {
    const checkRoot = engine.preparePageCopy ? copyOfRoot() : root;
    const server = await startServer({ root: checkRoot });
    const ctx = {
      engine: { name: engine.name, can: (n) => engine.has.includes(n) },
      root: checkRoot,
      url: server.url,
      startServer,
      newPage: (options) => session.newPage(options),
      notRun: (reason) => { throw new NotRun(reason); },
      log,
      killBrowser: () => session.kill(),
      throttle: (page, conditions) => session.throttle(page, conditions),  // needs 'throttle'
      openAddresses: () => session.openAddresses(),
      preparePageCopy,
      tempDir,
    };
    const seconds = (check.seconds || 300) * patience.factor;
    const running = check.run(ctx);
    running.catch(() => {});  // past its time it may still fail: it is reported once
    await Promise.race([
      running,
      new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`not done after ${seconds} s`)), seconds * 1000); }),
    ]);
    return { result: 'ok', why: `${secondsSince(started)} s` };
  } catch (e) {
    if (e instanceof NotRun) return { result: 'not run', why: e.message };
    if (process.env.BROWSER_TESTS_DEBUG) console.log(e.stack);
    return { result: 'FAIL', why: `${e.message} (${secondsSince(started)} s)` };
  } finally {
    clearTimeout(timer);
    await session.close().catch((e) => log(`closing the browser: ${e.message}`));
    stopping.delete(closeSession);
    for (const stop of cleanup) {
      await stop();
      stopping.delete(stop);
    }
    removeCopies();
    stopping.delete(removeCopies);
  }
}

const results = new Map();  // check name -> engine -> {result, why}
for (const c of selected) results.set(c.name, new Map());
async function runEngine(name, index) {
  const engine = engines[name]();
  const began = Date.now();
  let startError = null;
  const stopEngine = () => engine.stop();
  stopping.add(stopEngine);
  await engine.start().catch((e) => { startError = e; });
  // Each engine starts at another place in the list, so that side by side the engines are
  // not all in the same heavy check at once.
  const shift = parallel > 1 ? Math.floor((index * selected.length) / chosen.length) : 0;
  for (const c of [...selected.slice(shift), ...selected.slice(0, shift)]) {
    const r = startError ? { result: 'FAIL', why: `${name} did not start: ${startError.message}` } : await runCheck(engine, c);
    results.get(c.name).set(name, r);
    const tag = { ok: 'ok     ', FAIL: 'FAIL   ', 'not run': 'not run' }[r.result];
    console.log(`${tag} ${name.padEnd(8)} ${c.name}${r.result === 'ok' ? ` (${r.why})` : `: ${r.why}`}`);
  }
  await engine.stop().catch((e) => console.log(`stopping ${name}: ${e.message}`));
  stopping.delete(stopEngine);
  console.log(`${name}: ${secondsSince(began)} s`);
}

// Engines side by side, `parallel` at a time: a check mostly waits for the game's frames,
// so three engines share two cores; no check counts on how fast a machine runs them.
const queue = chosen.map((name, index) => [name, index]);
await Promise.all(Array.from({ length: Math.min(parallel, queue.length) }, async () => {
  while (queue.length) await runEngine(...queue.shift());
}));

console.log('');
console.log(`${chosen.map((e) => e.padEnd(9)).join('')}check`);
for (const c of selected)
  console.log(`${chosen.map((e) => results.get(c.name).get(e).result.padEnd(9)).join('')}${c.name}`);
const all = [...results.entries()].flatMap(([check, byEngine]) => [...byEngine.entries()].map(([engine, r]) => ({ check, engine, ...r })));
const notRun = all.filter((r) => r.result === 'not run');
if (notRun.length) {
  console.log('');
  console.log('not run:');
  for (const r of notRun) console.log(`  ${r.engine}: ${r.check}: ${r.why}`);
}
const passed = all.filter((r) => r.result === 'ok').length, failed = all.filter((r) => r.result === 'FAIL').length;
console.log('');
console.log(`${notRun.length} not run`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
