// A plain static host on 127.0.0.1, as any would serve the page: files with
// their types and nothing cached, each folder of `roots` under its name
// (/page/..., /fixtures/...), and a record of every URL asked for and of the
// bytes sent for it. For the browser tests and tools/bench-web.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const TYPES = { '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml', '.png': 'image/png' };

function serve(roots) {
  const asked = [];
  const sent = [];
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, `http://${request.headers.host}`);
    asked.push(url.href);
    const [, top, ...rest] = decodeURIComponent(url.pathname).split('/');
    const root = roots[top] && path.resolve(roots[top]);
    const file = root && path.resolve(root, ...rest);
    if (!file || !file.startsWith(root + path.sep) ||
        !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const body = fs.readFileSync(file);
    response.writeHead(200, { 'content-type':
      TYPES[path.extname(file)] ?? 'application/octet-stream',
    'cache-control': 'no-store' });
    response.end(body);
    sent.push(body.length);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ server, asked, sent,
        base: `http://127.0.0.1:${server.address().port}` });
    });
  });
}

module.exports = { serve };
