// The page's documents beyond opening a file: New and New From Template...,
// Save As..., share links (Share Link..., Open Link..., a link the page is
// opened with) and the unsaved work the browser keeps (offered back at the
// start, File > Recover...). A document made here or opened from a link is
// kept nowhere yet: Save downloads NAME.tac, or writes through the browser's
// file access once the person chose a place with Save As....
//
// page.js hands over what it owns (the core, the document, its dialogs,
// opening and saving) through install(); it then runs the commands named in
// `commands`, tells editorStarted() of each editor and saved() of each save.
'use strict';

const VornDocuments = (() => {
  function install(page) {
    const { M, doc } = page;
    const $ = (id) => document.getElementById(id);
    // The browser's save picker; tests put one of their own in its place.
    const seams = {
      savePicker: typeof window.showSaveFilePicker === 'function'
        ? (options) => window.showSaveFilePicker(options) : null,
    };

    // ---- Dialogs with a text field ----

    // The page's dialog with a text box under its text: resolves to
    // {answer, value}. The box is selected (ready to copy) or, when editable,
    // has the focus.
    async function askWithText(caption, text, value, buttons, { editable = false, rows = 4 } = {}) {
      const box = document.createElement('textarea');
      box.id = 'dialogValue';
      box.value = value;
      box.rows = rows;
      box.readOnly = !editable;
      box.spellcheck = false;
      box.style.cssText = 'display:block;margin:0 16px 12px;width:calc(100% - 32px);min-width:420px;font:12px monospace;word-break:break-all';
      $('dialogButtons').before(box);
      const answered = page.ask(text, buttons, caption);
      box.focus();
      if (!editable) box.select();
      box.addEventListener('keydown', (e) => {
        if (e.key === 'Enter' && editable) { e.preventDefault(); $('dialogButtons').firstChild.click(); }
      });
      const answer = await answered;
      const result = { answer, value: box.value };
      box.remove();
      return result;
    }

    // ---- New documents ----

    // Opens bytes as a new document named name, kept nowhere yet; origin
    // says where it came from (for the kept copy).
    async function openNew(bytes, name, origin) {
      const opened = await page.openBytes(bytes, name || 'Untitled.tac', null, true);
      if (opened === false || !doc.editor) return false;
      current.origin = origin;
      return true;
    }

    async function newDocument() {
      await openNew(M.defaultTactics(), 'Untitled.tac', 'new');
    }

    // A small picture of a tactic: its first frame, painted as the pitch is.
    function picture(bytes) {
      const ed = new M.Editor(bytes, 'picture', true);
      const C = page.constants;
      const k = 0.35 * (window.devicePixelRatio || 1);
      const c = document.createElement('canvas');
      c.width = Math.round(C.viewWidth * k);
      c.height = Math.round(C.viewHeight * k);
      c.style.width = `${Math.round(C.viewWidth * 0.35)}px`;
      c.style.height = `${Math.round(C.viewHeight * 0.35)}px`;
      const g = c.getContext('2d');
      g.setTransform(k, 0, 0, k, 0, 0);
      PitchCanvas.paintField(g, C, ed.field());
      PitchCanvas.paintPlayers(g, C, ed.players());
      ed.delete();
      return c;
    }

    async function newFromTemplate() {
      const list = M.templates();
      const grid = document.createElement('div');
      grid.id = 'templateList';
      grid.style.cssText = 'display:flex;gap:10px;margin:0 16px 12px;flex-wrap:wrap';
      let chosen = 0;
      const items = list.map((t, i) => {
        const b = document.createElement('button');
        b.dataset.template = t.name;
        b.title = t.summary;
        b.style.cssText = 'display:flex;flex-direction:column;align-items:center;gap:4px;padding:6px';
        b.append(picture(t.bytes), t.name);
        b.addEventListener('click', () => { chosen = i; select(); });
        b.addEventListener('dblclick', () => { chosen = i; $('dialogButtons').firstChild.click(); });
        return b;
      });
      const select = () => items.forEach((b, i) => {
        b.setAttribute('aria-pressed', String(i === chosen));
        b.style.outline = i === chosen ? '2px solid #000080' : '';
      });
      select();
      grid.append(...items);
      $('dialogButtons').before(grid);
      const answer = await page.ask('Choose a formation: it opens as a new document.', [['OK', 'ok'], ['Cancel', 'cancel']],
        'New From Template');
      grid.remove();
      if (answer !== 'ok') return;
      await openNew(list[chosen].bytes, `${list[chosen].name}.tac`, 'template');
    }

    // ---- Saving ----

    const tacticsTypes = [{ description: 'VORN! tactics file', accept: { 'application/octet-stream': ['.tac'] } }];

    function showName() {
      $('docName').textContent = `[${doc.name.toLowerCase()}]`;
      document.title = `VORN! Tactics Editor - [${doc.name.toLowerCase()}]`;
      if (page.showSaveMode) page.showSaveMode();
    }

    // Save As...: the tactic on show as a tactics file, through the save
    // picker where the browser has one (Save then writes there), else
    // downloaded under the name the person gives.
    async function saveAs() {
      const ed = doc.editor;
      if (!ed) return false;
      const out = await page.result(ed.saveBytes());
      if (!out) return false;
      page.refresh();
      const suggested = M.downloadName(doc.kind === 'image' ? doc.entryNames[doc.entry].toLowerCase() : doc.name) || 'Untitled.tac';
      let handle = null;
      let name;
      if (seams.savePicker) {
        try {
          handle = await seams.savePicker({ suggestedName: suggested, types: tacticsTypes });
        } catch (e) {
          if (e && e.name === 'AbortError') return false;
          await page.showError(String(e && e.message || e));
          return false;
        }
        try {
          const w = await handle.createWritable();
          await w.write(out.bytes);
          await w.close();
        } catch (e) {
          await page.showError(String(e && e.message || e));
          return false;
        }
        name = handle.name;
      } else {
        const r = await askWithText('Save As', 'The tactics file is downloaded under this name:', suggested,
          [['Save', 'ok'], ['Cancel', 'cancel']], { editable: true, rows: 1 });
        if (r.answer !== 'ok') return false;
        name = M.downloadName(r.value);
        if (!name) return false;
        page.download(out.bytes, name);
      }
      Object.assign(doc, { kind: 'tactics', name, handle, opened: out.bytes, entry: -1, entryNames: [] });
      $('imagePanel').hidden = true;
      ed.markSaved();
      page.refresh();
      showName();
      await saved(handle ? 'written' : 'downloaded');
      return true;
    }

    // ---- Share links ----

    const pageAddress = () => location.href.split('#')[0];

    async function shareLink() {
      const ed = doc.editor;
      if (!ed) return;
      const name = doc.kind === 'image' ? doc.entryNames[doc.entry].toLowerCase() : doc.name;
      const link = pageAddress() + await VornShare.fragmentOf(M, ed.workingBytes(), name);
      let copied = false;
      try {
        if (navigator.clipboard && navigator.clipboard.writeText) {
          await navigator.clipboard.writeText(link);
          copied = true;
        }
      } catch (e) { copied = false; }
      const text = (copied ? 'The link is on the clipboard. ' : '') +
        'It holds the whole tactic: whoever opens it sees it as a new document. A link to a copy of the page on ' +
        'your own computer works only there: the receiver can paste it into Open Link... of any copy.';
      await askWithText('Share Link', text, link, [['Copy', 'copy'], ['Close', 'ok']]).then(async (r) => {
        if (r.answer !== 'copy') return;
        try { await navigator.clipboard.writeText(link); } catch (e) { document.execCommand('copy'); }
      });
    }

    // Opens a link's tactic as a new document; a bad link is said and
    // changes nothing. False then.
    async function openLinkText(text) {
      if (!VornShare.supported()) {
        await page.showError('This browser cannot read share links (it has no compression streams).');
        return false;
      }
      const r = await VornShare.open(M, text);
      if (r.error !== undefined) { await page.showError(r.error); return false; }
      return openNew(r.bytes, r.name || 'Shared.tac', 'link');
    }

    async function openLink() {
      const r = await askWithText('Open Link', 'Paste a share link, or the part of it from #tac=:', '',
        [['Open', 'ok'], ['Cancel', 'cancel']], { editable: true, rows: 4 });
      if (r.answer !== 'ok' || !r.value.trim()) return;
      await openLinkText(r.value);
    }

    // A link the page was opened with (or given later in the address bar):
    // taken out of the address, so that a reload does not open it again.
    async function openFromAddress() {
      if (!/(^#|&)tac=/.test(location.hash)) return;
      const link = location.hash;
      history.replaceState(null, '', pageAddress());
      await openLinkText(link);
    }

    // ---- Kept work ----

    // The document this tab works on: its record's id, where it came from,
    // and whether it was downloaded since its last change.
    const current = { id: null, origin: 'file', downloaded: false, changed: false };
    let keepTimer = 0;
    let storageWorks = true;

    function recordOf() {
      const ed = doc.editor;
      return {
        id: current.id,
        name: doc.kind === 'image' ? doc.entryNames[doc.entry].toLowerCase() : doc.name,
        origin: doc.kind === 'image' ? `${doc.entryNames[doc.entry]} in ${doc.name}` : current.origin,
        bytes: ed.workingBytes(),
        // What it was opened as (or last saved as), to come back unsaved.
        opened: doc.kind === 'tactics' ? doc.opened : null,
        savedAt: Date.now(),
        downloaded: current.downloaded,
        // Changed since last written or downloaded, and still unsaved (an
        // undo back to the saved set leaves nothing to offer).
        changed: current.changed && ed.state().modified,
      };
    }

    async function keep() {
      keepTimer = 0;
      if (!doc.editor || !storageWorks || !current.id) return;
      // The document as it is now: another may open while the lock comes.
      const record = recordOf();
      const leftKept = current.downloaded && !current.changed;
      try {
        await VornRecovery.hold(record.id);
        if (record.id !== current.id) {
          // It is no longer this tab's: kept only where editorStarted kept it.
          if (leftKept) await VornRecovery.put(record);
          VornRecovery.letGo(record.id);
          return;
        }
        await VornRecovery.put(record);
      } catch (e) {
        storageWorks = false;
        storageNote();
      }
    }

    function changed() {
      current.changed = true;
      current.downloaded = false;
      clearTimeout(keepTimer);
      keepTimer = setTimeout(keep, 1000);
    }

    // Each editor page.js starts: the kept copy of the one before goes
    // unless it was downloaded and left as it was; the new one is kept from
    // its first change.
    let restoring = null;
    function editorStarted(editor) {
      const before = current.id;
      if (before && !(current.downloaded && !current.changed)) VornRecovery.remove(before).catch(() => {});
      if (before) VornRecovery.letGo(before);
      clearTimeout(keepTimer);
      Object.assign(current, { id: restoring || VornRecovery.newId(), origin: 'file', downloaded: false, changed: false });
      restoring = null;
      const kinds = M.noticeKinds();
      editor.listen((n) => { if (n.changes & (kinds.positions | kinds.frame | kinds.store)) changed(); });
    }

    // After a save: through the file access the copy is no longer needed; a
    // download keeps it, marked (the page cannot know the file was kept).
    async function saved(how) {
      clearTimeout(keepTimer);
      if (!current.id) return;
      if (how === 'written') {
        await VornRecovery.remove(current.id).catch(() => {});
        current.changed = false;
        return;
      }
      current.downloaded = true;
      current.changed = false;
      await keep();
    }

    function when(ms) {
      return M.keptWork('', ms / 1000).text.replace(/^Untitled has unsaved work from (.*)\. Restore it\?$/, '$1');
    }

    async function restore(record) {
      if (!(await VornRecovery.hold(record.id))) return false;
      restoring = record.id;
      const ok = await openNew(record.opened || record.bytes, record.name, record.origin);
      if (!ok) { restoring = null; VornRecovery.letGo(record.id); return false; }
      doc.editor.restoreWork(record.bytes);
      // Unsaved again, as it was left.
      current.changed = true;
      page.refresh();
      await keep();
      return true;
    }

    // At the start: the copies changed since they were last written or
    // downloaded that no open tab works on, each offered with the desktop's
    // words; Restore brings one back unsaved, Discard removes it.
    async function offerKept() {
      let records;
      try { records = await VornRecovery.free(800); } catch (e) { storageWorks = false; storageNote(); return; }
      for (const r of records.filter((k) => k.changed)) {
        const q = M.keptWork(r.name, r.savedAt / 1000);
        const a = await page.ask(q.text, [[q.buttons[0], 'restore'], [q.buttons[1], 'discard']], 'Unsaved work');
        if (a === 'restore') { if (await restore(r)) return; } else await VornRecovery.remove(r.id).catch(() => {});
      }
    }

    // File > Recover...: every kept copy but this tab's own; one that another
    // open tab still works on is listed as such, and neither restored here
    // nor discarded while that tab has it.
    async function recover() {
      let records;
      try { records = await VornRecovery.kept(); } catch (e) { records = []; }
      if (!records.length) { await page.notice('This browser keeps no unsaved work.'); return; }
      const list = document.createElement('select');
      list.id = 'keptList';
      list.size = Math.min(8, records.length);
      list.style.cssText = 'display:block;margin:0 16px 12px;min-width:420px';
      for (const r of records) {
        const state = r.live ? 'open in another tab' : r.changed ? 'unsaved' : r.downloaded ? 'downloaded' : 'kept';
        list.add(new Option(`${r.name} — ${when(r.savedAt)} — ${state} (${r.origin})`, r.id));
      }
      list.selectedIndex = 0;
      $('dialogButtons').before(list);
      const answer = await page.ask('Unsaved work kept in this browser:', [['Restore', 'restore'], ['Discard', 'discard'],
        ['Cancel', 'cancel']], 'Recover');
      const record = records[list.selectedIndex];
      list.remove();
      if (!record || answer === 'cancel') return;
      // Taken by this tab first: not while another one works on it.
      if (!(await VornRecovery.hold(record.id))) {
        await page.notice(`${record.name} is open in another tab of this browser: go on with it there, ` +
          'or close that tab first.');
        return;
      }
      if (answer === 'restore') { await restore(record); return; }
      await VornRecovery.remove(record.id).catch(() => {});
      VornRecovery.letGo(record.id);
    }

    // Said once, in the status bar, where this window keeps no unsaved work
    // for after it closes.
    function storageNote(keeps = 'nothing') {
      const note = $('stStorage');
      if (!note.hidden) return;
      note.textContent = keeps === 'window'
        ? 'Private window: unsaved work is kept only until it closes. Save or download it first.'
        : 'This window keeps no unsaved work (no storage, as in a private window): save or download it first.';
      note.title = note.textContent;
      note.hidden = false;
    }

    async function sayIfPrivate() {
      const keeps = await VornRecovery.keeps();
      if (keeps !== 'all') storageNote(keeps);
    }

    // The start: kept work first, then a link in the address.
    async function start() {
      await sayIfPrivate();
      await offerKept();
      await openFromAddress();
      window.addEventListener('hashchange', () => openFromAddress());
    }

    const commands = {
      new: newDocument, newFromTemplate, saveAs, shareLink, openLink, recover,
    };

    // These commands' buttons, where the page shows no control for them yet:
    // in the header, after Open.
    const anchor = $('btnOpenHandle');
    for (const c of page.commands.filter((t) => commands[t.name]).reverse()) {
      if (document.querySelector(`[data-command="${c.name}"]`)) continue;
      const b = document.createElement('button');
      b.dataset.command = c.name;
      b.textContent = c.label;
      b.title = c.keys.length ? `${c.what} (${c.keys.join(', ')})` : c.what;
      b.addEventListener('click', () => page.runCommand(c.name));
      anchor.after(b);
    }
    // New, where the table has no such command for the page yet.
    if (!page.commands.some((t) => t.name === 'new')) {
      const b = document.createElement('button');
      b.id = 'btnNewDocument';
      b.textContent = 'New';
      b.title = 'A new document: the default line-up, untitled until saved';
      b.addEventListener('click', () => page.runCommand('new'));
      anchor.after(b);
    }
    return { commands, seams, start, editorStarted, saved, openLinkText };
  }
  return { install };
})();
