// Serves the web page on this machine only (127.0.0.1): `node scripts/web_server.mjs
// [--root DIR] [--port N] [--log]`. Prints "serving http://127.0.0.1:PORT/" once it listens
// (port 0: any free one); with --log also "sent STATUS BYTES PATH" for every answer, the
// bytes as they go out (the benchmarks add them up). Text and code go out compressed, with
// brotli where the browser takes it (a fifth smaller than gzip on the game's code), else
// gzip; both are made before the server says it is serving. Every answer carries an ETag
// and "no-cache", so a revisit costs a 304 per file, not a download.
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(`--${name}`);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const root = path.resolve(option('root', 'build/web/page'));
const port = Number(option('port', '8080'));
const log = args.includes('--log');
if (!fs.existsSync(path.join(root, 'index.html'))) {
  console.error(`web_server: no index.html in ${root} (build it: scripts/web.sh build)`);
  process.exit(2);
}

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.jpg': 'image/jpeg', '.jpeg': 'image/jpeg', '.ogg': 'audio/ogg',
  '.svg': 'image/svg+xml', '.csb': 'application/json', '.fnt': 'text/plain; charset=utf-8',
  '.plist': 'application/xml',
};
const compressible = new Set(['.html', '.js', '.mjs', '.wasm', '.json', '.webmanifest', '.svg', '.csb', '.fnt', '.plist']);
// path -> {body, gzip, br, etag, type, stamp}; a file changed while served (the settings file
// edited, a new build) is read and compressed again.
const cache = new Map();

const load = (file) => {
  const stat = fs.statSync(file);
  const stamp = `${stat.mtimeMs}:${stat.size}`;
  let entry = cache.get(file);
  if (entry && entry.stamp === stamp) return entry;
  const body = fs.readFileSync(file);
  const ext = path.extname(file).toLowerCase();
  entry = {
    body,
    gzip: compressible.has(ext) ? zlib.gzipSync(body, { level: 9 }) : null,
    br: compressible.has(ext)
      ? zlib.brotliCompressSync(body, { params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length } })
      : null,
    etag: '"' + createHash('sha1').update(body).digest('hex').slice(0, 20) + '"',
    type: types[ext] || 'application/octet-stream',
    stamp,
  };
  cache.set(file, entry);
  return entry;
};

const resolve = (urlPath) => {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  const parts = decoded.split('/').filter((p) => p.length > 0);
  if (parts.some((p) => p === '..' || p === '.' || p.includes('\\'))) return null;
  let file = path.join(root, ...parts);
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  try {
    if (fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    return fs.statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
};

const server = http.createServer((req, res) => {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const pathname = new URL(req.url, 'http://127.0.0.1').pathname;
  let bytes = 0;
  if (log) res.on('finish', () => console.log(`sent ${res.statusCode} ${bytes} ${pathname}`));
  const file = resolve(pathname);
  if (!file) {
    res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    return;
  }
  const entry = load(file);
  const headers = { 'Content-Type': entry.type, ETag: entry.etag, 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding' };
  if (req.headers['if-none-match'] === entry.etag) {
    res.writeHead(304, headers).end();
    return;
  }
  let body = entry.body;
  const accepted = req.headers['accept-encoding'] || '';
  if (entry.br && /\bbr\b/.test(accepted)) {
    body = entry.br;
    headers['Content-Encoding'] = 'br';
  } else if (entry.gzip && /\bgzip\b/.test(accepted)) {
    body = entry.gzip;
    headers['Content-Encoding'] = 'gzip';
  }
  headers['Content-Length'] = body.length;
  if (req.method !== 'HEAD') bytes = body.length;
  res.writeHead(200, headers);
  res.end(req.method === 'HEAD' ? undefined : body);
});

// Compressing with brotli's best setting takes a while: done for every file now, so that no
// answer waits for it.
const warm = (dir) => {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) warm(full);
    else if (entry.isFile()) load(full);
  }
};
warm(root);

server.on('error', (e) => {
  if (e.code === 'EADDRINUSE') console.error(`web_server: port ${port} on 127.0.0.1 is taken; serve on another with PORT=N scripts/web.sh`);
  else console.error(`web_server: cannot serve on port ${port}: ${e.message}`);
  process.exit(1);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
});
const stop = () => server.close(() => process.exit(0));
process.on('SIGTERM', stop);
process.on('SIGINT', stop);
