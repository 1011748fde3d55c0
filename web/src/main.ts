// The web table: one seat of a match at velvaro-server, played in the
// browser. The referee's messages are shown one at a time, with the
// desktop's slides and pauses between them (shorter when the player asks
// for less motion); what the table says is gathered and handed to the
// screen reader's live region each time the table comes to rest.
import './style.css';
import { Connection, type LinkState } from './connection';
import { byId, h } from './dom';
import { Game, scoreChoice } from './game';
import { type Lang, cardName, language, pickLanguage, setLanguage, tw } from './i18n';
import type { ToSeat } from './messages';
import { type Other, matchResult, say } from './narration';
import { scoreScreen, startScreen, takenScreen, waitingScreen } from './screens';
import { type KeptSeat, SeatStore } from './seat_store';
import { TableView } from './table_view';

type Screen = 'start' | 'waiting' | 'table' | 'score' | 'taken';

const store = {
  name: 'velvaro.name',
  lang: 'velvaro.lang',
  tabSeat: 'velvaro.tab-seat', // in the tab's session: the match of this tab's seat, for a reload
};
const seats = new SeatStore(localStorage);
// The clock is shown once this little time is left for a move.
const lowSeconds = 15;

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
// The messages still to be shown, each with when it came: a turn's clock
// counts from its arrival, not from when the table got to it.
const queue: { message: ToSeat; at: number }[] = [];
let busy = false;
let sentences: string[] = [];
// A card chosen and not yet played as far as the referee has said: sent
// again (or refused in words) when a dropped connection comes back.
let heldCard = 0;
// What the table keeps saying until it changes: the other side is away,
// the clock played for a side.
let otherAway = false;
let autoPlayed = '';

const link = h('p', { id: 'link', class: 'link', role: 'status' });
const langSelect = h(
  'select',
  { id: 'lang' },
  h('option', { value: 'en', lang: 'en' }, 'English'),
  h('option', { value: 'it', lang: 'it' }, 'Italiano'),
);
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
  () => {
    // Another window or tab plays this seat now: this one says so and stops.
    queue.length = 0;
    heldCard = 0;
    game.turn = null;
    show('taken');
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

// The friend's code a link carries: http://HOST:PORT/#CODE, or the older
// /?join=CODE.
function linkCode(): string {
  const fragment = decodeURIComponent(location.hash.replace(/^#/, '')).trim();
  if (/^[A-Za-z0-9 -]{4,24}$/.test(fragment)) return fragment;
  return (new URLSearchParams(location.search).get('join') ?? '').trim();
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
    const code = prior?.value ?? linkCode();
    const name = (document.getElementById('name') as HTMLInputElement | null)?.value ?? savedName();
    const kept = seats.latest();
    section = startScreen(name, code, startError, {
      computer: (level) =>
        begin(() => connection.send({ type: 'create', opponent: level }), { computer: true, name: '' }),
      friend: () => begin(() => connection.send({ type: 'create', opponent: 'friend' }), { computer: false, name: '' }),
      join: (c) =>
        begin(() => connection.send({ type: 'join', code: c.trim() }), { computer: false, name: '' }, c.trim()),
      resume: kept ? { other: kept.other, act: () => resume(kept) } : undefined,
    });
  } else if (screen === 'waiting') {
    section = waitingScreen(game.code, restart);
  } else if (screen === 'score') {
    section = scoreScreen(game, other, scoreWaiting, { next: nextRound, restart });
  } else if (screen === 'taken') {
    section = takenScreen({ here: playHere, restart: () => restart(false) });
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
  else if (screen === 'score' && game.winner) {
    // After the match the focus rests on its result, where Return does
    // nothing: New game and Back to the start are a key or a tab away.
    byId('score-title').focus();
  } else if (screen === 'score') document.querySelector<HTMLElement>('#score .choices button')?.focus();
  else if (screen === 'taken') byId('play-here').focus();
  else if (screen === 'waiting') {
    const code = byId('friend-code');
    code.setAttribute('tabindex', '-1');
    code.focus();
  }
}

// ---- starting a match ----

function begin(action: () => void, against: Other, code = ''): void {
  const input = document.getElementById('name') as HTMLInputElement | null;
  // The name typed, or the one kept (a link pasted before the field was filled).
  const name = (input?.value || savedName()).trim();
  if (!/^[^\p{C}]{1,24}$/u.test(name)) {
    startError = tw('Your name, from 1 to 24 characters.');
    render();
    input?.focus();
    return;
  }
  localStorage.setItem(store.name, name);
  startError = '';
  other = against;
  // The code a seat joined with, kept with its seat: the same link opened
  // again takes the seat back.
  game.code = code;
  game.match = '';
  pendingAction = action;
  if (welcomed) runPending();
  else connection.connect(name);
}

function runPending(): void {
  const a = pendingAction;
  pendingAction = null;
  a?.();
}

// Back to the start: a match still being played is given up (the other
// seat is told at once rather than waiting out the resume time), except
// from a tab whose seat another tab now plays.
function restart(leave = true): void {
  if (leave && game.match && !game.winner && connection.open) connection.send({ type: 'leave' });
  if (leave) forgetSeat();
  connection.reset();
  sessionStorage.removeItem(store.tabSeat);
  queue.length = 0;
  sentences = [];
  scoreWaiting = false;
  heldCard = 0;
  otherAway = false;
  autoPlayed = '';
  game.match = '';
  game.winner = null;
  history.replaceState(null, '', '/');
  show('start');
}

// A seat kept in this browser: its token, and what the referee does not
// repeat to a seat that comes back (who the other side is, and the rounds
// already played, for a referee whose state does not list them).
function resume(kept: KeptSeat): void {
  other = kept.other;
  game.match = kept.match;
  game.code = kept.code;
  game.names = kept.names;
  game.history = kept.history ?? [];
  connection.token = kept.token;
  sessionStorage.setItem(store.tabSeat, kept.match);
  connection.connect(savedName());
}

// The seat another tab took, taken back into this one.
function playHere(): void {
  const kept = seats.byMatch(game.match);
  if (!kept) return restart(false);
  show('table');
  resume(kept);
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
  heldCard = card;
  autoPlayed = '';
  if (!connection.open || !welcomed) {
    // Kept, and sent when the connection is back and the move still open.
    const text = tw('No connection: %1 is played as soon as it is back.', cardName(card));
    table.status.textContent = text;
    live.textContent = text;
    table.markHeld(slot);
    return;
  }
  game.turn = null;
  table.showClock(null);
  connection.send({ type: 'play', card });
  table.render(game, other, false);
}

function showNotice(): void {
  const away = otherAway ? say.otherLeft({ ...other, name: other.name || game.names.other }) : '';
  table.showNotice([away, autoPlayed].filter(Boolean).join(' '));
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
  const frames = reverse
    ? [{ transform: 'none' }, { transform: away, opacity: 0 }]
    : [{ transform: away }, { transform: 'none' }];
  return el
    .animate(frames, { duration: slideMs(), easing: 'ease-out', fill: 'forwards' })
    .finished.then(() => undefined);
}

// The referee plays for a side whose time runs out: once little is left
// the player sees the time, counted from when the turn arrived, and hears
// it once.
let clockTimer: number | undefined;
function startClock(ms: number, from: number): void {
  window.clearInterval(clockTimer);
  const deadline = from + ms;
  let warned = ms <= 10000;
  const tick = () => {
    if (game.turn !== 'you') {
      window.clearInterval(clockTimer);
      table.showClock(null);
      return;
    }
    const left = Math.max(0, Math.ceil((deadline - performance.now()) / 1000));
    table.showClock(left <= lowSeconds ? left : null);
    if (!warned && left <= 10) {
      warned = true;
      live.textContent = tw('%1 seconds left to play your card.', left);
    }
  };
  clockTimer = window.setInterval(tick, 1000);
  tick();
}

function receive(m: ToSeat): void {
  if (m.type === 'welcome') {
    welcomed = true;
    runPending();
    return;
  }
  if (m.type === 'pong') return;
  // The answer to H, shown at once: it belongs to the move being waited for.
  if (m.type === 'hint') return showHint(m.card);
  queue.push({ message: m, at: performance.now() });
  if (!busy) void pump();
}

async function pump(): Promise<void> {
  busy = true;
  document.body.dataset.await = '';
  for (let next = queue.shift(); next; next = queue.shift()) {
    try {
      await handle(next.message, next.at);
    } catch (e) {
      console.error(e);
    }
  }
  busy = false;
  flush();
  if (screen === 'table') table.render(game, other, game.turn === 'you');
  document.body.dataset.await = screen === 'table' && game.turn === 'you' ? 'play' : screen;
}

// The seat in this browser's storage, under its match.
function saveSeat(): void {
  if (!connection.token || !game.match) return;
  seats.save({
    match: game.match,
    code: game.code,
    token: connection.token,
    other,
    names: game.names,
    history: game.history,
  });
  sessionStorage.setItem(store.tabSeat, game.match);
}

function forgetSeat(): void {
  seats.forget(game.match, connection.token ?? '');
  sessionStorage.removeItem(store.tabSeat);
}

async function handle(m: ToSeat, at: number): Promise<void> {
  switch (m.type) {
    case 'error': {
      if (m.code === 'bad_token') {
        // The kept seat's match is over, or its seat gone: the connection
        // goes on as a new seat, at the start.
        seats.forget(game.match);
        sessionStorage.removeItem(store.tabSeat);
        game.match = '';
        heldCard = 0;
        startError = tw('That match is over: its seat is no longer kept.');
        history.replaceState(null, '', '/');
        show('start');
        return;
      }
      const known: Record<string, string> = {
        bad_code: tw('No match waits with that code.'),
        match_full: tw('That match has both its players.'),
        // The server's storage fails for now: a move is kept and played once
        // stored, and a seat taken back is refused until the server closes
        // the connection and the page dials again.
        unavailable:
          screen === 'start'
            ? tw('The server cannot save matches just now: try again in a few minutes.')
            : tw('The server cannot save the match just now: it goes on as soon as it can, and nothing is lost.'),
      };
      const text = known[m.code] ?? tw('The server says: %1', m.message);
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
      otherAway = false;
      autoPlayed = '';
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
      if (heldCard) {
        // The card chosen while the connection was down goes now, or is refused in words.
        const card = heldCard;
        heldCard = 0;
        if (game.legal.includes(card)) {
          game.turn = null;
          connection.send({ type: 'play', card });
          table.render(game, other, false);
          return;
        }
        speak(tw('%1 cannot be played now.', cardName(card)));
      }
      if (m.clock_ms !== undefined) startClock(m.clock_ms, at);
      table.render(game, other, true);
      speak(say.yourTurn());
      return;
    case 'play': {
      const { by, card } = m;
      if (by === 'other') await pause(2);
      const from = table.from(by, card);
      game.apply(m);
      if (by === 'you') {
        if (heldCard && heldCard !== card) speak(tw('%1 was not sent in time.', cardName(heldCard)));
        heldCard = 0;
      }
      if (m.auto) {
        autoPlayed = by === 'you' ? say.autoForYou(card) : say.autoForOther(other, card);
        showNotice();
      } else if (by === 'you') {
        autoPlayed = '';
        showNotice();
      }
      if (screen === 'table') table.render(game, other, false);
      speak(m.auto ? autoPlayed : by === 'you' ? say.youPlay(card) : say.otherPlays(other, card));
      await slide(table.downCard(card), from);
      await pause(1);
      return;
    }
    case 'hand_won': {
      await pause(3);
      const { winner } = m;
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
      speak(m.by === 'you' && m.card > 0 ? say.youDraw(m.card) : say.otherDraws(other));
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
    case 'match_end': {
      game.apply(m);
      // The match is over: the seat is no longer kept, the clock stops.
      seats.forget(game.match, connection.token ?? '');
      sessionStorage.removeItem(store.tabSeat);
      heldCard = 0;
      otherAway = false;
      table.showClock(null);
      table.showNotice('');
      speak(matchResult(game, { ...other, name: other.name || game.names.other }));
      scoreWaiting = false;
      show('score');
      focusScreen();
      return;
    }
    case 'state': {
      game.apply(m);
      // What the referee listed is kept, should the tab be closed again.
      saveSeat();
      show(game.roundOver ? 'score' : 'table');
      if (heldCard && game.turn !== 'you') {
        speak(tw('%1 was not sent in time.', cardName(heldCard)));
        heldCard = 0;
      }
      if (game.turn === 'you' && !heldCard) speak(say.yourTurn());
      return;
    }
    case 'other_left':
      otherAway = true;
      showNotice();
      speak(say.otherLeft({ ...other, name: other.name || game.names.other }));
      return;
    case 'other_back':
      otherAway = false;
      showNotice();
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
// A friend's link pasted into this tab while it is at the start.
window.addEventListener('hashchange', () => {
  const code = linkCode();
  if (screen !== 'start' || !code || !savedName()) return;
  const kept = seats.byCode(code);
  if (kept) resume(kept);
  else begin(() => connection.send({ type: 'join', code }), { computer: false, name: '' }, code);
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

// This tab's seat after a reload, or the seat of the friend's link opened
// again after the tab was closed: taken back at once. A link with no seat
// kept for it joins the friend's match.
const joinCode = linkCode();
const kept =
  seats.byMatch(sessionStorage.getItem(store.tabSeat) ?? '') ?? (joinCode ? seats.byCode(joinCode) : undefined);
if (kept) {
  resume(kept);
} else if (joinCode && savedName()) {
  begin(() => connection.send({ type: 'join', code: joinCode }), { computer: false, name: '' }, joinCode);
}
document.body.dataset.ready = 'true';
performance.mark('velvaro-ready');
