<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="it_IT">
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
    <name>QPrintPreviewDialog</name>
    <message>
        <source>Print</source>
        <translation>Print</translation>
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
</TS>
