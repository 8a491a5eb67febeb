// Assembles the web page from the built game (orbelune.js, orbelune.wasm, already in --out),
// the page's own files (this folder) and the assets. The assets are listed in the order the
// game's screens need them: what the loading screen shows must be there before the first
// frame; the main menu's pictures come next, then the level select's, the game's, the rest,
// the sound effects, and the music last. index.html gets that list, the text files
// themselves (layouts, fonts, particles: small, and needed at once) and preloads for the
// loading screen's pictures; the service worker gets every file and a version made from
// their contents.
// The home-screen icons are the desktop's (--icons: the asset generator's icon folders).
// Usage: node make_page.mjs --assets DIR --page DIR --icons DIR --out DIR
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
for (const need of ['assets', 'page', 'icons', 'out'])
  if (!args[need]) throw new Error(`make_page.mjs: --${need} DIR is required`);

// The screens in the order a player meets them, each with the pictures its code adds.
const screens = [
  ['loading.csb', []],
  ['Layer11.csb', ['res/ppBtn.png']],
  ['Layer.csb', []],
  ['Layer7.csb', []],
  ['Layer8.csb', []],
  ['Layer3.csb', []],
];
const music = 'gamemusic.ogg';
const pictureFolders = ['image/', 'star/', 'image1/'];  // the board's pictures before panels
const fileKeys = ['image', 'normal', 'pressed', 'disabled', 'font'];

const listFiles = (root) => {
  const out = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => a.name.localeCompare(b.name))) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(full);
      else if (entry.isFile()) out.push(path.relative(root, full).split(path.sep).join('/'));
    }
  };
  walk(root);
  return out;
};

const assets = listFiles(args.assets);
const known = new Set(assets);
const kind = (p) => {
  if (/\.(png|jpe?g)$/i.test(p)) return 'picture';
  if (/\.(ogg|mp3|wav)$/i.test(p)) return 'sound';
  return 'text';
};

// A font's pages sit beside it.
const fontPages = (fnt) => {
  const text = fs.readFileSync(path.join(args.assets, fnt), 'utf8');
  const folder = fnt.includes('/') ? fnt.slice(0, fnt.lastIndexOf('/') + 1) : '';
  return [...text.matchAll(/^page\b.*\bfile="([^"]+)"/gm)].map((m) => folder + m[1]);
};

// Every file a layout names, with the pages of its fonts, in the order they appear.
const layoutFiles = (layout) => {
  const found = [];
  const visit = (node) => {
    if (Array.isArray(node)) return node.forEach(visit);
    if (!node || typeof node !== 'object') return;
    for (const [key, value] of Object.entries(node)) {
      if (fileKeys.includes(key) && typeof value === 'string' && value) {
        found.push(value);
        if (value.endsWith('.fnt') && known.has(value)) found.push(...fontPages(value));
      } else if (typeof value === 'object') visit(value);
    }
  };
  visit(JSON.parse(fs.readFileSync(path.join(args.assets, layout), 'utf8')));
  return found;
};

const order = [];
const placed = new Set();
const place = (p, boot) => {
  if (!known.has(p) || placed.has(p)) return;
  placed.add(p);
  order.push({ p, b: boot ? 1 : 0 });
};
// Before the first frame: every small text file (layouts, fonts, particles; scenes are built
// from them at once) and the loading screen's pictures.
for (const p of assets) if (kind(p) === 'text') place(p, true);
for (const [i, [layout, extra]] of screens.entries())
  for (const p of [...layoutFiles(layout), ...extra]) place(p, i === 0);
for (const layout of assets.filter((p) => p.endsWith('.csb')))
  for (const p of layoutFiles(layout)) if (kind(p) === 'picture') place(p, false);
const rank = (p) => {
  const i = pictureFolders.findIndex((f) => p.startsWith(f));
  return i < 0 ? pictureFolders.length : i;
};
for (const p of assets.filter((p) => kind(p) === 'picture').sort((a, b) => rank(a) - rank(b)))
  place(p, false);
for (const p of assets.filter((p) => kind(p) === 'sound' && p !== music)) place(p, false);
place(music, false);
for (const p of assets) place(p, false);  // anything else
// The runtime holds back everything after the first file not needed for the first frame.
order.sort((a, b) => b.b - a.b);
// The small text files go inside the page itself: on a slow network each file of its own
// would cost a round trip before the first frame.
const inline = {};
for (const f of order.filter((f) => kind(f.p) === 'text')) inline[f.p] = fs.readFileSync(path.join(args.assets, f.p), 'utf8');
const fetched = order.filter((f) => kind(f.p) !== 'text');

// The page's files and the assets.
const out = args.out;
fs.mkdirSync(out, { recursive: true });
fs.rmSync(path.join(out, 'assets'), { recursive: true, force: true });
for (const p of assets) {
  fs.mkdirSync(path.dirname(path.join(out, 'assets', p)), { recursive: true });
  fs.copyFileSync(path.join(args.assets, p), path.join(out, 'assets', p));
}
const copied = [];
for (const p of listFiles(args.page)) {
  if (['index.html', 'sw.js', 'make_page.mjs', 'page.js'].includes(p)) continue;
  fs.mkdirSync(path.dirname(path.join(out, p)), { recursive: true });
  fs.copyFileSync(path.join(args.page, p), path.join(out, p));
  copied.push(p);
}

fs.rmSync(path.join(out, 'icons'), { recursive: true, force: true });
fs.mkdirSync(path.join(out, 'icons'), { recursive: true });
for (const size of [256, 512]) {
  fs.copyFileSync(path.join(args.icons, `${size}x${size}`, 'orbelune.png'), path.join(out, 'icons', `icon-${size}.png`));
  copied.push(`icons/icon-${size}.png`);
}

const url = (p) => p.split('/').map(encodeURIComponent).join('/');
const attr = (s) => s.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
const preloads = [
  '<link rel="preload" href="orbelune.js" as="script">',
  '<link rel="preload" href="orbelune.wasm" as="fetch" type="application/wasm" crossorigin>',
  ...fetched.filter((f) => f.b).map((f) => `<link rel="preload" href="${attr('assets/' + url(f.p))}" as="fetch" crossorigin>`),
].join('\n');
// Inside a script element only "</" could end it early.
const filesJson = JSON.stringify({ list: fetched, inline }).replace(/<\//g, '<\\/');
// page.js goes inside the page: it decides at once whether this tab may start the game,
// instead of waiting behind the preloads for a request of its own.
const pageScript = ['cannot_play.js', 'page.js'].map((f) => fs.readFileSync(path.join(args.page, f), 'utf8')).join('\n').replace(/<\//g, '<\\/');
const html = fs.readFileSync(path.join(args.page, 'index.html'), 'utf8')
  .replace('<!--preloads-->', () => preloads)
  .replace('/*files*/', () => filesJson)
  .replace('/*page*/', () => pageScript);
fs.writeFileSync(path.join(out, 'index.html'), html);

const cached = ['./', 'index.html', 'orbelune.js', 'orbelune.wasm', ...copied, ...fetched.map((f) => 'assets/' + f.p)];
const version = createHash('sha256');
for (const p of cached.slice(1)) {
  const file = p.startsWith('assets/') ? path.join(args.assets, p.slice(7)) : path.join(out, p);
  version.update(p).update(fs.readFileSync(file));
}
const worker = fs.readFileSync(path.join(args.page, 'sw.js'), 'utf8').replace(
  '/*files*/',
  `const VERSION = ${JSON.stringify(version.digest('hex').slice(0, 16))};\n` +
    `const FILES = ${JSON.stringify(cached.filter((p) => p !== 'host.json').map((p) => (p.startsWith('assets/') ? 'assets/' + url(p.slice(7)) : url(p))))};`);
fs.writeFileSync(path.join(out, 'sw.js'), worker);
const boot = order.filter((f) => f.b).reduce((n, f) => n + fs.statSync(path.join(args.assets, f.p)).size, 0);
console.log(`page: ${order.length} assets, ${Object.keys(inline).length} inside the page, ` +
  `${order.filter((f) => f.b).length} before the first frame (${(boot / 1024).toFixed(0)} KB)`);
