// Static hosts as players meet them, for the checks of updates and publishing. Both are
// Python's own http.server on 127.0.0.1, stopped by its process id:
//   'python'  as it stands: Last-Modified only, no Cache-Control (the browser guesses how
//             long to keep a file, as it does on many plain hosts)
//   'maxAge'  the same with "Cache-Control: max-age=600" on every answer (a host that lets
//             browsers keep everything, the page included, for ten minutes)
// Importing this module adds them to server.mjs's kinds.
import { spawn } from 'node:child_process';
import { serverKinds, stopProcess, waitForLine } from './server.mjs';

const maxAgeHandler = `
import functools, http.server, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header('Cache-Control', 'max-age=600')
        super().end_headers()
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Handler, directory=sys.argv[1]))
print('Serving HTTP on 127.0.0.1 port %d' % server.server_address[1], flush=True)
server.serve_forever()
`;

async function startPython(root, { maxAge = false } = {}) {
  const args = maxAge
    ? ['-u', '-c', maxAgeHandler, root]
    : ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', root];
  const child = spawn('python3', args, { stdio: ['ignore', 'pipe', 'ignore'] });
  const m = await waitForLine(child, (line) => /port (\d+)/.exec(line), 'python3 -m http.server')
    .catch((e) => { stopProcess(child); throw e; });
  return { url: `http://127.0.0.1:${m[1]}/`, stop: () => stopProcess(child) };
}

serverKinds.python = (root) => startPython(root);
serverKinds.maxAge = (root) => startPython(root, { maxAge: true });
