<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>CardNames</name>
    <message>
        <source>Ace of Coins</source>
        <translation>Asso di denari</translation>
    </message>
    <message>
        <source>Two of Coins</source>
        <translation>Due di denari</translation>
    </message>
    <message>
        <source>Three of Coins</source>
        <translation>Tre di denari</translation>
    </message>
    <message>
        <source>Four of Coins</source>
        <translation>Quattro di denari</translation>
    </message>
    <message>
        <source>Five of Coins</source>
        <translation>Cinque di denari</translation>
    </message>
    <message>
        <source>Six of Coins</source>
        <translation>Sei di denari</translation>
    </message>
    <message>
        <source>Seven of Coins</source>
        <translation>Sette di denari</translation>
    </message>
    <message>
        <source>Jack of Coins</source>
        <translation>Fante di denari</translation>
    </message>
    <message>
        <source>Knight of Coins</source>
        <translation>Cavallo di denari</translation>
    </message>
    <message>
        <source>King of Coins</source>
        <translation>Re di denari</translation>
    </message>
    <message>
        <source>Ace of Cups</source>
        <translation>Asso di coppe</translation>
    </message>
    <message>
        <source>Two of Cups</source>
        <translation>Due di coppe</translation>
    </message>
    <message>
        <source>Three of Cups</source>
        <translation>Tre di coppe</translation>
    </message>
    <message>
        <source>Four of Cups</source>
        <translation>Quattro di coppe</translation>
    </message>
    <message>
        <source>Five of Cups</source>
        <translation>Cinque di coppe</translation>
    </message>
    <message>
        <source>Six of Cups</source>
        <translation>Sei di coppe</translation>
    </message>
    <message>
        <source>Seven of Cups</source>
        <translation>Sette di coppe</translation>
    </message>
    <message>
        <source>Jack of Cups</source>
        <translation>Fante di coppe</translation>
    </message>
    <message>
        <source>Knight of Cups</source>
        <translation>Cavallo di coppe</translation>
    </message>
    <message>
        <source>King of Cups</source>
        <translation>Re di coppe</translation>
    </message>
    <message>
        <source>Ace of Batons</source>
        <translation>Asso di bastoni</translation>
    </message>
    <message>
        <source>Two of Batons</source>
        <translation>Due di bastoni</translation>
    </message>
    <message>
        <source>Three of Batons</source>
        <translation>Tre di bastoni</translation>
    </message>
    <message>
        <source>Four of Batons</source>
        <translation>Quattro di bastoni</translation>
    </message>
    <message>
        <source>Five of Batons</source>
        <translation>Cinque di bastoni</translation>
    </message>
    <message>
        <source>Six of Batons</source>
        <translation>Sei di bastoni</translation>
    </message>
    <message>
        <source>Seven of Batons</source>
        <translation>Sette di bastoni</translation>
    </message>
    <message>
        <source>Jack of Batons</source>
        <translation>Fante di bastoni</translation>
    </message>
    <message>
        <source>Knight of Batons</source>
        <translation>Cavallo di bastoni</translation>
    </message>
    <message>
        <source>King of Batons</source>
        <translation>Re di bastoni</translation>
    </message>
    <message>
        <source>Ace of Swords</source>
        <translation>Asso di spade</translation>
    </message>
    <message>
        <source>Two of Swords</source>
        <translation>Due di spade</translation>
    </message>
    <message>
        <source>Three of Swords</source>
        <translation>Tre di spade</translation>
    </message>
    <message>
        <source>Four of Swords</source>
        <translation>Quattro di spade</translation>
    </message>
    <message>
        <source>Five of Swords</source>
        <translation>Cinque di spade</translation>
    </message>
    <message>
        <source>Six of Swords</source>
        <translation>Sei di spade</translation>
    </message>
    <message>
        <source>Seven of Swords</source>
        <translation>Sette di spade</translation>
    </message>
    <message>
        <source>Jack of Swords</source>
        <translation>Fante di spade</translation>
    </message>
    <message>
        <source>Knight of Swords</source>
        <translation>Cavallo di spade</translation>
    </message>
    <message>
        <source>King of Swords</source>
        <translation>Re di spade</translation>
    </message>
</context>
<context>
    <name>MatchTexts</name>
    <message>
        <source>You</source>
        <translation>Tu</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>Patta</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Partita</translation>
    </message>
    <message>
        <source>Return Game</source>
        <translation>Rivincita</translation>
    </message>
    <message>
        <source>Final Game</source>
        <translation>Bella</translation>
    </message>
    <message>
        <source>Extra Game %1</source>
        <extracomment>A round played after the third, numbered from 1.</extracomment>
        <translation>Spareggio %1</translation>
    </message>
    <message>
        <source>The Winner are You</source>
        <translation>Il vincitore sei tu</translation>
    </message>
    <message>
        <source>The Winner is the Computer</source>
        <translation>Il vincitore è il computer</translation>
    </message>
    <message>
        <source>Expert</source>
        <translation>Esperto</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Normale</translation>
    </message>
</context>
<context>
    <name>velvaro::AccessibleTable</name>
    <message>
        <source>Table</source>
        <translation>Tavolo</translation>
    </message>
    <message>
        <source>Your hand</source>
        <translation>La tua mano</translation>
    </message>
    <message>
        <source>1 card, face down</source>
        <translation>1 carta, coperta</translation>
    </message>
    <message>
        <source>%1 cards, face down</source>
        <translation>%1 carte, coperte</translation>
    </message>
    <message>
        <source>Trump: %1</source>
        <translation>Briscola: %1</translation>
    </message>
    <message>
        <source>Deck, 1 card</source>
        <translation>Mazzo, 1 carta</translation>
    </message>
    <message>
        <source>Deck, %1 cards</source>
        <translation>Mazzo, %1 carte</translation>
    </message>
    <message>
        <source>Computer&apos;s card: %1</source>
        <translation>Carta del computer: %1</translation>
    </message>
    <message>
        <source>Your card: %1</source>
        <translation>La tua carta: %1</translation>
    </message>
    <message>
        <source>Your points: %1</source>
        <translation>I tuoi punti: %1</translation>
    </message>
    <message>
        <source>Computer&apos;s points: %1</source>
        <translation>Punti del computer: %1</translation>
    </message>
    <message>
        <source>Computer&apos;s hand</source>
        <translation>Mano del computer</translation>
    </message>
    <message>
        <source>Press to draw when it is your draw</source>
        <translation>Premi per pescare quando tocca a te</translation>
    </message>
    <message>
        <source>Press to play this card</source>
        <translation>Premi per giocare questa carta</translation>
    </message>
    <message>
        <source>Key L shows it on the table</source>
        <translation>Il tasto L la mostra sul tavolo</translation>
    </message>
    <message>
        <source>%1&apos;s card: %2</source>
        <translation>Carta di %1: %2</translation>
    </message>
    <message>
        <source>%1&apos;s points: %2</source>
        <translation>Punti di %1: %2</translation>
    </message>
    <message>
        <source>%1&apos;s hand</source>
        <translation>Mano di %1</translation>
    </message>
</context>
<context>
    <name>velvaro::Game</name>
    <message>
        <source>Velvaro - two-player Italian card game. Press Start to play.</source>
        <translation>Velvaro - gioco di carte italiano a due. Premi Inizia per giocare.</translation>
    </message>
    <message>
        <source>White is the turn</source>
        <translation>In bianco chi è di turno</translation>
    </message>
</context>
<context>
    <name>velvaro::GamePaths</name>
    <message>
        <source>The folder %1 could not be made: options and deals will not be kept.</source>
        <translation>Non è stato possibile creare la cartella %1: le opzioni e le smazzate non saranno conservate.</translation>
    </message>
</context>
<context>
    <name>velvaro::HintAdvisor</name>
    <message>
        <source>Your last card</source>
        <translation>La tua ultima carta</translation>
    </message>
    <message>
        <source>Takes the hand with a trump</source>
        <translation>Prende la mano di briscola</translation>
    </message>
    <message>
        <source>Takes the hand</source>
        <translation>Prende la mano</translation>
    </message>
    <message>
        <source>Keeps your trumps</source>
        <translation>Risparmia le briscole</translation>
    </message>
    <message>
        <source>Gives away nothing</source>
        <translation>Non regala punti</translation>
    </message>
    <message>
        <source>Loses the fewest points</source>
        <translation>Lascia meno punti possibile</translation>
    </message>
    <message>
        <source>Gives away %1 points</source>
        <extracomment>%1 is the points of the card played, 2 or more.</extracomment>
        <translation>Regala %1 punti</translation>
    </message>
    <message>
        <source>Leads a trump</source>
        <translation>Esce di briscola</translation>
    </message>
    <message>
        <source>Leads a card with points</source>
        <translation>Esce con una carta di punti</translation>
    </message>
    <message>
        <source>%1: %2 % to take the round</source>
        <extracomment>%1 is why the card is played, %2 a whole percentage.</extracomment>
        <translation>%1: %2 % di vincere la partita</translation>
    </message>
</context>
<context>
    <name>velvaro::NetworkDialog</name>
    <message>
        <source>Join a match</source>
        <translation>Entra in una partita</translation>
    </message>
    <message>
        <source>Play online</source>
        <translation>Gioca in rete</translation>
    </message>
    <message>
        <source>Host a match</source>
        <translation>Ospita una partita</translation>
    </message>
    <message>
        <source>Your name</source>
        <translation>Il tuo nome</translation>
    </message>
    <message>
        <source>Your &amp;name:</source>
        <translation>Il tuo &amp;nome:</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>Indirizzo del server</translation>
    </message>
    <message>
        <source>Server &amp;address:</source>
        <translation>&amp;Indirizzo del server:</translation>
    </message>
    <message>
        <source>A &amp;new match for a friend</source>
        <translation>Una &amp;nuova partita per un amico</translation>
    </message>
    <message>
        <source>&amp;Join a friend&apos;s match</source>
        <translation>&amp;Entra nella partita di un amico</translation>
    </message>
    <message>
        <source>The match&apos;s code</source>
        <translation>Il codice della partita</translation>
    </message>
    <message>
        <source>&amp;Code:</source>
        <translation>&amp;Codice:</translation>
    </message>
    <message>
        <source>Write the name the other player will see.</source>
        <translation>Scrivi il nome che vedrà l&apos;altro giocatore.</translation>
    </message>
    <message>
        <source>Write the server&apos;s address.</source>
        <translation>Scrivi l&apos;indirizzo del server.</translation>
    </message>
    <message>
        <source>Write the code your friend gave you.</source>
        <translation>Scrivi il codice che ti ha dato il tuo amico.</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation>Connessione in corso…</translation>
    </message>
    <message>
        <source>Your friend joins with the code %1.</source>
        <translation>Il tuo amico entra con il codice %1.</translation>
    </message>
    <message>
        <source>Waiting for your friend…</source>
        <translation>In attesa del tuo amico…</translation>
    </message>
    <message>
        <source>Or send them this link: a browser opens it, and Join a match takes it: %1</source>
        <translation>Oppure mandagli questo collegamento: lo apre un browser, e lo accetta Entra in una partita: %1</translation>
    </message>
</context>
<context>
    <name>velvaro::OnlinePlay</name>
    <message>
        <source>Waiting for your friend, who joins with the code %1 or by this link, which a browser opens too: %2</source>
        <translation>In attesa del tuo amico, che entra con il codice %1 o con questo link, che si apre anche in un browser: %2</translation>
    </message>
    <message>
        <source>Connection lost. Reconnecting…</source>
        <translation>Connessione persa. Riconnessione in corso…</translation>
    </message>
    <message>
        <source>Connected again.</source>
        <translation>Di nuovo connesso.</translation>
    </message>
    <message>
        <source>%1 has lost the connection: waiting for them to come back.</source>
        <translation>%1 ha perso la connessione: si attende che torni.</translation>
    </message>
    <message>
        <source>%1 is back.</source>
        <translation>%1 è di nuovo in gioco.</translation>
    </message>
    <message>
        <source>Waiting for the other player…</source>
        <translation>In attesa dell&apos;altro giocatore…</translation>
    </message>
    <message>
        <source>The seat could not be kept in %1 (%2): if the game stops, this match cannot be taken up again.</source>
        <translation>Il posto non si è potuto conservare in %1 (%2): se il gioco si ferma, questa partita non si potrà riprendere.</translation>
    </message>
    <message>
        <source>Taking your seat back…</source>
        <translation>Riprendo il tuo posto…</translation>
    </message>
    <message>
        <source>Your time ran out: %1 was played for you.</source>
        <translation>Il tuo tempo è scaduto: %1 è stato giocato per te.</translation>
    </message>
    <message>
        <source>Time left for your card: %1 s</source>
        <translation>Tempo rimasto per la tua carta: %1 s</translation>
    </message>
    <message>
        <source>Your seat is being played in another window.</source>
        <translation>Il tuo posto è in gioco in un&apos;altra finestra.</translation>
    </message>
    <message>
        <source>%1 has joined: the match begins.</source>
        <translation>%1 è al tavolo: la partita comincia.</translation>
    </message>
</context>
<context>
    <name>velvaro::Options</name>
    <message>
        <source>The options could not be saved: %1</source>
        <translation>Non è stato possibile salvare le opzioni: %1</translation>
    </message>
    <message>
        <source>The options file %1 could not be read: the pace, the card sound and the music are at their defaults.</source>
        <translation>Il file delle opzioni %1 non si può leggere: velocità, fruscio delle carte e musica sono ai valori predefiniti.</translation>
    </message>
    <message>
        <source>The options file %1 was damaged: the pace, the card sound and the music are back to their defaults. The damaged file is kept as %2.</source>
        <translation>Il file delle opzioni %1 era danneggiato: velocità, fruscio delle carte e musica tornano ai valori predefiniti. Il file danneggiato è conservato come %2.</translation>
    </message>
    <message>
        <source>The options file %1 is damaged and could not be set aside as %2: the pace, the card sound and the music are at their defaults.</source>
        <translation>Il file delle opzioni %1 è danneggiato e non si è potuto mettere da parte come %2: velocità, fruscio delle carte e musica sono ai valori predefiniti.</translation>
    </message>
    <message>
        <source>The music folder %1 is missing: the game plays without music.</source>
        <translation>Manca la cartella della musica %1: il gioco è senza musica.</translation>
    </message>
    <message>
        <source>Music missing from %1: %2.</source>
        <translation>Musica mancante in %1: %2.</translation>
    </message>
</context>
<context>
    <name>velvaro::Panels</name>
    <message>
        <source>
Files kept in
%1
</source>
        <translation>
File conservati in
%1
</translation>
    </message>
    <message>
        <source>
Options kept in
%1
Deals and statistics kept in
%2
</source>
        <translation>
Opzioni conservate in
%1
Smazzate e statistiche conservate in
%2
</translation>
    </message>
    <message>
        <source>Against the computer</source>
        <translation>Contro il computer</translation>
    </message>
    <message>
        <source>or a friend online</source>
        <translation>o un amico in rete</translation>
    </message>
</context>
<context>
    <name>velvaro::PointsChart</name>
    <message>
        <source>Points of the last %1 rounds</source>
        <translation>Punti delle ultime %1 partite</translation>
    </message>
    <message>
        <source>No rounds played yet</source>
        <translation>Nessuna partita giocata finora</translation>
    </message>
    <message>
        <source>Rounds, the latest on the right</source>
        <translation>Partite, la più recente a destra</translation>
    </message>
</context>
<context>
    <name>velvaro::Preferences</name>
    <message>
        <source>The preferences in %1 are damaged (%2); the game uses its defaults for them.</source>
        <translation>Le preferenze in %1 sono danneggiate (%2); il gioco usa quelle predefinite.</translation>
    </message>
    <message>
        <source>The preferences in %1 could not be read; the game uses its defaults for them.</source>
        <translation>Non è stato possibile leggere le preferenze in %1; il gioco usa quelle predefinite.</translation>
    </message>
    <message>
        <source>it is far too large</source>
        <translation>il file è troppo grande</translation>
    </message>
    <message>
        <source>it is not a settings file</source>
        <translation>non è un file di impostazioni</translation>
    </message>
    <message>
        <source>the opponent is neither standard nor expert</source>
        <translation>l&apos;avversario non è né standard né esperto</translation>
    </message>
    <message>
        <source>the language is none of en, it or empty</source>
        <translation>la lingua non è né en, né it, né vuota</translation>
    </message>
    <message>
        <source>The preferences could not be saved to %1.</source>
        <translation>Non è stato possibile salvare le preferenze in %1.</translation>
    </message>
    <message>
        <source>The damaged file is kept as %1.</source>
        <translation>Il file danneggiato è conservato come %1.</translation>
    </message>
    <message>
        <source>It could not be set aside as %1.</source>
        <translation>Non si è potuto metterlo da parte come %1.</translation>
    </message>
    <message>
        <source>draw_for_me is neither true nor false</source>
        <translation>draw_for_me non è né true né false</translation>
    </message>
    <message>
        <source>the engine is not a command</source>
        <translation>il motore non è un comando</translation>
    </message>
    <message>
        <source>the server or the player&apos;s name is not a text</source>
        <translation>il server o il nome del giocatore non è un testo</translation>
    </message>
</context>
<context>
    <name>velvaro::Program</name>
    <message>
        <source>The trace cannot be written to %1.</source>
        <translation>Non si può scrivere la traccia in %1.</translation>
    </message>
    <message>
        <source>Engine</source>
        <translation>Motore</translation>
    </message>
    <message>
        <source>The engine&apos;s program and its arguments, as in a terminal:</source>
        <translation>Il programma del motore e i suoi argomenti, come in un terminale:</translation>
    </message>
    <message>
        <source>The engine&apos;s command &quot;%1&quot; cannot be read: %2.</source>
        <translation>Il comando del motore &quot;%1&quot; non si può leggere: %2.</translation>
    </message>
    <message>
        <source>The engine %1 has stopped playing (%2): the standard computer plays in its place.</source>
        <translation>Il motore %1 ha smesso di giocare (%2): al suo posto gioca il computer standard.</translation>
    </message>
    <message>
        <source>The game could not start a server on this computer.</source>
        <translation>Il gioco non ha potuto avviare un server su questo computer.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Leave the match</source>
        <translation>Abbandona la partita</translation>
    </message>
    <message>
        <source>Leave the match against %1 and quit the game?</source>
        <translation>Abbandonare la partita contro %1 e uscire dal gioco?</translation>
    </message>
    <message>
        <source>No match was left unfinished: there is no seat to take back.</source>
        <translation>Nessuna partita è rimasta a metà: non c&apos;è un posto da riprendere.</translation>
    </message>
    <message>
        <source>A match left unfinished</source>
        <translation>Una partita rimasta a metà</translation>
    </message>
    <message>
        <source>The game stopped in the middle of a match against a person. Take your seat back?</source>
        <translation>Il gioco si è fermato a metà di una partita contro una persona. Riprendere il tuo posto?</translation>
    </message>
    <message>
        <source>The game stopped in the middle of a match against %1. Take your seat back?</source>
        <translation>Il gioco si è fermato a metà di una partita contro %1. Riprendere il tuo posto?</translation>
    </message>
    <message>
        <source>%1 has left the match: you win it.</source>
        <translation>%1 ha abbandonato la partita: la vinci tu.</translation>
    </message>
    <message>
        <source>The server gave your seat up: %1 wins the match.</source>
        <translation>Il server ha liberato il tuo posto: la partita va a %1.</translation>
    </message>
    <message>
        <source>Leave the match against %1? %1 wins it, and it counts as lost.</source>
        <translation>Abbandonare la partita contro %1? La vince %1, e conta come persa.</translation>
    </message>
    <message>
        <source>The %1 computer plays from the next round.</source>
        <translation>Il computer %1 gioca dalla prossima partita.</translation>
    </message>
    <message>
        <source>Your seat is in another window</source>
        <translation>Il tuo posto è in un&apos;altra finestra</translation>
    </message>
    <message>
        <source>Your seat in the match against %1 is being played in another window. Play it here instead?</source>
        <translation>Il tuo posto nella partita contro %1 è in gioco in un&apos;altra finestra. Vuoi giocarlo qui?</translation>
    </message>
</context>
<context>
    <name>velvaro::RemoteSeat</name>
    <message>
        <source>&quot;%1&quot; is not a server address: write it as ws://HOST:PORT/ws, for example ws://192.168.1.20:8473/ws.</source>
        <translation>&quot;%1&quot; non è l&apos;indirizzo di un server: scrivilo come ws://HOST:PORTA/ws, per esempio ws://192.168.1.20:8473/ws.</translation>
    </message>
    <message>
        <source>Friend</source>
        <translation>Amico</translation>
    </message>
    <message>
        <source>Nobody answers at %1: is the server running there, on that port?</source>
        <translation>Nessuno risponde a %1: il server è avviato lì, su quella porta?</translation>
    </message>
    <message>
        <source>No computer is known by the name %1.</source>
        <translation>Nessun computer si chiama %1.</translation>
    </message>
    <message>
        <source>The server at %1 could not be reached: %2</source>
        <translation>Non è stato possibile raggiungere il server a %1: %2</translation>
    </message>
    <message>
        <source>No match waits with the code %1: check it with your friend.</source>
        <translation>Nessuna partita attende con il codice %1: controllalo con il tuo amico.</translation>
    </message>
    <message>
        <source>That match has both its players already.</source>
        <translation>Quella partita ha già i suoi due giocatori.</translation>
    </message>
    <message>
        <source>The server at %1 speaks another version of the game: the two need the same version.</source>
        <translation>Il server a %1 usa un&apos;altra versione del gioco: servono la stessa versione.</translation>
    </message>
    <message>
        <source>The server no longer holds your seat: the match is over.</source>
        <translation>Il server non tiene più il tuo posto: la partita è finita.</translation>
    </message>
    <message>
        <source>Too many tries: wait a minute and try again.</source>
        <translation>Troppi tentativi: aspetta un minuto e riprova.</translation>
    </message>
    <message>
        <source>The server cannot save matches just now: try again in a few minutes.</source>
        <translation>Il server non riesce a salvare le partite in questo momento: riprova tra qualche minuto.</translation>
    </message>
    <message>
        <source>The server cannot save the match just now: your seat is taken back as soon as it can.</source>
        <translation>Il server non riesce a salvare la partita in questo momento: il tuo posto verrà ripreso appena possibile.</translation>
    </message>
    <message>
        <source>The server cannot save the match just now: your move is kept and played as soon as it can.</source>
        <translation>Il server non riesce a salvare la partita in questo momento: la tua mossa è conservata e verrà giocata appena possibile.</translation>
    </message>
</context>
<context>
    <name>velvaro::ReviewCurve</name>
    <message>
        <source>Your chance of taking the round, hand by hand</source>
        <translation>La tua probabilità di vincere la partita, mano per mano</translation>
    </message>
</context>
<context>
    <name>velvaro::ReviewWindow</name>
    <message>
        <source>doubtful</source>
        <translation>dubbia</translation>
    </message>
    <message>
        <source>mistake</source>
        <translation>errore</translation>
    </message>
    <message>
        <source>blunder</source>
        <translation>errore grave</translation>
    </message>
    <message>
        <source>Reviewing the round…</source>
        <translation>Analisi della partita in corso…</translation>
    </message>
    <message>
        <source>Review of the round</source>
        <translation>Analisi della partita</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>&amp;Play it again from here</source>
        <translation>&amp;Rigioca da qui</translation>
    </message>
    <message>
        <source>Plays the rest of the round again from the hand chosen, with the same cards, against the same computer player</source>
        <translation>Rigioca il resto della partita dalla mano scelta, con le stesse carte, contro lo stesso giocatore del computer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Progress of the review</source>
        <translation>Avanzamento dell&apos;analisi</translation>
    </message>
    <message>
        <source>The hands of the round</source>
        <translation>Le mani della partita</translation>
    </message>
    <message>
        <source>Summary of the review</source>
        <translation>Riepilogo dell&apos;analisi</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>Mano</translation>
    </message>
    <message>
        <source>Deck</source>
        <translation>Mazzo</translation>
    </message>
    <message>
        <source>You</source>
        <translation>Tu</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Your cards and their chances of taking the round</source>
        <translation>Probabilità di vincere con ciascuna carta</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>Perdita</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>Giudizio</translation>
    </message>
    <message>
        <source>Draws</source>
        <translation>Pescate</translation>
    </message>
    <message>
        <source>%1: you took %2 points, the computer %3</source>
        <translation>%1: hai preso %2 punti, il computer %3</translation>
    </message>
    <message>
        <source>%1 (led)</source>
        <translation>%1 (di mano)</translation>
    </message>
    <message>
        <source>%1, takes</source>
        <translation>%1, prende</translation>
    </message>
    <message>
        <source>Review cancelled.</source>
        <translation>Analisi annullata.</translation>
    </message>
    <message>
        <source>%1 ± %2</source>
        <extracomment>%1 is a luck such as &quot;+3 %&quot;, %2 its noise such as &quot;2 %&quot;.</extracomment>
        <translation>%1 ± %2</translation>
    </message>
    <message>
        <source>Luck: the deal %1, the draws %2, in all %3. Your loss a card: %4 on average; doubtful %5, mistakes %6, blunders %7.</source>
        <translation>Fortuna: la distribuzione %1, le pescate %2, in tutto %3. La tua perdita per carta: %4 in media; dubbie %5, errori %6, errori gravi %7.</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1 (played)</source>
        <translation>%1 (giocata)</translation>
    </message>
    <message>
        <source>, exact</source>
        <translation>, esatto</translation>
    </message>
    <message>
        <source>no choice</source>
        <translation>nessuna scelta</translation>
    </message>
</context>
<context>
    <name>velvaro::ScoreScreen</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>SCORES</source>
        <translation>PUNTEGGI</translation>
    </message>
    <message>
        <source>SCORES  %1</source>
        <extracomment>The title over the points; %1 is the round&apos;s name.</extracomment>
        <translation>PUNTEGGI  %1</translation>
    </message>
    <message>
        <source>&amp;Game</source>
        <translation>&amp;Gioco</translation>
    </message>
    <message>
        <source>Repeat the last hand</source>
        <translation>Ripeti l&apos;ultima mano</translation>
    </message>
    <message>
        <source>New game</source>
        <translation>Nuova partita</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continua</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Esci</translation>
    </message>
    <message>
        <source>Re&amp;view</source>
        <translation>Ana&amp;lisi</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <extracomment>A score screen button: the action, then its key.</extracomment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Match: %1 %2 – %3 %4</source>
        <extracomment>The rounds each side took in the match: &quot;Match: You 1 – 0 Computer&quot;.</extracomment>
        <translation>Incontro: %1 %2 – %3 %4</translation>
    </message>
    <message>
        <source>You are the winner</source>
        <translation>Hai vinto tu</translation>
    </message>
    <message>
        <source>%1 is the winner</source>
        <translation>Ha vinto %1</translation>
    </message>
</context>
<context>
    <name>velvaro::StatisticsKeeper</name>
    <message>
        <source>The statistics file %1 could not be read (%2). This game&apos;s statistics will not be saved.</source>
        <translation>Non è stato possibile leggere il file delle statistiche %1 (%2). Le statistiche di questa sessione non saranno salvate.</translation>
    </message>
    <message>
        <source>The statistics file %1 was damaged. It is kept as %2, and counting starts afresh.</source>
        <translation>Il file delle statistiche %1 era danneggiato. È conservato come %2 e il conteggio riparte da zero.</translation>
    </message>
    <message>
        <source>The statistics file %1 is damaged and could not be set aside as %2. This game&apos;s statistics will not be saved.</source>
        <translation>Il file delle statistiche %1 è danneggiato e non è stato possibile metterlo da parte come %2. Le statistiche di questa sessione non saranno salvate.</translation>
    </message>
    <message>
        <source>The statistics could not be saved to %1 (%2). Play goes on, and the figures are kept until the game ends.</source>
        <translation>Non è stato possibile salvare le statistiche in %1 (%2). Il gioco continua e i dati restano fino alla chiusura del gioco.</translation>
    </message>
</context>
<context>
    <name>velvaro::StatisticsWindow</name>
    <message>
        <source>Matches played</source>
        <translation>Incontri giocati</translation>
    </message>
    <message>
        <source>Matches won</source>
        <translation>Incontri vinti</translation>
    </message>
    <message>
        <source>Matches lost</source>
        <translation>Incontri persi</translation>
    </message>
    <message>
        <source>Current winning streak</source>
        <translation>Serie di vittorie in corso</translation>
    </message>
    <message>
        <source>Longest winning streak</source>
        <translation>Serie di vittorie più lunga</translation>
    </message>
    <message>
        <source>Rounds played</source>
        <translation>Partite giocate</translation>
    </message>
    <message>
        <source>Rounds won</source>
        <translation>Partite vinte</translation>
    </message>
    <message>
        <source>Rounds lost</source>
        <translation>Partite perse</translation>
    </message>
    <message>
        <source>Rounds drawn</source>
        <translation>Partite patte</translation>
    </message>
    <message>
        <source>Average points a round</source>
        <translation>Punti medi a partita</translation>
    </message>
    <message>
        <source>Best round</source>
        <translation>Partita migliore</translation>
    </message>
    <message>
        <source>Hints used</source>
        <translation>Suggerimenti usati</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Statistiche</translation>
    </message>
    <message>
        <source>Reset the statistics</source>
        <translation>Azzera le statistiche</translation>
    </message>
    <message>
        <source>Forget every figure and the chart, for both opponent levels? This cannot be undone.</source>
        <translation>Dimenticare tutti i dati e il grafico, per entrambi i livelli dell&apos;avversario? L&apos;operazione non si può annullare.</translation>
    </message>
    <message>
        <source>Your points in the last %1 rounds</source>
        <translation>I tuoi punti nelle ultime %1 partite</translation>
    </message>
    <message>
        <source>60 points: more takes the round</source>
        <translation>60 punti: chi ne fa di più vince la partita</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Azzera</translation>
    </message>
    <message>
        <source>Reviews: average loss a card</source>
        <translation>Analisi: perdita media per carta</translation>
    </message>
    <message>
        <source>Reviews: doubtful cards</source>
        <translation>Analisi: carte dubbie</translation>
    </message>
    <message>
        <source>Reviews: mistakes</source>
        <translation>Analisi: errori</translation>
    </message>
    <message>
        <source>Reviews: blunders</source>
        <translation>Analisi: errori gravi</translation>
    </message>
    <message>
        <source>Against people</source>
        <translation>Contro persone</translation>
    </message>
</context>
<context>
    <name>velvaro::TableNarrator</name>
    <message>
        <source>Trump: %1.</source>
        <translation>Briscola: %1.</translation>
    </message>
    <message>
        <source>You lead.</source>
        <translation>Apri tu.</translation>
    </message>
    <message>
        <source>The computer leads.</source>
        <translation>Apre il computer.</translation>
    </message>
    <message>
        <source>Press Start to play.</source>
        <translation>Premi Inizia per giocare.</translation>
    </message>
    <message>
        <source>Your turn: play a card.</source>
        <translation>Tocca a te: gioca una carta.</translation>
    </message>
    <message>
        <source>Draw a card.</source>
        <translation>Pesca una carta.</translation>
    </message>
    <message>
        <source>Computer plays %1.</source>
        <translation>Il computer gioca %1.</translation>
    </message>
    <message>
        <source>You play %1.</source>
        <translation>Giochi %1.</translation>
    </message>
    <message>
        <source>Computer&apos;s turn.</source>
        <translation>Tocca al computer.</translation>
    </message>
    <message>
        <source>You take the hand, %1 points.</source>
        <translation>Prendi tu la mano, %1 punti.</translation>
    </message>
    <message>
        <source>Computer takes the hand, %1 points.</source>
        <translation>Il computer prende la mano, %1 punti.</translation>
    </message>
    <message>
        <source>You draw %1.</source>
        <translation>Peschi %1.</translation>
    </message>
    <message>
        <source>Computer draws a card.</source>
        <translation>Il computer pesca una carta.</translation>
    </message>
    <message>
        <source>Round over: you %1 points, computer %2 points.</source>
        <translation>Partita finita: tu %1 punti, il computer %2 punti.</translation>
    </message>
    <message>
        <source>No hand has been taken yet.</source>
        <translation>Nessuna mano presa finora.</translation>
    </message>
    <message>
        <source>Last hand: you played %1, the computer %2; you took %3 points.</source>
        <translation>Ultima mano: hai giocato %1, il computer %2; hai preso tu, %3 punti.</translation>
    </message>
    <message>
        <source>Last hand: you played %1, the computer %2; the computer took %3 points.</source>
        <translation>Ultima mano: hai giocato %1, il computer %2; ha preso il computer, %3 punti.</translation>
    </message>
    <message>
        <source>Last hand: you took %1 points.</source>
        <translation>Ultima mano: hai preso tu, %1 punti.</translation>
    </message>
    <message>
        <source>Last hand: the computer took %1 points.</source>
        <translation>Ultima mano: ha preso il computer, %1 punti.</translation>
    </message>
    <message>
        <source>%1 leads.</source>
        <translation>Apre %1.</translation>
    </message>
    <message>
        <source>%1 plays %2.</source>
        <translation>%1 gioca %2.</translation>
    </message>
    <message>
        <source>%1&apos;s turn.</source>
        <translation>Tocca a %1.</translation>
    </message>
    <message>
        <source>%1 takes the hand, %2 points.</source>
        <translation>%1 prende la mano, %2 punti.</translation>
    </message>
    <message>
        <source>%1 draws a card.</source>
        <translation>%1 pesca una carta.</translation>
    </message>
    <message>
        <source>Round over: you %1 points, %2 %3 points.</source>
        <translation>Partita finita: tu %1 punti, %2 %3 punti.</translation>
    </message>
    <message>
        <source>Last hand: you played %1, %2 %3; you took %4 points.</source>
        <translation>Ultima mano: hai giocato %1, %2 %3; hai preso tu, %4 punti.</translation>
    </message>
    <message>
        <source>Last hand: you played %1, %2 %3; %2 took %4 points.</source>
        <translation>Ultima mano: hai giocato %1, %2 %3; ha preso %2, %4 punti.</translation>
    </message>
    <message>
        <source>Last hand: %1 took %2 points.</source>
        <translation>Ultima mano: ha preso %1, %2 punti.</translation>
    </message>
    <message>
        <source>%1&apos;s time ran out: %2 was played for them.</source>
        <translation>Il tempo di %1 è scaduto: %2 è stato giocato al suo posto.</translation>
    </message>
    <message>
        <source>Your time ran out: %1 was played for you.</source>
        <translation>Il tuo tempo è scaduto: %1 è stato giocato per te.</translation>
    </message>
</context>
<context>
    <name>velvaro::TableWindow</name>
    <message>
        <source>Low</source>
        <translation>Bassa</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <source>NO</source>
        <translation>NO</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>SÌ</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nessuna</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opzioni</translation>
    </message>
    <message>
        <source>&amp;Play rate</source>
        <translation>&amp;Velocità di gioco</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Lingua</translation>
    </message>
    <message>
        <source>&amp;Sounds</source>
        <translation>&amp;Suoni</translation>
    </message>
    <message>
        <source>&amp;Card_rustle</source>
        <translation>&amp;Fruscio delle carte</translation>
    </message>
    <message>
        <source>&amp;Music</source>
        <translation>&amp;Musica</translation>
    </message>
    <message>
        <source>&amp;Rules</source>
        <translation>&amp;Regole</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Esci</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Inizia</translation>
    </message>
    <message>
        <source>Deals the cards and starts the match</source>
        <translation>Distribuisce le carte e comincia l&apos;incontro</translation>
    </message>
    <message>
        <source>S&amp;tatistics</source>
        <translation>S&amp;tatistiche</translation>
    </message>
    <message>
        <source>&amp;Opponent</source>
        <translation>&amp;Avversario</translation>
    </message>
    <message>
        <source>&amp;Hint</source>
        <translation>&amp;Suggerimento</translation>
    </message>
    <message>
        <source>Last h&amp;and</source>
        <translation>&amp;Ultima mano</translation>
    </message>
    <message>
        <source>&amp;Draw for me</source>
        <translation>&amp;Pesca per me</translation>
    </message>
    <message>
        <source>&amp;Engine...</source>
        <translation>&amp;Motore...</translation>
    </message>
    <message>
        <source>&amp;Network</source>
        <translation>Re&amp;te</translation>
    </message>
    <message>
        <source>&amp;Join a match...</source>
        <translation>&amp;Entra in una partita...</translation>
    </message>
    <message>
        <source>&amp;Play online...</source>
        <translation>&amp;Gioca in rete...</translation>
    </message>
    <message>
        <source>&amp;Host a match...</source>
        <translation>&amp;Ospita una partita...</translation>
    </message>
    <message>
        <source>&amp;Leave the match</source>
        <translation>&amp;Abbandona la partita</translation>
    </message>
</context>
</TS>
