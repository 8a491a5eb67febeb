// Page servers for the browser tests, each on 127.0.0.1 and stopped by its process id.
// `serverKinds` maps a kind of server to the function that starts one for a page folder;
// 'own' is the project's server (scripts/web_server.mjs). A check module may add kinds of
// its own: serverKinds.myKind = async (root) => ({ url, stop }).
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { patience } from './drivers/page.mjs';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// Calls onLine with every whole line a child prints on its standard output.
export function eachLine(stream, onLine) {
  let text = '';
  stream.on('data', (d) => {
    text += d;
    let nl;
    while ((nl = text.indexOf('\n')) >= 0) {
      onLine(text.slice(0, nl));
      text = text.slice(nl + 1);
    }
  });
}

// Until a line of the child's output that `match` accepts: what it returned.
export function waitForLine(child, match, what, seconds = 10) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${what} did not start`)), seconds * patience.factor * 1000);
    eachLine(child.stdout, (line) => {
      const m = match(line);
      if (m) { clearTimeout(timer); resolve(m); }
    });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`${what} ended (${code})`)); });
  });
}

// SIGTERM to the child's process id; resolves once it has ended (or after 5 s).
export const stopProcess = (child) => {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  const gone = new Promise((r) => child.once('exit', r));
  try { process.kill(child.pid, 'SIGTERM'); } catch { /* already gone */ }
  return Promise.race([gone, new Promise((r) => setTimeout(r, 5000))]);
};

// The project's own server. With { log: true } its answers are kept in `sent`
// ({status, bytes, path}).
export async function startServer(root, { log = false } = {}) {
  const child = spawn(process.execPath,
    [path.join(repo, 'scripts/web_server.mjs'), '--root', root, '--port', '0', ...(log ? ['--log'] : [])],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const sent = [];
  eachLine(child.stdout, (line) => {
    const a = /^sent (\d+) (\d+) (.*)$/.exec(line);
    if (a) sent.push({ status: Number(a[1]), bytes: Number(a[2]), path: a[3] });
  });
  const m = await waitForLine(child, (line) => /^serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(line), 'the page server')
    .catch((e) => { stopProcess(child); throw e; });
  return { url: m[1], sent, stop: () => stopProcess(child) };
}

export const serverKinds = {
  own: (root) => startServer(root),
};
