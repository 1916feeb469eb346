// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
// The live night's page: the board, the last numbers and the player's own
// cards, redrawn from each state the server sends. It only shows: the
// numbers are drawn, and the prizes judged, on the caller's board.
'use strict';
(function () {
  const STORE = 'cartelle-diretta-cartelle';
  const cards = new Map();  // "serial|code" -> the card as /api/cartella gives it
  let state = { seq: 0, estratti: [], ultimo: null, nome: '', in_palio: '', in_palio_righe: 0,
    in_palio_numeri: 0, in_palio_testo: '', in_palio_titolo: '', premi: [], intestazione: '', annuncio: '' };

  const $ = (id) => document.getElementById(id);

  function buildBoard() {
    const board = $('tabellone');
    for (let n = 1; n <= 90; n++) {
      const item = document.createElement('li');
      item.id = 'n' + n;
      item.textContent = String(n);
      item.setAttribute('aria-label', n + ', non estratto');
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

  function renderCards(drawn) {
    const place = $('cartelle');
    place.replaceChildren();
    for (const [key, card] of cards) {
      const box = document.createElement('div');
      box.className = 'cartella';
      const table = document.createElement('table');
      const caption = document.createElement('caption');
      caption.textContent = (card.serie > 0 ? 'Serie ' + card.serie + ' - ' : '') +
        'Cartella ' + card.n + ' · ' + card.codice;
      table.appendChild(caption);
      for (const row of card.righe) {
        const tr = document.createElement('tr');
        for (const n of row) {
          const td = document.createElement('td');
          if (n > 0) {
            td.textContent = String(n);
            if (drawn.has(n)) {
              td.className = 'segnato';
              td.setAttribute('aria-label', n + ', estratto');
            }
          }
          tr.appendChild(td);
        }
        table.appendChild(tr);
      }
      box.appendChild(table);
      const notice = document.createElement('p');
      notice.setAttribute('role', 'status');
      if (reached(card, drawn)) {
        notice.className = 'avviso';
        const title = state.in_palio_titolo || state.in_palio;
        notice.textContent = 'Hai fatto ' + title.charAt(0).toLowerCase() + title.slice(1) +
          '! Chiama il banco: cartella ' + card.n;
      }
      box.appendChild(notice);
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = 'Togli la cartella ' + card.n;
      remove.addEventListener('click', () => {
        cards.delete(key);
        saveCards();
        render(state);
      });
      box.appendChild(remove);
      place.appendChild(box);
    }
  }

  function render(next) {
    state = next;
    const drawn = new Set(state.estratti);
    document.title = (state.intestazione || 'Tombola') + ' in diretta';
    $('intestazione').textContent = state.intestazione || 'Tombola in diretta';
    for (let n = 1; n <= 90; n++) {
      const item = $('n' + n);
      const on = drawn.has(n);
      item.classList.toggle('estratto', on);
      item.classList.toggle('ultimo', n === state.ultimo);
      item.setAttribute('aria-label', n + (on ? ', estratto' : ', non estratto'));
    }
    $('ultimo-valore').textContent = state.ultimo ? String(state.ultimo) : '–';
    $('ultimo-nome').textContent = state.ultimo ? (state.nome || '') : 'Nessun numero ancora estratto';
    $('in-palio').textContent = state.in_palio ? 'In palio: ' + (state.in_palio_testo || state.in_palio) : '';
    $('annuncio').textContent = state.annuncio || '';
    const last = $('ultimi');
    last.replaceChildren();
    for (const n of state.estratti.slice(-5).reverse()) {
      const item = document.createElement('li');
      item.textContent = String(n);
      last.appendChild(item);
    }
    const count = state.estratti.length;
    $('conteggio').textContent = count === 1 ? '1 numero estratto' : count + ' numeri estratti';
    const prizes = $('premi');
    prizes.replaceChildren();
    for (const won of state.premi) {
      const item = document.createElement('li');
      item.textContent = (won.titolo || won.premio) +
        ': estrazione ' + won.estrazione + ', numero ' + won.numero + ' — ' +
        (won.cartelle.length === 1 && !won.altre ? 'cartella ' : 'cartelle ') +
        won.cartelle.join(', ') + (won.altre ? ' e altre ' + won.altre : '');
      prizes.appendChild(item);
    }
    renderCards(drawn);
  }

  async function addCard(serial, code, quiet) {
    const said = $('esito-cartella');
    let answer;
    try {
      answer = await fetch('/api/cartella?n=' + encodeURIComponent(serial) +
        '&c=' + encodeURIComponent(code), { cache: 'no-store' });
    } catch (e) {
      if (!quiet) said.textContent = 'Il server non risponde: riprova.';
      return;
    }
    if (answer.status === 200) {
      const card = await answer.json();
      cards.set(card.n + '|' + card.codice, card);
      saveCards();
      if (!quiet) said.textContent = 'Cartella ' + card.n + ' aggiunta.';
      render(state);
    } else if (answer.status === 429) {
      if (!quiet) said.textContent = 'Troppe richieste: riprova tra un minuto.';
    } else if (!quiet) {
      said.textContent = 'Nessuna cartella di questa serata ha questo numero e questo codice.';
    }
  }

  function connect() {
    const events = new EventSource('/api/eventi?ultimo=' + encodeURIComponent(state.seq));
    events.addEventListener('stato', (event) => render(JSON.parse(event.data)));
    events.onopen = () => { $('collegamento').textContent = 'In diretta dal tabellone.'; };
    events.onerror = () => { $('collegamento').textContent = 'Collegamento perso: riprovo…'; };
  }

  async function start() {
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
