// Builds of the page for the update checks: the page as built (A) and another build of it
// (B), made by the page's own assembler from the same assets with code that differs from A's
// in every byte's hash but not in what it does (a comment in the JavaScript, a custom section
// in the WebAssembly): every file named by its hash gets a new name, as a new build's would.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { repo } from './server.mjs';

const codeDir = path.join(repo, 'build/web/code');

// A WebAssembly custom section: id 0, its size, a name, and some bytes.
function customSection(name, payload) {
  const leb = (n) => {
    const out = [];
    do {
      let b = n & 0x7f;
      n >>>= 7;
      if (n) b |= 0x80;
      out.push(b);
    } while (n);
    return out;
  };
  const body = Buffer.concat([Buffer.from(leb(name.length)), Buffer.from(name), Buffer.from(payload)]);
  return Buffer.concat([Buffer.from([0]), Buffer.from(leb(body.length)), body]);
}

// Assembles build `label` into `out` (emptied first); returns its version.
export function makeBuild(out, label) {
  const code = fs.mkdtempSync(path.join(os.tmpdir(), 'orbelune-code-'));
  try {
    fs.writeFileSync(path.join(code, 'orbelune.js'),
      fs.readFileSync(path.join(codeDir, 'orbelune.js'), 'utf8') + `\n// build ${label}\n`);
    fs.writeFileSync(path.join(code, 'orbelune.wasm'),
      Buffer.concat([fs.readFileSync(path.join(codeDir, 'orbelune.wasm')), customSection('orbelune-build', label)]));
    execFileSync(process.execPath, [path.join(repo, 'app/web/make_page.mjs'),
      '--assets', path.join(repo, 'assets'), '--page', path.join(repo, 'app/web'),
      '--icons', path.join(repo, 'packaging/icons'), '--code', code, '--out', out], { stdio: 'ignore' });
  } finally {
    fs.rmSync(code, { recursive: true, force: true });
  }
  return versionOf(out);
}

export const versionOf = (dir) =>
  JSON.parse(/<script type="application\/json" id="files">(.*?)<\/script>/s.exec(fs.readFileSync(path.join(dir, 'index.html'), 'utf8'))[1]).version;

// What a host holds after a new build is put up in place of the old one: the old files gone.
export function publish(from, site) {
  fs.rmSync(site, { recursive: true, force: true });
  fs.cpSync(from, site, { recursive: true });
}
