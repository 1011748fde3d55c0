// One browser seat for scripts/web-vs-desktop: headless Chromium opens a
// friend's match on the server given, prints its code on stdout, plays the
// whole match by keys (1 at each turn, C between rounds), takes a picture of
// the table after a few turns and of the score screen at the end, and writes
// every message the page was sent as JSON Lines.
//   node --import tsx tests/browser_seat.ts URL OUT_DIR
import { writeFileSync } from 'node:fs';
import { openBrowser, playOutByKeys } from './harness';

const [url, out] = process.argv.slice(2);
const browser = await openBrowser(1280, 800);
const { page } = browser;
const received: string[] = [];
page.on('websocket', (ws) => ws.on('framereceived', (f) => received.push(String(f.payload))));
try {
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"] #start');
  await page.fill('#name', 'Web');
  await page.click('#open-friend');
  console.log(((await page.textContent('#friend-code')) ?? '').trim());
  await playOutByKeys(page, async (turns) => {
    if (turns === 6) await page.screenshot({ path: `${out}/web-vs-desktop-browser.png` });
  });
  await page.screenshot({ path: `${out}/web-vs-desktop-browser-score.png` });
} finally {
  writeFileSync(`${out}/browser.jsonl`, received.map((m) => `${m}\n`).join(''));
  await browser.close();
}
