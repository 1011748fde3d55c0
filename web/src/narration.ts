// The sentences the table says, the desktop narrator's own where it has one.
// Against a computer player the other side is "the computer", as on the
// desktop; against a friend it is the friend's name.
import type { Game } from './game';
import { cardName, tr, tw } from './i18n';

export interface Other {
  computer: boolean;
  name: string;
}

const n = 'TableNarrator';

export const say = {
  trump: (card: number) => tr(n, 'Trump: %1.', cardName(card)),
  youLead: () => tr(n, 'You lead.'),
  otherLeads: (o: Other) => (o.computer ? tr(n, 'The computer leads.') : tw('%1 leads.', o.name)),
  yourTurn: () => tr(n, 'Your turn: play a card.'),
  youPlay: (card: number) => tr(n, 'You play %1.', cardName(card)),
  otherPlays: (o: Other, card: number) =>
    o.computer ? tr(n, 'Computer plays %1.', cardName(card)) : tw('%1 plays %2.', o.name, cardName(card)),
  youTake: (points: number) => tr(n, 'You take the hand, %1 points.', points),
  otherTakes: (o: Other, points: number) =>
    o.computer
      ? tr(n, 'Computer takes the hand, %1 points.', points)
      : tw('%1 takes the hand, %2 points.', o.name, points),
  youDraw: (card: number) => tr(n, 'You draw %1.', cardName(card)),
  otherDraws: (o: Other) => (o.computer ? tr(n, 'Computer draws a card.') : tw('%1 draws a card.', o.name)),
  roundOver: (o: Other, you: number, other: number) =>
    o.computer
      ? tr(n, 'Round over: you %1 points, computer %2 points.', you, other)
      : tw('Round over: you %1 points, %2 %3 points.', you, o.name, other),
  hint: (card: number) => tw('Hint: play %1.', cardName(card)),
  noLastHand: () => tr(n, 'No hand has been taken yet.'),
  lastHand: (o: Other, you: number, other: number, youTook: boolean, points: number) => {
    if (o.computer) {
      return youTook
        ? tr(
            n,
            'Last hand: you played %1, the computer %2; you took %3 points.',
            cardName(you),
            cardName(other),
            points,
          )
        : tr(
            n,
            'Last hand: you played %1, the computer %2; the computer took %3 points.',
            cardName(you),
            cardName(other),
            points,
          );
    }
    const played = tw('%1 plays %2.', o.name, cardName(other));
    return `${tr(n, 'You play %1.', cardName(you))} ${played} ${youTook ? tr(n, 'You take the hand, %1 points.', points) : tw('%1 takes the hand, %2 points.', o.name, points)}`;
  },
  // The referee holds the away side's clock until it is back (or its place
  // is given up after the resume time); this side's own clock runs as usual.
  otherLeft: (o: Other) => tw('%1 has lost the connection: waiting for them to come back.', o.name),
  otherBack: (o: Other) => tw('%1 is back at the table.', o.name),
  autoForYou: (card: number) => tw('Your time ran out: %1 was played for you.', cardName(card)),
  autoForOther: (o: Other, card: number) =>
    o.computer
      ? tw('The computer ran out of time: %1 was played for it.', cardName(card))
      : tw('%1 ran out of time: %2 was played for them.', o.name, cardName(card)),
};

// Who won the match, and how: by rounds, or because the other side gave it up.
export function matchResult(g: Game, o: Other): string {
  const name = otherLabel(o);
  if (g.gaveUp === 'other') return tw('%1 has left the match: you win it.', name);
  if (g.gaveUp === 'you') return tw('You left the match: %1 wins it.', name);
  const { you, other } = g.roundsWon;
  if (g.winner === 'you') return tw('You win the match, %1 rounds to %2.', you, other);
  return o.computer
    ? tw('The computer wins the match, %1 rounds to %2.', other, you)
    : tw('%1 wins the match, %2 rounds to %3.', name, other, you);
}

// The other side as the table's labels name it.
export function otherLabel(o: Other): string {
  return o.computer ? tr('MatchTexts', 'Computer') : o.name;
}
