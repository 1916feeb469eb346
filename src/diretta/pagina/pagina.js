// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
// The live night's page: the board, the last numbers and the player's own
// cards, redrawn from each state the server sends. It only shows: the
// numbers are drawn, and the prizes judged, on the caller's board.
'use strict';
(function () {
  const STORE = 'cartelle-diretta-cartelle';
  const cards = new Map();  // "serial|code" -> the card as /api/cartella gives it
  const boxes = new Map();  // "serial|code" -> its box on the page (cardBox)
  let state = { seq: 0, estratti: [], ultimo: null, nome: '', in_palio: '', in_palio_righe: 0,
    in_palio_numeri: 0, in_palio_testo: '', in_palio_titolo: '', premi: [], intestazione: '', annuncio: '' };

  const $ = (id) => document.getElementById(id);

  // The page's own words in the night's languages: the server says which
  // ("lingua"), as the board's locale has it, and names the prizes itself.
  const TEXTS = {
    it: {
      collegamento: 'Collegamento in corso…',
      ultimo: 'Ultimo numero',
      ultimi: 'Ultimi cinque',
      tabellone: 'Tabellone',
      mie: 'La mia cartella',
      numero: 'Numero della cartella',
      codice: 'Codice (accanto al numero, es.',
      mostra: 'Mostra la cartella',
      premi: 'Premi vinti',
      piede: 'I numeri li estrae soltanto il tabellone del banco, che giudica anche i premi: ' +
        'questa pagina li mostra e basta.',
      gioco: (rules) => (rules === 'bingo90' ? 'Bingo' : 'Tombola'),
      inDiretta: (name) => name + ' in diretta',
      estratto: (n) => n + ', estratto',
      nonEstratto: (n) => n + ', non estratto',
      nessuno: 'Nessun numero ancora estratto',
      nessunPremio: 'Nessun premio ancora vinto.',
      inPalio: (words) => 'In palio: ' + words,
      conteggio: (count) => (count === 1 ? '1 numero estratto' : count + ' numeri estratti'),
      vinto: (title, draw, number, serials, more) => title + ': estrazione ' + draw +
        ', numero ' + number + ' — ' + (serials.length === 1 && !more ? 'cartella ' : 'cartelle ') +
        serials.join(', ') + (more ? ' e altre ' + more : ''),
      didascalia: (series, serial, code) => (series > 0 ? 'Serie ' + series + ' - ' : '') +
        'Cartella ' + serial + ' · ' + code,
      fatto: (title, words, serial) => 'Hai fatto ' + title.charAt(0).toLowerCase() +
        title.slice(1) + '! Chiama il banco: cartella ' + serial,
      togli: (serial) => 'Togli la cartella ' + serial,
      nessunaRisposta: 'Il server non risponde: riprova.',
      aggiunta: (serial) => 'Cartella ' + serial + ' aggiunta.',
      troppe: 'Troppe richieste: riprova tra un minuto.',
      nessunaCartella: 'Nessuna cartella di questa serata ha questo numero e questo codice.',
      diretta: 'In diretta dal tabellone.',
      perso: 'Collegamento perso: riprovo…',
    },
    en: {
      collegamento: 'Connecting…',
      ultimo: 'Last number',
      ultimi: 'Last five',
      tabellone: 'Board',
      mie: 'My ticket',
      numero: 'Ticket number',
      codice: 'Code (beside the number, e.g.',
      mostra: 'Show the ticket',
      premi: 'Prizes won',
      piede: 'Only the caller\'s board draws the numbers, and it alone judges the prizes: ' +
        'this page only shows them.',
      gioco: (rules) => (rules === 'bingo90' ? 'Bingo' : 'Tombola'),
      inDiretta: (name) => name + ' live',
      estratto: (n) => n + ', drawn',
      nonEstratto: (n) => n + ', not drawn',
      nessuno: 'No number drawn yet',
      nessunPremio: 'No prize won yet.',
      inPalio: (words) => 'In play: ' + words,
      conteggio: (count) => (count === 1 ? '1 number drawn' : count + ' numbers drawn'),
      vinto: (title, draw, number, serials, more) => title + ': draw ' + draw +
        ', number ' + number + ' — ' + (serials.length === 1 && !more ? 'ticket ' : 'tickets ') +
        serials.join(', ') + (more ? ' and ' + more + ' more' : ''),
      didascalia: (series, serial, code) => (series > 0 ? 'Strip ' + series + ' - ' : '') +
        'Ticket ' + serial + ' · ' + code,
      fatto: (title, words, serial) => 'You have ' + words + '! Tell the caller: ticket ' + serial,
      togli: (serial) => 'Remove ticket ' + serial,
      nessunaRisposta: 'The server does not answer: try again.',
      aggiunta: (serial) => 'Ticket ' + serial + ' added.',
      troppe: 'Too many requests: try again in a minute.',
      nessunaCartella: 'No ticket of this night has this number and this code.',
      diretta: 'Live from the board.',
      perso: 'Connection lost: trying again…',
    },
  };
  let language = '';
  let t = TEXTS.it;
  let connected = null;  // the stream's state once known: true, false

  // The page's fixed words, in the language of the night.
  function useLanguage(code) {
    if (code === language || !TEXTS[code]) return;
    language = code;
    t = TEXTS[code];
    document.documentElement.lang = code;
    for (const element of document.querySelectorAll('[data-testo]')) {
      element.textContent = t[element.dataset.testo];
    }
    if (connected !== null) $('collegamento').textContent = connected ? t.diretta : t.perso;
  }

  function buildBoard() {
    const board = $('tabellone');
    for (let n = 1; n <= 90; n++) {
      const item = document.createElement('li');
      item.id = 'n' + n;
      item.textContent = String(n);
      item.setAttribute('aria-label', t.nonEstratto(n));
      board.appendChild(item);
    }
  }

  // Whether the card has the prize in play: as many rows as it needs, each
  // with as many numbers drawn.
  function reached(card, drawn) {
    if (!state.in_palio || !state.in_palio_righe) return false;
    let rows = 0;
    for (const row of card.righe) {
      const count = row.filter((n) => n > 0 && drawn.has(n)).length;
      if (count >= state.in_palio_numeri) rows++;
    }
    return rows >= state.in_palio_righe;
  }

  function saveCards() {
    try {
      const list = [...cards.values()].map((card) => ({ n: card.n, c: card.codice }));
      localStorage.setItem(STORE, JSON.stringify(list));
    } catch (e) { /* storage off: the cards last as long as the page */ }
  }

  // Sets a text only when it changes, so that a live region speaks of
  // what is new, not again of what it said.
  function setText(element, text) {
    if (element.textContent !== text) element.textContent = text;
  }

  // A card's box, made once: each state only marks its cells and words its
  // notice, so that neither the focus nor a screen reader's place is lost
  // at every draw.
  function cardBox(key, card) {
    const box = document.createElement('div');
    box.className = 'cartella';
    const table = document.createElement('table');
    const caption = document.createElement('caption');
    table.appendChild(caption);
    const cells = [];
    for (const row of card.righe) {
      const tr = document.createElement('tr');
      for (const n of row) {
        const td = document.createElement('td');
        if (n > 0) {
          td.textContent = String(n);
          cells.push({ td, n });
        }
        tr.appendChild(td);
      }
      table.appendChild(tr);
    }
    box.appendChild(table);
    const notice = document.createElement('p');
    notice.setAttribute('role', 'status');
    box.appendChild(notice);
    const remove = document.createElement('button');
    remove.type = 'button';
    remove.addEventListener('click', () => {
      cards.delete(key);
      saveCards();
      render(state);
      $('numero-cartella').focus();
    });
    box.appendChild(remove);
    return { box, caption, cells, notice, remove };
  }

  function renderCards(drawn) {
    const place = $('cartelle');
    for (const [key, shown] of boxes) {
      if (!cards.has(key)) {
        shown.box.remove();
        boxes.delete(key);
      }
    }
    for (const [key, card] of cards) {
      let shown = boxes.get(key);
      if (!shown) {
        shown = cardBox(key, card);
        boxes.set(key, shown);
        place.appendChild(shown.box);
      }
      setText(shown.caption, t.didascalia(card.serie, card.n, card.codice));
      for (const { td, n } of shown.cells) {
        const on = drawn.has(n);
        td.classList.toggle('segnato', on);
        if (on) td.setAttribute('aria-label', t.estratto(n));
        else td.removeAttribute('aria-label');
      }
      const title = state.in_palio_titolo || state.in_palio;
      const done = reached(card, drawn);
      shown.notice.className = done ? 'avviso' : '';
      setText(shown.notice, done ? t.fatto(title, state.in_palio_testo || title, card.n) : '');
      setText(shown.remove, t.togli(card.n));
    }
  }

  function render(next) {
    state = next;
    useLanguage(state.lingua || 'it');
    const drawn = new Set(state.estratti);
    const game = t.gioco(state.regole);
    document.title = t.inDiretta(state.intestazione || game);
    setText($('intestazione'), state.intestazione || t.inDiretta(game));
    for (let n = 1; n <= 90; n++) {
      const item = $('n' + n);
      const on = drawn.has(n);
      item.classList.toggle('estratto', on);
      item.classList.toggle('ultimo', n === state.ultimo);
      item.setAttribute('aria-label', on ? t.estratto(n) : t.nonEstratto(n));
    }
    setText($('ultimo-valore'), state.ultimo ? String(state.ultimo) : '–');
    setText($('ultimo-nome'), state.ultimo ? (state.nome || '') : t.nessuno);
    setText($('in-palio'), state.in_palio ? t.inPalio(state.in_palio_testo || state.in_palio) : '');
    setText($('annuncio'), state.annuncio || '');
    const last = $('ultimi');
    last.replaceChildren();
    for (const n of state.estratti.slice(-5).reverse()) {
      const item = document.createElement('li');
      item.textContent = String(n);
      last.appendChild(item);
    }
    const count = state.estratti.length;
    setText($('conteggio'), t.conteggio(count));
    const prizes = $('premi');
    prizes.replaceChildren();
    for (const won of state.premi) {
      const item = document.createElement('li');
      // The amount, when the night has a pot, as the server words it.
      item.textContent = t.vinto(won.titolo || won.premio, won.estrazione, won.numero,
        won.cartelle, won.altre) + (won.vincita ? ' — ' + won.vincita : '');
      prizes.appendChild(item);
    }
    setText($('nessun-premio'), state.premi.length ? '' : t.nessunPremio);
    renderCards(drawn);
  }

  async function addCard(serial, code, quiet) {
    const said = $('esito-cartella');
    let answer;
    try {
      answer = await fetch('/api/cartella?n=' + encodeURIComponent(serial) +
        '&c=' + encodeURIComponent(code), { cache: 'no-store' });
    } catch (e) {
      if (!quiet) said.textContent = t.nessunaRisposta;
      return;
    }
    if (answer.status === 200) {
      const card = await answer.json();
      cards.set(card.n + '|' + card.codice, card);
      saveCards();
      render(state);
      if (!quiet) {
        said.textContent = t.aggiunta(card.n);
        // Ready for the next card of the same phone.
        $('numero-cartella').value = '';
        $('codice-cartella').value = '';
        $('numero-cartella').focus();
      }
    } else if (answer.status === 429) {
      if (!quiet) said.textContent = t.troppe;
    } else if (!quiet) {
      said.textContent = t.nessunaCartella;
    }
  }

  function connect() {
    const events = new EventSource('/api/eventi?ultimo=' + encodeURIComponent(state.seq));
    events.addEventListener('stato', (event) => render(JSON.parse(event.data)));
    events.onopen = () => {
      connected = true;
      $('collegamento').textContent = t.diretta;
    };
    events.onerror = () => {
      connected = false;
      $('collegamento').textContent = t.perso;
    };
  }

  async function start() {
    useLanguage(document.documentElement.lang);
    buildBoard();
    $('aggiungi').addEventListener('submit', (event) => {
      event.preventDefault();
      addCard($('numero-cartella').value.trim(), $('codice-cartella').value.trim(), false);
    });
    try {
      const answer = await fetch('/api/stato', { cache: 'no-store' });
      if (answer.ok) render(await answer.json());
    } catch (e) { /* the stream brings the state */ }
    connect();
    let kept = [];
    try { kept = JSON.parse(localStorage.getItem(STORE) || '[]'); } catch (e) { kept = []; }
    if (Array.isArray(kept)) {
      for (const card of kept.slice(0, 8)) {
        if (card && card.n && card.c) addCard(String(card.n), String(card.c), true);
      }
    }
  }

  start();
})();
