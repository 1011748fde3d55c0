// English and Italian. The card names and the table's sentences are the
// desktop game's own: English is their source text, Italian comes from the
// desktop's catalogue at build time. The few sentences only the web table
// says (the start screen, the connection) are translated here.
declare const __CATALOGUE_IT__: Record<string, Record<string, string>>;

export type Lang = 'en' | 'it';

const webItalian: Record<string, string> = {
  'Play in the browser': 'Gioca nel browser',
  'Your name': 'Il tuo nome',
  'Play the computer': 'Gioca contro il computer',
  'Play with a friend': 'Gioca con un amico',
  "Open a friend's match": 'Apri una partita per un amico',
  'Join with a code': 'Entra con un codice',
  'Code': 'Codice',
  'Join': 'Entra',
  'Language': 'Lingua',
  'Connected': 'Connesso',
  'Connecting…': 'Connessione…',
  'Connection lost: trying again…': 'Connessione persa: riprovo…',
  'Not connected': 'Non connesso',
  'Send this code to your friend:': 'Manda questo codice al tuo amico:',
  'or this link:': 'oppure questo link:',
  'Waiting for your friend…': 'In attesa del tuo amico…',
  'Give up': 'Abbandona',
  'Waiting for the other player…': "In attesa dell'altro giocatore…",
  '%1 plays %2.': '%1 gioca %2.',
  "%1's turn.": 'Tocca a %1.',
  '%1 leads.': 'Apre %1.',
  '%1 takes the hand, %2 points.': '%1 prende la mano, %2 punti.',
  '%1 draws a card.': '%1 pesca una carta.',
  'Round over: you %1 points, %2 %3 points.': 'Partita finita: tu %1 punti, %2 %3 punti.',
  '%1 has left the table: the match waits for their return.': "%1 ha lasciato il tavolo: l'incontro aspetta il suo ritorno.",
  '%1 is back.': '%1 è tornato.',
  "%1's hand": 'Mano di %1',
  "%1's card: %2": 'Carta di %1: %2',
  "%1's points: %2": 'Punti di %1: %2',
  'The Winner is %1': 'Il vincitore è %1',
  'Back to the start': "Torna all'inizio",
  'Rounds won: you %1, %2 %3': 'Partite vinte: tu %1, %2 %3',
  'Your name, from 1 to 24 characters.': 'Il tuo nome, da 1 a 24 caratteri.',
  'Type the code your friend sent you.': 'Scrivi il codice che ti ha mandato il tuo amico.',
  'Deck, empty': 'Mazzo, vuoto',
  'Table': 'Tavolo',
  'Cards played': 'Carte giocate',
  'Keys: 1, 2, 3 play a card; Left and Right move between your cards; L says the last hand; H gives a hint.':
    "Tasti: 1, 2, 3 giocano una carta; Sinistra e Destra passano da una carta all'altra; L dice l'ultima mano; H dà un consiglio.",
  'Hint: play %1.': 'Consiglio: gioca %1.',
  'The server says: %1': 'Il server dice: %1',
  'No match waits with that code.': 'Nessuna partita aspetta con quel codice.',
  'That match has both its players.': 'Quella partita ha già i suoi due giocatori.',
  'Choose a language': 'Scegli una lingua',
  'Time left: %1 s': 'Tempo rimasto: %1 s',
};

let lang: Lang = 'en';

export function pickLanguage(stored: string | null, browser: readonly string[]): Lang {
  if (stored === 'en' || stored === 'it') return stored;
  for (const l of browser) {
    const code = l.toLowerCase().slice(0, 2);
    if (code === 'it') return 'it';
    if (code === 'en') return 'en';
  }
  return 'en';
}

export function setLanguage(l: Lang): void {
  lang = l;
}

export function language(): Lang {
  return lang;
}

function fill(text: string, args: readonly (string | number)[]): string {
  return text.replace(/%(\d)/g, (m, d: string) => {
    const v = args[Number(d) - 1];
    return v === undefined ? m : String(v);
  });
}

// A sentence of one of the desktop's contexts (CardNames, MatchTexts,
// AccessibleTable, TableNarrator, ScoreScreen).
export function tr(context: string, source: string, ...args: (string | number)[]): string {
  const text = lang === 'it' ? (__CATALOGUE_IT__[context]?.[source] ?? source) : source;
  return fill(text, args);
}

// A sentence only the web table says.
export function tw(source: string, ...args: (string | number)[]): string {
  return fill(lang === 'it' ? (webItalian[source] ?? source) : source, args);
}

const suits = ['Coins', 'Cups', 'Batons', 'Swords'];
const ranks = ['Ace', 'Two', 'Three', 'Four', 'Five', 'Six', 'Seven', 'Jack', 'Knight', 'King'];

// "Ace of Coins": card 1..40 as the deck file numbers it.
export function cardName(card: number): string {
  if (card < 1 || card > 40) return '';
  const source = `${ranks[(card - 1) % 10]} of ${suits[Math.floor((card - 1) / 10)]}`;
  return tr('CardNames', source);
}

export function roundName(round: number): string {
  if (round === 1) return tr('MatchTexts', 'Game');
  if (round === 2) return tr('MatchTexts', 'Return Game');
  if (round === 3) return tr('MatchTexts', 'Final Game');
  return tr('MatchTexts', 'Extra Game %1', round - 3);
}
