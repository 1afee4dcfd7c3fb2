// The browser edition in headless Chromium, opened from file:// with no
// network: an image chosen through the file input lists its entries as
// vorn-tac does; an entry edited by a real drag and saved gives the image
// vorn-tac put gives for the same edit; undo brings the bytes back; a refusal
// shows vorn-tac's message; a tactics file opens, and the page needs nothing
// outside itself.
//   node page-test.js PAGE.html VORN-TAC
'use strict';

const assert = require('assert');
const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const fixtures = require('./fixtures.js');

const [pagePath, vornTac] = process.argv.slice(2).map((p) => path.resolve(p));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-web-test-'));
const pageUrl = 'file://' + path.resolve(pagePath);

function vt(args, opts = {}) {
  return spawnSync(vornTac, args, { cwd: work, encoding: 'utf8', ...opts });
}

// The message as vorn-tac prints it, without its name in front.
function vornTacMessage(args) {
  const r = vt(args);
  assert.notStrictEqual(r.status, 0, `vorn-tac ${args.join(' ')} should refuse`);
  return r.stderr.trim().replace(/^vorn-tac: /, '');
}

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

test('the page is one file: no script, style, font or module from outside', async () => {
  const html = fs.readFileSync(pagePath, 'utf8');
  assert.doesNotMatch(html, /<script[^>]+src\s*=/i, 'external script');
  assert.doesNotMatch(html, /<link\b/i, 'linked style or font');
  assert.doesNotMatch(html, /@import|@font-face/i, 'imported style or font');
  assert.doesNotMatch(html, /url\(\s*['"]?(https?:|\/\/|[\w.-]+\.(woff2?|ttf|otf|css|png|svg))/i, 'url() reference');
  assert.doesNotMatch(html, /["'][^"'\s]*\.wasm["']/, 'a .wasm file by name');
  assert.doesNotMatch(html, /(src|href)\s*=\s*["']https?:/i, 'a reference to the network');
});

test('opened from file:// it gets ready without asking for anything else', async (b) => {
  const started = Date.now();
  await b.goto(pageUrl);
  await b.waitFor('document.body.dataset.ready === "true"');
  const outside = b.requests.filter((u) => !u.startsWith('file:') && !u.startsWith('data:'));
  assert.deepStrictEqual(outside, [], 'requests outside the page');
  assert.deepStrictEqual(b.consoleLines.filter((l) => l.startsWith('exception') || l.startsWith('error')), []);
  console.log(`  ready after ${Date.now() - started} ms`);
});

async function openFile(b, file) {
  await b.setFiles('#fileInput', [file]);
}

async function dialogText(b) {
  return b.waitFor('!document.getElementById("dialog").hidden && document.getElementById("dialogText").textContent');
}
async function answer(b, label) {
  await b.click(`#dialogButtons button[data-answer="${label}"]`);
  await b.waitFor('document.getElementById("dialog").hidden');
}

// A download the next action starts: its bytes.
async function downloaded(b, action) {
  const dir = fs.mkdtempSync(path.join(work, 'dl-'));
  await b.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir, eventsEnabled: true }).catch(() => {});
  const begin = b.on((m) => m.method === 'Browser.downloadWillBegin');
  const done = b.on((m) => m.method === 'Browser.downloadProgress' && m.params.state === 'completed');
  await action();
  const { params } = await begin;
  await done;
  return { name: params.suggestedFilename, bytes: fs.readFileSync(path.join(dir, params.suggestedFilename)) };
}

// Where view point (x, y) of the pitch view lies on the page.
async function pagePoint(b, x, y) {
  return b.eval(`(() => { const r = document.getElementById('pbxRender').getBoundingClientRect();
    const k = window.vornPage.viewScale(); return { x: r.left + 1 + (${x} + 0.5) * k, y: r.top + 1 + (${y} + 0.5) * k }; })()`);
}

const entries = [
  { name: 'attac.tac', size: 6080 },
  { name: 'Defnd.TAC', size: 6080 },
  { name: 'readme', size: 100 },
  { name: 'badsz.tac', size: 6000 },
];
const imageBytes = fixtures.image(entries);
const imageFile = path.join(work, 'disk1.adf');

test('an image chosen through the file input lists its tactics as vorn-tac list does', async (b) => {
  fs.writeFileSync(imageFile, imageBytes);
  await openFile(b, imageFile);
  await b.waitFor('document.getElementById("lstADF").options.length > 0');
  const names = await b.eval('[...document.getElementById("lstADF").options].map((o) => o.text)');
  const listed = execFileSync(vornTac, ['list', imageFile], { encoding: 'utf8' }).trim().split('\n');
  assert.deepStrictEqual(names, listed);
  assert.deepStrictEqual(names, ['ATTAC.TAC', 'DEFND.TAC', 'BADSZ.TAC']);
  // The first entry is open in the editor, frame 1 of "No Possession".
  await b.waitFor('!document.getElementById("drawArea").hidden');
  assert.strictEqual(await b.eval('document.getElementById("lstState").selectedIndex'), 0);
  assert.strictEqual(await b.eval('document.getElementById("btnSave").disabled'), true);
});

test('a real drag saved back gives the bytes of vorn-tac put of the same edit; undo gives the image back', async (b) => {
  const before = await b.eval('window.vornPage.doc.editor.players().centres');
  // Player 3 (shirt 4), grabbed 3 pixels off its centre and dragged by (+20, -30) view pixels.
  const [cx, cy] = [before[4], before[5]];
  const from = await pagePoint(b, cx + 3, cy);
  const to = await pagePoint(b, cx + 3 + 20, cy - 30);
  await b.mouse('mouseMoved', from.x, from.y, { button: 'none' });
  await b.mouse('mousePressed', from.x, from.y);
  for (let i = 1; i <= 10; ++i)
    await b.mouse('mouseMoved', from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10);
  await b.mouse('mouseReleased', to.x, to.y);
  const after = await b.eval('window.vornPage.doc.editor.positions(1).positions');
  // The drag's rule, as the workbench's: the pointer's movement in view
  // pixels at the view's scale (view 254 x 366, pitch inset by 8), rounded,
  // added to where the player stood.
  const [startX, startY] = before4(imageBytes);
  const expectX = startX + Math.round(20 * 912 / 238);
  const expectY = startY + Math.round(-30 * 1392 / 350);
  assert.deepStrictEqual([after[4], after[5]], [expectX, expectY]);
  assert.strictEqual(await b.eval('document.getElementById("btnSave").disabled'), false);

  // The same edit through vorn-tac: the entry extracted, player 3 of frame 1 moved, put back.
  const expected = path.join(work, 'expected.adf');
  fs.writeFileSync(expected, imageBytes);
  execFileSync(vornTac, ['extract', expected, 'ATTAC.TAC', path.join(work, 'attac.tac')]);
  const t = fs.readFileSync(path.join(work, 'attac.tac'));
  t.writeInt16BE(expectX, (2 * 152 + 0) * 4);
  t.writeInt16BE(expectY, (2 * 152 + 0) * 4 + 2);
  fs.writeFileSync(path.join(work, 'edited.tac'), t);
  execFileSync(vornTac, ['put', expected, 'ATTAC.TAC', path.join(work, 'edited.tac')]);

  const saved = await downloaded(b, () => b.click('#btnSave'));
  assert.strictEqual(saved.name, 'disk1.adf');
  assert.ok(saved.bytes.equals(fs.readFileSync(expected)), 'saved image differs from vorn-tac put');
  assert.ok(!saved.bytes.equals(imageBytes));
  assert.strictEqual(await b.eval('document.getElementById("btnSave").disabled'), true);

  // Ctrl+Z takes the drag back; saved again, the image is the one opened.
  await b.click('#pbxRender');
  await b.key('z', 'KeyZ', 90, 2);
  const undone = await b.eval('window.vornPage.doc.editor.positions(1).positions');
  assert.deepStrictEqual([undone[4], undone[5]], [before4(imageBytes)[0], before4(imageBytes)[1]]);
  const again = await downloaded(b, () => b.click('#btnSave'));
  assert.ok(again.bytes.equals(imageBytes), 'undo did not bring the opened bytes back');
});

// Player 3's stored position in frame 1 of the first entry.
function before4(img) {
  const start = img.readUInt16BE(1024 + 16 + 12) * 32;
  return [img.readInt16BE(start + 2 * 152 * 4), img.readInt16BE(start + 2 * 152 * 4 + 2)];
}

test('an entry that cannot be put back is refused with vorn-tac\'s message', async (b) => {
  const bad = await b.eval('[...document.getElementById("lstADF").options].findIndex((o) => o.text === "BADSZ.TAC")');
  await b.eval(`(() => { const l = document.getElementById('lstADF'); l.selectedIndex = ${bad};
    l.dispatchEvent(new Event('change')); })()`);
  const shown = await dialogText(b);
  fs.writeFileSync(path.join(work, 'some.tac'), fixtures.tactics(5));
  const cli = vornTacMessage(['put', imageFile, 'BADSZ.TAC', 'some.tac']);
  assert.strictEqual(shown, cli);
  await answer(b, 'ok');
  // The editor stays on the entry it had.
  assert.strictEqual(await b.eval('document.getElementById("lstADF").selectedIndex'), 0);
});

test('insert: the short name\'s refusal and the question, then the image vorn-tac insert gives', async (b) => {
  const tac = path.join(work, 'new.tac');
  fs.writeFileSync(tac, fixtures.tactics(9));
  await b.setFiles('#insertFile', [tac]);
  assert.strictEqual(await b.eval('document.getElementById("edtShortName").value'), 'new');
  await b.eval('document.getElementById("edtShortName").value = ""');
  await b.click('#btnReplace');
  assert.strictEqual(await dialogText(b), 'Please give the Tactics a name that will be used in VORN!');
  await answer(b, 'ok');
  await b.eval('document.getElementById("edtShortName").value = "fresh"');
  await b.click('#btnReplace');
  assert.strictEqual(await dialogText(b), 'Are you sure that you want to replace the existing VORN! Tactics with this file?');
  const saved = await downloaded(b, () => b.click('#dialogButtons button[data-answer="yes"]'));
  assert.strictEqual(await dialogText(b), 'The Tactics file has been sucessfully inserted into the ADF file');
  await answer(b, 'ok');
  const expected = path.join(work, 'inserted.adf');
  fs.writeFileSync(expected, imageBytes);
  execFileSync(vornTac, ['insert', expected, 'ATTAC.TAC', tac, 'fresh']);
  assert.ok(saved.bytes.equals(fs.readFileSync(expected)), 'inserted image differs from vorn-tac insert');
  const names = await b.eval('[...document.getElementById("lstADF").options].map((o) => o.text)');
  assert.deepStrictEqual(names, ['FRESH.TAC', 'DEFND.TAC', 'BADSZ.TAC']);
});

// The pointer as on the workbench: only the left button alone grabs; a
// Shift+press on a disc chooses nothing, a Shift band off the players selects
// those inside it, Ctrl+click adds one, the arrows move the selection, Esc
// lets it go, and a double click on a player asks where he goes exactly.
test('selection gestures, moving the selection and exact placement as on the workbench', async (b) => {
  await b.eval(`(() => { const l = document.getElementById('lstState'); l.selectedIndex = 0;
    l.dispatchEvent(new Event('change')); })()`);
  const ed = 'window.vornPage.doc.editor';
  const s0 = await b.eval(`${ed}.state()`);
  const c = await b.eval(`${ed}.players().centres`);
  const at = (i) => pagePoint(b, c[2 * i], c[2 * i + 1]);
  // Shift+press on a disc: no zone, no grab, no selection.
  let p = await at(3);
  await b.mouse('mousePressed', p.x, p.y, { modifiers: 8 });
  await b.mouse('mouseMoved', p.x + 30, p.y + 30, { modifiers: 8 });
  await b.mouse('mouseReleased', p.x + 30, p.y + 30, { modifiers: 8 });
  let s = await b.eval(`${ed}.state()`);
  assert.deepStrictEqual([s.zone, s.frameModified, s.selection], [s0.zone, false, []]);
  // A band round the whole pitch selects all ten; Esc lets them go.
  const from = await pagePoint(b, 1, 1), to = await pagePoint(b, 252, 364);
  await b.mouse('mousePressed', from.x, from.y, { modifiers: 8 });
  await b.mouse('mouseMoved', to.x, to.y, { modifiers: 8 });
  assert.ok(await b.eval(`${ed}.state().band !== null`), 'the band shows while drawn');
  await b.mouse('mouseReleased', to.x, to.y, { modifiers: 8 });
  assert.deepStrictEqual((await b.eval(`${ed}.state()`)).selection, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
  await b.key('Escape', 'Escape', 27);
  assert.deepStrictEqual((await b.eval(`${ed}.state()`)).selection, []);
  // Ctrl+click two players; Shift+Right moves both by 16, one undo step.
  for (const i of [2, 5]) {
    p = await at(i);
    await b.mouse('mousePressed', p.x, p.y, { modifiers: 2 });
    await b.mouse('mouseReleased', p.x, p.y, { modifiers: 2 });
  }
  assert.deepStrictEqual((await b.eval(`${ed}.state()`)).selection, [3, 6]);
  const before = await b.eval(`${ed}.positions(${s0.frame}).positions`);
  await b.key('ArrowRight', 'ArrowRight', 39, 8);
  const after = await b.eval(`${ed}.positions(${s0.frame}).positions`);
  for (let i = 0; i < 10; ++i)
    assert.strictEqual(after[2 * i], [2, 5].includes(i) ? Math.min(before[2 * i] + 16, 912) : before[2 * i], `player ${i + 1}`);
  await b.key('z', 'KeyZ', 90, 2);
  assert.deepStrictEqual(await b.eval(`${ed}.positions(${s0.frame}).positions`), before);
  await b.key('Escape', 'Escape', 27);
  // A double click on player 4 (shirt 5) asks for X and Y; OK places him.
  p = await at(3);
  await b.mouse('mousePressed', p.x, p.y);
  await b.mouse('mouseReleased', p.x, p.y);
  await b.mouse('mousePressed', p.x, p.y, { clickCount: 2 });
  await b.mouse('mouseReleased', p.x, p.y, { clickCount: 2 });
  assert.match(await dialogText(b), /^Where shirt 5 stands/);
  await b.eval(`document.getElementById('placeX').value = '500'; document.getElementById('placeY').value = '1000'`);
  await answer(b, 'yes');
  const placed = await b.eval(`${ed}.positions(${s0.frame}).positions`);
  assert.deepStrictEqual([placed[6], placed[7]], [500, 1000]);
  await b.key('z', 'KeyZ', 90, 2);
  assert.deepStrictEqual(await b.eval(`${ed}.positions(${s0.frame}).positions`), before);
});

// The pitch's keys are the desktop's table: each row a key and what the
// session holds after it.
test('the keys of the pitch choose, move and let go of a player as on the desktop', async (b) => {
  await b.eval(`(() => { const l = document.getElementById('lstState'); l.selectedIndex = 0;
    l.dispatchEvent(new Event('change')); })()`);
  await b.click('#pbxRender');
  const s0 = await b.eval('window.vornPage.doc.editor.state()');
  const at = async () => (await b.eval(`window.vornPage.doc.editor.positions(${s0.frame}).positions`)).slice(4, 6);
  const [x, y] = await at();
  const coarse = 16;
  const rows = [
    // key, code, keyCode, CDP modifiers (Shift 8, Ctrl 2), chosen player after, player 3's place after
    ['4', 'Digit4', 52, 0, 3, [x, y]],
    ['ArrowRight', 'ArrowRight', 39, 8, 3, [Math.min(x + coarse, 912), y]],
    ['ArrowUp', 'ArrowUp', 38, 0, 3, [Math.min(x + coarse, 912), Math.max(y - 1, 0)]],
    [' ', 'Space', 32, 0, 4, [Math.min(x + coarse, 912), Math.max(y - 1, 0)]],
    [' ', 'Space', 32, 8, 3, [Math.min(x + coarse, 912), Math.max(y - 1, 0)]],
    ['Escape', 'Escape', 27, 0, 0, [Math.min(x + coarse, 912), Math.max(y - 1, 0)]],
    ['ArrowLeft', 'ArrowLeft', 37, 0, 0, [Math.min(x + coarse, 912), Math.max(y - 1, 0)]],
  ];
  for (const [key, code, keyCode, mods, chosen, place] of rows) {
    await b.key(key, code, keyCode, mods);
    assert.strictEqual((await b.eval('window.vornPage.doc.editor.state()')).keyPlayer, chosen, key);
    assert.deepStrictEqual(await at(), place, key);
  }
  // Two moves, two steps of the history: undone, the saved image is the opened one.
  await b.key('z', 'KeyZ', 90, 2);
  await b.key('z', 'KeyZ', 90, 2);
  assert.deepStrictEqual(await at(), [x, y]);
  if (!(await b.eval('document.getElementById("btnSave").disabled'))) {
    const saved = await downloaded(b, () => b.click('#btnSave'));
    assert.ok(saved.bytes.equals(imageBytes), 'undoing the keys did not bring the opened bytes back');
  }
});

test('a tactics file opens in the editor; a short one is refused as the desktop refuses it', async (b) => {
  const short = path.join(work, 'short.tac');
  fs.writeFileSync(short, fixtures.tactics(1).subarray(0, 6079));
  await openFile(b, short);
  assert.strictEqual(await dialogText(b), 'short.tac is not a valid Tactics File.');
  await answer(b, 'ok');
  const tac = path.join(work, 'plain.tac');
  fs.writeFileSync(tac, fixtures.tactics(2));
  await openFile(b, tac);
  await b.waitFor('document.getElementById("imagePanel").hidden && !document.getElementById("drawArea").hidden');
  // Mirror (F2) and save: the file's bytes come back as a download of the same name.
  await b.click('#pbxRender');
  await b.key('F2', 'F2', 113);
  const saved = await downloaded(b, () => b.click('#btnSave'));
  assert.strictEqual(saved.name, 'plain.tac');
  // The mirror knows the players' roles: each shirt takes the mirror image
  // of his partner's place, with the pairs vorn-tac infers from the file.
  const pairs = JSON.parse(execFileSync(vornTac, ['pairs', '--json', tac], { encoding: 'utf8' })).pairs;
  const partner = {};
  for (const [a, b] of pairs) { partner[a] = b; partner[b] = a; }
  const orig = fixtures.tactics(2);
  const t = Buffer.from(orig);
  for (let p = 0; p < 10; ++p) {
    const q = (partner[p + 2] || p + 2) - 2;
    t.writeInt16BE(912 - orig.readInt16BE(q * 152 * 4), p * 152 * 4);
    t.writeInt16BE(orig.readInt16BE(q * 152 * 4 + 2), p * 152 * 4 + 2);
  }
  assert.ok(saved.bytes.equals(t), 'mirrored frame 1 differs');
});

// Where the browser hands out a writable file (its file access API), Save
// reads the file again first. A stand-in handle plays the file on disk.
test('saving through a file handle: written in place, asked when the file changed, refused for a changed entry', async (b) => {
  await b.eval(`(() => {
    window.disk = { bytes: new Uint8Array(window.vornPage.doc.opened), writes: 0 };
    window.vornPage.doc.handle = {
      getFile: async () => new File([window.disk.bytes], window.vornPage.doc.name),
      createWritable: async () => ({ write: async (b) => { window.disk.bytes = new Uint8Array(b); window.disk.writes++; },
                                     close: async () => {} }),
    };
  })()`);
  await b.click('#pbxRender');
  await b.key('F2', 'F2', 113);
  await b.click('#btnSave');
  await b.waitFor('window.disk.writes === 1');
  const t = fixtures.tactics(2);
  const frame1 = await b.eval('[...window.disk.bytes]');
  assert.ok(Buffer.from(frame1).equals(t), 'mirroring twice should give the file back');
  // Changed on disk since: the page asks, and No writes nothing.
  await b.eval('window.disk.bytes = window.disk.bytes.map((v, i) => i === 100 ? v ^ 1 : v)');
  await b.key('F2', 'F2', 113);
  await b.click('#btnSave');
  assert.strictEqual(await dialogText(b),
    "plain.tac has changed on disk since it was opened. Replace it with the editor's tactics?");
  await answer(b, 'no');
  assert.strictEqual(await b.eval('window.disk.writes'), 1);
  assert.strictEqual(await b.eval('document.getElementById("btnSave").disabled'), false);
  // Save committed the frame before it asked: nothing of it to restore.
  assert.strictEqual(await b.eval('document.getElementById("btnRestore").disabled'), true);
  await b.click('#btnSave');
  await dialogText(b);
  await answer(b, 'yes');
  await b.waitFor('window.disk.writes === 2 && document.getElementById("btnSave").disabled');

  // An image whose entry changed on disk: the put's refusal, nothing written.
  const img = path.join(work, 'handle.adf');
  fs.writeFileSync(img, imageBytes);
  await openFile(b, img);
  await b.waitFor('window.vornPage.doc.name === "handle.adf" && window.vornPage.doc.editor !== null');
  await b.eval(`(() => {
    const bytes = new Uint8Array(window.vornPage.doc.opened);
    const start = ((bytes[1024 + 16 + 12] << 8) | bytes[1024 + 16 + 13]) * 32;
    bytes[start] ^= 1;
    window.disk = { bytes, writes: 0 };
    window.vornPage.doc.handle = {
      getFile: async () => new File([window.disk.bytes], 'handle.adf'),
      createWritable: async () => { window.disk.writes++; throw new Error('must not write'); },
    };
  })()`);
  await b.click('#pbxRender');
  await b.key('F2', 'F2', 113);
  await b.click('#btnSave');
  assert.strictEqual(await dialogText(b),
    'Tactics file ATTAC.TAC in ADF File has changed since it was opened: nothing was written.');
  await answer(b, 'ok');
  assert.strictEqual(await b.eval('window.disk.writes'), 0);
  assert.strictEqual(await b.eval('document.getElementById("btnRestore").disabled'), true);
  // The test leaves the page with changes: no question in the way.
  await b.eval('window.vornPage.doc.editor.discard()');
});

test('a file too large to read is refused by its size in vorn-tac\'s words; names show control bytes as list does', async (b) => {
  // Three gigabytes, and nothing written: more than a browser holds.
  const big = path.join(work, 'huge.adf');
  fs.closeSync(fs.openSync(big, 'w'));
  fs.truncateSync(big, 3 * 1024 ** 3);
  await openFile(b, big);
  assert.strictEqual(await dialogText(b), vornTacMessage(['list', 'huge.adf']));
  await answer(b, 'ok');
  fs.rmSync(big);

  const odd = path.join(work, 'odd.adf');
  fs.writeFileSync(odd, fixtures.image([
    { name: 'plain.tac', size: 6080 }, { name: 'a\x01b.tac', size: 6080 }, { name: 'c\\d.tac', size: 6080 },
    { name: 'e\x9bf.tac', size: 6080 }, { name: 'g\x7f.tac', size: 6080 }]));
  await openFile(b, odd);
  await b.waitFor('window.vornPage.doc.name === "odd.adf" && document.getElementById("lstADF").options.length === 5');
  const names = await b.eval('[...document.getElementById("lstADF").options].map((o) => o.text)');
  assert.deepStrictEqual(names, execFileSync(vornTac, ['list', odd], { encoding: 'utf8' }).trim().split('\n'));
  assert.deepStrictEqual(names, ['PLAIN.TAC', 'A\\x01B.TAC', 'C\\x5CD.TAC', 'E\\x9BF.TAC', 'G\\x7F.TAC']);
});

// The page's commands come from the core's table: each button shows the
// table's label and runs its command; each key of the table reaches the
// session, and a key the page leaves to the browser does nothing.
test('buttons and keys are the command table\'s', async (b) => {
  const tac = path.join(work, 'wiring.tac');
  fs.writeFileSync(tac, fixtures.tactics(3));
  await openFile(b, tac);
  await b.waitFor('window.vornPage.doc.name === "wiring.tac" && window.vornPage.doc.editor !== null');
  const buttons = await b.eval(`(() => {
    const table = Object.fromEntries(window.vornPage.commands.map((c) => [c.name, c]));
    return [...document.querySelectorAll('[data-command]')].map((e) => [e.textContent, table[e.dataset.command].label]);
  })()`);
  assert.ok(buttons.length >= 10);
  for (const [shown, label] of buttons) assert.strictEqual(shown, label);
  const state = () => b.eval('window.vornPage.doc.editor.state()');
  await b.click('#pbxRender');
  const rows = [
    // key, code, keyCode, modifiers (2 Ctrl, 8 Shift), what it changes
    ['c', 'KeyC', 67, 2, (s) => !s.hasCopy, 'Ctrl+C is the browser\'s'],
    ['F2', 'F2', 113, 0, (s) => s.frameModified && s.canUndo, 'F2 mirrors the frame'],
    ['z', 'KeyZ', 90, 2, (s) => s.canRedo && !s.canUndo, 'Ctrl+Z undoes'],
    ['Z', 'KeyZ', 90, 10, (s) => s.canUndo && !s.canRedo, 'Ctrl+Shift+Z redoes'],
    ['F5', 'F5', 116, 0, (s) => s.ghost && s.checked.ghost, 'F5 shows the ghost'],
  ];
  for (const [key, code, keyCode, mods, done, what] of rows) {
    await b.key(key, code, keyCode, mods);
    assert.ok(done(await state()), what);
  }
  // Restore asks the table's question first.
  await b.click('#btnRestore');
  assert.strictEqual(await dialogText(b), 'Do you really want to restore this Frame?');
  await answer(b, 'yes');
  assert.strictEqual((await state()).frameModified, false);
  await b.eval('window.vornPage.doc.editor.discard()');
});

// ---- The design aids with the page's keys give what vorn-tac gives ----

// Opens a fresh tactics file in the page; its path.
async function openTactics(b, name, seed) {
  const file = path.join(work, name);
  fs.writeFileSync(file, fixtures.tactics(seed));
  await openFile(b, file);
  await b.waitFor(`window.vornPage.doc.name === ${JSON.stringify(name)} && window.vornPage.doc.editor !== null`);
  await b.click('#pbxRender');
  await b.key('Escape', 'Escape', 27);
  return file;
}
// Ctrl+S: the page's save, a download of the file's name.
const saveByKey = (b) => downloaded(b, () => b.key('s', 'KeyS', 83, 2));
// vorn-tac's output file for Args (the input first).
function vornTacOut(args, out) {
  execFileSync(vornTac, [...args, '-o', out, '-f']);
  return fs.readFileSync(out);
}

test('F8 on four corner zones reached by Ctrl+arrows, then Shift+F8: the bytes of vorn-tac fill', async (b) => {
  const file = await openTactics(b, 'fill.tac', 4);
  const ed = 'window.vornPage.doc.editor';
  const ctrl = (key, code, keyCode) => b.key(key, code, keyCode, 2);
  const right = ['ArrowRight', 'ArrowRight', 39], left = ['ArrowLeft', 'ArrowLeft', 37];
  const up = ['ArrowUp', 'ArrowUp', 38], down = ['ArrowDown', 'ArrowDown', 40];
  // To the bottom right corner (the keys stop at the edges), then round the
  // four corners.
  for (const [key, code, keyCode] of [right, right, down, down, down]) await ctrl(key, code, keyCode);
  await b.key('F8', 'F8', 119);
  for (const [[key, code, keyCode], times] of [[left, 2], [up, 3], [right, 2]]) {
    for (let i = 0; i < times; ++i) await ctrl(key, code, keyCode);
    await b.key('F8', 'F8', 119);
  }
  const anchors = (await b.eval(`${ed}.state()`)).anchors;
  assert.strictEqual(anchors.length, 4);
  assert.ok(await b.eval('document.querySelectorAll("#zoneGrid canvas.anchor").length === 4'), 'the overview marks them');
  // The pins are drawn where the core's description of the marks puts them:
  // a white head in each anchor zone's corner on a black stem.
  const pins = await b.eval(`(() => {
    const v = document.getElementById('pbxRender');
    const k = v.width / parseFloat(v.style.width) * window.vornPage.viewScale();
    const g = v.getContext('2d');
    const at = (x, y) => Array.from(g.getImageData(Math.floor(x * k), Math.floor(y * k), 1, 1).data.slice(0, 3));
    return PitchCanvas.marks(${ed}.marks()).under.filter((m) => m.kind === 'circle' && m.fill !== null)
      .map((m) => ({ fill: m.fill, head: at(m.x1, m.y1), stem: at(m.x1, m.y1 + m.x2 + 2) }));
  })()`);
  assert.strictEqual(pins.length, 4);
  for (const p of pins) {
    assert.deepStrictEqual(p.head, [(p.fill >> 16) & 255, (p.fill >> 8) & 255, p.fill & 255], JSON.stringify(p));
    assert.ok(p.stem.every((c) => c < 100), JSON.stringify(p));
  }
  await b.key('F8', 'F8', 119, 8);
  assert.match(await b.eval('document.getElementById("stMessage").textContent'), /^Filled No Possession from 4 anchor zones/);
  const saved = await saveByKey(b);
  const expected = vornTacOut(['fill', file, '--state', '0', '--anchors', anchors.join(',')], path.join(work, 'fill-out.tac'));
  assert.ok(saved.bytes.equals(expected), 'fill differs from vorn-tac fill');
  assert.ok(!saved.bytes.equals(fs.readFileSync(file)));
});

test('pairs set in their dialog (Ctrl+Alt+P), then F3: the bytes of vorn-tac mirror with those pairs', async (b) => {
  const file = await openTactics(b, 'pairs.tac', 6);
  await b.key('p', 'KeyP', 80, 3);
  await b.waitFor('!document.getElementById("dialog").hidden');
  await b.eval(`document.querySelector('#dialogForm input').value = '2:3, 4:7, 5:6'`);
  await answer(b, 'yes');
  const pairs = await b.eval('window.vornPage.doc.editor.state().pairs');
  assert.match(pairs, /^2:3 4:7 5:6 /);
  await b.key('F3', 'F3', 114);
  const saved = await saveByKey(b);
  const expected = vornTacOut(['mirror', file, '--state', '0', '--pairs', pairs.split(' ').join(',')],
    path.join(work, 'pairs-out.tac'));
  assert.ok(saved.bytes.equals(expected), 'mirror differs from vorn-tac mirror');
});

test('Copy State To (Ctrl+Alt+C) two states: the bytes of vorn-tac copy-state', async (b) => {
  const file = await openTactics(b, 'copy.tac', 8);
  await b.key('c', 'KeyC', 67, 3);
  await b.waitFor('!document.getElementById("dialog").hidden');
  const offered = await b.eval('[...document.querySelectorAll("#dialogForm input[type=checkbox]")].map((i) => Number(i.dataset.state))');
  assert.deepStrictEqual(offered, await b.eval('window.vornPage.doc.editor.state().statesLike'));
  const to = offered.slice(1, 3);
  await b.eval(`[...document.querySelectorAll('#dialogForm input[type=checkbox]')].forEach((i) => {
    i.checked = ${JSON.stringify(to)}.includes(Number(i.dataset.state)); })`);
  await answer(b, 'yes');
  const saved = await saveByKey(b);
  const expected = vornTacOut(['copy-state', file, '0', to.join(',')], path.join(work, 'copy-out.tac'));
  assert.ok(saved.bytes.equals(expected), 'copy differs from vorn-tac copy-state');
});

// The same keys as the workbench's test (tests/workbench/DesignActionsTest,
// SymmetricEditingWithKeysGivesTheSharedBytes) on the same file: the same bytes.
test('symmetric editing with the keys gives the bytes the workbench gives', async (b) => {
  const data = path.join(__dirname, 'data');
  const file = path.join(work, 'symmetric.tac');
  fs.copyFileSync(path.join(data, 'symmetric-in.tac'), file);
  await openFile(b, file);
  await b.waitFor('window.vornPage.doc.name === "symmetric.tac" && window.vornPage.doc.editor !== null');
  await b.eval('document.getElementById("pbxRender").focus()');
  const s0 = await b.eval('window.vornPage.doc.editor.state()');
  assert.deepStrictEqual([s0.state, s0.zone], [0, 1]);
  const shift = 8, ctrl = 2;
  const keys = [['F7', 'F7', 118], ['4', 'Digit4', 52], ['ArrowRight', 'ArrowRight', 39, shift],
    ['ArrowRight', 'ArrowRight', 39, shift], ['ArrowUp', 'ArrowUp', 38], ['ArrowLeft', 'ArrowLeft', 37, ctrl],
    ['7', 'Digit7', 55], ['ArrowDown', 'ArrowDown', 40, shift], ['ArrowDown', 'ArrowDown', 40],
    ['ArrowUp', 'ArrowUp', 38, ctrl], ['2', 'Digit2', 50], ['ArrowLeft', 'ArrowLeft', 37, shift]];
  for (const [key, code, keyCode, mods] of keys) await b.key(key, code, keyCode, mods || 0);
  assert.strictEqual(await b.eval('window.vornPage.doc.editor.state().symmetric'), true);
  const saved = await saveByKey(b);
  assert.ok(saved.bytes.equals(fs.readFileSync(path.join(data, 'symmetric-out.tac'))),
    'symmetric editing differs from the workbench');
});

// The menus are the command table's: every command of the page in one of
// File, Edit, View, Play and Help with its keys in this page, and a menu
// item runs its command.
test('the menu bar holds every command of the page with the page\'s keys', async (b) => {
  await openTactics(b, 'menus.tac', 11);
  const menus = await b.eval(`(() => {
    const out = {};
    for (const head of document.querySelectorAll('#menubar .menuhead')) {
      head.click();
      out[head.textContent] = [...document.querySelectorAll('.menu:not([hidden]) button')].map((i) =>
        [i.dataset.run, i.querySelector('.label').textContent, i.querySelector('kbd').textContent]);
    }
    document.body.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true }));
    return out;
  })()`);
  assert.deepStrictEqual(Object.keys(menus), ['File', 'Edit', 'View', 'Play', 'Help']);
  const items = Object.values(menus).flat();
  const table = await b.eval('window.vornPage.commands');
  for (const c of table) {
    const item = items.find((i) => i[0] === c.name);
    assert.ok(item, `${c.name} is in a menu`);
    assert.strictEqual(item[2], c.keys.join(', '), c.name);
  }
  const keyOf = (name) => items.find((i) => i[0] === name)[2];
  assert.strictEqual(keyOf('pairs'), 'Ctrl+Alt+P');
  assert.strictEqual(keyOf('fillState'), 'Shift+F8');
  assert.ok(!items.some((i) => i[2].includes('F6')), 'F6 means nothing here');
  // Edit -> Mirror Frame from the menu.
  await b.eval(`[...document.querySelectorAll('#menubar .menuhead')].find((h) => h.textContent === 'Edit').click()`);
  await b.click('.menu:not([hidden]) button[data-run="mirrorFrame"]');
  const s = await b.eval('window.vornPage.doc.editor.state()');
  assert.ok(s.frameModified && s.canUndo, 'the menu item ran');
  assert.ok(await b.eval('document.querySelector(".menu:not([hidden])") === null'), 'the menu closed');
  await b.eval('window.vornPage.doc.editor.discard()');
});

test('play: P, a click gives a player the ball, a right click the opposition, digits, Space replays, Esc stops', async (b) => {
  await openTactics(b, 'play.tac', 12);
  const ed = 'window.vornPage.doc.editor';
  await b.key('p', 'KeyP', 80);
  let s = await b.eval(`${ed}.state()`);
  assert.strictEqual(s.playing, true);
  assert.strictEqual(s.enabled.mirrorFrame, false, 'nothing edits while it plays');
  assert.match(await b.eval('document.getElementById("stWhere").textContent'), /^Playing · No Possession/);
  // A click on shirt 4 (player 3): Player 4 has Possession.
  const c = await b.eval(`${ed}.players().centres`);
  const at = await pagePoint(b, c[4], c[5]);
  await b.mouse('mousePressed', at.x, at.y);
  await b.mouse('mouseReleased', at.x, at.y);
  assert.strictEqual((await b.eval(`${ed}.state()`)).state, 4);
  // The ball dragged: the team follows to the zone under it.
  const ball = await b.eval(`${ed}.playScene().ball`);
  // Drawn where the marks put it, over the players; nothing of editing's marks shows.
  const marks = await b.eval(`PitchCanvas.marks(${ed}.marks())`);
  assert.deepStrictEqual(marks.over.map((m) => [m.kind, m.x1, m.y1]), [['circle', ball[0], ball[1]]]);
  assert.ok(marks.under.every((m) => m.kind === 'line' && m.round), 'only trails under the players');
  const from = await pagePoint(b, ball[0], ball[1]);
  const to = await pagePoint(b, 20, 20);
  await b.mouse('mousePressed', from.x - 0.5, from.y - 0.5);
  for (let i = 1; i <= 5; ++i)
    await b.mouse('mouseMoved', from.x + (to.x - from.x) * i / 5, from.y + (to.y - from.y) * i / 5);
  await b.mouse('mouseReleased', to.x, to.y);
  s = await b.eval(`${ed}.state()`);
  assert.strictEqual(s.zone, (await b.eval(`${ed}.zones()`)).findIndex((z) => z.left <= 20 && 20 < z.right && z.top <= 20 && 20 < z.bottom) + 1);
  await b.waitFor(`!${ed}.playScene().moving`, 5000);
  // A right click on the pitch: the opposition has it; a digit gives it to a shirt.
  const open = await pagePoint(b, 127, 300);
  await b.mouse('mousePressed', open.x, open.y, { button: 'right', buttons: 2 });
  await b.mouse('mouseReleased', open.x, open.y, { button: 'right' });
  assert.strictEqual((await b.eval(`${ed}.state()`)).state, 1);
  await b.key('7', 'Digit7', 55);
  assert.strictEqual((await b.eval(`${ed}.state()`)).state, 7);
  // Play -> Taking Corner, right: that state and zone, the ball on the spot.
  await b.eval(`[...document.querySelectorAll('#menubar .menuhead')].find((h) => h.textContent === 'Play').click()`);
  assert.strictEqual(await b.eval('document.querySelector(".menu:not([hidden]) button[data-run=\'@setPiece1\'] .label").textContent'),
    'Taking Corner, right');
  await b.click('.menu:not([hidden]) button[data-run="@setPiece1"]');
  s = await b.eval(`${ed}.state()`);
  assert.deepStrictEqual([s.playing, s.state, s.zone], [true, 13, 2]);
  await b.key('7', 'Digit7', 55);
  // A zone of the overview: the ball goes to its centre.
  await b.click('#zoneGrid canvas[data-zone="5"]');
  assert.strictEqual((await b.eval(`${ed}.state()`)).zone, 5);
  // Space replays the path, Space again pauses.
  await b.key(' ', 'Space', 32);
  assert.strictEqual(await b.eval(`${ed}.playScene().replaying`), true);
  await b.key('Escape', 'Escape', 27);
  s = await b.eval(`${ed}.state()`);
  assert.deepStrictEqual([s.playing, s.modified, s.state], [false, false, 0]);
});

test('Problems follow the edits and go to the frame and shirt; Compare With rings another file', async (b) => {
  await openTactics(b, 'problems.tac', 13);
  const ed = 'window.vornPage.doc.editor';
  // Shirt 4 placed on shirt 5's feet: a warning, listed a moment later.
  const frame = (await b.eval(`${ed}.state()`)).frame;
  const p = await b.eval(`${ed}.positions(${frame}).positions`);
  await b.eval(`${ed}.setPosition(3, ${p[6]}, ${p[7]})`);
  await b.key('4', 'Digit4', 52);
  await b.key('ArrowLeft', 'ArrowLeft', 37);
  const item = await b.waitFor(`[...document.querySelectorAll('#problemList button.warning')]
    .map((e) => e.textContent).find((t) => t.includes('frame ${frame} ') && t.includes('shirts 4 and 5')) || false`);
  assert.match(item, /1 units apart/);
  // Away to another state; a click on the problem comes back to frame 1 and shirt 4.
  await b.eval(`(() => { const l = document.getElementById('lstState'); l.selectedIndex = 5;
    l.dispatchEvent(new Event('change')); })()`);
  await b.eval(`[...document.querySelectorAll('#problemList button.warning')].find((e) => e.textContent === ${JSON.stringify(item)}).click()`);
  const s = await b.eval(`${ed}.state()`);
  assert.deepStrictEqual([s.state, s.frame, s.keyPlayer], [0, frame, 3]);
  // Compare With another file: its players of the frame on show are ringed.
  const other = path.join(work, 'other.tac');
  fs.writeFileSync(other, fixtures.tactics(14));
  await b.key('k', 'KeyK', 75, 2);
  await b.waitFor('!document.getElementById("dialog").hidden');
  await b.setFiles('#compareFile', [other]);
  await new Promise((r) => setTimeout(r, 200));
  await answer(b, 'yes');
  // The compared players' rings, as the core's marks describe them.
  const compareRings = `PitchCanvas.marks(${ed}.marks()).under.filter((m) => m.kind === 'circle').flatMap((m) => [m.x1, m.y1])`;
  const rings = await b.eval(compareRings);
  assert.strictEqual(rings.length, 20);
  // Where the other file's player 1 stands in the frame on show, drawn as the view draws him.
  const o = fixtures.tactics(14), f = await b.eval(`${ed}.field()`);
  const x = o.readInt16BE((frame - 1) * 4), y = o.readInt16BE((frame - 1) * 4 + 2);
  assert.ok(Math.abs(rings[0] - (f.offsetX + x * f.scaleX)) <= 1 && Math.abs(rings[1] - (f.offsetY + y * f.scaleY)) <= 1,
    `ring at ${rings.slice(0, 2)} for ${x}, ${y}`);
  assert.strictEqual((await b.eval(`${ed}.state()`)).comparing, true);
  // Each ring carries the other file's shirt number, described at its centre
  // and drawn on the canvas in the rings' colour.
  const numbers = await b.eval(`PitchCanvas.marks(${ed}.marks()).under.filter((m) => m.kind === 'text')
    .map((m) => [m.label, m.x1, m.y1, m.rgb])`);
  assert.deepStrictEqual(numbers.map((n) => n[0]).sort((p, q) => p - q), ['2', '3', '4', '5', '6', '7', '8', '9', '10', '11']);
  numbers.forEach((n, i) => assert.deepStrictEqual(n.slice(1), [rings[2 * i], rings[2 * i + 1], 0x00e0ff], n[0]));
  const drawn = await b.eval(`(() => {
    const proto = CanvasRenderingContext2D.prototype, fillText = proto.fillText, seen = [];
    proto.fillText = function (text, x, y) { seen.push([String(text), this.fillStyle]); return fillText.apply(this, arguments); };
    try { window.vornPage.refresh(); } finally { proto.fillText = fillText; }
    return seen.filter((t) => t[1] === '#00e0ff').map((t) => t[0]);
  })()`);
  assert.deepStrictEqual(drawn, numbers.map((n) => n[0]), 'the numbers are painted');
  // Or an entry of an image: the second entry's players.
  const img = path.join(work, 'compare.adf');
  fs.writeFileSync(img, fixtures.image([{ name: 'one.tac', size: 6080 }, { name: 'two.tac', size: 6080 }]));
  await b.key('k', 'KeyK', 75, 2);
  await b.waitFor('!document.getElementById("dialog").hidden');
  await b.setFiles('#compareFile', [img]);
  await b.waitFor('document.getElementById("compareEntry").options.length === 2');
  await b.eval(`document.getElementById('compareEntry').selectedIndex = 1`);
  await answer(b, 'yes');
  const second = await b.eval(compareRings);
  const t = fixtures.tactics(1);
  const ex = t.readInt16BE((frame - 1) * 4), ey = t.readInt16BE((frame - 1) * 4 + 2);
  assert.ok(Math.abs(second[0] - (f.offsetX + ex * f.scaleX)) <= 1 && Math.abs(second[1] - (f.offsetY + ey * f.scaleY)) <= 1,
    `ring at ${second.slice(0, 2)} for ${ex}, ${ey}`);
  assert.match(await b.eval('document.getElementById("stMessage").textContent'), /^Comparing with TWO\.TAC in compare\.adf/);
  await b.eval('window.vornPage.doc.editor.discard()');
});

test('zoom: Ctrl+Plus about the pointer, Ctrl+0 fits; a touch takes the nearest player within reach', async (b) => {
  await openTactics(b, 'zoom.tac', 15);
  const k0 = await b.eval('window.vornPage.viewScale()');
  const c = await b.eval('window.vornPage.doc.editor.players().centres');
  const at = await pagePoint(b, c[0], c[1]);
  await b.mouse('mouseMoved', at.x, at.y, { button: 'none' });
  await b.key('+', 'Equal', 187, 2 | 8);
  await b.key('=', 'Equal', 187, 2);
  const k1 = await b.eval('window.vornPage.viewScale()');
  assert.ok(k1 > k0 * 1.5, `zoomed in: ${k0} -> ${k1}`);
  // Once the pitch is larger than its room, the player under the pointer stays under it.
  const near = await pagePoint(b, c[0], c[1]);
  await b.mouse('mouseMoved', near.x, near.y, { button: 'none' });
  await b.key('+', 'Equal', 187, 2 | 8);
  assert.ok(await b.eval('window.vornPage.viewScale()') > k1 * 1.2);
  const after = await pagePoint(b, c[0], c[1]);
  assert.ok(Math.abs(after.x - near.x) < 2 && Math.abs(after.y - near.y) < 2,
    `zoomed about the pointer: ${JSON.stringify(near)} -> ${JSON.stringify(after)}`);
  await b.key('0', 'Digit0', 48, 2);
  assert.strictEqual(await b.eval('window.vornPage.viewScale()'), k0);
  // Ctrl+wheel zooms; the wheel alone leaves the scale.
  const wheel = (mods) => b.send('Input.dispatchMouseEvent', { type: 'mouseWheel', x: at.x, y: at.y, deltaX: 0,
    deltaY: -240, modifiers: mods });
  await wheel(0);
  assert.strictEqual(await b.eval('window.vornPage.viewScale()'), k0);
  await wheel(2);
  assert.ok(await b.eval('window.vornPage.viewScale()') > k0 * 1.2, 'Ctrl+wheel zooms in');
  await b.key('0', 'Digit0', 48, 2);
  // A touch 15 CSS pixels beside player 1's disc edge takes him and drags him.
  const k = k0;
  const from = await pagePoint(b, c[0] + 10 + 15 / k, c[1]);
  const before = await b.eval('window.vornPage.doc.editor.positions(1).positions');
  const touch = (type, x, y) => b.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
  await touch('touchStart', from.x, from.y);
  await touch('touchMove', from.x, from.y - 20 * k);
  await touch('touchMove', from.x, from.y - 40 * k);
  await touch('touchEnd');
  const moved = await b.eval('window.vornPage.doc.editor.positions(1).positions');
  assert.strictEqual(moved[0], before[0]);
  assert.ok(moved[1] < before[1] - 100, `dragged up: ${before[1]} -> ${moved[1]}`);
  await b.eval('window.vornPage.doc.editor.discard()');
});

test('touch: a long press is the right button, two fingers zoom; F1 shows the Keys list with the page\'s keys', async (b) => {
  await openTactics(b, 'touch.tac', 16);
  const ed = 'window.vornPage.doc.editor';
  const touch = (type, points) => b.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const zones = await b.eval(`${ed}.zones()`);
  // A long press in another zone, off the players: that zone, as a right click chooses it.
  const s0 = await b.eval(`${ed}.state()`);
  const other = s0.zone === 1 ? 12 : 1;
  const z = zones[other - 1];
  const c = await b.eval(`${ed}.players().centres`);
  let spot = null;
  for (let y = z.top + 2; y < z.bottom - 2 && !spot; y += 4)
    for (let x = z.left + 2; x < z.right - 2 && !spot; x += 4)
      if (c.every((v, i) => i % 2 || Math.hypot(v - x, c[i + 1] - y) > 30)) spot = { x, y };
  assert.ok(spot, 'a place off the players');
  const at = await pagePoint(b, spot.x, spot.y);
  await touch('touchStart', [{ x: at.x, y: at.y }]);
  await new Promise((r) => setTimeout(r, 800));
  await touch('touchEnd', []);
  let s = await b.eval(`${ed}.state()`);
  assert.deepStrictEqual([s.zone, s.frameModified], [other, false]);
  // In play a long press gives the ball to the opposition.
  await b.key('p', 'KeyP', 80);
  await touch('touchStart', [{ x: at.x, y: at.y }]);
  await new Promise((r) => setTimeout(r, 800));
  await touch('touchEnd', []);
  assert.strictEqual((await b.eval(`${ed}.state()`)).state, 1);
  await b.key('Escape', 'Escape', 27);
  // Two fingers apart: the pitch zooms in.
  const k0 = await b.eval('window.vornPage.viewScale()');
  const mid = await pagePoint(b, 127, 183);
  await touch('touchStart', [{ x: mid.x - 20, y: mid.y, id: 1 }, { x: mid.x + 20, y: mid.y, id: 2 }]);
  for (let i = 1; i <= 5; ++i)
    await touch('touchMove', [{ x: mid.x - 20 - 8 * i, y: mid.y, id: 1 }, { x: mid.x + 20 + 8 * i, y: mid.y, id: 2 }]);
  await touch('touchEnd', []);
  const k1 = await b.eval('window.vornPage.viewScale()');
  assert.ok(k1 > k0 * 1.5, `pinched: ${k0} -> ${k1}`);
  assert.strictEqual((await b.eval(`${ed}.state()`)).modified, false, 'a pinch edits nothing');
  await b.key('0', 'Digit0', 48, 2);
  // F1: the Keys list, the table's keys as this page has them.
  await b.key('F1', 'F1', 112);
  const rows = await b.eval('[...document.querySelectorAll("#keyList tr")].map((r) => [r.cells[0].textContent, r.cells[1].textContent])');
  assert.ok(rows.some(([k]) => k === 'Ctrl+Alt+P'), 'Pairs with its page key');
  assert.ok(rows.some(([k]) => k === 'Shift+F8'));
  assert.ok(!rows.some(([k]) => /F6|Ctrl\+Shift\+P/.test(k)), 'no key the page has not');
  assert.ok(rows.some(([k]) => k === 'Ctrl+Arrows'), 'the pitch\'s keys');
  await b.key('F1', 'F1', 112);
  assert.strictEqual(await b.eval('document.getElementById("keysPanel").hidden'), true);
});

fixtures.runTests(tests, work);
