// velvaro-server serving the built web table: the page and its hashed
// assets with their caching, gzip when the browser takes it, and targets
// that try to leave the web folder refused. Requests go over a raw socket,
// so the targets reach the server exactly as written.
import assert from 'node:assert/strict';
import { connect } from 'node:net';
import { gunzipSync } from 'node:zlib';
import { describe, test } from 'node:test';
import { useServer } from './harness';

interface Reply {
  status: number;
  headers: Record<string, string>;
  body: Buffer;
}

function request(port: number, target: string, headers: Record<string, string> = {}, method = 'GET'): Promise<Reply> {
  return new Promise((ok, fail) => {
    const socket = connect(port, '127.0.0.1');
    const chunks: Buffer[] = [];
    socket.on('data', (c: Buffer) => chunks.push(c));
    socket.on('error', fail);
    socket.on('end', () => {
      const all = Buffer.concat(chunks);
      const split = all.indexOf('\r\n\r\n');
      const head = all.subarray(0, split).toString('latin1').split('\r\n');
      const status = Number(head[0].split(' ')[1]);
      const h: Record<string, string> = {};
      for (const line of head.slice(1)) {
        const colon = line.indexOf(':');
        h[line.slice(0, colon).toLowerCase()] = line.slice(colon + 1).trim();
      }
      ok({ status, headers: h, body: all.subarray(split + 4) });
    });
    const extra = Object.entries(headers)
      .map(([k, v]) => `${k}: ${v}\r\n`)
      .join('');
    socket.write(`${method} ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\n${extra}Connection: close\r\n\r\n`);
  });
}

describe('the server serves the web table', () => {
  const served = useServer();

  test('the page, never kept without asking, and its hashed assets, kept a year, gzipped on request', async () => {
    const server = served();
    const page = await request(server.port, '/?join=ABCDEFG');
    assert.equal(page.status, 200);
    assert.match(page.headers['content-type'], /^text\/html/);
    assert.equal(page.headers['cache-control'], 'no-cache');
    assert.match(page.headers['content-security-policy'], /default-src 'self'/);
    const html = page.body.toString('utf8');
    const script = /src="(\/assets\/main-[A-Z0-9]+\.js)"/.exec(html)?.[1];
    const style = /href="(\/assets\/main-[A-Z0-9]+\.css)"/.exec(html)?.[1];
    assert.ok(script && style, html);

    const zipped = await request(server.port, '/', { 'Accept-Encoding': 'gzip, deflate, br' });
    assert.equal(zipped.headers['content-encoding'], 'gzip');
    assert.equal(gunzipSync(zipped.body).toString('utf8'), html);

    for (const asset of [script, style]) {
      const a = await request(server.port, asset, { 'Accept-Encoding': 'gzip' });
      assert.equal(a.status, 200, asset);
      assert.equal(a.headers['cache-control'], 'public, max-age=31536000, immutable');
      assert.equal(a.headers['content-encoding'], 'gzip');
      assert.equal(a.headers.vary, 'Accept-Encoding');
    }
    const head = await request(server.port, script, {}, 'HEAD');
    assert.equal(head.status, 200);
    assert.ok(Number(head.headers['content-length']) > 1000);
    assert.equal(head.body.length, 0);
    assert.equal((await request(server.port, '/', {}, 'POST')).status, 405);
    assert.equal((await request(server.port, '/healthz')).status, 200);
  });

  test('targets that try to leave the web folder get nothing from outside it', async () => {
    const server = served();
    const cases: [string, number][] = [
      ['/../../../../etc/passwd', 400],
      ['/assets/../../velvaro-server', 400],
      ['/%2e%2e/%2e%2e/etc/passwd', 400],
      ['/..%2f..%2fetc%2fpasswd', 400],
      ['/assets%2f..%2f..%2fCMakeCache.txt', 400],
      ['/..\\..\\etc\\passwd', 400],
      ['/.%2e/etc/passwd', 400],
      ['//etc/passwd', 400],
      ['/etc/passwd', 404],
      ['http://127.0.0.1/../etc/passwd', 400],
      ['/index.html%00.png', 400],
    ];
    for (const [target, status] of cases) {
      const r = await request(server.port, target);
      assert.equal(r.status, status, target);
      assert.doesNotMatch(r.body.toString('latin1'), /root:|ELF|CMAKE/, target);
    }
  });
});
