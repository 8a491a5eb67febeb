// WebKitGTK (Debian's `webkit2gtk-driver`): WebKitWebDriver drives MiniBrowser over W3C
// WebDriver, through selenium-webdriver. As near an iPhone as WebKit gets on this machine:
// the smallest window it allows (447 px wide: it has no phone emulation), taps as W3C touch
// actions, sound only after a touch, and the console read by a listener in a copy of the
// page (console_listener.mjs), as its driver gives none. MiniBrowser needs an X display and,
// for sound, a sound server: the engine's run starts both.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import { Builder } from 'selenium-webdriver';
import { Command, Name } from 'selenium-webdriver/lib/command.js';
import { sleep } from '../game.mjs';
import { startDisplay, startSoundServer } from '../services.mjs';
import { stopProcess } from '../server.mjs';
import { INIT_KEY, addConsoleListener } from './console_listener.mjs';
import { PageDriver, patience } from './page.mjs';

const MINIBROWSER = process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const windowSize = { width: 390, height: 844 };  // asked for; WebKit makes it 447 wide

// WebDriver's codes of the keys the tests press.
const KEYS = {
  Enter: '\uE007', Escape: '\uE00C', Backspace: '\uE003', Space: ' ',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
};

const freePort = () => new Promise((resolve, reject) => {
  const s = net.createServer();
  s.once('error', reject);
  s.listen(0, '127.0.0.1', () => {
    const { port } = s.address();
    s.close(() => resolve(port));
  });
});

// The processes a process started (MiniBrowser is the driver's child).
const childrenOf = (pid) => {
  try {
    return fs.readdirSync(`/proc/${pid}/task`).flatMap((t) =>
      fs.readFileSync(`/proc/${pid}/task/${t}/children`, 'utf8').trim().split(/\s+/).filter(Boolean).map(Number));
  } catch {
    return [];
  }
};

class WebKitPage extends PageDriver {
  constructor(session, handle) {
    super();
    this.session = session;
    this.handle = handle;
    this.inits = [];
    this.console = null;
  }

  get driver() { return this.session.driver; }
  async use() { await this.session.use(this.handle); return this.driver; }

  async goto(url) {
    const d = await this.use();
    if (this.inits.length) {
      // The listener runs what the tab's sessionStorage holds: put it there from a page of
      // the same origin first (any address of the server; an unknown one is quickest).
      await d.get(new URL('/orbelune-test-blank', url).href);
      await d.executeScript('sessionStorage.setItem(arguments[0], arguments[1])', INIT_KEY, JSON.stringify(this.inits));
    }
    await d.get(url);
  }
  async reload() { await (await this.use()).navigate().refresh(); }
  async url() { return (await this.use()).getCurrentUrl(); }
  async close() { await this.session.closeWindow(this.handle); }

  // Every answer also brings what the console listener kept so far, so that the console
  // can be read at once, as in the other engines (as of the last call into the page).
  async eval(fn, arg) {
    const d = await this.use();
    const r = await d.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       const kept = () => (window.orbeluneTestConsole ? window.orbeluneTestConsole() : null);
       Promise.resolve().then(() => (${fn})(arguments[0]))
         .then((v) => done({ v: v === undefined ? null : v, k: kept() }), (e) => done({ e: String(e && e.message || e), k: kept() }));`,
      arg ?? null);
    if (r && r.k) this.console = r.k;
    if (r && 'e' in r) throw new Error(r.e);
    return r ? r.v : null;
  }

  // W3C touch actions; WebKitGTK hands them to the page as a mouse's pointer events.
  async tapAt(x, y) {
    await this.actions([{ type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' }, actions: [
      { type: 'pointerMove', duration: 0, origin: 'viewport', x: Math.round(x), y: Math.round(y) },
      { type: 'pointerDown', button: 0 }, { type: 'pause', duration: 30 }, { type: 'pointerUp', button: 0 }] }]);
  }

  async key(name) {
    const value = KEYS[name] || name;
    await this.actions([{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }] }]);
  }

  async actions(actions) {
    const d = await this.use();
    await d.execute(new Command(Name.ACTIONS).setParameter('actions', actions));
    await d.execute(new Command(Name.CLEAR_ACTIONS));
  }

  async screenshot() { return Buffer.from(await (await this.use()).takeScreenshot(), 'base64'); }

  addInitScript(fn, arg) { this.inits.push(`(${fn})(${JSON.stringify(arg ?? null)})`); }

  // The viewport, as near the size asked for as the window gets (never under 447 px wide).
  async setViewport({ width, height }) {
    const d = await this.use();
    const inner = async () => this.eval(() => [window.innerWidth, window.innerHeight]);
    await d.manage().window().setRect({ width, height });
    const [w, h] = await inner();
    const rect = await d.manage().window().getRect();
    await d.manage().window().setRect({ width: rect.width + width - w, height: rect.height + height - h });
  }

  kept() {
    if (!this.console) throw new Error('this page has no console listener (a page folder not made with ctx.preparePageCopy)');
    return this.console;
  }
  consoleMessages() { return [...this.kept().messages]; }
  pageErrors() { return [...this.kept().errors]; }
}

// A check's browser: a WebKitWebDriver of its own (so that its environment can differ) and
// one MiniBrowser session, started with the check's first page.
class WebKitSession {
  constructor(env, log, { webgl = true, wasm = true } = {}) {
    this.env = { ...env, ...(wasm ? {} : { JSC_useWasm: 'false' }) };
    this.args = ['--automation', '--media-playback-requires-user-gesture=true', ...(webgl ? [] : ['--enable-webgl=false'])];
    this.log = log;
    this.driver = null;
    this.current = null;
    this.pids = [];
  }

  async startDriver() {
    const port = await freePort();
    this.service = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'],
      { stdio: ['ignore', 'ignore', 'ignore'], env: { ...process.env, ...this.env } });
    const url = `http://127.0.0.1:${port}`;
    for (let i = 0; ; i++) {
      if (await fetch(`${url}/status`).then((r) => r.ok, () => false)) break;
      if (i > 100 * patience.factor || this.service.exitCode !== null) throw new Error('WebKitWebDriver did not start');
      await sleep(50);
    }
    this.driver = await new Builder().usingServer(url).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: MINIBROWSER, args: this.args },
    }).build();
    this.pids = childrenOf(this.service.pid);
  }

  async newPage() {
    let handle;
    if (!this.driver) {
      await this.startDriver();
      handle = await this.driver.getWindowHandle();
    } else {
      await this.driver.switchTo().newWindow('window');
      handle = await this.driver.getWindowHandle();
    }
    this.current = handle;
    await this.driver.manage().window().setRect(windowSize);
    return new WebKitPage(this, handle);
  }

  async use(handle) {
    if (this.current !== handle) {
      await this.driver.switchTo().window(handle);
      this.current = handle;
    }
  }

  // Closing a session's last window ends the session: a blank one is left in its place.
  async closeWindow(handle) {
    const others = (await this.driver.getAllWindowHandles()).filter((h) => h !== handle);
    if (!others.length) {
      await this.driver.switchTo().newWindow('window');
      this.current = await this.driver.getWindowHandle();
      others.push(this.current);
    }
    await this.use(handle);
    await this.driver.close();
    await this.driver.switchTo().window(others[0]);
    this.current = others[0];
  }

  async openAddresses() {
    if (!this.driver) return [];
    const found = [];
    for (const h of await this.driver.getAllWindowHandles()) {
      await this.driver.switchTo().window(h);
      found.push(await this.driver.getCurrentUrl());
    }
    if (this.current) await this.driver.switchTo().window(this.current).catch(() => {});
    return found;
  }

  async close() {
    if (this.driver) await Promise.race([this.driver.quit().catch(() => {}), sleep(10000)]);
    if (this.service) {
      stopProcess(this.service);
      for (const pid of this.pids) try { process.kill(pid, 'SIGKILL'); } catch { /* gone with the session */ }
    }
    this.driver = null;
  }
}

export function webkit() {
  let display = null, sound = null;
  return {
    name: 'webkit',
    has: ['console', 'loseContext', 'serviceWorker', 'initScript', 'resize'],
    lacks: {
      phoneViewport: 'WebKitGTK has no phone emulation: its window is never narrower than 447 px, at the screen\'s own pixel density',
      touch: 'WebKitGTK\'s driver hands W3C touch actions to the page as mouse pointer events',
      multiTouch: 'WebKitGTK\'s driver hands W3C touch actions to the page as one mouse',
      offline: 'W3C WebDriver cannot cut a page\'s network',
      kill: 'MiniBrowser under automation keeps no browser profile past its process',
      throttle: 'W3C WebDriver has no CPU or network throttling',
    },
    // The page this engine is served: a copy with the console listener.
    preparePageCopy: addConsoleListener,
    async start() {
      display = await startDisplay();
      sound = await startSoundServer().catch(async (e) => { await display.stop(); throw e; });
    },
    async stop() {
      if (sound) await sound.stop();
      if (display) await display.stop();
      sound = display = null;
    },
    session(log, options = {}) {
      return new WebKitSession({ ...display.env, ...sound.env }, log, options);
    },
  };
}
