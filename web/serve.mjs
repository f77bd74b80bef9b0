// Serves a built page folder over HTTP: `node web/serve.mjs FOLDER [HOST] [PORT] [QUERY]`
// prints the page's address and serves until stopped. web/test uses serve() itself.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.data': 'application/octet-stream', '.json': 'application/json' };

// The files below `folder` (nothing outside it) at `host`:`port` (0: any free port).
export function serve(folder, host = '127.0.0.1', port = 0) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://page').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const file = path.join(root, path.normalize(name === '/' ? '/index.html' : name));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                                'Cache-Control': 'no-cache' });
      response.end(data);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, host = '127.0.0.1', port = '0', query = ''] = process.argv.slice(2);
  const server = await serve(folder, host, Number(port));
  const { port: bound } = server.address();
  const shown = host === '0.0.0.0' ? '127.0.0.1' : host;
  console.log(`web: the game is at http://${shown}:${bound}/${query}`);
  if (host === '0.0.0.0') {
    for (const address of Object.values(os.networkInterfaces()).flat()) {
      if (address && address.family === 'IPv4' && !address.internal) {
        console.log(`web: on a phone on the same network: http://${address.address}:${bound}/${query}`);
      }
    }
  } else {
    console.log('web: to play on a phone on the same network, serve it to the network with ' +
                `SKATER_WEB_HOST=0.0.0.0 ./play --web and open this machine's address on the phone`);
  }
  console.log('web: Ctrl+C stops the server');
}
