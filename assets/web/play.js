'use strict';
// The game in a web page: the page's screen drawn as the window draws it
// (the same glyphs and palette, the border in the house's colour, the
// blinking cursor, scaled by whole steps), the window's keys and clicks sent
// to the server, the speaker's tones through the browser's audio; and, while
// it is another house's turn, whose turn it is and the standings.
(() => {
  const T = SENESCHAL;
  const W = T.cols * T.cellWidth + 2 * T.borderWidth;
  const H = T.rows * T.cellHeight + 2 * T.borderHeight;
  const glyphs = Uint8Array.from(atob(T.glyphs), (c) => c.charCodeAt(0));
  const little = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
  const colours = T.palette.map(([r, g, b]) =>
    little ? ((255 << 24) | (b << 16) | (g << 8) | r) >>> 0 : ((r << 24) | (g << 16) | (b << 8) | 255) >>> 0);

  const canvas = document.getElementById('page');
  const waiting = document.getElementById('waiting');
  canvas.width = W;
  canvas.height = H;
  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(W, H);
  const pixels = new Uint32Array(image.data.buffer);

  const cells = T.rows * T.cols;
  const chars = new Uint8Array(cells);
  const attrs = new Uint8Array(cells);
  const screen = { border: 0, row: 0, col: 0, shown: false, known: false };
  let lit = true;
  let dirty = null; // [x0, y0, x1, y1] of pixels drawn since the last put

  function damage(x, y, w, h) {
    if (!dirty) dirty = [x, y, x + w, y + h];
    else dirty = [Math.min(dirty[0], x), Math.min(dirty[1], y),
      Math.max(dirty[2], x + w), Math.max(dirty[3], y + h)];
  }

  function drawBorder() {
    const c = colours[screen.border];
    for (let y = 0; y < H; y++) {
      const inside = y >= T.borderHeight && y < H - T.borderHeight;
      for (let x = 0; x < W; x++) {
        if (!inside || x < T.borderWidth || x >= W - T.borderWidth) pixels[y * W + x] = c;
      }
    }
    damage(0, 0, W, H);
    document.body.style.background = `rgb(${T.palette[screen.border].join(',')})`;
  }

  // One cell: its glyph, each pixel twice as wide as tall, or the cursor's
  // full block in the cell's foreground colour.
  function drawCell(row, col) {
    const i = (row - 1) * T.cols + (col - 1);
    const fg = colours[attrs[i] & 15];
    const bg = colours[attrs[i] >> 4];
    const cursor = screen.shown && lit && row === screen.row && col === screen.col;
    const x0 = T.borderWidth + (col - 1) * T.cellWidth;
    const y0 = T.borderHeight + (row - 1) * T.cellHeight;
    const dot = T.cellWidth / T.glyphWidth;
    for (let gy = 0; gy < T.glyphHeight; gy++) {
      const bits = cursor ? 0xff : glyphs[chars[i] * T.glyphHeight + gy];
      let p = (y0 + gy) * W + x0;
      for (let mask = 0x80; mask; mask >>= 1) {
        const c = bits & mask ? fg : bg;
        for (let d = 0; d < dot; d++) pixels[p++] = c;
      }
    }
    damage(x0, y0, T.cellWidth, T.cellHeight);
  }

  function put() {
    if (!dirty) return;
    context.putImageData(image, 0, 0, dirty[0], dirty[1], dirty[2] - dirty[0], dirty[3] - dirty[1]);
    dirty = null;
  }

  function cursorCell() {
    return screen.row >= 1 && screen.row <= T.rows && screen.col >= 1 && screen.col <= T.cols;
  }

  // A screen packet: border, cursor, then runs of cells of one attribute.
  function applyScreen(bytes) {
    if (bytes.length < 5) return;
    const before = { row: screen.row, col: screen.col };
    const border = bytes[1] & 15;
    const fresh = !screen.known || border !== screen.border;
    screen.border = border;
    screen.row = bytes[2];
    screen.col = bytes[3];
    screen.shown = bytes[4] !== 0;
    let at = 5;
    const touched = [];
    while (at + 4 <= bytes.length) {
      const row = bytes[at], col = bytes[at + 1], count = bytes[at + 2], attr = bytes[at + 3];
      at += 4;
      if (row < 1 || row > T.rows || col < 1 || count < 1 || col + count - 1 > T.cols ||
          at + count > bytes.length) return;
      for (let k = 0; k < count; k++) {
        const i = (row - 1) * T.cols + col - 1 + k;
        chars[i] = bytes[at++];
        attrs[i] = attr;
        touched.push(row, col + k);
      }
    }
    screen.known = true;
    lit = true;
    restartBlink();
    if (fresh) {
      drawBorder();
      for (let r = 1; r <= T.rows; r++) for (let c = 1; c <= T.cols; c++) drawCell(r, c);
    } else {
      for (let k = 0; k < touched.length; k += 2) drawCell(touched[k], touched[k + 1]);
      if (before.row >= 1 && before.row <= T.rows && before.col >= 1 && before.col <= T.cols) {
        drawCell(before.row, before.col);
      }
      if (cursorCell()) drawCell(screen.row, screen.col);
    }
    put();
    showPage(true);
  }

  let blinkTimer = null;
  function restartBlink() {
    if (blinkTimer !== null) clearInterval(blinkTimer);
    blinkTimer = setInterval(() => {
      lit = !lit;
      if (screen.known && screen.shown && cursorCell()) {
        drawCell(screen.row, screen.col);
        put();
      }
    }, T.blinkHalfMs);
  }

  // The largest whole scale, in the screen's own pixels, that fits.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const stage = document.getElementById('stage').getBoundingClientRect();
    const scale = Math.max(1, Math.floor(Math.min(stage.width * ratio / W, stage.height * ratio / H)));
    canvas.style.width = `${(W * scale) / ratio}px`;
    canvas.style.height = `${(H * scale) / ratio}px`;
  }
  window.addEventListener('resize', fit);
  fit();

  // ---- the speaker
  let audio = null;
  let toneEnd = 0;
  function wakeAudio() {
    if (!audio && window.AudioContext) audio = new AudioContext();
    if (audio && audio.state === 'suspended') audio.resume();
  }
  function tone(hz, ms) {
    if (!audio) return;
    const start = Math.max(audio.currentTime, toneEnd);
    toneEnd = start + ms / 1000;
    if (hz < 20 || hz > 20000 || ms === 0) return;
    const osc = audio.createOscillator();
    const gain = audio.createGain();
    osc.type = 'square';
    osc.frequency.value = hz;
    gain.gain.value = 0.05;
    osc.connect(gain).connect(audio.destination);
    osc.start(start);
    osc.stop(toneEnd);
  }

  // ---- the connection
  const secret = location.hash.slice(1);
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  let socket = null;
  let playing = false;
  let refused = false;
  // Another tab plays the house: this one asks again now and then, and takes
  // the house over once that tab is closed.
  let elsewhere = false;
  let status = null;
  let house = 0;

  function send(bytes) {
    if (socket && socket.readyState === WebSocket.OPEN) socket.send(bytes);
  }
  function sendKeys(text) {
    const body = encoder.encode(text);
    const packet = new Uint8Array(body.length + 1);
    packet[0] = 'K'.charCodeAt(0);
    packet.set(body, 1);
    send(packet);
  }

  // Cut short in a narrow window, the words are whole when the pointer rests on them.
  function setText(id, text) {
    const e = document.getElementById(id);
    e.textContent = text;
    e.title = text;
  }

  function showPage(on) {
    playing = on;
    canvas.style.display = on ? 'block' : 'none';
    waiting.style.display = on ? 'none' : 'block';
    // The turn's words last as long as its screens.
    if (!on) for (const id of ['heading', 'hint', 'warning']) setText(id, '');
    if (on) canvas.focus();
    fit();
  }

  function houseName(n) {
    const h = status && status.houses.find((x) => x.house === n);
    return h ? h.name : `house ${n}`;
  }

  function showStatus(message) {
    status = message.status;
    house = message.house;
    const yours = status && !status.ended && status.due === house;
    document.title = yours ? 'Seneschal - your turn'
      : status && status.due ? `Seneschal - ${houseName(status.due)}'s turn` : 'Seneschal';
    if (yours && !message.busy) return; // the turn's screens are on their way
    showPage(false);
    waiting.textContent = '';
    const say = (tag, text, cls) => {
      const e = document.createElement(tag);
      e.textContent = text;
      if (cls) e.className = cls;
      waiting.appendChild(e);
      return e;
    };
    if (!status) { say('p', 'The game cannot be read just now.'); return; }
    say('h2', `${houseName(house)}, year ${status.year}${status.lastYear ? ` of ${status.lastYear}` : ''}`);
    if (status.ended) say('p', 'The game is over.');
    else if (status.yearDue || (message.busy && !status.due)) say('p', 'The year is being played.');
    else if (status.due === house) say('p', 'Your turn: it starts in a moment.', 'due');
    else if (status.due) say('p', `It is ${houseName(status.due)}'s turn (house ${status.due}).`, 'due');
    if (status.deadline) say('p', `The turn is to be taken by ${new Date(status.deadline * 1000).toLocaleString()}.`);
    const table = say('table', '');
    const head = table.insertRow();
    for (const t of ['House', '', 'Total', 'Strength', 'Fief']) head.appendChild(document.createElement('th')).textContent = t;
    for (const h of status.houses) {
      const row = table.insertRow();
      if (h.house === status.due) row.className = 'due';
      for (const t of [h.name + (h.house === house ? ' (yours)' : ''), h.fallen ? 'fallen' : h.player ? 'player' : 'computer',
        h.total, h.strength, h.fief]) row.insertCell().textContent = t;
    }
    // The house's own chronicle of its last years, the newest first: its
    // news in words, as its vassals could know them.
    say('h3', `The chronicle of ${houseName(house)}`);
    const lines = message.chronicle || [];
    if (!lines.length) say('p', 'Nothing is told yet: the first year played tells it.');
    const told = say('div', '');
    told.id = 'chronicle-text';
    for (const line of lines) {
      const e = told.appendChild(document.createElement('p'));
      e.textContent = line.text;
      if (line.heading) e.className = 'year';
    }
  }

  function receive(event) {
    if (typeof event.data === 'string') {
      const message = JSON.parse(event.data);
      if (message.elsewhere) {
        elsewhere = true;
        showPage(false);
        waiting.textContent = 'This house is being played elsewhere (in another tab or window). ' +
          'This page takes it over when that one is closed.';
        document.title = 'Seneschal - played elsewhere';
      } else if (message.error) {
        refused = true;
        showPage(false);
        waiting.textContent = message.error;
      } else {
        showStatus(message);
      }
      return;
    }
    const bytes = new Uint8Array(event.data);
    const kind = String.fromCharCode(bytes[0]);
    if (kind === 'S') applyScreen(bytes);
    else if (kind === 'H') setText('heading', decoder.decode(bytes.subarray(1)));
    else if (kind === 'N') setText('hint', decoder.decode(bytes.subarray(1)));
    else if (kind === 'W') setText('warning', decoder.decode(bytes.subarray(1)));
    else if (kind === 'T' && bytes.length === 5) tone(bytes[1] | (bytes[2] << 8), bytes[3] | (bytes[4] << 8));
  }

  function connect() {
    if (!secret) { waiting.textContent = 'This page is opened by a player\'s link.'; showPage(false); return; }
    const scheme = location.protocol === 'https:' ? 'wss:' : 'ws:';
    socket = new WebSocket(`${scheme}//${location.host}/play`);
    socket.binaryType = 'arraybuffer';
    socket.onopen = () => send(encoder.encode('A' + secret));
    socket.onmessage = receive;
    socket.onclose = () => {
      socket = null;
      screen.known = false;
      if (refused) return;
      if (elsewhere) {
        elsewhere = false;
        setTimeout(connect, 2000);
        return;
      }
      showPage(false);
      waiting.textContent = 'The connection to the server was lost; trying again.';
      setTimeout(connect, 2000);
    };
  }

  // ---- the keys, as the window maps them
  const controlKeys = {
    ArrowUp: '8', ArrowDown: '2', ArrowLeft: '4', ArrowRight: '6',
    Home: '7', End: '1', PageUp: '9', PageDown: '3',
    Escape: '\x1b', Enter: '\r', Tab: '\t', Backspace: '\b',
  };
  // The view keys, by their function key's number: the last year, the
  // chronicle, a pact offered taken.
  const viewKeys = { F5: 5, F6: 6, F9: 9 };
  function askForView(key) {
    if (playing) send(new Uint8Array(['V'.charCodeAt(0), key]));
  }
  function fullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(() => {});
  }
  function picture() {
    const link = document.createElement('a');
    link.download = 'seneschal.png';
    link.href = canvas.toDataURL('image/png');
    link.click();
  }
  window.addEventListener('keydown', (e) => {
    wakeAudio();
    if (e.key === 'F11' || (e.altKey && e.key === 'Enter')) { e.preventDefault(); fullScreen(); return; }
    if (e.key === 'F12') { e.preventDefault(); picture(); return; }
    const view = viewKeys[e.key];
    if (view) { e.preventDefault(); askForView(view); return; }
    if (!playing || e.isComposing) return;
    if (e.ctrlKey || e.metaKey || (e.altKey && !e.getModifierState('AltGraph'))) return;
    let text = null;
    if (/^Numpad[0-9]$/.test(e.code)) text = e.code.slice(6);
    else if (e.key in controlKeys) text = controlKeys[e.key];
    else if ([...e.key].length === 1) text = e.key;
    if (text === null) return;
    e.preventDefault();
    sendKeys(text);
  });
  canvas.addEventListener('mousedown', (e) => {
    wakeAudio();
    if (e.button !== 0) return;
    const box = canvas.getBoundingClientRect();
    const x = ((e.clientX - box.left) * W) / box.width - T.borderWidth;
    const y = ((e.clientY - box.top) * H) / box.height - T.borderHeight;
    const col = Math.floor(x / T.cellWidth) + 1;
    const row = Math.floor(y / T.cellHeight) + 1;
    if (row < 1 || row > T.rows || col < 1 || col > T.cols) return;
    send(new Uint8Array(['C'.charCodeAt(0), row, col]));
  });
  document.getElementById('escape').addEventListener('click', () => { wakeAudio(); if (playing) sendKeys('\x1b'); canvas.focus(); });
  document.getElementById('full').addEventListener('click', () => { fullScreen(); canvas.focus(); });
  document.getElementById('picture').addEventListener('click', picture);
  document.getElementById('lastYear').addEventListener('click', () => { wakeAudio(); askForView(5); canvas.focus(); });
  document.getElementById('chronicle').addEventListener('click', () => { wakeAudio(); askForView(6); canvas.focus(); });

  connect();
})();
