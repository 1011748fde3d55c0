// The web table's first load and time to ready, on loopback, for the
// record (never asserted):  cd web && node --import tsx tests/measure.ts [RUNS]
// First load: the bytes on the wire of index.html, its script and its style
// as a browser that takes gzip gets them. Ready: from navigation start to
// the start screen's first paint ready for input (the page's own mark), and
// from the press on Standard to the table waiting for the player's card.
import { openBrowser, startServer } from './harness';

const runs = Number(process.argv[2] ?? 10);
const server = await startServer();
const browser = await openBrowser(1920, 1080);
const { page } = browser;
try {
  let wire = 0;
  const html = await (await fetch(server.url, { headers: { 'accept-encoding': 'gzip' } })).text();
  for (const path of ['/', ...Array.from(html.matchAll(/(?:src|href)="(\/assets\/[^"]+)"/g), (m) => m[1])]) {
    const r = await fetch(server.url + path, { headers: { 'accept-encoding': 'gzip' } });
    const bytes = (await r.arrayBuffer()).byteLength; // fetch inflates: ask the length header instead
    const length = Number(r.headers.get('content-length') ?? bytes);
    console.log(
      `${path}: ${length} bytes on the wire (${r.headers.get('content-encoding') ?? 'identity'}), ${bytes} inflated`,
    );
    wire += length;
  }
  console.log(`first load: ${wire} bytes compressed (HTML + JS + CSS)`);

  const ready: number[] = [];
  const table: number[] = [];
  for (let i = 0; i < runs; i++) {
    await page.goto(`${server.url}/`);
    await page.waitForSelector('body[data-ready="true"]');
    ready.push(await page.evaluate(() => performance.getEntriesByName('velvaro-ready')[0].startTime));
    await page.fill('#name', 'Ann');
    const t0 = Date.now();
    await page.click('#play-standard');
    await page.waitForFunction(
      () => document.body.dataset.await === 'play' || document.body.dataset.screen === 'table',
    );
    table.push(Date.now() - t0);
    await page.evaluate(() => sessionStorage.clear());
  }
  const median = (xs: number[]) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  console.log(
    `start screen ready after navigation: median ${median(ready).toFixed(0)} ms, max ${Math.max(...ready).toFixed(0)} ms (${runs} loads)`,
  );
  console.log(`table on screen after choosing Standard: median ${median(table)} ms, max ${Math.max(...table)} ms`);
} finally {
  await browser.close();
  await server.stop();
}
