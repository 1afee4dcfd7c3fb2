// The page: opens a tactics file or a disk image, lists the image's tactics,
// edits one in the editor, saves, extracts and inserts. All the rules are the
// core's (the module above); this script asks the questions, draws and
// writes files.
'use strict';

(async () => {
  const $ = (id) => document.getElementById(id);
  const M = await VornCore();
  const C = M.constants();
  const stateNames = M.stateNames();
  const canWriteBack = typeof window.showOpenFilePicker === 'function';
  // The commands of the page, from the core's table: name, label, what the
  // key list says, keys, question.
  const commands = M.commands();
  const kinds = M.noticeKinds();
  const commandNamed = Object.fromEntries(commands.map((c) => [c.name, c]));

  const doc = {
    kind: null,        // 'tactics' or 'image'
    name: '',          // the file's name
    handle: null,      // a file handle the browser lets us write, or null
    opened: null,      // the bytes as opened (or last saved)
    entry: -1,         // the image entry being edited (its place in the list)
    entryNames: [],
    editor: null,
  };

  // ---- Questions and notices, as the desktop's message dialogs ----

  // Form: the fields of a dialog of the page's own (null: a message box);
  // Enter in a field presses the first button.
  function ask(text, buttons, caption, form) {
    return new Promise((resolve) => {
      const dlg = $('dialog');
      $('dialogCaption').textContent = caption;
      $('dialogText').textContent = text;
      $('dialogText').hidden = !text;
      $('dialogForm').replaceChildren(...(form ? [form] : []));
      const row = $('dialogButtons');
      row.textContent = '';
      const previous = document.activeElement;
      for (const [label, answer] of buttons) {
        const b = document.createElement('button');
        b.textContent = label;
        b.dataset.answer = answer;
        b.addEventListener('click', () => {
          dlg.hidden = true;
          document.removeEventListener('keydown', onKey, true);
          if (previous && previous.focus) previous.focus();
          resolve(answer);
        });
        row.appendChild(b);
      }
      const cancel = buttons.some(([, a]) => a === 'cancel') ? 'cancel' : buttons.length > 1 ? 'no' : 'ok';
      function onKey(e) {
        if (e.key === 'Escape') {
          e.preventDefault();
          const b = row.querySelector(`[data-answer="${cancel}"]`);
          if (b) b.click();
        } else if (e.key === 'Enter' && form && e.target.tagName === 'INPUT') {
          e.preventDefault();
          row.firstChild.click();
        }
      }
      document.addEventListener('keydown', onKey, true);
      dlg.hidden = false;
      const field = form && form.querySelector('input, select');
      (field || row.firstChild).focus();
    });
  }
  const notice = (text) => ask(text, [['OK', 'ok']], 'Information');
  const showError = (text) => ask(text, [['OK', 'ok']], 'VORN! Tactics Editor');
  const confirmYesNo = (text) => ask(text, [['Yes', 'yes'], ['No', 'no']], 'Confirm');
  // A question of the core's: its text and buttons; the first, Yes, has the focus.
  const buttonText = { yes: 'Yes', no: 'No', cancel: 'Cancel' };
  const askQuestion = (q) => ask(q.text, q.buttons.map((b) => [buttonText[b], b]), 'Confirm');

  // A core result: its error shown as the desktop shows it (a notice for
  // what the maintenance dialog treats as one); null then.
  async function result(r) {
    if (r.error === undefined) return r;
    if (r.notice) await notice(r.error); else await showError(r.error);
    return null;
  }

  // ---- Files ----

  function download(bytes, name) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  const sameBytes = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);

  // The bytes the file holds now: read again where the browser lets us.
  async function currentBytes() {
    if (!doc.handle) return doc.opened;
    return new Uint8Array(await (await doc.handle.getFile()).arrayBuffer());
  }

  // Writes the document's file whole: through the handle where there is one,
  // else as a download under its name.
  async function writeBack(bytes) {
    if (doc.handle) {
      const w = await doc.handle.createWritable();
      await w.write(bytes);
      await w.close();
    } else {
      download(bytes, doc.name);
    }
    doc.opened = bytes;
  }

  function showSaveMode() {
    $('saveMode').textContent = !doc.kind ? (canWriteBack
      ? 'This browser can write back to a file opened with “Open for writing…”.'
      : 'This browser cannot write to your files: Save downloads the changed file.')
      : doc.handle ? `Save writes ${doc.name} itself.` : `Save downloads ${doc.name} (this page cannot write to the opened file).`;
  }

  async function leaveDocument() {
    if (!doc.editor || !doc.editor.state().modified) return true;
    const a = await askQuestion(M.question('saveBeforeClosing', ''));
    if (a === 'yes') return save();
    if (a === 'no') { doc.editor.discard(); return true; }
    return false;
  }

  // isNew: a document kept nowhere yet (a template, a link, kept work).
  async function openBytes(bytes, name, handle, isNew) {
    if (!(await leaveDocument())) return;
    closeEditor();
    const isImage = !isNew && name.toUpperCase().includes('.ADF');
    if (isImage) {
      const r = await result(M.listEntries(bytes, name));
      if (!r) return;
      Object.assign(doc, { kind: 'image', name, handle, opened: bytes, entryNames: r.names, entry: -1 });
      fillEntries();
      if (r.names.length) editEntry(0);
    } else {
      const r = await result(M.checkTactics(bytes, name));
      if (!r) return;
      Object.assign(doc, { kind: 'tactics', name, handle, opened: bytes, entryNames: [], entry: -1 });
      startEditor(bytes, name, isNew);
    }
    $('welcome').hidden = true;
    $('imagePanel').hidden = doc.kind !== 'image';
    $('docName').textContent = doc.kind === 'image' ? `ADF Maintenance - [${name.toLowerCase()}]` : `[${name.toLowerCase()}]`;
    document.title = `VORN! Tactics Editor - [${name.toLowerCase()}]`;
    showSaveMode();
  }

  // The most the page reads of a file, far above an image of the game's
  // first disk. A larger one is judged by its size, unread (a browser may
  // not hold it at all): the core refuses it as it refuses any file of the
  // wrong size, in the tool's words.
  const MaxReadSize = 16 * 1024 * 1024;
  const fileBytes = async (file) =>
    file.size > MaxReadSize ? new Uint8Array(0) : new Uint8Array(await file.arrayBuffer());

  async function openFile(file, handle) {
    await openBytes(await fileBytes(file), file.name, handle || null);
  }

  // ---- The image ----

  // An entry name as vorn-tac list prints it: control characters (C0, DEL,
  // C1) and the backslash as \xNN.
  const printableName = (n) => n.replace(/[\u0000-\u001f\u007f-\u009f\\]/g,
    (c) => '\\x' + c.charCodeAt(0).toString(16).toUpperCase().padStart(2, '0'));

  function fillEntries() {
    const lst = $('lstADF');
    lst.textContent = '';
    doc.entryNames.forEach((n, i) => lst.add(new Option(printableName(n), String(i))));
    lst.selectedIndex = doc.entryNames.length ? 0 : -1;
  }

  async function editEntry(index) {
    if (doc.entry === index && doc.editor) return;
    if (!(await leaveDocument())) { $('lstADF').selectedIndex = doc.entry; return; }
    const r = await result(M.readEntry(doc.opened, doc.name, index));
    if (!r) { $('lstADF').selectedIndex = doc.entry; return; }
    closeEditor();
    doc.entry = index;
    $('lstADF').selectedIndex = index;
    startEditor(r.bytes, doc.entryNames[index]);
  }

  async function extractEntry() {
    const i = $('lstADF').selectedIndex;
    if (i < 0) return;
    const r = await result(M.extractEntry(doc.opened, doc.name, i));
    if (!r) return;
    download(r.bytes, doc.entryNames[i].toLowerCase());
    await notice('The Tactics have been sucessfully extracted');
  }

  // The short name the file's name suggests: before its first dot, at most
  // five characters, trimmed.
  function shortNameOf(fileName) {
    let n = fileName.replace(/^.*[\\/:]/, '');
    const dot = n.indexOf('.');
    if (dot >= 0) n = n.slice(0, dot);
    return n.slice(0, 5).trim().toLowerCase();
  }

  async function insertEntry() {
    const i = $('lstADF').selectedIndex;
    const file = $('insertFile').files[0];
    if (!file) { await notice('Please specify the name of the Tactics file'); return; }
    const tactics = await fileBytes(file);
    const shortName = $('edtShortName').value.toLowerCase();
    if (!(await result(M.checkInsertion(tactics, file.name, shortName)))) return;
    if ((await confirmYesNo('Are you sure that you want to replace the existing VORN! Tactics with this file?')) !== 'yes') return;
    if (doc.editor && doc.editor.state().modified && !(await leaveDocument())) return;
    const current = await currentBytes();
    const r = await result(M.insertEntry(current, doc.name, i, tactics, file.name, shortName));
    if (!r) return;
    await writeBack(r.bytes);
    await notice('The Tactics file has been sucessfully inserted into the ADF file');
    closeEditor();
    const list = M.listEntries(doc.opened, doc.name);
    doc.entryNames = list.names || [];
    fillEntries();
    editEntry(Math.min(i, doc.entryNames.length - 1));
  }

  // ---- Saving ----

  async function save() {
    const ed = doc.editor;
    if (!ed) return true;
    const out = await result(ed.saveBytes());
    if (!out) return false;
    // The frame on show is committed now, whatever becomes of the write.
    refresh();
    try {
      if (doc.kind === 'tactics') {
        const now = await currentBytes();
        if (doc.handle && !sameBytes(now, doc.opened) &&
            (await askQuestion(M.question('replaceChangedFile', doc.name))) !== 'yes')
          return false;
        await writeBack(out.bytes);
      } else {
        const r = await result(M.putEntry(await currentBytes(), doc.opened, doc.name, doc.entry, out.bytes));
        if (!r) return false;
        await writeBack(r.bytes);
      }
    } catch (e) {
      await showError(String(e && e.message || e));
      return false;
    }
    ed.markSaved();
    refresh();
    await docs.saved(doc.handle ? 'written' : 'downloaded');
    return true;
  }

  // ---- The editor: the workbench in the page ----

  const view = $('pbxRender');
  const scroller = $('pitchScroll');
  const ctx = view.getContext('2d');
  // The field as last drawn, copied under each picture of the pitch. Opaque:
  // a copy of it covers the whole view, so the browser drops what was drawn
  // before it rather than drawing it too.
  const field = document.createElement('canvas');
  const fieldCtx = field.getContext('2d', { alpha: false });
  const PE = M.pointerEvents();
  const setPieces = M.setPieces();
  const isMac = /Mac|iPhone|iPad/.test(navigator.platform || '');
  let zoom = 1;          // times the scale that fits the room
  let scale = 1;         // CSS pixels per view pixel
  let density = 1;       // device pixels per CSS pixel
  let fieldKey = '';
  let pointer = null;    // the last view point under the pointer
  let message = '';      // what the last command said
  const panels = { overview: true, problems: true, keys: false };
  const paints = { count: 0, last: 0 }; // for the benchmarks
  // The commands the page runs itself, by name; other scripts of the page
  // add theirs (a command of the table with no run of the session's).
  const commandHandlers = {};
  // Drawers of the page's other scripts, over the field and under the
  // players: hook(ctx, field, state), in view pixels.
  const paintHooks = [];
  // The documents' own commands (new ones, links, kept work): set at the end.
  let docs = null;

  function startEditor(bytes, name, isNew) {
    doc.editor = new M.Editor(bytes, name, isNew === true);
    doc.editor.listen(onNotice);
    docs.editorStarted(doc.editor);
    for (const id of ['controlBar', 'drawArea', 'sidePanel', 'toolbar']) $(id).hidden = false;
    $('overview').hidden = !panels.overview;
    $('problemsPanel').hidden = !panels.problems;
    $('keysPanel').hidden = !panels.keys;
    const lst = $('lstState');
    if (!lst.options.length) stateNames.forEach((n, i) => lst.add(new Option(n, String(i))));
    lst.selectedIndex = 0;
    fieldKey = '';
    overviewKey = '';
    zoom = 1;
    layout();
    checkLater();
    // The keys go to the pitch, as in the workbench.
    view.focus({ preventScroll: true });
  }

  function closeEditor() {
    stopAnimation();
    if (doc.editor) doc.editor.delete();
    doc.editor = null;
    for (const id of ['controlBar', 'drawArea', 'sidePanel', 'toolbar']) $(id).hidden = true;
  }

  // ---- Size and zoom: the pitch fills the room at the screen's density ----

  const MaxZoom = 6;
  // The largest canvas the page draws, in device pixels.
  const MaxCanvasPixels = 24e6;
  function fitScale() {
    const w = scroller.clientWidth - 4, h = scroller.clientHeight - 4;
    return Math.max(0.25, Math.min(w / C.viewWidth, h / C.viewHeight));
  }

  // Anchor: a point of the room (client coordinates) that keeps the view
  // point under it; null: the room's centre.
  function layout(anchor) {
    if (!doc.editor) return;
    const room = scroller.getBoundingClientRect();
    const at = anchor || { x: room.left + room.width / 2, y: room.top + room.height / 2 };
    const before = viewPointAt(at.x, at.y);
    density = window.devicePixelRatio || 1;
    const largest = Math.sqrt(MaxCanvasPixels / (C.viewWidth * C.viewHeight)) / density;
    scale = Math.min(fitScale() * zoom, largest);
    view.style.width = `${C.viewWidth * scale}px`;
    view.style.height = `${C.viewHeight * scale}px`;
    view.width = Math.round(C.viewWidth * scale * density);
    view.height = Math.round(C.viewHeight * scale * density);
    field.width = view.width;
    field.height = view.height;
    fieldKey = '';
    // The view point under the anchor stays under it.
    const now = viewPointAt(at.x, at.y);
    scroller.scrollLeft += (before.x - now.x) * scale;
    scroller.scrollTop += (before.y - now.y) * scale;
    refresh();
  }

  function setZoom(z, anchor) {
    zoom = Math.min(MaxZoom, Math.max(1, z));
    layout(anchor);
  }

  function viewPointAt(clientX, clientY) {
    const b = view.getBoundingClientRect();
    // The border is one CSS pixel; the view starts inside it.
    return { x: (clientX - b.left - 1) / scale, y: (clientY - b.top - 1) / scale };
  }
  const viewPoint = (e) => viewPointAt(e.clientX, e.clientY);

  // ---- Painting ----

  let lastScene = null;
  let fieldScene = null;  // the field as last painted
  let shown = null;      // the session's state as last painted
  function paint(s) {
    const ed = doc.editor;
    s = s || ed.state();
    const k = scale * density;
    const key = `${s.state}/${s.zone}/${view.width}/${s.playing}`;
    if (key !== fieldKey) {
      fieldScene = ed.field();
      // The last device pixels' column and row, only partly in the view, as
      // the background too.
      fieldCtx.setTransform(1, 0, 0, 1, 0, 0);
      fieldCtx.fillStyle = PitchCanvas.rgb(C.colours.background);
      fieldCtx.fillRect(0, 0, field.width, field.height);
      fieldCtx.setTransform(k, 0, 0, k, 0, 0);
      PitchCanvas.paintField(fieldCtx, C, fieldScene);
      fieldKey = key;
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(field, 0, 0);
    ctx.setTransform(k, 0, 0, k, 0, 0);
    lastScene = s.playing ? ed.playScene() : null;
    const marks = PitchCanvas.marks(ed.marks());
    PitchCanvas.paintMarks(ctx, marks.under);
    for (const hook of paintHooks) hook(ctx, fieldScene, s);
    const players = ed.players();
    if (players.error === undefined) {
      PitchCanvas.paintPlayers(ctx, C, players);
      PitchCanvas.paintMarks(ctx, marks.over);
    }
    paints.count++;
    paints.last = performance.now();
    shown = s;
    return s;
  }

  // Frames: those whose positions changed, for the overview; null or
  // undefined: every picture.
  function refresh(frames) {
    const ed = doc.editor;
    if (!ed) return;
    const s = paint();
    $('lstState').selectedIndex = s.state;
    for (const b of commandButtons) {
      b.disabled = !s.enabled[b.dataset.command];
      if (b.hasAttribute('aria-pressed')) b.setAttribute('aria-pressed', String(checked(s, b.dataset.command)));
    }
    if (panels.overview) paintOverview(s, frames);
    showStatus(s);
    menus.refresh();
  }

  // A toggle's state: the session's, or the page's own for its views.
  function checked(s, name) {
    return name in panels ? panels[name] : !!s.checked[name];
  }

  function pitchOf(p) {
    const f = fieldScene || doc.editor.field();
    return { x: Math.round((p.x - f.offsetX) / f.scaleX), y: Math.round((p.y - f.offsetY) / f.scaleY) };
  }

  // What only shows and follows every pointer move (the status bar, the
  // Shape panel's figures): done once a frame, before it is painted, so that
  // a move writes nothing to the page and the next one finds its layout
  // done. Job: called with no argument; the latest asked for runs once.
  let frameJobs = null;
  function onNextFrame(job) {
    if (!frameJobs) {
      frameJobs = new Set();
      requestAnimationFrame(() => {
        const jobs = frameJobs;
        frameJobs = null;
        if (doc.editor) for (const j of jobs) j();
      });
    }
    frameJobs.add(job);
  }
  const statusOfShown = () => showStatus(shown || undefined);
  // A text of the page, written only when it changes.
  const setText = (el, text) => { if (el.textContent !== text) el.textContent = text; };

  function showStatus(s) {
    s = s || doc.editor.state();
    const where = `${stateNames[s.state]} · zone ${s.zone} of ${s.zoneCount} · frame ${s.frame}`;
    setText($('stWhere'), (s.playing ? 'Playing · ' : '') + where + (s.modified ? ' · changed' : ''));
    let at = '';
    if (pointer) {
      const q = pitchOf(pointer);
      at = `pointer ${q.x}, ${q.y}`;
      const under = s.playing ? '' : doc.editor.readoutAt(Math.floor(pointer.x), Math.floor(pointer.y));
      if (under) at += ` · ${under}`;
    }
    setText($('stPointer'), at);
    let who = '';
    if (s.selection.length) who = `selected: shirts ${s.selection.map((p) => p + 1).join(', ')}`;
    else if (s.keyPlayer) {
      const p = doc.editor.positions(s.frame).positions;
      who = `shirt ${s.keyPlayer + 1} at ${p[2 * s.keyPlayer - 2]}, ${p[2 * s.keyPlayer - 1]}`;
    }
    setText($('stPlayer'), who);
    setText($('stMessage'), message);
  }

  // ---- The zone overview: each zone of the state, a small picture of its frame ----

  let overviewKey = '';
  function paintOverview(s, frames) {
    const grid = $('zoneGrid');
    const zones = doc.editor.zones();
    const columns = zones.length === 12 ? 3 : zones.length;
    const w = zones.length === 1 ? 90 : 60, h = Math.round(w * C.viewHeight / C.viewWidth);
    const key = `${s.state}/${density}`;
    if (key !== overviewKey) {
      grid.textContent = '';
      grid.style.gridTemplateColumns = `repeat(${columns}, ${w + 4}px)`;
      // Laid out as on the pitch: zone rectangles sorted by row, then column.
      const order = zones.map((z, i) => i + 1).sort((a, b) =>
        zones[a - 1].top - zones[b - 1].top || zones[a - 1].left - zones[b - 1].left);
      for (const z of order) {
        const c = document.createElement('canvas');
        c.width = w * density; c.height = h * density;
        c.style.width = `${w}px`; c.style.height = `${h}px`;
        c.dataset.zone = String(z);
        c.setAttribute('role', 'button');
        c.setAttribute('aria-label', `Zone ${z}`);
        c.addEventListener('click', () => chooseZone(z));
        grid.appendChild(c);
      }
      overviewKey = key;
      frames = null;
    }
    const f = doc.editor.field();
    const first = s.frame - s.zone + 1;
    const bare = { ...f, highlight: null, borders: [] };
    for (const c of grid.children) {
      const z = Number(c.dataset.zone);
      c.classList.toggle('current', z === s.zone);
      c.classList.toggle('anchor', s.anchors.includes(z));
      if (frames && !frames.has(first + z - 1)) continue;
      const g = c.getContext('2d');
      const k = c.width / C.viewWidth;
      g.setTransform(k, 0, 0, k, 0, 0);
      PitchCanvas.paintField(g, C, bare);
      const p = doc.editor.positions(first + z - 1).positions;
      g.fillStyle = PitchCanvas.rgb(C.colours.disc);
      for (let i = 0; i < p.length; i += 2) {
        g.beginPath();
        g.arc(f.offsetX + p[i] * f.scaleX, f.offsetY + p[i + 1] * f.scaleY, C.discRadius * 1.2, 0, 2 * Math.PI);
        g.fill();
      }
    }
  }

  function chooseZone(z) {
    // In play the ball goes to the zone's centre, and the team after it.
    if (doc.editor.state().playing) { act((ed) => ed.playZone(z), true).then(animate); return; }
    const r = doc.editor.zones()[z - 1];
    // A press on the zone, as the pitch takes it: the zone's top left corner.
    act((ed) => { ed.press(2, 0, false, false, r.left + 0.5, r.top + 0.5); return ed.release(r.left + 0.5, r.top + 0.5); });
  }

  // ---- Problems: the check of the set, following every edit ----

  let checkTimer = 0;
  function checkLater() {
    if (!panels.problems) return;
    clearTimeout(checkTimer);
    checkTimer = setTimeout(showProblems, 150);
  }
  function showProblems() {
    if (!doc.editor) return;
    const list = $('problemList');
    const found = doc.editor.problems();
    list.textContent = '';
    for (const f of found) {
      const li = document.createElement('li');
      const b = document.createElement('button');
      b.className = f.warning ? 'warning' : 'note';
      b.textContent = f.text;
      b.addEventListener('click', () => act((ed) => ed.goTo(f.frame, f.shirt), true));
      li.appendChild(b);
      list.appendChild(li);
    }
    const warnings = found.filter((f) => f.warning).length;
    $('problemCount').textContent = `(${warnings} warning${warnings === 1 ? '' : 's'}, ${found.length - warnings} note${found.length - warnings === 1 ? '' : 's'})`;
  }

  // ---- The Keys list: the command table's keys in this page, and the pitch's ----

  const keyText = (k) => (isMac ? k.replace(/^Ctrl\+/, 'Cmd+') : k);
  function fillKeyList() {
    const t = $('keyList');
    t.textContent = '';
    const row = (keys, what) => {
      const tr = t.insertRow();
      const th = document.createElement('th');
      th.textContent = keys;
      tr.appendChild(th);
      tr.insertCell().textContent = what;
    };
    for (const c of commands) if (c.keys.length) row(c.keys.map(keyText).join(', '), c.what);
    for (const r of C.pitchKeyRows) row(r.keys, r.what);
    row('P, then: 0-9', 'Play: give the ball to the shirt');
    row('P, then: right-click or long press', 'Play: the opposition has the ball');
  }

  // ---- Editing calls: the view follows what the core's notices say changed ----

  let heard = null;      // the notices of the call running now
  function onNotice(n) {
    if (!heard) return;
    heard.changes |= n.changes;
    for (const f of n.frames) heard.frames.add(f);
  }
  async function act(fn, viewChanged) {
    const ed = doc.editor;
    if (!ed) return undefined;
    let r;
    heard = { changes: 0, frames: new Set() };
    try { r = fn(ed); } finally {
      const h = heard;
      heard = null;
      if (h.changes || viewChanged) refresh(h.changes & kinds.frame ? null : h.frames);
      if (h.changes & kinds.positions) checkLater();
    }
    if (r && r.error !== undefined) await result(r);
    return r;
  }

  // ---- The pointer: mouse, touch and pen alike ----

  // A touch or pen takes the nearest player whose disc is within this many
  // CSS pixels.
  const TouchReach = 24;
  const LongPress = 550;     // ms held still: the right button
  const StillWithin = 8;     // CSS pixels a held press may wander
  const DoubleWithin = 450;  // ms between the presses of a double click
  const touches = new Map(); // pointers down: id -> client point
  let press = null;          // the press going on: {id, offset, start, timer, deferred}
  let pinch = null;          // two fingers: {distance, zoom}
  let lastDown = { time: 0, x: 0, y: 0 };
  let mouseAt = null;        // where the mouse's last pointerdown was

  // The player nearest a view point within reach: the press then lands on
  // his centre (offset: from there to where the finger is).
  function reachPlayer(p) {
    const c = doc.editor.players().centres;
    if (!c) return null;
    // Within reach of the disc's edge.
    const reach = C.discRadius + TouchReach / scale;
    let best = null, bestD = Infinity;
    for (let i = 0; i < c.length; i += 2) {
      const d = Math.hypot(c[i] - p.x, c[i + 1] - p.y);
      if (d < bestD) { bestD = d; best = { x: c[i], y: c[i + 1] }; }
    }
    return best && bestD <= reach ? best : null;
  }

  function modsOf(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey || (isMac && e.metaKey) ? 2 : 0) | (e.altKey ? 4 : 0);
  }

  function follow(r) {
    if (!r || r.error !== undefined) return;
    if (r.events & PE.place) placeExactly(r.place);
  }

  view.addEventListener('pointerdown', (e) => {
    if (!doc.editor) return;
    view.setPointerCapture(e.pointerId);
    // The mouse's press comes with its click count (a double click) below,
    // at this event's point (a mouse event's is rounded to whole pixels).
    if (e.pointerType === 'mouse') { mouseAt = { clientX: e.clientX, clientY: e.clientY }; return; }
    e.preventDefault();
    view.focus({ preventScroll: true });
    touches.set(e.pointerId, { x: e.clientX, y: e.clientY });
    if (touches.size === 2) {
      // Two fingers zoom: what the first one began ends first.
      endPress(true);
      const [a, b] = [...touches.values()];
      pinch = { distance: Math.hypot(a.x - b.x, a.y - b.y) || 1, zoom };
      return;
    }
    if (touches.size > 2 || press) return;
    const now = performance.now();
    const double = now - lastDown.time < DoubleWithin &&
      Math.hypot(e.clientX - lastDown.x, e.clientY - lastDown.y) < StillWithin * 2;
    lastDown = double ? { time: 0, x: 0, y: 0 } : { time: now, x: e.clientX, y: e.clientY };
    beginPress(e, double);
  });
  view.addEventListener('mousedown', (e) => {
    if (!doc.editor || (press && press.id !== 'mouse')) return;
    // Focus without scrolling the pitch under the pointer.
    e.preventDefault();
    view.focus({ preventScroll: true });
    const at = mouseAt || e;
    mouseAt = null;
    beginPress({ clientX: at.clientX, clientY: at.clientY, button: e.button, buttons: e.buttons, shiftKey: e.shiftKey,
      ctrlKey: e.ctrlKey, altKey: e.altKey, metaKey: e.metaKey }, e.detail >= 2);
  });

  function beginPress(e, double) {
    const at = viewPoint(e);
    pointer = at;
    const touchy = e.pointerType !== undefined && e.pointerType !== 'mouse';
    const target = touchy ? reachPlayer(at) : null;
    const p = target || at;
    const offset = { x: at.x - p.x, y: at.y - p.y };
    press = { id: touchy ? e.pointerId : 'mouse', offset, start: { x: e.clientX, y: e.clientY }, p, timer: 0, deferred: false,
      button: e.button };
    const s = doc.editor.state();
    if (touchy && e.button === 0) {
      press.timer = setTimeout(() => longPress(), LongPress);
    }
    if (s.playing) {
      // A touch on the pitch waits: a long press gives the ball to the opposition.
      if (touchy) { press.deferred = true; return; }
      act((ed) => ed.playPress(e.button, p.x, p.y), true).then(animate);
      return;
    }
    const others = (e.buttons & ~(1 << [0, 2, 1, 3, 4][e.button] || 0)) !== 0;
    act((ed) => ed.press(e.button, modsOf(e), others, double, p.x, p.y), true).then(follow);
  }

  function longPress() {
    if (!press || !doc.editor) return;
    press.timer = 0;
    const p = press.p;
    if (doc.editor.state().playing) {
      press.deferred = false;
      act((ed) => ed.playPress(2, p.x, p.y), true).then(animate);
    } else {
      // The right button: the zone under it, whatever the press had taken.
      act((ed) => { ed.release(p.x, p.y); return ed.press(2, 0, false, false, p.x, p.y); }, true);
    }
  }

  view.addEventListener('pointermove', (e) => {
    if (!doc.editor) return;
    if (touches.has(e.pointerId)) touches.set(e.pointerId, { x: e.clientX, y: e.clientY });
    if (pinch && touches.size >= 2) {
      const [a, b] = [...touches.values()];
      const d = Math.hypot(a.x - b.x, a.y - b.y);
      setZoom(pinch.zoom * d / pinch.distance, { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 });
      return;
    }
    const at = viewPoint(e);
    pointer = at;
    const ed = doc.editor;
    if (press && press.id === (e.pointerType === 'mouse' ? 'mouse' : e.pointerId)) {
      if (press.timer && Math.hypot(e.clientX - press.start.x, e.clientY - press.start.y) > StillWithin) {
        clearTimeout(press.timer);
        press.timer = 0;
      }
      const p = { x: at.x - press.offset.x, y: at.y - press.offset.y };
      if (press.deferred && !press.timer) {
        press.deferred = false;
        ed.playPress(0, press.p.x, press.p.y);
      }
      // Play's scene is null while editing: far less to ask than state().
      if (ed.playScene() !== null) {
        if (!press.deferred) { ed.playMove(p.x, p.y, true); paint(); showStatus(); animate(); }
        return;
      }
      const before = shown;
      const r = ed.move(p.x, p.y);
      if (r.error !== undefined) { refresh(); result(r); return; }
      // A drag repaints the pitch only; the rest follows its first change.
      if (!before || r.zone !== before.zone || r.frameModified !== before.frameModified) refresh();
      else {
        paint(before);
        onNextFrame(statusOfShown);
      }
      return;
    }
    onNextFrame(statusOfShown);
  });

  function endPress(cancelled) {
    if (!press) return;
    const { p, deferred, timer, offset } = press;
    clearTimeout(timer);
    press = null;
    const ed = doc.editor;
    if (!ed) return;
    if (ed.state().playing) {
      if (deferred && !cancelled) ed.playPress(0, p.x, p.y);
      act((e2) => e2.playRelease(), true).then(animate);
      return;
    }
    const at = pointer ? { x: pointer.x - offset.x, y: pointer.y - offset.y } : p;
    act((e2) => e2.release(at.x, at.y), true).then(follow);
  }

  const release = (e) => {
    touches.delete(e.pointerId);
    if (touches.size < 2) pinch = null;
    if (press && press.id === (e.pointerType === 'mouse' ? 'mouse' : e.pointerId)) endPress(e.type === 'pointercancel');
  };
  view.addEventListener('pointerup', release);
  view.addEventListener('pointercancel', release);
  // The first button released ends a drag or sweep, whatever is still held.
  view.addEventListener('mouseup', () => { if (press && press.id === 'mouse') endPress(false); });
  view.addEventListener('pointerleave', (e) => {
    if (e.pointerType === 'mouse' && !press) { pointer = null; if (doc.editor) showStatus(); }
  });
  view.addEventListener('contextmenu', (e) => e.preventDefault());
  view.addEventListener('blur', () => {
    if (doc.editor && doc.editor.state().keyPlayer) act((ed) => ed.clearKeyPlayer());
  });
  // Ctrl+wheel (a pinch on a touchpad) zooms about the pointer; the wheel
  // alone scrolls.
  scroller.addEventListener('wheel', (e) => {
    if (!doc.editor || !(e.ctrlKey || e.metaKey)) return;
    e.preventDefault();
    setZoom(zoom * Math.exp(-e.deltaY * (e.deltaMode === 1 ? 0.05 : 0.002)), { x: e.clientX, y: e.clientY });
  }, { passive: false });

  // ---- Play: the ball, the team gliding, trails, at the screen's rate ----

  let frameRequest = 0;
  let lastTick = 0;
  function animate() {
    if (frameRequest || !doc.editor) return;
    const scene = doc.editor.playScene();
    if (!scene || !scene.moving) return;
    lastTick = performance.now();
    frameRequest = requestAnimationFrame(tick);
  }
  function tick(t) {
    frameRequest = 0;
    const ed = doc.editor;
    if (!ed) return;
    // A frame late (the machine was busy) counts as a tenth of a second at most.
    const seconds = Math.min(0.1, Math.max(0, (t - lastTick) / 1000));
    lastTick = t;
    const before = ed.state();
    ed.playStep(seconds);
    const s = ed.state();
    if (s.state !== before.state || s.zone !== before.zone) refresh(); else { paint(s); showStatus(s); }
    if (lastScene && lastScene.moving) frameRequest = requestAnimationFrame(tick);
  }
  function stopAnimation() {
    if (frameRequest) cancelAnimationFrame(frameRequest);
    frameRequest = 0;
  }

  // ---- The design aids' dialogs ----

  function labelled(labelText, control) {
    const l = document.createElement('label');
    l.textContent = labelText;
    l.appendChild(control);
    return l;
  }
  function makeInput(value, attrs) {
    const i = document.createElement('input');
    Object.assign(i, attrs || {});
    i.value = value;
    return i;
  }
  const okCancel = [['OK', 'yes'], ['Cancel', 'cancel']];

  async function editPairs() {
    const s = doc.editor.state();
    const form = document.createElement('div');
    const text = makeInput(s.pairs, { type: 'text', spellcheck: false, size: 40 });
    form.appendChild(labelled('Pairs of shirts (A:B, separated by commas):', text));
    const inferred = document.createElement('button');
    inferred.type = 'button';
    inferred.textContent = 'As the file suggests';
    inferred.addEventListener('click', () => { text.value = s.inferredPairs; });
    form.appendChild(inferred);
    if ((await ask('', okCancel, 'Pairs', form)) !== 'yes') return;
    const r = await act((ed) => ed.setPairs(text.value), true);
    if (r && r.error === undefined) say(`Pairs for this session: ${doc.editor.state().pairs}`);
  }

  async function copyStateTo() {
    const s = doc.editor.state();
    const form = document.createElement('div');
    form.className = 'checks';
    const boxes = s.statesLike.map((i) => {
      const box = makeInput('', { type: 'checkbox' });
      box.dataset.state = String(i);
      form.appendChild(labelled(stateNames[i], box));
      return box;
    });
    if ((await ask(`Copy the frames of ${stateNames[s.state]} to:`, okCancel, 'Copy State To', form)) !== 'yes') return;
    const to = boxes.filter((b) => b.checked).map((b) => Number(b.dataset.state));
    if (!to.length) return;
    const r = await act((ed) => ed.copyStateTo(to), true);
    if (r && r.message) say(r.message);
  }

  async function placeExactly(player) {
    if (!player) return;
    const s = doc.editor.state();
    const p = doc.editor.positions(s.frame).positions;
    const form = document.createElement('div');
    const x = makeInput(p[2 * player - 2], { type: 'number', step: 1 });
    const y = makeInput(p[2 * player - 1], { type: 'number', step: 1 });
    x.id = 'placeX';
    y.id = 'placeY';
    form.append(labelled('X:', x), labelled('Y:', y));
    if ((await ask(`Where shirt ${player + 1} stands, in pitch units (${C.pitchBounds.left} to ${C.pitchBounds.right} across, ${C.pitchBounds.top} to ${C.pitchBounds.bottom} down):`, okCancel,
      'Place Exactly', form)) !== 'yes') return;
    const nx = Math.round(Number(x.value)), ny = Math.round(Number(y.value));
    if (!Number.isFinite(nx) || !Number.isFinite(ny)) return;
    await act((ed) => ed.setPosition(player, nx, ny), true);
  }

  // Another tactics file, or an entry of an image, chosen in a dialog:
  // {bytes (file order), name}, or null when none was chosen. Extra: more
  // of the form; onChoice hears each choice as it is made (null: none).
  async function chooseTactics(text, caption, id, extra, onChoice) {
    const form = document.createElement('div');
    const file = makeInput('', { type: 'file', accept: '.tac,.adf,.TAC,.ADF' });
    file.id = `${id}File`;
    const entries = document.createElement('select');
    entries.id = `${id}Entry`;
    entries.hidden = true;
    let bytes = null, name = '', names = [];
    // The tactics chosen now: {bytes, name}, or {error}.
    function chosen() {
      if (entries.hidden) return { bytes, name };
      if (!names.length) return { error: '' };
      const i = Math.max(0, entries.selectedIndex);
      const r = M.extractEntry(bytes, name, i);
      return r.error !== undefined ? r : { bytes: r.bytes, name: `${names[i]} in ${name}` };
    }
    const tell = () => { if (onChoice) { const c = bytes && chosen(); onChoice(c && c.error === undefined ? c : null); } };
    // OK pressed while the file is still being read waits for it.
    let reading = null;
    file.addEventListener('change', () => { reading = read(); });
    async function read() {
      const f = file.files[0];
      if (!f) return;
      bytes = await fileBytes(f);
      name = f.name;
      entries.textContent = '';
      const isImage = name.toUpperCase().includes('.ADF');
      entries.hidden = !isImage;
      if (isImage) {
        // A refusal shows in the list: the dialog stays.
        const r = M.listEntries(bytes, name);
        names = r.names || [];
        names.forEach((n, i) => entries.add(new Option(printableName(n), String(i))));
        if (r.error !== undefined) entries.add(new Option(r.error, '-1'));
      }
      tell();
    }
    entries.addEventListener('change', tell);
    form.append(labelled('Tactics file or image:', file), entries, ...(extra || []));
    if ((await ask(text, okCancel, caption, form)) !== 'yes') return null;
    await reading;
    if (!bytes) return null;
    const c = chosen();
    if (c.error === '') return null;
    return result(c);
  }

  // Compare With: another tactics file, or an entry of an image.
  async function compareWith() {
    const c = await chooseTactics('Ring the positions of another tactic on this one:', 'Compare With', 'compare');
    if (!c) return;
    const r = await act((ed) => ed.setCompare(c.bytes, c.name), true);
    if (r && r.error === undefined) say(`Comparing with ${c.name}`);
  }

  const about = () => notice(`${document.title.replace(/ - .*/, '')} ${document.body.dataset.version || ''}\n\n` +
    'Edits the tactics of VORN! in this page, with nothing sent anywhere.');

  function say(text) {
    message = text || '';
    if (doc.editor) showStatus();
  }

  function togglePanel(name) {
    panels[name] = !panels[name];
    const id = { overview: 'overview', problems: 'problemsPanel', keys: 'keysPanel' }[name];
    $(id).hidden = !panels[name];
    if (name === 'keys' && panels.keys) fillKeyList();
    if (name === 'problems' && panels.problems) showProblems();
    overviewKey = '';
    layout();
  }

  // ---- Commands: the table's, run as their keys or menus run them ----

  Object.assign(commandHandlers, {
    save: () => save(),
    open: () => $('fileInput').click(),
    keys: () => togglePanel('keys'),
    overview: () => togglePanel('overview'),
    problems: () => togglePanel('problems'),
    zoomIn: () => setZoom(zoom * 1.25, pointerClient()),
    zoomOut: () => setZoom(zoom / 1.25, pointerClient()),
    fit: () => setZoom(1),
    pairs: () => editPairs(),
    copyStateTo: () => copyStateTo(),
    compare: () => compareWith(),
    about: () => about(),
    animatedGif: () => PageExport.animatedGifDialog({ C, editor: doc.editor, stateNames, download, name: documentName() }),
    exportPicture: () => PageExport.picture(view, documentName(), download),
    exportSheet: () => PageExport.sheet(C, doc.editor, documentName(), download),
  });

  // The name of the document on show: the file's, or the image entry's.
  const documentName = () => (doc.kind === 'image' ? doc.entryNames[doc.entry] : doc.name);

  // Where the pointer is over the view, client coordinates; null elsewhere.
  function pointerClient() {
    if (!pointer) return null;
    const b = view.getBoundingClientRect();
    const x = b.left + 1 + pointer.x * scale, y = b.top + 1 + pointer.y * scale;
    const room = scroller.getBoundingClientRect();
    return x >= room.left && x <= room.right && y >= room.top && y <= room.bottom ? { x, y } : null;
  }

  // Runs a command as its key or menu does: asked first where it has a
  // question; the page's own are the handlers'.
  async function runCommand(name) {
    const c = commandNamed[name];
    if (!c || (!doc.editor && c.needsDocument)) return;
    // New documents, links and kept work: the documents' own.
    if (docs && docs.commands[name]) { await docs.commands[name](); return; }
    if (commandHandlers[name] && (!doc.editor || !c.edits || doc.editor.state().enabled[name])) {
      await commandHandlers[name]();
      return;
    }
    if (!doc.editor || !doc.editor.state().enabled[name]) return;
    if (c.question && (await askQuestion(c.question)) !== 'yes') return;
    const r = await act((ed) => ed.run(name), true);
    if (r && r.message !== undefined) say(r.message);
    if (name === 'play') {
      if (doc.editor.state().playing) { say('Playing: drag the ball; click a player to give him the ball'); animate(); }
      else { stopAnimation(); say(''); refresh(); }
    }
    if (name === 'replay') animate();
  }

  // A key event as the table writes keys: "Ctrl+Shift+Z", "F2", "Space";
  // Cmd is Ctrl on a Mac. Letters by what they type, or by their place when
  // Alt types something else.
  function keyName(e) {
    let k = e.key === ' ' ? 'Space' : e.key.length === 1 ? e.key.toUpperCase() : e.key;
    if (/^Key[A-Z]$/.test(e.code) && !/^[A-Z]$/.test(k) && (e.altKey || e.ctrlKey || e.metaKey)) k = e.code.slice(3);
    // The plus, equals and minus keys whatever Shift does to them.
    const shift = e.shiftKey && !['+', '=', '-', '_'].includes(k);
    return (e.ctrlKey || e.metaKey ? 'Ctrl+' : '') + (e.altKey ? 'Alt+' : '') + (shift ? 'Shift+' : '') + k;
  }
  // The table's keys in the same order of modifiers.
  const normalKey = (key) => {
    const parts = key.split('+');
    const k = key.endsWith('++') ? '+' : parts[parts.length - 1];
    const has = (m) => parts.slice(0, -1).includes(m);
    return (has('Ctrl') ? 'Ctrl+' : '') + (has('Alt') ? 'Alt+' : '') + (has('Shift') ? 'Shift+' : '') + k;
  };
  const commandForKey = {};
  for (const c of commands) for (const k of c.keys) commandForKey[normalKey(k)] = c.name;

  document.addEventListener('keydown', (e) => {
    if (!$('dialog').hidden) return;
    if (menus.isOpen() && e.key === 'Escape') { menus.close(); e.preventDefault(); return; }
    const typing = /^(INPUT|SELECT|TEXTAREA)$/.test(e.target.tagName);
    const name = commandForKey[keyName(e)];
    const plain = !e.ctrlKey && !e.metaKey && !e.altKey && !/^F\d+$/.test(e.key);
    if (name && !(typing && plain) && (doc.editor ? doc.editor.state().enabled[name] || commandHandlers[name] :
      !commandNamed[name].needsDocument)) {
      e.preventDefault();
      runCommand(name);
      return;
    }
    // A command's key that is off now is still the page's, not the browser's.
    if (name && (/^F\d+$/.test(e.key) || (!doc.editor && !(typing && plain)))) e.preventDefault();
    if (typing || !doc.editor || e.target.closest('#menubar, .menu')) return;
    pitchKey(e);
  });

  // The pitch's keys: the core's table; in play, the shirts' digits give the
  // ball and Esc stops.
  function pitchKey(e) {
    const mods = modsOf(e) | (e.metaKey && !isMac ? 8 : 0);
    const code = e.key.length === 1 ? e.key.charCodeAt(0) : C.pitchKeys[e.key] || 0;
    if (!code) return;
    const s = doc.editor.state();
    if (s.playing) {
      if (mods) return;
      if (e.key === 'Escape') { e.preventDefault(); runCommand('play'); return; }
      if (/^[0-9]$/.test(e.key)) {
        e.preventDefault();
        const digit = Number(e.key);
        act((ed) => ed.givePossession(digit >= 2 ? digit - 1 : digit === 0 ? 9 : 10), true).then(animate);
      }
      return;
    }
    let used = false;
    act((ed) => { const r = ed.pitchKey(code, mods); used = r.used === true; return r; });
    if (used) e.preventDefault();
  }

  $('lstState').addEventListener('change', (e) => {
    const i = e.target.selectedIndex;
    if (doc.editor && doc.editor.state().playing) act((ed) => ed.playState(i), true).then(animate);
    else act((ed) => ed.selectState(i));
  });
  const commandButtons = [...document.querySelectorAll('[data-command]')];
  for (const b of commandButtons) {
    const c = commandNamed[b.dataset.command];
    b.textContent = c.label;
    b.title = c.keys.length ? `${c.what} (${c.keys.map(keyText).join(', ')})` : c.what;
    b.addEventListener('click', () => runCommand(c.name));
  }

  // ---- The toolbar and the menu bar, from the command table ----

  // Where the page puts the table's commands; one the lists leave out goes
  // after the command before it in the table, so that a command given to
  // the page shows without more. '-' separates groups; '@name' is an item
  // of the page's own.
  const menuPlaces = [
    ['File', ['open', '@openForWriting', '-', 'newFromTemplate', 'save', 'saveAs', '-', 'exportPicture', 'exportSheet',
      'animatedGif', '-', 'shareLink', 'openLink']],
    ['Edit', ['undo', 'redo', '-', 'copyFrame', 'pasteFrame', 'restoreFrame', '-', 'mirrorFrame', 'mirrorState',
      'copyToAllZones', '-', 'pairs', 'toggleAnchor', 'fillState', 'copyStateTo', 'swap', '-', 'blendWith']],
    ['View', ['zoomIn', 'zoomOut', 'fit', '-', 'ghost', 'overview', 'problems', '@shapePanel', 'compare',
      '@stopComparing', 'matchUp', '-', 'showHull', 'showLines', 'showHole', 'showMesh', '-',
      'symmetric', 'liveFill', '-', 'gridOff', 'grid16', 'grid32', 'grid64', 'nextGrid']],
    ['Play', ['play', 'replay', '-', ...setPieces.map((n, i) => `@setPiece${i}`), '-',
      ...M.playSpeeds().map((v, i) => `@speed${i}`)]],
    ['Help', ['keys', 'about']],
  ];
  // The commands that are on or off.
  const toggles = new Set(['ghost', 'overview', 'problems', 'keys', 'symmetric', 'liveFill', 'play', 'toggleAnchor',
    'gridOff', 'grid16', 'grid32', 'grid64']);
  const toolbarGroups = [
    ['zoomIn', 'zoomOut', 'fit'],
    ['toggleAnchor', 'fillState', 'symmetric', 'liveFill', 'swap'],
    ['compare', 'problems'],
    ['play', 'replay'],
  ];
  const ownItems = {
    openForWriting: { label: 'Open for Writing…', run: () => $('btnOpenHandle').click(), always: true,
      shown: () => canWriteBack },
    stopComparing: { label: 'Stop Comparing', run: () => act((ed) => ed.clearCompare(), true),
      enabled: (s) => s.comparing },
  };
  M.playSpeeds().forEach((v, i) => {
    ownItems[`speed${i}`] = {
      label: `Speed: ${v} units a second${v === M.defaultPlaySpeed ? ' (a fast run)' : ''}`,
      checked: () => doc.editor.playSpeed() === v,
      run: () => act((ed) => ed.setPlaySpeed(v)),
    };
  });
  setPieces.forEach((n, i) => {
    ownItems[`setPiece${i}`] = { label: n, run: () => act((ed) => ed.setPiece(i), true).then(() => {
      say(`${n}: drag the ball, or give it to a shirt`);
      animate();
    }) };
  });
  PageMenus.placeCommands(menuPlaces, commands);

  for (const group of toolbarGroups) {
    const g = document.createElement('div');
    g.className = 'group';
    for (const name of group) {
      const c = commandNamed[name];
      if (!c) continue;
      const b = document.createElement('button');
      b.dataset.command = name;
      b.textContent = c.label;
      b.title = c.keys.length ? `${c.what} (${c.keys.map(keyText).join(', ')})` : c.what;
      if (toggles.has(name))
        b.setAttribute('aria-pressed', 'false');
      b.addEventListener('click', () => runCommand(name));
      g.appendChild(b);
      commandButtons.push(b);
    }
    $('toolbar').appendChild(g);
  }

  // A menu item of the bar: the table's command, or one of the page's own.
  function menuItem(item) {
    const s = doc.editor ? doc.editor.state() : null;
    if (item.startsWith('@')) {
      const own = ownItems[item.slice(1)];
      if (own.shown && !own.shown()) return null;
      return { label: own.label, keys: [], enabled: own.always || (!!s && (!own.enabled || own.enabled(s))),
        checked: own.checked && s ? own.checked() : null, run: own.run };
    }
    const c = commandNamed[item];
    return {
      label: c.menuLabel,
      keys: c.keys.map(keyText),
      // With no document, what the table says; with one, the session's rule
      // for its edits, the page's own commands always.
      enabled: !s ? !c.needsDocument : !!(docs && docs.commands[item]) || (!!commandHandlers[item] && !c.edits) ||
        !!s.enabled[item],
      checked: s && toggles.has(item) ? checked(s, item) : null,
      run: () => runCommand(item),
    };
  }
  const menus = PageMenus.menuBar($('menubar'), menuPlaces, menuItem);

  $('lstADF').addEventListener('change', (e) => editEntry(e.target.selectedIndex));
  $('btnEdit').addEventListener('click', () => editEntry($('lstADF').selectedIndex));
  $('btnExtract').addEventListener('click', () => extractEntry());
  $('btnReplace').addEventListener('click', () => insertEntry());
  $('insertFile').addEventListener('change', (e) => {
    const f = e.target.files[0];
    $('edtShortName').value = f ? shortNameOf(f.name) : '';
  });
  $('edtShortName').addEventListener('input', (e) => { e.target.value = e.target.value.toLowerCase(); });

  $('fileInput').addEventListener('change', async (e) => {
    const f = e.target.files[0];
    e.target.value = '';
    if (f) await openFile(f, null);
  });
  if (canWriteBack) {
    $('btnOpenHandle').hidden = false;
    $('btnOpenHandle').addEventListener('click', async () => {
      let handle;
      try {
        [handle] = await window.showOpenFilePicker({ types: [{ description: 'Tactics file or disk image',
          accept: { 'application/octet-stream': ['.tac', '.adf'] } }] });
      } catch (e) { return; }
      await openFile(await handle.getFile(), handle);
    });
  }
  document.addEventListener('dragover', (e) => { e.preventDefault(); document.body.classList.add('dragover'); });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragover'));
  document.addEventListener('drop', async (e) => {
    e.preventDefault();
    document.body.classList.remove('dragover');
    const item = e.dataTransfer.items && e.dataTransfer.items[0];
    let handle = null;
    if (item && item.getAsFileSystemHandle) {
      try { handle = await item.getAsFileSystemHandle(); } catch (err) { handle = null; }
      if (handle && handle.kind !== 'file') handle = null;
    }
    const f = e.dataTransfer.files[0];
    if (f) await openFile(f, handle);
  });
  window.addEventListener('beforeunload', (e) => {
    if (doc.editor && doc.editor.state().modified) { e.preventDefault(); e.returnValue = ''; }
  });
  window.addEventListener('resize', () => layout());
  // The room the pitch has changes with the panels beside it as well.
  let roomSize = '';
  new ResizeObserver(() => {
    const now = `${scroller.clientWidth}x${scroller.clientHeight}`;
    if (now !== roomSize) { roomSize = now; layout(); }
  }).observe(scroller);
  document.body.dataset.version = document.querySelector('meta[name="version"]') ?
    document.querySelector('meta[name="version"]').content : '';

  // The shape of the tactic: its panel, overlays, Blend With and Match-up With.
  const shape = PageShape.install({ M, C, doc, commandHandlers, paintHooks, panels, toggles, ownItems, menuPlaces, act, say,
    chooseTactics, ask, labelled, makeInput, okCancel, stateNames, refresh, layout, onNextFrame,
    shown: () => shown });
  docs = VornDocuments.install({ M, doc, constants: C, commands, ask, notice, showError, result, download,
    openBytes, refresh, showSaveMode, runCommand });
  showSaveMode();
  document.body.dataset.ready = 'true';
  // For the tests and the benchmarks: the page's state, read only.
  // The other scripts of the page add their commands' handlers to
  // commandHandlers (a command of the table given to the page shows in its
  // menu by itself) and open documents with openBytes.
  window.vornPage = { doc, paints, commands, viewScale: () => scale, commandHandlers, ownItems, runCommand, openBytes,
    refresh: () => refresh(), say, documents: docs, shape };
  // Settled once the start has offered the kept work and opened a link.
  window.vornPage.started = docs.start();
})();
