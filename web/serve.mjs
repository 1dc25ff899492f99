// A static file server for the built page, on 127.0.0.1 only: for playing
// locally and for the browser test. Any static web host serves the same folder.
// Usage: node serve.mjs [FOLDER] [PORT]   (PORT 0 picks a free one)
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.txt': 'text/plain; charset=utf-8',
  '.json': 'application/json',
};

// Starts serving folder; resolves to the server once it listens. Options:
// seen, called with the path of every request (the tests count them), and
// mounts, more folders by URL prefix ({ '/reference/': FOLDER }).
export function serve(folder, port = 0, { seen = null, mounts = {} } = {}) {
  const roots = [...Object.entries(mounts), ['/', folder]].map(([prefix, dir]) => [prefix, resolve(dir)]);
  const server = createServer(async (request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    seen?.(path);
    const [prefix, root] = roots.find(([p]) => path.startsWith(p));
    const rest = path.slice(prefix.length - 1);
    const file = normalize(join(root, rest.endsWith('/') ? rest + 'index.html' : rest));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': types[extname(file)] ?? 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      response.end(body);
    } catch {
      response.writeHead(404).end('not found');
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] ?? join(fileURLToPath(new URL('.', import.meta.url)), '..', 'build-web', 'site');
  const port = Number(process.argv[3] ?? process.env.PORT ?? 8080);
  const server = await serve(folder, port);
  console.log(`mzq: http://127.0.0.1:${server.address().port}/ (Ctrl+C to stop)`);
}
