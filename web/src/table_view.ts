// The green table: the other hand face down, the deck with the trump under
// it, the cards down in the middle, the player's hand as three real buttons
// named like the desktop's ("Ace of Coins"), the points and the round.
import { backUrl, faceUrl } from './art';
import { h } from './dom';
import type { Game } from './game';
import { cardName, tr, tw } from './i18n';
import { type Other, otherLabel } from './narration';

const a = 'AccessibleTable';

export class TableView {
  readonly root: HTMLElement;
  readonly slots: HTMLButtonElement[] = [];
  private readonly otherHand = h('div', { class: 'other-hand', role: 'img' });
  private readonly deck = h('div', { class: 'deck', role: 'img' });
  private readonly played = h('div', { class: 'played', role: 'group' });
  private readonly hand = h('div', { class: 'my-hand', role: 'group' });
  private readonly round = h('p', { class: 'round' });
  private readonly youScore = h('p', { class: 'tally you' });
  private readonly otherScore = h('p', { class: 'tally other' });
  readonly status = h('p', { class: 'status', id: 'status' });
  // What holds until it changes (the other side away, the clock's play),
  // apart from the status line, which each event rewrites.
  private readonly notice = h('p', { class: 'notice', id: 'notice', hidden: true });
  private readonly clock = h('p', { class: 'clock', id: 'clock' });
  private readonly keys = h('p', { class: 'keys' });

  constructor(onCard: (slot: number) => void) {
    for (let i = 0; i < 3; i++) {
      const b = h('button', { type: 'button', class: 'card-button', 'data-slot': String(i + 1) });
      b.append(h('img', { alt: '', draggable: 'false' }));
      b.addEventListener('click', () => onCard(i));
      this.slots.push(b);
      this.hand.append(b);
    }
    this.root = h(
      'section',
      { id: 'table', class: 'screen table', hidden: true },
      h(
        'div',
        { class: 'scores' },
        this.otherScore,
        h('div', { class: 'centre' }, this.round, this.clock),
        this.youScore,
      ),
      this.otherHand,
      h('div', { class: 'middle' }, this.deck, this.played),
      this.hand,
      h('div', { class: 'said' }, this.notice, this.status),
      this.keys,
    );
  }

  render(g: Game, o: Other, myTurn: boolean): void {
    const label = otherLabel(o);
    this.root.setAttribute('aria-label', tr(a, 'Table'));
    this.round.textContent = g.round ? tw('Round %1', g.round) : '';
    this.youScore.textContent = tr(a, 'Your points: %1', g.points.you);
    this.otherScore.textContent = o.computer
      ? tr(a, "Computer's points: %1", g.points.other)
      : tw("%1's points: %2", label, g.points.other);

    // The other hand: backs only.
    const count = g.otherCount;
    const handName = o.computer ? tr(a, "Computer's hand") : tw("%1's hand", label);
    const faceDown = count === 1 ? tr(a, '1 card, face down') : tr(a, '%1 cards, face down', count);
    this.otherHand.setAttribute('aria-label', `${handName}: ${faceDown}`);
    sync(this.otherHand, count, () => h('img', { class: 'card back', alt: '', src: backUrl(), draggable: 'false' }));

    // The deck, and the trump under it while it is still there. The count
    // is the face-down cards, as the badge on them shows it.
    const down = g.deck - 1;
    const deckName =
      g.deck === 0
        ? tw('Deck, empty')
        : down === 0
          ? tw('Deck: only the trump is left')
          : down === 1
            ? tw('Deck, 1 card face down')
            : tw('Deck, %1 cards face down', down);
    const trumpName = g.trump ? tr(a, 'Trump: %1', cardName(g.trump)) : '';
    this.deck.setAttribute('aria-label', trumpName ? `${deckName}. ${trumpName}` : deckName);
    this.deck.replaceChildren(
      ...(g.deck > 0 && g.trump
        ? [h('img', { class: 'card trump', alt: '', src: faceUrl(g.trump), draggable: 'false' })]
        : []),
      ...(g.deck > 1 ? [h('img', { class: 'card back', alt: '', src: backUrl(), draggable: 'false' })] : []),
      ...(g.deck > 1 ? [h('span', { class: 'count', 'aria-hidden': 'true' }, String(g.deck - 1))] : []),
    );

    // The cards down: the other side's above, the player's below.
    this.played.setAttribute('aria-label', tw('Cards played'));
    this.played.replaceChildren(
      ...g.table.map((p) =>
        h('img', {
          class: `card down ${p.by}`,
          'data-card': String(p.card),
          src: faceUrl(p.card),
          draggable: 'false',
          alt:
            p.by === 'you'
              ? tr(a, 'Your card: %1', cardName(p.card))
              : o.computer
                ? tr(a, "Computer's card: %1", cardName(p.card))
                : tw("%1's card: %2", label, cardName(p.card)),
        }),
      ),
    );

    this.hand.setAttribute('aria-label', tr(a, 'Your hand'));
    this.slots.forEach((b, i) => {
      const card = g.hand[i] ?? 0;
      b.hidden = card === 0;
      if (!card) return;
      b.dataset.card = String(card);
      b.setAttribute('aria-label', cardName(card));
      const playable = myTurn && g.legal.includes(card);
      // A hint holds for the move it was given for.
      if (!playable || b.dataset.card !== b.dataset.hinted) delete b.dataset.hinted;
      if (!playable || b.dataset.card !== b.dataset.held) delete b.dataset.held;
      // Kept focusable while it is not the player's turn: the focus stays put.
      b.setAttribute('aria-disabled', playable ? 'false' : 'true');
      const img = b.querySelector('img');
      if (img && img.getAttribute('src') !== faceUrl(card)) img.src = faceUrl(card);
    });
    this.keys.textContent = tw(
      'Keys: 1, 2, 3 play a card; Left and Right move between your cards; L says the last hand; H gives a hint.',
    );
  }

  // The hinted card stands out until it is played or the move passes.
  markHint(slot: number): void {
    this.slots.forEach((b, i) => {
      if (i === slot) b.dataset.hinted = b.dataset.card;
      else delete b.dataset.hinted;
    });
  }

  // The card kept while the connection is down.
  markHeld(slot: number): void {
    this.slots.forEach((b, i) => {
      if (i === slot) b.dataset.held = b.dataset.card;
      else delete b.dataset.held;
    });
  }

  showNotice(text: string): void {
    this.notice.textContent = text;
    this.notice.hidden = text === '';
  }

  // The time left for the player's move, or nothing when it is not theirs.
  showClock(seconds: number | null): void {
    this.clock.textContent = seconds === null ? '' : tw('Time left: %1 s', seconds);
    this.clock.classList.toggle('short', seconds !== null && seconds <= 10);
  }

  // Where a card of this side comes from, for its slide to the middle.
  from(by: 'you' | 'other', card: number): DOMRect | null {
    if (by === 'other') return this.otherHand.getBoundingClientRect();
    const b = this.slots.find((s) => !s.hidden && s.dataset.card === String(card));
    return b ? b.getBoundingClientRect() : null;
  }

  downCard(card: number): HTMLElement | null {
    return this.played.querySelector(`[data-card="${card}"]`);
  }

  pileOf(side: 'you' | 'other'): DOMRect {
    return (side === 'you' ? this.hand : this.otherHand).getBoundingClientRect();
  }

  downCards(): HTMLElement[] {
    return Array.from(this.played.children) as HTMLElement[];
  }
}

// Keeps exactly n children made by make.
function sync(parent: HTMLElement, n: number, make: () => HTMLElement): void {
  while (parent.children.length > n) parent.lastElementChild?.remove();
  while (parent.children.length < n) parent.append(make());
}
