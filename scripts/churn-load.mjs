#!/usr/bin/env node
// A careless or hostile client against a running velvaro-server: CYCLES
// connections each create a match against OPPONENT and drop at once
// (CONCURRENCY at a time, spread over loopback addresses 127.0.1.1 and up),
// then one seat plays a whole match against the standard computer, answering
// each turn at once, and says how long it waited for each of its turns
// (its play to its next turn: the computer's answer). With --pid the
// server's memory and processor time are read from /proc before, after the
// cycles, after the match, and, with --settle SECONDS, once that long has
// passed (the dropped matches end after the server's --resume-time).
// With --players N, N seats from one other address play whole matches
// against OPPONENT, answering at once, while the standard match is played.
//   scripts/churn-load.mjs --url ws://127.0.0.1:PORT/ws [--cycles N] [--concurrency C]
//                      [--addresses A] [--opponent NAME] [--players N] [--pid PID] [--settle SECONDS]
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

const here = path.dirname(fileURLToPath(import.meta.url));
const WebSocket = createRequire(path.join(here, '../web/package.json'))('ws');

const o = { url: '', cycles: 20000, concurrency: 64, addresses: 1, opponent: 'expert', players: 0, pid: 0, settle: 0 };
for (let i = 2; i < process.argv.length; i += 2) {
  const key = process.argv[i].replace(/^--/, '');
  if (!(key in o)) throw new Error(`unknown option ${process.argv[i]}`);
  o[key] = typeof o[key] === 'number' ? Number(process.argv[i + 1]) : process.argv[i + 1];
}
if (!o.url) throw new Error('--url ws://127.0.0.1:PORT/ws is needed');

const ticks = 100; // clock ticks a second, as /proc counts them
function server() {
  if (!o.pid) return '';
  const status = readFileSync(`/proc/${o.pid}/status`, 'utf8');
  const rss = Number(/VmRSS:\s+(\d+)/.exec(status)[1]) / 1024;
  const stat = readFileSync(`/proc/${o.pid}/stat`, 'utf8').split(') ')[1].split(' ');
  const cpu = (Number(stat[11]) + Number(stat[12])) / ticks;
  return `server RSS ${rss.toFixed(1)} MB, processor ${cpu.toFixed(1)} s`;
}

function cycle(address) {
  return new Promise((resolve) => {
    const ws = new WebSocket(o.url, { localAddress: address });
    let done = false;
    const finish = (what) => {
      if (done) return;
      done = true;
      ws.terminate(); // dropped, not closed: the seat may come back
      resolve(what);
    };
    ws.on('open', () => ws.send(JSON.stringify({ type: 'hello', protocol: 1, name: 'Churn' })));
    ws.on('message', (data) => {
      const m = JSON.parse(String(data));
      if (m.type === 'welcome') ws.send(JSON.stringify({ type: 'create', opponent: o.opponent }));
      else if (m.type === 'created') finish('created');
      else if (m.type === 'error') finish(m.code);
    });
    ws.on('error', () => finish('connection failed'));
    ws.on('close', () => finish('closed'));
  });
}

function playMatch(opponent = 'standard', address = '127.0.0.1', stop = () => false) {
  return new Promise((resolve, reject) => {
    const ws = new WebSocket(o.url, { localAddress: address });
    const waits = [];
    let asked = 0;
    const started = Date.now();
    const send = (m) => ws.send(JSON.stringify(m));
    ws.on('open', () => send({ type: 'hello', protocol: 1, name: 'Ann' }));
    ws.on('message', (data) => {
      const m = JSON.parse(String(data));
      if (m.type === 'welcome') send({ type: 'create', opponent });
      if (m.type === 'created') asked = Date.now();
      if (m.type === 'error') {
        ws.terminate();
        reject(new Error(`${m.code}: ${m.message}`));
      }
      if (m.type === 'turn') {
        waits.push(Date.now() - asked);
        const card = m.legal[Math.floor(Math.random() * m.legal.length)];
        asked = Date.now();
        send({ type: 'play', card });
      }
      if (m.type === 'round_end') asked = Date.now();
      if (m.type === 'match_end' || stop()) {
        ws.close();
        resolve({ waits, seconds: (Date.now() - started) / 1000 });
      } else if (m.type === 'round_end') {
        send({ type: 'next' });
      }
    });
    ws.on('error', reject);
    ws.on('close', () => reject(new Error('the connection closed')));
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const quantile = (xs, q) => xs.slice().sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(q * xs.length))];

console.log(`before: ${server()}`);
const outcomes = {};
const t0 = Date.now();
let next = 0;
async function worker() {
  while (next < o.cycles) {
    const n = next++;
    const what = await cycle(`127.0.1.${1 + (n % o.addresses)}`);
    outcomes[what] = (outcomes[what] ?? 0) + 1;
  }
}
await Promise.all(Array.from({ length: o.concurrency }, worker));
const churn = (Date.now() - t0) / 1000;
console.log(`${o.cycles} create-and-drop cycles against ${o.opponent} in ${churn.toFixed(1)} s:`, JSON.stringify(outcomes));
console.log(`after the cycles: ${server()}`);
let playing = true;
const others = Array.from({ length: o.players }, async () => {
  // A seat refused (the address's limits) tries again a second later.
  while (playing) await playMatch(o.opponent, '127.0.2.1', () => !playing).catch(() => sleep(1000));
});
const match = await playMatch();
playing = false;
await Promise.all(others);
const w = match.waits;
console.log(
  `a match against standard right after${o.players ? ` (${o.players} seats playing ${o.opponent} meanwhile)` : ''}: ${match.seconds.toFixed(1)} s, ${w.length} turns; ` +
    `wait for a turn median ${quantile(w, 0.5)} ms, p99 ${quantile(w, 0.99)} ms, max ${Math.max(...w)} ms`,
);
console.log(`after the match: ${server()}`);
if (o.settle > 0) {
  await sleep(o.settle * 1000);
  console.log(`${o.settle} s later: ${server()}`);
}
