// The web table: one seat of a match at velvaro-server, played in the
// browser. The referee's messages are shown one at a time, with the
// desktop's slides and pauses between them (shorter when the player asks
// for less motion); what the table says is gathered and handed to the
// screen reader's live region each time the table comes to rest.
import './style.css';
import { Connection, type LinkState, type ToSeat } from './connection';
import { byId, h } from './dom';
import { Game, scoreChoice } from './game';
import { type Lang, language, pickLanguage, setLanguage, tw } from './i18n';
import { type Other, say } from './narration';
import { scoreScreen, startScreen, waitingScreen } from './screens';
import { TableView } from './table_view';

type Screen = 'start' | 'waiting' | 'table' | 'score';

const store = {
  name: 'velvaro.name',
  lang: 'velvaro.lang',
  seat: 'velvaro.seat', // the names and the kind of opponent, for a seat taken back
};

const reduced = window.matchMedia('(prefers-reduced-motion: reduce)');
// The desktop's pause unit is 300 ms at its middle rate.
const unit = () => (reduced.matches ? 20 : 250);
const slideMs = () => (reduced.matches ? 0 : 280);
const pause = (units: number) => new Promise<void>((r) => window.setTimeout(r, units * unit()));

const game = new Game();
let other: Other = { computer: true, name: '' };
let screen: Screen = 'start';
let startError = '';
let scoreWaiting = false;
let pendingAction: (() => void) | null = null;
let welcomed = false;
const queue: ToSeat[] = [];
let busy = false;
let sentences: string[] = [];

const link = h('p', { id: 'link', class: 'link', role: 'status' });
const langSelect = h('select', { id: 'lang' }, h('option', { value: 'en', lang: 'en' }, 'English'), h('option', { value: 'it', lang: 'it' }, 'Italiano'));
const live = h('div', { id: 'live', class: 'sr-only', role: 'status', 'aria-live': 'polite', 'aria-atomic': 'true' });
const main = h('main', { id: 'main' });
const table = new TableView((slot) => playSlot(slot));
let linkState: LinkState = 'idle';

const connection = new Connection(
  `${location.protocol === 'https:' ? 'wss' : 'ws'}://${location.host}/ws`,
  (m) => receive(m),
  (s) => {
    linkState = s;
    if (s !== 'open') welcomed = false;
    showLink();
  },
);

function showLink(): void {
  const text: Record<LinkState, string> = {
    idle: tw('Not connected'),
    connecting: tw('Connecting…'),
    open: tw('Connected'),
    lost: tw('Connection lost: trying again…'),
  };
  link.textContent = text[linkState];
  link.dataset.state = linkState;
}

function savedName(): string {
  return localStorage.getItem(store.name) ?? '';
}

// ---- screens ----

function show(next: Screen): void {
  screen = next;
  document.body.dataset.screen = next;
  render();
}

function render(): void {
  document.documentElement.lang = language();
  langSelect.setAttribute('aria-label', tw('Choose a language'));
  showLink();
  let section: HTMLElement;
  if (screen === 'start') {
    const prior = document.getElementById('code') as HTMLInputElement | null;
    const code = prior?.value ?? new URLSearchParams(location.search).get('join') ?? '';
    const name = (document.getElementById('name') as HTMLInputElement | null)?.value ?? savedName();
    section = startScreen(name, code, startError, {
      computer: (level) => begin(() => connection.send({ type: 'create', opponent: level }), { computer: true, name: '' }),
      friend: () => begin(() => connection.send({ type: 'create', opponent: 'friend' }), { computer: false, name: '' }),
      join: (c) => begin(() => connection.send({ type: 'join', code: c.trim() }), { computer: false, name: '' }),
    });
  } else if (screen === 'waiting') {
    section = waitingScreen(game.code, () => {
      connection.send({ type: 'leave' });
      restart();
    });
  } else if (screen === 'score') {
    section = scoreScreen(game, other, scoreWaiting, { next: nextRound, restart });
  } else {
    table.render(game, other, game.turn === 'you');
    section = table.root;
  }
  table.root.hidden = screen !== 'table';
  const current = main.firstElementChild;
  if (current !== section) {
    const focusWasInside = !!current && current.contains(document.activeElement);
    const hadFocus = document.activeElement?.id;
    main.replaceChildren(section);
    const again = hadFocus ? document.getElementById(hadFocus) : null;
    if (again && section.contains(again)) again.focus();
    else if (focusWasInside || document.activeElement === document.body) focusScreen();
  }
}

function focusScreen(): void {
  if (screen === 'table') table.slots.find((b) => !b.hidden)?.focus();
  else if (screen === 'score') (document.querySelector('#score .choices button') as HTMLElement | null)?.focus();
  else if (screen === 'waiting') {
    const code = byId('friend-code');
    code.setAttribute('tabindex', '-1');
    code.focus();
  }
}

// ---- starting a match ----

function begin(action: () => void, against: Other): void {
  const input = document.getElementById('name') as HTMLInputElement | null;
  const name = (input?.value ?? '').trim();
  if (!/^[^\p{C}]{1,24}$/u.test(name)) {
    startError = tw('Your name, from 1 to 24 characters.');
    render();
    input?.focus();
    return;
  }
  localStorage.setItem(store.name, name);
  startError = '';
  other = against;
  pendingAction = action;
  if (welcomed) runPending();
  else connection.connect(name);
}

function runPending(): void {
  const a = pendingAction;
  pendingAction = null;
  a?.();
}

function restart(): void {
  connection.reset();
  sessionStorage.removeItem(store.seat);
  queue.length = 0;
  sentences = [];
  scoreWaiting = false;
  history.replaceState(null, '', '/');
  show('start');
}

function nextRound(): void {
  if (scoreWaiting) return;
  scoreWaiting = true;
  connection.send({ type: 'next' });
  render();
}

// ---- playing ----

function playSlot(slot: number): void {
  const card = game.hand[slot];
  if (screen !== 'table' || busy || game.turn !== 'you' || !card || !game.legal.includes(card)) return;
  game.turn = null;
  table.showClock(null);
  connection.send({ type: 'play', card });
  table.render(game, other, false);
}

function speak(text: string): void {
  sentences.push(text);
  table.status.textContent = text;
}

// The gathered sentences go to the live region at once, as one announcement.
function flush(): void {
  if (!sentences.length) return;
  live.textContent = sentences.join(' ');
  sentences = [];
}

function slide(el: HTMLElement | null, from: DOMRect | null, reverse = false): Promise<void> {
  if (!el || !from || slideMs() === 0 || typeof el.animate !== 'function') return Promise.resolve();
  const to = el.getBoundingClientRect();
  const dx = from.left + from.width / 2 - (to.left + to.width / 2);
  const dy = from.top + from.height / 2 - (to.top + to.height / 2);
  const away = `translate(${dx}px, ${dy}px) scale(0.8)`;
  const frames = reverse ? [{ transform: 'none' }, { transform: away, opacity: 0 }] : [{ transform: away }, { transform: 'none' }];
  return el.animate(frames, { duration: slideMs(), easing: 'ease-out', fill: 'forwards' }).finished.then(() => undefined);
}

// The referee plays for a side whose time runs out: the player sees the
// time left, counted from when the turn arrived.
let clockTimer: number | undefined;
function startClock(ms: number, from: number): void {
  window.clearInterval(clockTimer);
  const deadline = from + ms;
  const tick = () => {
    if (game.turn !== 'you') {
      window.clearInterval(clockTimer);
      table.showClock(null);
      return;
    }
    table.showClock(Math.max(0, Math.ceil((deadline - performance.now()) / 1000)));
  };
  clockTimer = window.setInterval(tick, 1000);
  tick();
}

function receive(m: ToSeat): void {
  if (m.type === 'turn') m.received = performance.now();
  if (m.type === 'welcome') {
    welcomed = true;
    runPending();
    return;
  }
  if (m.type === 'pong') return;
  // The answer to H, shown at once: it belongs to the move being waited for.
  if (m.type === 'hint') return showHint(Number(m.card));
  queue.push(m);
  if (!busy) void pump();
}

async function pump(): Promise<void> {
  busy = true;
  document.body.dataset.await = '';
  while (queue.length) {
    const m = queue.shift() as ToSeat;
    try {
      await handle(m);
    } catch (e) {
      console.error(e);
    }
  }
  busy = false;
  flush();
  if (screen === 'table') table.render(game, other, game.turn === 'you');
  document.body.dataset.await = screen === 'table' && game.turn === 'you' ? 'play' : screen;
}

// What the referee does not repeat to a seat that comes back: who the other
// side is; and the rounds already played, for a referee whose state does
// not list them.
interface SavedSeat {
  other: Other;
  names: Game['names'];
  history: Game['history'];
}

function saveSeat(): void {
  const seat: SavedSeat = { other, names: game.names, history: game.history };
  sessionStorage.setItem(store.seat, JSON.stringify(seat));
}

function savedSeat(): SavedSeat | null {
  try {
    return JSON.parse(sessionStorage.getItem(store.seat) ?? 'null') as SavedSeat | null;
  } catch {
    return null;
  }
}

async function handle(m: ToSeat): Promise<void> {
  switch (m.type) {
    case 'error': {
      if (m.code === 'bad_token') {
        sessionStorage.removeItem(store.seat);
        if (screen !== 'start') show('start');
        return;
      }
      const known: Record<string, string> = {
        bad_code: tw('No match waits with that code.'),
        match_full: tw('That match has both its players.'),
      };
      const text = known[String(m.code)] ?? tw('The server says: %1', String(m.message ?? m.code));
      if (screen === 'start') {
        startError = text;
        render();
      } else {
        speak(text);
      }
      return;
    }
    case 'created':
      game.apply(m);
      saveSeat();
      if (game.code) show('waiting');
      return;
    case 'match_start':
      game.apply(m);
      if (!other.computer) other = { computer: false, name: game.names.other };
      saveSeat();
      return;
    case 'deal': {
      game.apply(m);
      scoreWaiting = false;
      show('table');
      speak(say.trump(game.trump));
      speak(m.leader === 'you' ? say.youLead() : say.otherLeads(other));
      await pause(2);
      return;
    }
    case 'turn':
      game.apply(m);
      document.body.dataset.turns = String(Number(document.body.dataset.turns ?? 0) + 1);
      if (typeof m.clock_ms === 'number') startClock(m.clock_ms, Number(m.received));
      table.render(game, other, true);
      speak(say.yourTurn());
      return;
    case 'play': {
      const by = m.by === 'you' ? 'you' : 'other';
      const card = Number(m.card);
      if (by === 'other') await pause(2);
      const from = table.from(by, card);
      game.apply(m);
      if (screen === 'table') table.render(game, other, false);
      speak(by === 'you' ? say.youPlay(card) : say.otherPlays(other, card));
      await slide(table.downCard(card), from);
      await pause(1);
      return;
    }
    case 'hand_won': {
      await pause(3);
      const winner = m.winner === 'you' ? 'you' : 'other';
      const pile = table.pileOf(winner);
      await Promise.all(table.downCards().map((c) => slide(c, pile, true)));
      game.apply(m);
      const points = game.last?.points ?? 0;
      speak(winner === 'you' ? say.youTake(points) : say.otherTakes(other, points));
      table.render(game, other, false);
      await pause(1);
      return;
    }
    case 'draw': {
      game.apply(m);
      table.render(game, other, false);
      speak(m.by === 'you' && typeof m.card === 'number' ? say.youDraw(m.card) : say.otherDraws(other));
      await pause(1);
      return;
    }
    case 'round_end':
      game.apply(m);
      saveSeat();
      speak(say.roundOver(other, game.points.you, game.points.other));
      await pause(3);
      scoreWaiting = false;
      show('score');
      return;
    case 'match_end':
      game.apply(m);
      if (screen === 'score') render();
      return;
    case 'state': {
      const seat = savedSeat();
      if (seat) {
        other = seat.other;
        game.names = seat.names;
        game.history = seat.history ?? [];
      }
      game.apply(m);
      // What the referee listed is kept, should the tab be reloaded again.
      saveSeat();
      show(game.roundOver ? 'score' : 'table');
      if (game.turn === 'you') speak(say.yourTurn());
      return;
    }
    case 'other_left':
      speak(say.otherLeft({ ...other, name: other.name || game.names.other }));
      return;
    case 'other_back':
      speak(say.otherBack({ ...other, name: other.name || game.names.other }));
      return;
  }
}

// ---- keys: the desktop's ----

// H asks the server for the standard computer's choice in the player's
// place; the answer puts the focus on that card, so Return plays it.
function askHint(): void {
  if (screen !== 'table' || busy || game.turn !== 'you') return;
  connection.send({ type: 'hint' });
}

function showHint(card: number): void {
  const slot = game.hand.indexOf(card);
  if (screen !== 'table' || game.turn !== 'you' || slot < 0) return;
  table.markHint(slot);
  table.slots[slot].focus();
  const text = say.hint(card);
  table.status.textContent = text;
  live.textContent = text;
}

function lastHand(): void {
  const l = game.last;
  const text = l ? say.lastHand(other, l.you, l.other, l.winner === 'you', l.points) : say.noLastHand();
  table.status.textContent = text;
  live.textContent = text;
}

document.addEventListener('keydown', (e) => {
  const target = e.target as HTMLElement;
  if (e.ctrlKey || e.altKey || e.metaKey || target.matches('input, select, textarea')) return;
  if (screen === 'table') {
    const slot = ['1', '2', '3'].indexOf(e.key);
    if (slot >= 0) {
      e.preventDefault();
      table.slots[slot]?.focus();
      playSlot(slot);
    } else if (e.key === 'ArrowLeft' || e.key === 'ArrowRight') {
      const shown = table.slots.filter((b) => !b.hidden);
      if (!shown.length) return;
      e.preventDefault();
      const at = shown.indexOf(document.activeElement as HTMLButtonElement);
      const step = e.key === 'ArrowLeft' ? -1 : 1;
      const next = at < 0 ? 0 : Math.min(shown.length - 1, Math.max(0, at + step));
      shown[next].focus();
    } else if (e.key === 'l' || e.key === 'L') {
      lastHand();
    } else if (e.key === 'h' || e.key === 'H') {
      askHint();
    } else if (e.key === ' ' && target.classList.contains('card-button')) {
      // Space never plays a card, as on the desktop.
      e.preventDefault();
    }
  } else if (screen === 'score') {
    const k = e.key.toLowerCase();
    const choice = scoreChoice(game);
    if ((k === 'c' && choice === 'continue') || (k === 'n' && choice === 'new-game')) {
      e.preventDefault();
      nextRound();
    } else if (e.key === 'Escape') {
      restart();
    }
  }
});
document.addEventListener('keyup', (e) => {
  if (e.key === ' ' && (e.target as HTMLElement).classList?.contains('card-button')) e.preventDefault();
});

// ---- start ----

function applyLanguage(l: Lang): void {
  setLanguage(l);
  langSelect.value = l;
  render();
  if (screen === 'table') table.render(game, other, game.turn === 'you');
}

langSelect.addEventListener('change', () => {
  const l = langSelect.value === 'it' ? 'it' : 'en';
  localStorage.setItem(store.lang, l);
  applyLanguage(l);
});
reduced.addEventListener?.('change', () => render());

const bar = h('header', { class: 'bar' }, link, langSelect);
byId('app').replaceWith(h('div', { id: 'app' }, bar, main, live));
setLanguage(pickLanguage(localStorage.getItem(store.lang), navigator.languages ?? [navigator.language]));
langSelect.value = language();
show('start');

// A seat of this tab, after a reload or a drop: take it back at once.
const joinCode = new URLSearchParams(location.search).get('join');
if (Connection.hasToken()) {
  const seat = savedSeat();
  if (seat) other = seat.other;
  connection.connect(savedName());
} else if (joinCode && savedName()) {
  begin(() => connection.send({ type: 'join', code: joinCode.trim() }), { computer: false, name: '' });
}
document.body.dataset.ready = 'true';
performance.mark('velvaro-ready');
