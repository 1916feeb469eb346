<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="it_IT">
<context>
    <name>BoardAccessible</name>
    <message>
        <source>non estratto</source>
        <translation>not drawn</translation>
    </message>
    <message>
        <source>Estratti: %1 su 90</source>
        <translation>Drawn: %1 of 90</translation>
    </message>
    <message>
        <source>estratto</source>
        <translation>drawn</translation>
    </message>
</context>
<context>
    <name>JobPreview</name>
    <message>
        <source>Le cartelle sono state mandate alla stampante %1, che però è in pausa: le stamperà quando riprenderà a funzionare.

Per farla ripartire usare le impostazioni delle stampanti del sistema, oppure il comando «cupsenable %1».</source>
        <translation>The tickets were sent to the printer %1, which is paused: it will print them when it starts again.

To restart it, use the system&apos;s printer settings, or the command “cupsenable %1”.</translation>
    </message>
    <message>
        <source>Tipografia</source>
        <translation>Print shop</translation>
    </message>
    <message>
        <source>PDF/A per la tipografia</source>
        <translation>PDF/A for the print shop</translation>
    </message>
</context>
<context>
    <name>NightOutputs</name>
    <message>
        <source> cartella</source>
        <translation> ticket</translation>
    </message>
    <message>
        <source> cartelle</source>
        <translation> tickets</translation>
    </message>
    <message>
        <source>«Registro»</source>
        <translation>“Register”</translation>
    </message>
    <message>
        <source>«Primo numero»</source>
        <translation>“First number”</translation>
    </message>
    <message>
        <source>«Logo»</source>
        <translation>“Logo”</translation>
    </message>
    <message>
        <source>con </source>
        <translation>with </translation>
    </message>
    <message>
        <source>«%1» è il registro della partita in corso, %2 e %3 numeri estratti. Sostituirlo con le nuove cartelle fa perdere la partita e i premi già vinti.

Si possono invece salvare le nuove cartelle con un nuovo nome, o aggiungerle al registro.</source>
        <translation>“%1” is the register of the game in progress, %2 and %3 numbers drawn. Replacing it with the new tickets loses the game and the prizes already won.

The new tickets can be saved under a new name instead, or added to the register.</translation>
    </message>
    <message>
        <source>Il registro «%1» esiste già, %2. Sostituirlo con le nuove cartelle?</source>
        <translation>The register “%1” already exists, %2. Replace it with the new tickets?</translation>
    </message>
    <message>
        <source>Le nuove cartelle si aggiungono al registro, da %1.</source>
        <translation>The new tickets are added to the register, from %1.</translation>
    </message>
    <message>
        <source>Preparazione delle cartelle...</source>
        <translation>Preparing the tickets...</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%v di %m</source>
        <translation>%v of %m</translation>
    </message>
    <message>
        <source>Stampato su %1 (%2)</source>
        <translation>Printed on %1 (%2)</translation>
    </message>
    <message>
        <source>Salvato: %1 (%2)</source>
        <translation>Saved: %1 (%2)</translation>
    </message>
    <message>
        <source>«Dimensione»</source>
        <translation>“Size”</translation>
    </message>
    <message>
        <source>«Scostamento»</source>
        <translation>“Offset”</translation>
    </message>
    <message>
        <source>

Nulla è stato scritto. Controllare la stampante e riprovare.</source>
        <translation>

Nothing was written. Check the printer and try again.</translation>
    </message>
    <message>
        <source>

Nulla è stato scritto. Correggere %1 e riprovare.</source>
        <translation>

Nothing was written. Correct %1 and try again.</translation>
    </message>
    <message>
        <source>«Cartelle»</source>
        <translation>“Tickets”</translation>
    </message>
    <message>
        <source>«Serie»</source>
        <translation>“Strips”</translation>
    </message>
</context>
<context>
    <name>QPrintPreviewDialog</name>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
</context>
<context>
    <name>cartelle::AutoCallPanel</name>
    <message>
        <source>Estrazione automatica</source>
        <translation>Automatic draw</translation>
    </message>
    <message>
        <source>Estrae da sola un numero ogni tanti secondi; si ferma a ogni premio</source>
        <translation>Draws a number by itself every few seconds; stops at every prize</translation>
    </message>
    <message>
        <source>Secondi tra due estrazioni</source>
        <translation>Seconds between two draws</translation>
    </message>
    <message>
        <source>Pausa (P)</source>
        <translation>Pause (P)</translation>
    </message>
    <message>
        <source>Pausa</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Estrazione automatica in pausa: P o «Riprendi» per ripartire.</source>
        <translation>Automatic draw paused: P or “Resume” to start again.</translation>
    </message>
    <message>
        <source>Estrazione automatica in pausa.</source>
        <translation>Automatic draw paused.</translation>
    </message>
    <message>
        <source>Estrazione automatica ripresa.</source>
        <translation>Automatic draw resumed.</translation>
    </message>
    <message>
        <source>Riprendi (P)</source>
        <translation>Resume (P)</translation>
    </message>
    <message>
        <source>Riprendi</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Premio raggiunto: estrazione automatica in pausa per sentire chi chiama. P per riprendere.</source>
        <translation>Prize reached: automatic draw paused to hear who calls. P to resume.</translation>
    </message>
</context>
<context>
    <name>cartelle::BoardWidget</name>
    <message>
        <source>Tabellone</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>Invio o Spazio estrae; un numero scritto e Invio lo segna estratto, come un clic</source>
        <translation>Return or Space draws; a number typed and Return marks it drawn, as a click does</translation>
    </message>
</context>
<context>
    <name>cartelle::CallerVoice</name>
    <message>
        <source>Per la voce installare qt6-speech-speechd-plugin, speech-dispatcher e speech-dispatcher-espeak-ng.</source>
        <translation>For the voice install qt6-speech-speechd-plugin, speech-dispatcher and speech-dispatcher-espeak-ng.</translation>
    </message>
    <message>
        <source>Per la voce italiana installare speech-dispatcher-espeak-ng ed espeak-ng.</source>
        <translation>For the English voice install speech-dispatcher-espeak-ng and espeak-ng.</translation>
    </message>
    <message>
        <source>la sintesi vocale non ha risposto entro %1 secondi (speech-dispatcher senza audio?).</source>
        <translation>the speech engine did not answer within %1 seconds (speech-dispatcher without sound?).</translation>
    </message>
    <message>
        <source>nessun motore di sintesi vocale. %1</source>
        <translation>no speech engine. %1</translation>
    </message>
    <message>
        <source>la sintesi vocale (%1) non risponde: %2.</source>
        <translation>the speech engine (%1) does not answer: %2.</translation>
    </message>
    <message>
        <source>nessuna voce italiana. %1</source>
        <translation>no British English voice. %1</translation>
    </message>
    <message>
        <source>la sintesi vocale si è fermata: %1. %2</source>
        <translation>the speech engine stopped: %1. %2</translation>
    </message>
</context>
<context>
    <name>cartelle::CardView</name>
    <message>
        <source>Cartella verificata</source>
        <translation>Checked ticket</translation>
    </message>
</context>
<context>
    <name>cartelle::ClaimPanel</name>
    <message>
        <source>Numero cartella (Ctrl+K)</source>
        <translation>Ticket number (Ctrl+K)</translation>
    </message>
    <message>
        <source>Numero cartella</source>
        <translation>Ticket number</translation>
    </message>
    <message>
        <source>Ctrl+K porta qui; Invio mostra la cartella; Esc torna al tabellone</source>
        <translation>Ctrl+K comes here; Return shows the ticket; Esc goes back to the board</translation>
    </message>
    <message>
        <source>Codice (es. K7F2-QX9M)</source>
        <translation>Code (e.g. K7F2-QX9M)</translation>
    </message>
    <message>
        <source>Codice cartella</source>
        <translation>Ticket code</translation>
    </message>
    <message>
        <source>Il codice stampato accanto al numero: una cartella con un altro codice è falsa</source>
        <translation>The code printed beside the number: a ticket with another code is forged</translation>
    </message>
    <message>
        <source>Premio da verificare</source>
        <translation>Prize to check</translation>
    </message>
    <message>
        <source>Il premio che il giocatore chiede: di solito quello in palio</source>
        <translation>The prize the player claims: usually the one in play</translation>
    </message>
    <message>
        <source>Verifica</source>
        <translation>Check ticket</translation>
    </message>
    <message>
        <source>Mostra la cartella e i suoi premi</source>
        <translation>Shows the ticket and its prizes</translation>
    </message>
    <message>
        <source>Annuncia in sala</source>
        <translation>Announce in the hall</translation>
    </message>
    <message>
        <source>Mostra il premio della cartella sullo schermo della sala fino alla prossima estrazione</source>
        <translation>Shows the ticket&apos;s prize on the hall screen until the next draw</translation>
    </message>
    <message>
        <source>Premio in palio</source>
        <translation>Prize in play</translation>
    </message>
    <message>
        <source>Scrivi il numero di serie stampato sulla cartella.</source>
        <translation>Type the serial number printed on the ticket.</translation>
    </message>
    <message>
        <source>: apri il registro della partita, o continua con quello nuovo.</source>
        <translation>: open the game&apos;s register, or go on with the new one.</translation>
    </message>
    <message>
        <source>Nessun registro aperto: apri il registro delle cartelle con «Apri registro...» (Ctrl+O).</source>
        <translation>No register open: open the tickets&apos; register with “Open register...” (Ctrl+O).</translation>
    </message>
</context>
<context>
    <name>cartelle::Form1</name>
    <message>
        <source>la dimensione dei numeri (la casella a destra di «Font:»)</source>
        <translation>the size of the numbers (the box to the right of “Font:”)</translation>
    </message>
    <message>
        <source>«Scostamento verticale numeri»</source>
        <translation>“Numbers&apos; vertical offset”</translation>
    </message>
    <message>
        <source>«Numero cartelle:» è vuoto, e vale 0</source>
        <translation>“Number of tickets:” is empty, which counts as 0</translation>
    </message>
    <message>
        <source>«Numero cartelle:» contiene «%1», che vale 0 cartelle</source>
        <translation>“Number of tickets:” holds “%1”, which counts as 0 tickets</translation>
    </message>
    <message>
        <source>Nessuna cartella è stata fatta: %1.

Scrivere in «Numero cartelle:» quante cartelle fare, un numero intero da 1 a %2, per esempio 12, e premere di nuovo «Genera».</source>
        <translation>No ticket was made: %1.

Type in “Number of tickets:” how many tickets to make, a whole number from 1 to %2, for example 12, and press “Generate” again.</translation>
    </message>
    <message>
        <source>Il numero di cartelle «%1» è troppo grande: una generazione può fare al massimo %2 cartelle.

Correggere «Numero cartelle:» e premere di nuovo «Genera». Nessuna cartella è stata fatta.</source>
        <translation>The number of tickets “%1” is too large: one run makes at most %2 tickets.

Correct “Number of tickets:” and press “Generate” again. No ticket was made.</translation>
    </message>
    <message>
        <source>Le cartelle non sono state stampate:
%1

</source>
        <translation>The tickets were not printed:
%1

</translation>
    </message>
    <message>
        <source>Controllare la stampante e premere di nuovo «Genera».</source>
        <translation>Check the printer and press “Generate” again.</translation>
    </message>
    <message>
        <source>Correggere %1 e premere di nuovo «Genera».</source>
        <translation>Correct %1 and press “Generate” again.</translation>
    </message>
    <message>
        <source>Generatore Cartelle Tombola</source>
        <translation>Tombola Ticket Generator</translation>
    </message>
    <message>
        <source>Genera</source>
        <translation>Generate</translation>
    </message>
    <message>
        <source>Intestazione cartelle:</source>
        <translation>Tickets&apos; heading:</translation>
    </message>
    <message>
        <source>Numero cartelle:</source>
        <translation>Number of tickets:</translation>
    </message>
    <message>
        <source>Linee taglio</source>
        <translation>Cut lines</translation>
    </message>
    <message>
        <source>Scostamento verticale numeri</source>
        <translation>Numbers&apos; vertical offset</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source>Dimensione numeri</source>
        <translation>Size of the numbers</translation>
    </message>
    <message>
        <source>Generazione cartelle...</source>
        <translation>Making the tickets...</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%v di %m</source>
        <translation>%v of %m</translation>
    </message>
    <message>
        <source>Cartelle Tombola</source>
        <translation>Tombola Tickets</translation>
    </message>
</context>
<context>
    <name>cartelle::GameNight</name>
    <message>
        <source>Cartella </source>
        <translation>Ticket </translation>
    </message>
    <message>
        <source>Cartelle </source>
        <translation>Tickets </translation>
    </message>
    <message>
        <source> e altre %1</source>
        <translation> and %1 more</translation>
    </message>
    <message>
        <source>La partita non si può salvare: %1
Si continua a giocare, ma un riavvio non la riprenderebbe.</source>
        <translation>The game cannot be saved: %1
Play goes on, but a restart would not resume it.</translation>
    </message>
</context>
<context>
    <name>cartelle::HallWindow</name>
    <message>
        <source>Tabellone Tombola - Sala</source>
        <translation>Tombola Board - Hall screen</translation>
    </message>
    <message>
        <source>In palio: %1</source>
        <translation>In play: %1</translation>
    </message>
    <message>
        <source>Segui la serata: %1</source>
        <translation>Follow the night: %1</translation>
    </message>
    <message>
        <source>Codice QR di </source>
        <translation>QR code of </translation>
    </message>
</context>
<context>
    <name>cartelle::LastDrawsWidget</name>
    <message>
        <source>Estratti prima dell&apos;ultimo</source>
        <translation>Drawn before the last</translation>
    </message>
    <message>
        <source>dal più recente</source>
        <translation>latest first</translation>
    </message>
    <message>
        <source>Nessun numero estratto</source>
        <translation>No number drawn</translation>
    </message>
    <message>
        <source>Ultimo estratto: %1</source>
        <translation>Last drawn: %1</translation>
    </message>
    <message>
        <source>Estratti: %1 su 90</source>
        <translation>Drawn: %1 of 90</translation>
    </message>
</context>
<context>
    <name>cartelle::LiveFeed</name>
    <message>
        <source>Serata online non avviata: manca il programma cartelle-diretta.</source>
        <translation>Online night not started: the program cartelle-diretta is missing.</translation>
    </message>
    <message>
        <source>Serata online non avviata: nessuna cartella privata per il suo socket.</source>
        <translation>Online night not started: no private folder for its socket.</translation>
    </message>
    <message>
        <source>Avvio della serata online...</source>
        <translation>Starting the online night...</translation>
    </message>
    <message>
        <source>Serata online spenta.</source>
        <translation>Online night off.</translation>
    </message>
    <message>
        <source>tutti gli indirizzi, porta </source>
        <translation>every address, port </translation>
    </message>
    <message>
        <source>In diretta su %1</source>
        <translation>Live at %1</translation>
    </message>
    <message>
        <source>Serata online ferma</source>
        <translation>Online night stopped</translation>
    </message>
</context>
<context>
    <name>cartelle::NightDialog</name>
    <message>
        <source>Cartelle della serata</source>
        <translation>The night&apos;s tickets</translation>
    </message>
    <message>
        <source>Cartelle s&amp;ciolte</source>
        <translation>Single ti&amp;ckets</translation>
    </message>
    <message>
        <source>Cartelle una per una invece che in serie da sei</source>
        <translation>Tickets one by one instead of in strips of six</translation>
    </message>
    <message>
        <source>Serie da sei cartelle, che insieme hanno ogni numero da 1 a 90</source>
        <translation>Strips of six tickets, which together hold every number from 1 to 90</translation>
    </message>
    <message>
        <source>&amp;Serie</source>
        <translation>&amp;Strips</translation>
    </message>
    <message>
        <source>C&amp;artelle</source>
        <translation>T&amp;ickets</translation>
    </message>
    <message>
        <source>Dimensione dei numeri, in punti</source>
        <translation>Size of the numbers, in points</translation>
    </message>
    <message>
        <source>Scostamento verticale dei numeri, in decimi di millimetro</source>
        <translation>Vertical offset of the numbers, in tenths of a millimetre</translation>
    </message>
    <message>
        <source>&amp;Linee taglio</source>
        <translation>Cu&amp;t lines</translation>
    </message>
    <message>
        <source>Come stanno le cartelle sui fogli</source>
        <translation>How the tickets stand on the sheets</translation>
    </message>
    <message>
        <source>nessuno</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Un&apos;immagine (PNG, JPEG o SVG) a sinistra dell&apos;intestazione di ogni cartella</source>
        <translation>An image (PNG, JPEG or SVG) to the left of each ticket&apos;s heading</translation>
    </message>
    <message>
        <source>Sfoglia...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>Sfoglia logo</source>
        <translation>Browse for the logo</translation>
    </message>
    <message>
        <source>S&amp;foglia...</source>
        <translation>Bro&amp;wse...</translation>
    </message>
    <message>
        <source>Aggi&amp;ungi al registro</source>
        <translation>A&amp;dd to the register</translation>
    </message>
    <message>
        <source>Le nuove cartelle continuano la numerazione del registro, che conserva le sue righe</source>
        <translation>The new tickets go on with the register&apos;s numbering, and the register keeps its rows</translation>
    </message>
    <message>
        <source>&amp;Primo numero</source>
        <translation>&amp;First number</translation>
    </message>
    <message>
        <source>&amp;Intestazione</source>
        <translation>&amp;Heading</translation>
    </message>
    <message>
        <source>Ca&amp;rattere</source>
        <translation>Fo&amp;nt</translation>
    </message>
    <message>
        <source>Sc&amp;ostamento</source>
        <translation>&amp;Offset</translation>
    </message>
    <message>
        <source>&amp;Dimensione</source>
        <translation>Si&amp;ze</translation>
    </message>
    <message>
        <source>I&amp;mpaginazione</source>
        <translation>&amp;Layout</translation>
    </message>
    <message>
        <source>Lo&amp;go</source>
        <translation>Lo&amp;go</translation>
    </message>
    <message>
        <source>R&amp;egistro</source>
        <translation>&amp;Register</translation>
    </message>
    <message>
        <source>PDF/A per la tipografia</source>
        <translation>PDF/A for the print shop</translation>
    </message>
    <message>
        <source>Il PDF salvato è un PDF/A-1b, come lo chiedono le tipografie</source>
        <translation>The PDF saved is a PDF/A-1b, as print shops ask for it</translation>
    </message>
    <message>
        <source>A&amp;nteprima</source>
        <translation>Pre&amp;view</translation>
    </message>
    <message>
        <source>S&amp;tampa...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>Sal&amp;va PDF...</source>
        <translation>S&amp;ave PDF...</translation>
    </message>
    <message>
        <source>C&amp;hiudi</source>
        <translation>Clos&amp;e</translation>
    </message>
    <message>
        <source>%1 su %2 %3, numerate da %4 a %5.</source>
        <translation>%1 on %2 %3, numbered from %4 to %5.</translation>
    </message>
    <message>
        <source>pagina</source>
        <translation>page</translation>
    </message>
    <message>
        <source>pagine</source>
        <translation>pages</translation>
    </message>
    <message>
        <source>Registro della serata</source>
        <translation>The night&apos;s register</translation>
    </message>
    <message>
        <source>Registro delle cartelle (*.csv)</source>
        <translation>Tickets&apos; register (*.csv)</translation>
    </message>
    <message>
        <source>Logo delle cartelle</source>
        <translation>The tickets&apos; logo</translation>
    </message>
    <message>
        <source>Immagini (*.png *.jpg *.jpeg *.svg);;Tutti i file (*)</source>
        <translation>Images (*.png *.jpg *.jpeg *.svg);;All files (*)</translation>
    </message>
    <message>
        <source>Salva le cartelle in PDF</source>
        <translation>Save the tickets as PDF</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>&amp;No, lascialo</source>
        <translation>&amp;No, leave it</translation>
    </message>
    <message>
        <source>&amp;Nuovo nome</source>
        <translation>&amp;New name</translation>
    </message>
    <message>
        <source>&amp;Aggiungi al registro</source>
        <translation>&amp;Add to the register</translation>
    </message>
    <message>
        <source>&amp;Sostituisci e perdi la partita</source>
        <translation>&amp;Replace and lose the game</translation>
    </message>
    <message>
        <source>&amp;Sostituisci</source>
        <translation>&amp;Replace</translation>
    </message>
    <message>
        <source>Tre cartelle per foglio A4, come la finestra</source>
        <translation>Three tickets to an A4 sheet, as the card window prints them</translation>
    </message>
    <message>
        <source>Due cartelle per foglio A5</source>
        <translation>Two tickets to an A5 sheet</translation>
    </message>
    <message>
        <source>Una cartella per cartoncino A6, orizzontale</source>
        <translation>One ticket to an A6 card, landscape</translation>
    </message>
    <message>
        <source>Tre cartelle per foglio US Letter</source>
        <translation>Three tickets to a US Letter sheet</translation>
    </message>
    <message>
        <source>Sei cartelle per foglio A4: una serie intera per foglio</source>
        <translation>Six tickets to an A4 sheet: a whole strip to a sheet</translation>
    </message>
</context>
<context>
    <name>cartelle::NightPreparation</name>
    <message>
        <source>Tabellone e numeri</source>
        <translation>Caller&apos;s board and numbers</translation>
    </message>
    <message>
        <source>Il tabellone è stato mandato alla stampante %1, che però è in pausa: lo stamperà quando riprenderà a funzionare.</source>
        <translation>The caller&apos;s board was sent to the printer %1, which is paused: it will print it when it starts again.</translation>
    </message>
    <message>
        <source>Il tabellone non è stato stampato:
%1</source>
        <translation>The caller&apos;s board was not printed:
%1</translation>
    </message>
</context>
<context>
    <name>cartelle::NightStart</name>
    <message>
        <source>S&amp;erata</source>
        <translation>&amp;Night</translation>
    </message>
    <message>
        <source>&amp;Prepara le cartelle...</source>
        <translation>&amp;Prepare the tickets...</translation>
    </message>
    <message>
        <source>Stampa &amp;tabellone e numeri...</source>
        <translation>Print caller&apos;s &amp;board and numbers...</translation>
    </message>
    <message>
        <source>&amp;Apri registro...</source>
        <translation>&amp;Open register...</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>Nessun registro aperto. Prepara e stampa le cartelle della serata, oppure apri il registro delle cartelle già stampate con «Apri registro...» (Ctrl+O).</source>
        <translation>No register open. Prepare and print the night&apos;s tickets, or open the register of tickets already printed with “Open register...” (Ctrl+O).</translation>
    </message>
    <message>
        <source>Prepara le cartelle della serata...</source>
        <translation>Prepare the night&apos;s tickets...</translation>
    </message>
</context>
<context>
    <name>cartelle::OnlineDialog</name>
    <message>
        <source>Serata online</source>
        <translation>Online night</translation>
    </message>
    <message>
        <source>I giocatori seguono il tabellone e le proprie cartelle dal telefono, sulla rete della sala. Solo questo tabellone estrae i numeri e giudica i premi.</source>
        <translation>Players follow the board and their own tickets on their phones, on the hall&apos;s network. Only this board draws the numbers and judges the prizes.</translation>
    </message>
    <message>
        <source>Serata online attiva</source>
        <translation>Online night on</translation>
    </message>
    <message>
        <source>Tutti gli indirizzi</source>
        <translation>Every address</translation>
    </message>
    <message>
        <source>Indirizzo</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>&amp;Indirizzo:</source>
        <translation>&amp;Address:</translation>
    </message>
    <message>
        <source>Porta</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>&amp;Porta:</source>
        <translation>&amp;Port:</translation>
    </message>
    <message>
        <source>Serata online spenta.</source>
        <translation>Online night off.</translation>
    </message>
    <message>
        <source>Codice QR di </source>
        <translation>QR code of </translation>
    </message>
    <message>
        <source>vuoto: i telefoni si collegano a questo computer</source>
        <translation>empty: the phones connect to this computer</translation>
    </message>
    <message>
        <source>Pubblica su nchan</source>
        <translation>Publish to nchan</translation>
    </message>
    <message>
        <source>Facoltativo, per serate con migliaia di giocatori: ogni evento va anche a nginx con il modulo nchan a questo indirizzo (http://127.0.0.1:8091/pubblica), che lo porta a tutti i telefoni.</source>
        <translation>Optional, for nights with thousands of players: every event also goes to nginx with the nchan module at this address (http://127.0.0.1:8091/pubblica), which takes it to every phone.</translation>
    </message>
    <message>
        <source>Pu&amp;bblica su nchan:</source>
        <translation>P&amp;ublish to nchan:</translation>
    </message>
    <message>
        <source>«%1» non è un indirizzo http://HOST:PORTA/PERCORSO.</source>
        <translation>“%1” is not an address http://HOST:PORT/PATH.</translation>
    </message>
    <message>
        <source>vuoto: l&apos;indirizzo di questo computer</source>
        <translation>empty: this computer&apos;s address</translation>
    </message>
    <message>
        <source>Indirizzo per i giocatori</source>
        <translation>Address for players</translation>
    </message>
    <message>
        <source>Facoltativo, dietro nginx: l&apos;indirizzo pubblico della pagina (https://tombola.example.org/), che la sala e il codice QR mostrano ai giocatori al posto di quello di questo computer.</source>
        <translation>Optional, behind nginx: the public address of the page (https://tombola.example.org/), which the hall screen and the QR code show the players in place of this computer&apos;s.</translation>
    </message>
    <message>
        <source>Indirizzo per i &amp;giocatori:</source>
        <translation>Address for p&amp;layers:</translation>
    </message>
    <message>
        <source>«%1» non è l&apos;indirizzo http:// o https:// di una pagina, senza spazi né nome e password.</source>
        <translation>“%1” is not the http:// or https:// address of a page, with no spaces and no name and password.</translation>
    </message>
    <message>
        <source>Per i giocatori: %1</source>
        <translation>For the players: %1</translation>
    </message>
</context>
<context>
    <name>cartelle::SingleBoard</name>
    <message>
        <source>La partita è già aperta in un altro tabellone (processo %1).</source>
        <translation>The game is already open in another board (process %1).</translation>
    </message>
    <message>
        <source>La partita è già aperta in un altro tabellone.</source>
        <translation>The game is already open in another board.</translation>
    </message>
    <message>
        <source> Il suo canale, %1, è tenuto da un altro utente (%2): non gli si chiede nulla.</source>
        <translation> Its channel, %1, is held by another user (%2): nothing is asked of it.</translation>
    </message>
    <message>
        <source> Un secondo avvio non porterà davanti questo tabellone.</source>
        <translation> A second start will not bring this board to the front.</translation>
    </message>
    <message>
        <source>Il canale del tabellone, %1, è tenuto da un altro utente: un secondo avvio non porterà davanti questo tabellone.</source>
        <translation>The board&apos;s channel, %1, is held by another user: a second start will not bring this board to the front.</translation>
    </message>
    <message>
        <source>Il canale del tabellone, %1, non si apre (%2): un secondo avvio non porterà davanti questo tabellone.</source>
        <translation>The board&apos;s channel, %1, does not open (%2): a second start will not bring this board to the front.</translation>
    </message>
    <message>
        <source>sconosciuto</source>
        <translation>unknown</translation>
    </message>
</context>
<context>
    <name>cartelle::TabelloneWindow</name>
    <message>
        <source>%1: estrazione %2, numero %3 — %4</source>
        <translation>%1: draw %2, number %3 — %4</translation>
    </message>
    <message>
        <source>Tabellone Tombola</source>
        <translation>Tombola Board</translation>
    </message>
    <message>
        <source>Avviso</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Premi «Estrai» o Invio</source>
        <translation>Press “Draw” or Return</translation>
    </message>
    <message>
        <source>Estrai</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>Estrai un numero (Invio o Spazio sul tabellone)</source>
        <translation>Draw a number (Return or Space on the board)</translation>
    </message>
    <message>
        <source>Annulla ultima</source>
        <translation>Undo last</translation>
    </message>
    <message>
        <source>Annulla l&apos;ultima estrazione (Ctrl+Z)</source>
        <translation>Undo the last draw (Ctrl+Z)</translation>
    </message>
    <message>
        <source>Nuova partita</source>
        <translation>New game</translation>
    </message>
    <message>
        <source>Ricomincia da capo (Ctrl+N)</source>
        <translation>Start again from the beginning (Ctrl+N)</translation>
    </message>
    <message>
        <source>Apri registro...</source>
        <translation>Open register...</translation>
    </message>
    <message>
        <source>Apri il registro delle cartelle (Ctrl+O)</source>
        <translation>Open the tickets&apos; register (Ctrl+O)</translation>
    </message>
    <message>
        <source>Schermo intero</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>Schermo intero e ritorno (F11)</source>
        <translation>Full screen and back (F11)</translation>
    </message>
    <message>
        <source>Cartelle &amp;vendute</source>
        <translation>Tickets &amp;sold</translation>
    </message>
    <message>
        <source>Cartelle vendute</source>
        <translation>Tickets sold</translation>
    </message>
    <message>
        <source>Le cartelle vendute, per esempio 1-60, 73, 80-85: solo loro vincono. Vuoto: tutte</source>
        <translation>The tickets sold, for example 1-60, 73, 80-85: only they win. Empty: all of them</translation>
    </message>
    <message>
        <source>Tombolino</source>
        <translation>Tombolino</translation>
    </message>
    <message>
        <source>Si gioca anche il tombolino: la seconda tombola, dopo la prima</source>
        <translation>The tombolino is played too: the second tombola, after the first</translation>
    </message>
    <message>
        <source>Smorfia</source>
        <translation>Calls</translation>
    </message>
    <message>
        <source>Il nome della smorfia sotto l&apos;ultimo numero</source>
        <translation>The call of the last number, beneath it</translation>
    </message>
    <message>
        <source>Voce</source>
        <translation>Voice</translation>
    </message>
    <message>
        <source>Ogni numero estratto detto a voce</source>
        <translation>Every number drawn said aloud</translation>
    </message>
    <message>
        <source>&amp;Regole</source>
        <translation>&amp;Rules</translation>
    </message>
    <message>
        <source>Regole</source>
        <translation>Rules</translation>
    </message>
    <message>
        <source>Il gioco della partita e i suoi premi; si sceglie prima della prima estrazione</source>
        <translation>The game played and its prizes; chosen before the first draw</translation>
    </message>
    <message>
        <source>&amp;Prezzo</source>
        <translation>&amp;Price</translation>
    </message>
    <message>
        <source>Prezzo</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>Il prezzo di una cartella, o di una serie da sei, in euro: 1,50. Vuoto: nessun montepremi</source>
        <translation>The price of a ticket, or of a strip of six, in euros: 1.50. Empty: no prize pot</translation>
    </message>
    <message>
        <source>Prezzo per</source>
        <translation>Price per</translation>
    </message>
    <message>
        <source>Il prezzo è di una cartella o di una serie da sei</source>
        <translation>The price is of one ticket or of a strip of six</translation>
    </message>
    <message>
        <source>a cartella</source>
        <translation>per ticket</translation>
    </message>
    <message>
        <source>a serie</source>
        <translation>per strip</translation>
    </message>
    <message>
        <source>&amp;Quote</source>
        <translation>Sh&amp;ares</translation>
    </message>
    <message>
        <source>Quote</source>
        <translation>Shares</translation>
    </message>
    <message>
        <source>La parte di ogni premio, in percentuale o in euro: ambo=10%, tombola=50,00. Vuoto: le quote del gioco</source>
        <translation>Each prize&apos;s share, in per cent or in euros: ambo=10%, tombola=50.00. Empty: the game&apos;s shares</translation>
    </message>
    <message>
        <source>Continua col registro nuovo...</source>
        <translation>Go on with the new register...</translation>
    </message>
    <message>
        <source>Inizia una nuova partita con il registro com&apos;è ora</source>
        <translation>Starts a new game with the register as it is now</translation>
    </message>
    <message>
        <source>Premi vinti</source>
        <translation>Prizes won</translation>
    </message>
    <message>
        <source>PARTITA NON SALVATA</source>
        <translation>GAME NOT SAVED</translation>
    </message>
    <message>
        <source>Il salvataggio non riesce: un riavvio non riprenderebbe la partita.</source>
        <translation>Saving fails: a restart would not resume the game.</translation>
    </message>
    <message>
        <source>Il %1 non è sul tabellone: i numeri vanno da 1 a 90.</source>
        <translation>%1 is not on the board: the numbers go from 1 to 90.</translation>
    </message>
    <message>
        <source>Numero: %1</source>
        <translation>Number: %1</translation>
    </message>
    <message>
        <source>&amp;Sala</source>
        <translation>&amp;Hall screen</translation>
    </message>
    <message>
        <source>Schermo per la sala</source>
        <translation>Screen for the hall</translation>
    </message>
    <message>
        <source>Serata online...</source>
        <translation>Online night...</translation>
    </message>
    <message>
        <source>La serata in diretta sui telefoni dei giocatori, in sola lettura</source>
        <translation>The night live on the players&apos; phones, read-only</translation>
    </message>
    <message>
        <source>Annuncia da solo</source>
        <translation>Announce by itself</translation>
    </message>
    <message>
        <source>Ogni premio appare in sala appena raggiunto, senza aspettare la verifica</source>
        <translation>Every prize shows in the hall as soon as it is reached, without waiting for the check</translation>
    </message>
    <message>
        <source>Partita ripresa: %1 su 90 estratti</source>
        <translation>Game resumed: %1 of 90 drawn</translation>
    </message>
    <message>
        <source>, registro %1 (%2 cartelle)</source>
        <translation>, register %1 (%2 tickets)</translation>
    </message>
    <message>
        <source>, registro non leggibile</source>
        <translation>, register not readable</translation>
    </message>
    <message>
        <source>Voce spenta: %1</source>
        <translation>Voice off: %1</translation>
    </message>
    <message>
        <source>Montepremi: %1.</source>
        <translation>Prize pot: %1.</translation>
    </message>
    <message>
        <source>Cartelle vendute: %1</source>
        <translation>Tickets sold: %1</translation>
    </message>
    <message>
        <source>Cambiare le cartelle in gioco a partita iniziata? I premi già vinti restano.</source>
        <translation>Change the tickets in play once the game has begun? The prizes already won stay.</translation>
    </message>
    <message>
        <source>Cambia le cartelle in gioco</source>
        <translation>Change the tickets in play</translation>
    </message>
    <message>
        <source>Le cartelle in gioco restano %1.</source>
        <translation>The tickets in play stay %1.</translation>
    </message>
    <message>
        <source>Si gioca a %1.</source>
        <translation>The game is %1.</translation>
    </message>
    <message>
        <source>Giocano tutte le cartelle.</source>
        <translation>All the tickets play.</translation>
    </message>
    <message>
        <source>Giocano le cartelle %1.</source>
        <translation>Tickets %1 play.</translation>
    </message>
    <message>
        <source>Tutti i 90 numeri sono estratti.</source>
        <translation>All 90 numbers are drawn.</translation>
    </message>
    <message>
        <source>Estratto il %1.</source>
        <translation>Drawn: %1.</translation>
    </message>
    <message>
        <source>Segnato il %1.</source>
        <translation>Marked: %1.</translation>
    </message>
    <message>
        <source>Il %1 è già estratto.</source>
        <translation>%1 is already drawn.</translation>
    </message>
    <message>
        <source>Annullata l&apos;estrazione del %1.</source>
        <translation>The draw of %1 undone.</translation>
    </message>
    <message>
        <source>Iniziare una nuova partita? I %1 numeri estratti finora saranno cancellati.</source>
        <translation>Start a new game? The %1 numbers drawn so far will be cleared.</translation>
    </message>
    <message>
        <source>Nuova partita.</source>
        <translation>New game.</translation>
    </message>
    <message>
        <source>%1.
Continuare con il registro com&apos;è ora? Inizia una nuova partita: i %2 numeri estratti e i premi salvati restano solo nella partita lasciata.</source>
        <translation>%1.
Go on with the register as it is now? A new game starts: the %2 numbers drawn and the prizes saved stay only in the game left behind.</translation>
    </message>
    <message>
        <source>Nuova partita col registro nuovo</source>
        <translation>New game with the new register</translation>
    </message>
    <message>
        <source>Nuova partita con il registro com&apos;è ora.</source>
        <translation>New game with the register as it is now.</translation>
    </message>
    <message>
        <source>Registro non aperto.</source>
        <translation>Register not opened.</translation>
    </message>
    <message>
        <source>Registro %1 aperto: %2 cartelle</source>
        <translation>Register %1 open: %2 tickets</translation>
    </message>
    <message>
        <source>; le cartelle %1 sono in gioco dalla prossima estrazione</source>
        <translation>; tickets %1 are in play from the next draw</translation>
    </message>
    <message>
        <source>Le cartelle sono pronte, con il registro %1. Aprirlo e iniziare una nuova partita? I %2 numeri estratti finora saranno cancellati.</source>
        <translation>The tickets are ready, with the register %1. Open it and start a new game? The %2 numbers drawn so far will be cleared.</translation>
    </message>
    <message>
        <source>La partita continua; il registro %1 si apre con «Apri registro...».</source>
        <translation>The game goes on; the register %1 opens with “Open register...”.</translation>
    </message>
    <message>
        <source>Esci da schermo intero</source>
        <translation>Leave full screen</translation>
    </message>
    <message>
        <source>Annulla</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Apri registro delle cartelle</source>
        <translation>Open the tickets&apos; register</translation>
    </message>
    <message>
        <source>Registro delle cartelle (*.csv);;Tutti i file (*)</source>
        <translation>Tickets&apos; register (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>&lt;b&gt;Premi&lt;/b&gt; — &lt;span style=&quot;color: #ff8a80&quot;&gt;%1.&lt;/span&gt;</source>
        <translation>&lt;b&gt;Prizes&lt;/b&gt; — &lt;span style=&quot;color: #ff8a80&quot;&gt;%1.&lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Premi&lt;/b&gt; — %1, %2 cartelle</source>
        <translation>&lt;b&gt;Prizes&lt;/b&gt; — %1, %2 tickets</translation>
    </message>
    <message>
        <source>&lt;b&gt;Premi&lt;/b&gt; — registro non leggibile: riaprilo (Ctrl+O)</source>
        <translation>&lt;b&gt;Prizes&lt;/b&gt; — register not readable: open it again (Ctrl+O)</translation>
    </message>
    <message>
        <source>&lt;b&gt;Premi&lt;/b&gt; — nessun registro: aprilo con Ctrl+O</source>
        <translation>&lt;b&gt;Prizes&lt;/b&gt; — no register: open it with Ctrl+O</translation>
    </message>
    <message>
        <source>Montepremi: nessuno</source>
        <translation>Prize pot: none</translation>
    </message>
    <message>
        <source>Montepremi: %1, %2 cartelle in gioco</source>
        <translation>Prize pot: %1, %2 tickets in play</translation>
    </message>
    <message>
        <source>In palio: %1</source>
        <translation>In play: %1</translation>
    </message>
    <message>
        <source>tutte</source>
        <translation>all</translation>
    </message>
    <message>
        <source>nessuno</source>
        <translation>none</translation>
    </message>
    <message>
        <source> Il tabellone parte con le impostazioni di base, che valgono fino alla chiusura.</source>
        <translation> The board starts with the basic settings, which hold until it closes.</translation>
    </message>
    <message>
        <source> Il file è messo da parte come %1; il tabellone parte con le impostazioni di base.</source>
        <translation> The file is set aside as %1; the board starts with the basic settings.</translation>
    </message>
    <message>
        <source>La partita è già aperta in un altro tabellone, che ora sta davanti.</source>
        <translation>The game is already open in another board, which is now in front.</translation>
    </message>
    <message>
        <source>--pubblica vale solo con --diretta.</source>
        <translation>--pubblica works only with --diretta.</translation>
    </message>
    <message>
        <source>--pubblica &quot;%1&quot; non è un indirizzo http://HOST:PORTA/PERCORSO.</source>
        <translation>--pubblica &quot;%1&quot; is not an address http://HOST:PORT/PATH.</translation>
    </message>
    <message>
        <source>La smorfia ha solo i suoi nomi napoletani: in inglese ogni numero si chiama da solo</source>
        <translation>Tombola&apos;s calls are the smorfia&apos;s Neapolitan names: in English each number is called by itself</translation>
    </message>
    <message>
        <source>Le chiamate del bingo sono inglesi: in italiano ogni numero si chiama da solo</source>
        <translation>Bingo&apos;s calls are English: in Italian each number is called by itself</translation>
    </message>
    <message>
        <source>il prezzo &quot;%1&quot; non è un importo come 1,50</source>
        <translation>the price “%1” is not an amount like 1.50</translation>
    </message>
</context>
</TS>
