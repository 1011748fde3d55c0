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
  Code: 'Codice',
  Join: 'Entra',
  Language: 'Lingua',
  Connected: 'Connesso',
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
  '%1 has lost the connection: waiting for them to come back.': '%1 ha perso la connessione: si attende che torni.',
  '%1 is back at the table.': '%1 è di nuovo al tavolo.',
  'Your time ran out: %1 was played for you.': 'Il tuo tempo è scaduto: il server ha giocato per te %1.',
  'The computer ran out of time: %1 was played for it.':
    'Il tempo del computer è scaduto: il server ha giocato per lui %1.',
  '%1 ran out of time: %2 was played for them.': 'Il tempo di %1 è scaduto: il server ha giocato al suo posto %2.',
  '%1 seconds left to play your card.': 'Restano %1 secondi per giocare la tua carta.',
  'No connection: %1 is played as soon as it is back.': 'Nessuna connessione: %1 sarà giocato appena torna.',
  '%1 cannot be played now.': 'Ora non si può giocare %1.',
  '%1 was not sent in time.': '%1 non è stato inviato in tempo.',
  'That match is over: its seat is no longer kept.': 'Quella partita è finita: il suo posto non è più tenuto.',
  '%1 has left the match: you win it.': "%1 ha lasciato l'incontro: lo vinci tu.",
  'You left the match: %1 wins it.': "Hai lasciato l'incontro: lo vince %1.",
  'You win the match, %1 rounds to %2.': "Vinci l'incontro, %1 partite a %2.",
  'The computer wins the match, %1 rounds to %2.': "Il computer vince l'incontro, %1 partite a %2.",
  '%1 wins the match, %2 rounds to %3.': "%1 vince l'incontro, %2 partite a %3.",
  'Back to your match against the computer': 'Torna al tuo incontro contro il computer',
  'Back to your match against %1': 'Torna al tuo incontro contro %1',
  'Play here': 'Gioca qui',
  'Your seat is being played in another window': "Il tuo posto è in gioco in un'altra finestra",
  'This tab has stopped so as not to take it back. Play here brings the match to this tab.':
    "Questa scheda si è fermata per non riprenderselo. Gioca qui porta l'incontro in questa scheda.",
  'Match over': 'Incontro finito',
  'Round %1 over': 'Partita %1 finita',
  Score: 'Punteggio',
  'Round %1': 'Partita %1',
  drawn: 'pari',
  'not finished': 'non finita',
  'Deck: only the trump is left': 'Mazzo: resta solo la briscola',
  'Deck, 1 card face down': 'Mazzo, 1 carta coperta',
  'Deck, %1 cards face down': 'Mazzo, %1 carte coperte',
  "%1's hand": 'Mano di %1',
  "%1's card: %2": 'Carta di %1: %2',
  "%1's points: %2": 'Punti di %1: %2',
  'Back to the start': "Torna all'inizio",
  'Rounds won: you %1, %2 %3': 'Partite vinte: tu %1, %2 %3',
  'Your name, from 1 to 24 characters.': 'Il tuo nome, da 1 a 24 caratteri.',
  'Type the code your friend sent you.': 'Scrivi il codice che ti ha mandato il tuo amico.',
  'Deck, empty': 'Mazzo, vuoto',
  Table: 'Tavolo',
  'Cards played': 'Carte giocate',
  'Keys: 1, 2, 3 play a card; Left and Right move between your cards; L says the last hand; H gives a hint.':
    "Tasti: 1, 2, 3 giocano una carta; Sinistra e Destra passano da una carta all'altra; L dice l'ultima mano; H dà un consiglio.",
  'Hint: play %1.': 'Consiglio: gioca %1.',
  'The server says: %1': 'Il server dice: %1',
  'No match waits with that code.': 'Nessuna partita aspetta con quel codice.',
  'That match has both its players.': 'Quella partita ha già i suoi due giocatori.',
  'The server cannot save matches just now: try again in a few minutes.':
    'Il server non riesce a salvare gli incontri in questo momento: riprova tra qualche minuto.',
  'The server cannot save the match just now: it goes on as soon as it can, and nothing is lost.':
    "Il server non riesce a salvare l'incontro in questo momento: si riprende appena possibile, e nulla va perso.",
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
