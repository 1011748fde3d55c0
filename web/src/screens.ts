// The start screen, the friend's waiting screen and the score screen.
import { logoUrl } from './art';
import { h } from './dom';
import { type Game, scoreChoice } from './game';
import { tr, tw } from './i18n';
import { type Other, matchResult, otherLabel } from './narration';

export interface StartActions {
  computer(level: 'standard' | 'expert'): void;
  friend(): void;
  join(code: string): void;
  // A seat this browser kept, of a match that may still be on.
  resume?: { other: Other; act: () => void };
}

export function startScreen(name: string, code: string, error: string, act: StartActions): HTMLElement {
  const nameInput = h('input', {
    id: 'name',
    name: 'name',
    maxlength: '24',
    autocomplete: 'nickname',
    spellcheck: 'false',
    'aria-describedby': 'name-help',
  });
  nameInput.value = name;
  const codeInput = h('input', {
    id: 'code',
    name: 'code',
    autocomplete: 'off',
    autocapitalize: 'characters',
    spellcheck: 'false',
    'aria-describedby': 'code-help',
  });
  codeInput.value = code;
  const button = (text: string, id: string, onClick: () => void) => {
    const b = h('button', { type: 'button', id }, text);
    b.addEventListener('click', onClick);
    return b;
  };
  const join = h(
    'form',
    { class: 'join' },
    h('label', { for: 'code' }, tw('Code')),
    codeInput,
    h('button', { type: 'submit', id: 'join' }, tw('Join')),
  );
  join.addEventListener('submit', (e) => {
    e.preventDefault();
    act.join(codeInput.value);
  });
  let resume: HTMLElement | null = null;
  if (act.resume) {
    const o = act.resume.other;
    const text =
      o.computer || !o.name
        ? tw('Back to your match against the computer')
        : tw('Back to your match against %1', o.name);
    resume = h('div', { class: 'choices' }, button(text, 'resume', act.resume.act));
  }
  return h(
    'section',
    { id: 'start', class: 'screen start', 'aria-labelledby': 'title' },
    h('h1', { id: 'title' }, h('img', { src: logoUrl(), alt: 'Velvaro', class: 'logo' })),
    h('p', { class: 'lead' }, tw('Play in the browser')),
    resume,
    h(
      'div',
      { class: 'field' },
      h('label', { for: 'name' }, tw('Your name')),
      nameInput,
      h('span', { id: 'name-help', class: 'help' }, tw('Your name, from 1 to 24 characters.')),
    ),
    h('h2', {}, tw('Play the computer')),
    h(
      'div',
      { class: 'choices' },
      button(tr('MatchTexts', 'Standard'), 'play-standard', () => act.computer('standard')),
      button(tr('MatchTexts', 'Expert'), 'play-expert', () => act.computer('expert')),
    ),
    h('h2', {}, tw('Play with a friend')),
    h(
      'div',
      { class: 'choices' },
      button(tw("Open a friend's match"), 'open-friend', () => act.friend()),
    ),
    h('h3', {}, tw('Join with a code')),
    join,
    h('span', { id: 'code-help', class: 'help' }, tw('Type the code your friend sent you.')),
    h('p', { id: 'start-error', class: 'error', role: 'alert' }, error),
  );
}

// The link to send: the table's own address with the code after #, which
// the browser opens into the match and the desktop game's Join takes.
export function friendLink(code: string): string {
  return `${location.origin}/#${encodeURIComponent(code)}`;
}

export function waitingScreen(code: string, onGiveUp: () => void): HTMLElement {
  const link = friendLink(code);
  const giveUp = h('button', { type: 'button', id: 'give-up' }, tw('Give up'));
  giveUp.addEventListener('click', onGiveUp);
  return h(
    'section',
    { id: 'waiting', class: 'screen waiting', 'aria-labelledby': 'waiting-title' },
    h('h1', { id: 'waiting-title' }, tw('Waiting for your friend…')),
    h('p', {}, tw('Send this code to your friend:')),
    h('p', { class: 'code', id: 'friend-code' }, code),
    h('p', {}, tw('or this link:'), ' ', h('a', { href: link, id: 'friend-link' }, link)),
    giveUp,
  );
}

// This tab's seat is played in another window or tab now.
export function takenScreen(act: { here: () => void; restart: () => void }): HTMLElement {
  const here = h('button', { type: 'button', id: 'play-here' }, tw('Play here'));
  here.addEventListener('click', act.here);
  const back = h('button', { type: 'button', id: 'taken-restart' }, tw('Back to the start'));
  back.addEventListener('click', act.restart);
  return h(
    'section',
    { id: 'taken', class: 'screen waiting', 'aria-labelledby': 'taken-title' },
    h('h1', { id: 'taken-title' }, tw('Your seat is being played in another window')),
    h('p', {}, tw('This tab has stopped so as not to take it back. Play here brings the match to this tab.')),
    h('div', { class: 'choices' }, here, back),
  );
}

export interface ScoreActions {
  next: () => void;
  restart: () => void;
}

export function scoreScreen(g: Game, o: Other, waiting: boolean, act: ScoreActions): HTMLElement {
  const s = 'ScoreScreen';
  const label = otherLabel(o);
  const last = g.history[g.history.length - 1];
  const heading = g.winner ? tw('Match over') : last ? tw('Round %1 over', last.round) : tw('Score');
  // Focusable, for the focus to rest on after the match.
  const title = h('h1', { id: 'score-title', tabindex: '-1' }, heading);
  // A round left unfinished when a side gave the match up.
  const unfinished = g.gaveUp && g.round > (last?.round ?? 0) ? g.points : null;
  const buttons = h('div', { class: 'choices' });
  const add = (text: string, id: string, key: string, onClick: () => void) => {
    const b = h(
      'button',
      { type: 'button', id, 'aria-keyshortcuts': key },
      text,
      h('kbd', { 'aria-hidden': 'true' }, key),
    );
    b.addEventListener('click', onClick);
    buttons.append(b);
  };
  if (!waiting) {
    const choice = scoreChoice(g);
    if (choice === 'new-game') add(tr(s, 'New game'), 'new-game', 'N', act.next);
    else if (choice === 'continue') add(tr(s, 'Continue'), 'continue', 'C', act.next);
  }
  add(tw('Back to the start'), 'restart', 'Escape', act.restart);
  const winner = g.winner ? matchResult(g, o) : '';
  const you = tr('MatchTexts', 'You');
  const shown = unfinished ?? last?.points;
  return h(
    'section',
    { id: 'score', class: 'screen score', 'aria-labelledby': 'score-title' },
    title,
    h('p', { class: 'points' }, tr(s, '%1: %2', you, shown?.you ?? 0)),
    h('p', { class: 'points' }, tr(s, '%1: %2', label, shown?.other ?? 0)),
    h(
      'ol',
      { class: 'history' },
      ...g.history.map((r) =>
        h(
          'li',
          {},
          `${tw('Round %1', r.round)}: ${you} ${r.points.you}, ${label} ${r.points.other}` +
            (r.result === 'draw' ? ` (${tw('drawn')})` : ''),
        ),
      ),
      unfinished
        ? h(
            'li',
            {},
            `${tw('Round %1', g.round)}: ${you} ${unfinished.you}, ${label} ${unfinished.other} (${tw('not finished')})`,
          )
        : null,
    ),
    h('p', { class: 'rounds' }, tw('Rounds won: you %1, %2 %3', g.roundsWon.you, label, g.roundsWon.other)),
    winner ? h('p', { class: 'winner', id: 'winner' }, winner) : null,
    waiting ? h('p', { class: 'wait' }, tw('Waiting for the other player…')) : null,
    buttons,
  );
}
