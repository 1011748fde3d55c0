// A page of another site, opened in a real browser, tries to take a seat
// on the server with its visitor's browser: the upgrade is refused, as is
// one from an opaque origin (a sandboxed frame, whose Origin is "null"),
// while the server's own page takes its seat.
import assert from 'node:assert/strict';
import { createServer, type Server as HttpServer } from 'node:http';
import { type AddressInfo } from 'node:net';
import { after, before, describe, test } from 'node:test';
import type { Frame } from 'playwright-core';
import { type Browser, openBrowser, useServer } from './harness';

// What becomes of a WebSocket to url opened from the page now shown:
// "welcome" when the referee answered hello, else how it ended.
async function trySeat(where: Frame, url: string): Promise<string> {
  return where.evaluate(
    (to) =>
      new Promise<string>((done) => {
        const ws = new WebSocket(to);
        ws.onopen = () => ws.send(JSON.stringify({ type: 'hello', protocol: 1, name: 'Page' }));
        ws.onmessage = (e) => done(String((JSON.parse(String(e.data)) as { type: unknown }).type));
        ws.onclose = (e) => done(`closed ${e.code}`);
      }),
    url,
  );
}

describe('pages of other origins get no seat', () => {
  const served = useServer();
  let browser: Browser;
  let other: HttpServer;
  let otherUrl = '';
  before(async () => {
    browser = await openBrowser(800, 600);
    other = createServer((req, res) => {
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      const frame = req.url === '/sandboxed' ? '<iframe sandbox="allow-scripts" srcdoc="<p>inside</p>"></iframe>' : '';
      res.end(`<!doctype html><title>Another site</title><p>Another site</p>${frame}`);
    });
    await new Promise<void>((ok) => other.listen(0, '127.0.0.1', ok));
    otherUrl = `http://127.0.0.1:${(other.address() as AddressInfo).port}/`;
  });
  after(async () => {
    await browser.close();
    await new Promise((ok) => other.close(ok));
  });

  test("the server's own page takes a seat; another site's page and an opaque origin are refused", async () => {
    const server = served();
    const ws = `ws://127.0.0.1:${server.port}/ws`;
    await browser.page.goto(`${server.url}/`);
    assert.equal(await trySeat(browser.page.mainFrame(), ws), 'welcome');

    await browser.page.goto(otherUrl);
    assert.equal(await trySeat(browser.page.mainFrame(), ws), 'closed 1006');

    await browser.page.goto(`${otherUrl}sandboxed`);
    const sandboxed = browser.page.frames().find((f) => f !== browser.page.mainFrame());
    assert.ok(sandboxed);
    assert.equal(await trySeat(sandboxed, ws), 'closed 1006');

    // The server says so before it answers; its log may be a turn of the loop behind.
    const said = (what: string) =>
      server.log.some((line) => line.includes(`refused a browser's seat from the origin ${what} `));
    const foreign = otherUrl.slice(0, -1);
    for (let i = 0; i < 100 && !(said(foreign) && said('null')); i += 1) await new Promise((r) => setImmediate(r));
    assert.ok(said(foreign), server.log.join('\n'));
    assert.ok(said('null'), server.log.join('\n'));
  });
});
