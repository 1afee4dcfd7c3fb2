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

  function ask(text, buttons, caption) {
    return new Promise((resolve) => {
      const dlg = $('dialog');
      $('dialogCaption').textContent = caption;
      $('dialogText').textContent = text;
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
        }
      }
      document.addEventListener('keydown', onKey, true);
      dlg.hidden = false;
      row.firstChild.focus();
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

  // ---- The editor ----

  const view = $('pbxRender');
  const ctx = view.getContext('2d');
  const field = document.createElement('canvas');
  const fieldCtx = field.getContext('2d');
  let scale = 1;         // CSS pixels per view pixel
  let density = 1;       // device pixels per CSS pixel
  let fieldKey = '';
  let pointer = null;    // the last view point under the pointer
  const paints = { count: 0, last: 0 }; // for the benchmarks

  function startEditor(bytes, name, isNew) {
    doc.editor = new M.Editor(bytes, name, isNew === true);
    doc.editor.listen(onNotice);
    docs.editorStarted(doc.editor);
    $('controlBar').hidden = false;
    $('drawArea').hidden = false;
    $('overview').hidden = false;
    const lst = $('lstState');
    if (!lst.options.length) stateNames.forEach((n, i) => lst.add(new Option(n, String(i))));
    lst.selectedIndex = 0;
    fieldKey = '';
    layout();
    lst.focus();
  }

  function closeEditor() {
    if (doc.editor) doc.editor.delete();
    doc.editor = null;
    $('controlBar').hidden = true;
    $('drawArea').hidden = true;
    $('overview').hidden = true;
  }

  // The view fills the page's height, at the screen's own density.
  function layout() {
    if (!doc.editor) return;
    const room = Math.max(200, window.innerHeight - view.getBoundingClientRect().top - 40);
    scale = Math.max(1, Math.floor(room / C.viewHeight * 4) / 4);
    density = window.devicePixelRatio || 1;
    view.style.width = `${C.viewWidth * scale}px`;
    view.style.height = `${C.viewHeight * scale}px`;
    view.width = Math.round(C.viewWidth * scale * density);
    view.height = Math.round(C.viewHeight * scale * density);
    field.width = view.width;
    field.height = view.height;
    fieldKey = '';
    refresh();
  }

  function paint() {
    const ed = doc.editor;
    const s = ed.state();
    const k = scale * density;
    const key = `${s.state}/${s.zone}/${view.width}`;
    if (key !== fieldKey) {
      fieldCtx.setTransform(k, 0, 0, k, 0, 0);
      PitchCanvas.paintField(fieldCtx, C, ed.field());
      fieldKey = key;
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(field, 0, 0);
    ctx.setTransform(k, 0, 0, k, 0, 0);
    const players = ed.players();
    if (players.error === undefined) PitchCanvas.paintPlayers(ctx, C, players);
    paints.count++;
    paints.last = performance.now();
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
      if (b.hasAttribute('aria-pressed')) b.setAttribute('aria-pressed', String(s.checked[b.dataset.command]));
    }
    paintOverview(s, frames);
    showStatus(s);
  }

  function showStatus(s) {
    s = s || doc.editor.state();
    let text = `${stateNames[s.state]} · zone ${s.zone} of ${s.zoneCount} · frame ${s.frame}`;
    if (pointer) {
      text += ` · pointer ${pointer.x}, ${pointer.y}`;
      const under = doc.editor.readoutAt(pointer.x, pointer.y);
      if (under) text += ` · ${under}`;
    }
    if (s.modified) text += ' · changed';
    $('status').textContent = text;
  }

  // The zones of the state, each a small picture of its frame.
  let overviewKey = '';
  function paintOverview(s, frames) {
    const grid = $('zoneGrid');
    const columns = s.zoneCount === 12 ? 3 : s.zoneCount;
    const w = 60, h = Math.round(60 * C.viewHeight / C.viewWidth);
    const key = `${s.state}`;
    if (key !== overviewKey) {
      grid.textContent = '';
      grid.style.gridTemplateColumns = `repeat(${columns}, ${w + 4}px)`;
      // Laid out as on the pitch: zone rectangles sorted by row, then column.
      const zones = doc.editor.zones();
      const order = zones.map((z, i) => i + 1).sort((a, b) =>
        zones[a - 1].top - zones[b - 1].top || zones[a - 1].left - zones[b - 1].left);
      for (const z of order) {
        const c = document.createElement('canvas');
        c.width = w * density; c.height = h * density;
        c.style.width = `${w}px`; c.style.height = `${h}px`;
        c.dataset.zone = String(z);
        c.title = `Zone ${z}`;
        c.addEventListener('click', () => {
          const r = zones[z - 1];
          act((ed) => { ed.mouseDown(false, r.left, r.top); ed.mouseUp(); });
        });
        grid.appendChild(c);
      }
      overviewKey = key;
    }
    const first = s.frame - s.zone + 1;
    for (const c of grid.children) {
      const z = Number(c.dataset.zone);
      c.classList.toggle('current', z === s.zone);
      if (frames && !frames.has(first + z - 1)) continue;
      const g = c.getContext('2d');
      const k = w * density / C.viewWidth;
      g.setTransform(k, 0, 0, k, 0, 0);
      g.fillStyle = PitchCanvas.rgb(C.colours.background);
      g.fillRect(0, 0, C.viewWidth, C.viewHeight);
      g.strokeStyle = PitchCanvas.rgb(C.colours.marking);
      g.lineWidth = 2;
      g.strokeRect(C.margin, C.margin, C.viewWidth - 2 * C.margin, C.viewHeight - 2 * C.margin);
      const p = doc.editor.positions(first + z - 1).positions;
      g.fillStyle = PitchCanvas.rgb(C.colours.disc);
      const sx = (C.viewWidth - 2 * C.margin) / 912, sy = (C.viewHeight - 2 * C.margin) / 1392;
      for (let i = 0; i < p.length; i += 2) {
        g.beginPath();
        g.arc(C.margin + p[i] * sx, C.margin + p[i + 1] * sy, 12, 0, 2 * Math.PI);
        g.fill();
      }
    }
  }

  // Runs an editing call; a refusal is shown, and the view follows.
  // Runs an editing call; the view follows what the core's notices say
  // changed (a change of the page's own view, as the ghost, says so itself).
  // A refusal is shown.
  let heard = null;      // the notices of the call running now
  function onNotice(n) {
    if (!heard) return;
    heard.changes |= n.changes;
    for (const f of n.frames) heard.frames.add(f);
  }
  async function act(fn, viewChanged) {
    const ed = doc.editor;
    if (!ed) return;
    let r;
    heard = { changes: 0, frames: new Set() };
    try { r = fn(ed); } finally {
      const h = heard;
      heard = null;
      if (h.changes || viewChanged) refresh(h.changes & kinds.frame ? null : h.frames);
    }
    if (r && r.error !== undefined) await result(r);
  }

  function viewPoint(e) {
    const b = view.getBoundingClientRect();
    // The border is one CSS pixel; the view starts inside it.
    return { x: Math.floor((e.clientX - b.left - 1) / scale), y: Math.floor((e.clientY - b.top - 1) / scale) };
  }

  // A press: the left button alone grabs, as on the desktop; the second
  // press of a double click does not (only the mouse's event counts clicks).
  function press(e, clicks) {
    const p = viewPoint(e);
    pointer = p;
    const leftAlone = e.button === 0 && e.buttons === 1 && !e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey && clicks < 2;
    act((ed) => ed.mouseDown(leftAlone, p.x, p.y));
  }
  view.addEventListener('pointerdown', (e) => {
    if (!doc.editor) return;
    view.setPointerCapture(e.pointerId);
    if (e.pointerType !== 'mouse') press(e, 1);
  });
  view.addEventListener('mousedown', (e) => { if (doc.editor) press(e, e.detail); });
  view.addEventListener('pointermove', (e) => {
    if (!doc.editor) return;
    const p = viewPoint(e);
    pointer = p;
    const ed = doc.editor;
    const before = ed.state();
    const r = ed.mouseMove(p.x, p.y);
    if (r.error !== undefined) { refresh(); result(r); return; }
    const after = ed.state();
    // A drag repaints the players only; buttons follow the first change.
    if (after.dragging && after.frameModified === before.frameModified && after.zone === before.zone) {
      paint();
      showStatus(after);
    } else if (after.zone !== before.zone || after.frameModified !== before.frameModified) {
      refresh();
    } else {
      showStatus(after);
    }
  });
  const release = () => { if (doc.editor) act((ed) => ed.mouseUp()); };
  view.addEventListener('pointerup', release);
  // The first button released ends a drag or sweep, whatever is still held.
  view.addEventListener('mouseup', release);
  view.addEventListener('pointercancel', release);
  view.addEventListener('pointerleave', () => { pointer = null; if (doc.editor) showStatus(); });
  view.addEventListener('contextmenu', (e) => e.preventDefault());
  view.addEventListener('blur', () => { if (doc.editor && doc.editor.state().keyPlayer) act((ed) => ed.clearKeyPlayer()); });

  // The view's own keys: players by shirt number, nudges, neighbouring zones.
  view.addEventListener('keydown', (e) => {
    if (!doc.editor) return;
    // The core's table decides; the page only names the key.
    const mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
    const code = e.key.length === 1 ? e.key.charCodeAt(0) : C.pitchKeys[e.key] || 0;
    if (!code) return;
    let used = false;
    act((ed) => { const r = ed.pitchKey(code, mods); used = r.used === true; return r; });
    if (used) e.preventDefault();
  });

  // A key event as the table writes keys: "Ctrl+Shift+Z", "F2", "Space".
  function keyName(e) {
    const k = e.key === ' ' ? 'Space' : e.key.length === 1 ? e.key.toUpperCase() : e.key;
    return (e.ctrlKey || e.metaKey ? 'Ctrl+' : '') + (e.altKey ? 'Alt+' : '') + (e.shiftKey ? 'Shift+' : '') + k;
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

  // The pitch view's own keys; the commands' keys come from the table.
  const pitchKeys = 'In the pitch view (Tab to it):\n2 to 9, 0 (10), 1 (11)\tchoose the player by shirt number\n' +
    'Space, Shift+Space\tchoose the next or previous player\nArrows\tmove the chosen player by one pitch unit\n' +
    'Shift+Arrows\tmove it by ' + C.coarseStep + ' pitch units\nCtrl+Arrows\tchoose the neighbouring zone';
  const keysText = () => 'Keys of the editor\n\nAnywhere in the page:\n' +
    commands.filter((c) => c.keys.length).map((c) => `${c.keys.join(', ')}\t${c.what}`).join('\n') +
    '\n\n' + pitchKeys;

  // Runs a command as its key or button does: asked first where it has a
  // question; Save and Keys are the page's own.
  async function runCommand(name) {
    const c = commandNamed[name];
    if (docs.commands[name]) { await docs.commands[name](); return; }
    if (!doc.editor || !doc.editor.state().enabled[name]) return;
    if (name === 'save') { await save(); return; }
    if (name === 'keys') { await notice(keysText()); return; }
    if (c.question && (await askQuestion(c.question)) !== 'yes') return;
    await act((ed) => ed.run(name), name === 'ghost');
  }

  document.addEventListener('keydown', (e) => {
    if (!$('dialog').hidden) return;
    const name = commandForKey[keyName(e)];
    if (!name || (!doc.editor && !docs.commands[name])) return;
    e.preventDefault();
    runCommand(name);
  });

  $('lstState').addEventListener('change', (e) => act((ed) => ed.selectState(e.target.selectedIndex)));
  const commandButtons = [...document.querySelectorAll('[data-command]')];
  for (const b of commandButtons) {
    const c = commandNamed[b.dataset.command];
    b.textContent = c.label;
    b.title = c.keys.length ? `${c.what} (${c.keys.join(', ')})` : c.what;
    b.addEventListener('click', () => runCommand(c.name));
  }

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

  const docs = VornDocuments.install({ M, doc, constants: C, commands, ask, notice, showError, result, download,
    openBytes, refresh, showSaveMode, runCommand });
  showSaveMode();
  document.body.dataset.ready = 'true';
  // For the tests and the benchmarks: the page's state, read only.
  window.vornPage = { doc, paints, commands, viewScale: () => scale, documents: docs };
  docs.start();
})();
