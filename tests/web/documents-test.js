// The page's documents in headless Chromium, checked against vorn-tac: a
// link made by the tool opens as a new document, edited with the keys and
// saved by a real download; the page's own link opens in the tool to the
// same bytes; a bad link says what the tool says and changes nothing; a
// template saved gives what vorn-tac new gives; Save As writes through the
// save picker (the test's own) and Save then writes there; a reload offers
// the unsaved work back in the desktop's words and restores it exactly.
//   node documents-test.js PAGE.html VORN-TAC
'use strict';

const assert = require('assert');
const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const fixtures = require('./fixtures.js');

const [pagePath, vornTac] = process.argv.slice(2).map((p) => path.resolve(p));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-web-docs-'));
const pageUrl = 'file://' + pagePath;

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

const dialogText = (b) =>
  b.waitFor('!document.getElementById("dialog").hidden && document.getElementById("dialogText").textContent');
async function answer(b, label) {
  await b.click(`#dialogButtons button[data-answer="${label}"]`);
  await b.waitFor('document.getElementById("dialog").hidden');
}
const working = async (b) => Buffer.from(await b.eval('Array.from(window.vornPage.doc.editor.workingBytes())'));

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

// Shirt 2 chosen by its number on the pitch and moved right by one unit.
async function nudgeShirt2(b) {
  await b.eval('document.getElementById("pbxRender").focus()');
  await b.key('2', 'Digit2', 50);
  await b.key('ArrowRight', 'ArrowRight', 39);
}
// The same edit made on a file's bytes: player 1 of frame 1, X + 1.
function nudged(bytes) {
  const t = Buffer.from(bytes);
  t.writeInt16BE(t.readInt16BE(0) + 1, 0);
  return t;
}
const ctrlS = (b) => b.key('s', 'KeyS', 83, 2);
// Waits until the page's start is over or it asks something: true when it asks.
async function startOverOrAsking(b) {
  await b.waitFor(`window.vornPage && window.vornPage.started &&
    (window.vornPage.started.then(() => { window.startOver = true; }), window.startOver || !document.getElementById("dialog").hidden)`);
  return b.eval('!document.getElementById("dialog").hidden');
}

const shared = path.join(work, 'Müller 4-4-2.tac');
fs.writeFileSync(shared, fixtures.tactics(3));

test('a link made by vorn-tac opens as a new document; edited with keys, Ctrl+S downloads NAME.tac', async (b) => {
  const link = execFileSync(vornTac, ['share', shared, '--page', pageUrl], { encoding: 'utf8' }).trim();
  await b.goto(link);
  await b.waitFor('window.vornPage && window.vornPage.doc.editor && window.vornPage.doc.name');
  assert.strictEqual(await b.eval('window.vornPage.doc.name'), 'Müller 4-4-2.tac');
  assert.ok((await working(b)).equals(fs.readFileSync(shared)));
  // The link leaves the address: a reload does not open it again.
  assert.strictEqual(await b.eval('location.hash'), '');
  await nudgeShirt2(b);
  const saved = await downloaded(b, () => ctrlS(b));
  assert.strictEqual(saved.name, 'Müller 4-4-2.tac');
  assert.ok(saved.bytes.equals(nudged(fs.readFileSync(shared))));
  const outside = b.requests.filter((u) => !u.startsWith('file:') && !u.startsWith('data:') && !u.startsWith('blob:'));
  assert.deepStrictEqual(outside, [], 'requests outside the page');
});

test('Share Link… shows a link that vorn-tac opens to the bytes on show', async (b) => {
  await nudgeShirt2(b); // unsaved: the link holds what is on show
  const onShow = await working(b);
  await b.click('[data-command="shareLink"]');
  await dialogText(b);
  const link = await b.eval('document.getElementById("dialogValue").value');
  assert.ok(link.startsWith(pageUrl + '#tac='), link.slice(0, 80));
  assert.ok(link.endsWith('&name=M%C3%BCller%204-4-2.tac'), link.slice(-40));
  await answer(b, 'ok');
  const out = path.join(work, 'from-page.tac');
  execFileSync(vornTac, ['share', '--open', link, '-o', out]);
  assert.ok(fs.readFileSync(out).equals(onShow));
});

test('a bad link shows what vorn-tac says and changes nothing', async (b) => {
  const good = execFileSync(vornTac, ['share', shared], { encoding: 'utf8' }).trim();
  const before = await working(b);
  const name = await b.eval('window.vornPage.doc.name');
  for (const bad of [good.slice(0, 48), '#tac=y0jNyclXKM8vyklRBAA', 'https://example.org/nothing-here']) {
    const cli = spawnSync(vornTac, ['share', '--open', bad, '-o', path.join(work, 'never.tac')], { encoding: 'utf8' });
    assert.notStrictEqual(cli.status, 0);
    await b.click('[data-command="openLink"]');
    await dialogText(b);
    await b.eval(`document.getElementById("dialogValue").value = ${JSON.stringify(bad)}`);
    await b.click('#dialogButtons button[data-answer="ok"]');
    const said = cli.stderr.trim().replace(/^vorn-tac: /, '');
    await b.waitFor(`!document.getElementById("dialog").hidden &&
      document.getElementById("dialogText").textContent === ${JSON.stringify(said)}`);
    await answer(b, 'ok');
    assert.strictEqual(await b.eval('window.vornPage.doc.name'), name);
    assert.ok((await working(b)).equals(before));
  }
  assert.ok(!fs.existsSync(path.join(work, 'never.tac')));
});

test('New From Template… (Alt+N) opens a formation; Ctrl+S downloads what vorn-tac new gives', async (b) => {
  await b.key('n', 'KeyN', 78, 1);
  assert.strictEqual(await dialogText(b), 'Choose a formation: it opens as a new document.');
  const shown = await b.eval('[...document.querySelectorAll("#templateList [data-template]")].map((t) => t.dataset.template)');
  assert.deepStrictEqual(shown, ['4-4-2', '4-3-3', '3-5-2', '5-3-2', '4-2-3-1']);
  assert.strictEqual(await b.eval('document.querySelectorAll("#templateList canvas").length'), 5);
  await b.click('#templateList [data-template="4-3-3"]');
  await b.click('#dialogButtons button[data-answer="ok"]');
  // The unsaved nudge is thrown away when asked.
  await b.waitFor(`document.getElementById("dialogText").textContent === 'Do you want to save changes before closing?'`);
  await answer(b, 'no');
  await b.waitFor('window.vornPage.doc.name === "4-3-3.tac"');
  const expected = path.join(work, 'cli-433.tac');
  execFileSync(vornTac, ['new', '--formation', '4-3-3', expected]);
  const saved = await downloaded(b, () => ctrlS(b));
  assert.strictEqual(saved.name, '4-3-3.tac');
  assert.ok(saved.bytes.equals(fs.readFileSync(expected)));
});

test('New opens the default line-up, untitled; Ctrl+S downloads what vorn-tac new gives', async (b) => {
  await b.click('[data-command="new"], #btnNewDocument');
  await b.waitFor('window.vornPage.doc.name === "Untitled.tac"');
  const expected = path.join(work, 'cli-new.tac');
  execFileSync(vornTac, ['new', expected]);
  const saved = await downloaded(b, () => ctrlS(b));
  assert.strictEqual(saved.name, 'Untitled.tac');
  assert.ok(saved.bytes.equals(fs.readFileSync(expected)));
  // Back to the formation for the tests after.
  await b.key('n', 'KeyN', 78, 1);
  await dialogText(b);
  await b.click('#templateList [data-template="4-3-3"]');
  await answer(b, 'ok');
  await b.waitFor('window.vornPage.doc.name === "4-3-3.tac"');
});

test('Save As… writes through the save picker; Save then writes there again', async (b) => {
  await b.eval(`(() => {
    window.written = [];
    const handle = { kind: 'file', name: 'mine.tac',
      async createWritable() { const parts = []; return {
        async write(d) { parts.push(new Uint8Array(d)); },
        async close() { window.written.push(Array.from(parts[parts.length - 1])); } }; },
      async getFile() { return new Blob([new Uint8Array(window.written[window.written.length - 1])]); } };
    window.vornPage.documents.seams.savePicker = async (options) => { window.pickerAsked = options.suggestedName; return handle; };
  })()`);
  await b.click('[data-command="saveAs"]');
  await b.waitFor('window.written.length === 1');
  assert.strictEqual(await b.eval('window.pickerAsked'), '4-3-3.tac');
  const expected = fs.readFileSync(path.join(work, 'cli-433.tac'));
  assert.ok(Buffer.from(await b.eval('window.written[0]')).equals(expected));
  assert.strictEqual(await b.eval('window.vornPage.doc.name'), 'mine.tac');
  await nudgeShirt2(b);
  await ctrlS(b);
  await b.waitFor('window.written.length === 2');
  assert.ok(Buffer.from(await b.eval('window.written[1]')).equals(nudged(expected)));
});

test('a reload offers the unsaved work back in the desktop\'s words and restores it exactly', async (b) => {
  await nudgeShirt2(b);
  await nudgeShirt2(b);
  const before = await working(b);
  // Kept a moment after the change (the change is in the first bytes).
  await b.waitFor(`VornRecovery.all().then((r) => r.some((k) => k.name === 'mine.tac' && k.changed &&
    k.bytes.length === 6080 && k.bytes[0] === ${before[0]} && k.bytes[1] === ${before[1]}))`);
  await b.goto(pageUrl);
  const q = await dialogText(b);
  assert.match(q, /^mine\.tac has unsaved work from \d{1,2} (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \d{4} \d\d:\d\d\. Restore it\?$/);
  assert.deepStrictEqual(await b.eval('[...document.querySelectorAll("#dialogButtons button")].map((x) => x.textContent)'),
    ['Restore', 'Discard']);
  await answer(b, 'restore');
  await b.waitFor('window.vornPage.doc.editor');
  assert.ok((await working(b)).equals(before));
  assert.strictEqual(await b.eval('window.vornPage.doc.name'), 'mine.tac');
  assert.strictEqual(await b.eval('window.vornPage.doc.editor.state().modified'), true);
  // Still unsaved: offered again; Discard removes it for good.
  await b.goto(pageUrl);
  await dialogText(b);
  await answer(b, 'discard');
  await b.goto(pageUrl);
  await b.waitFor('document.body.dataset.ready === "true"');
  await new Promise((r) => setTimeout(r, 500));
  assert.strictEqual(await b.eval('document.getElementById("dialog").hidden'), true);
  assert.strictEqual(await b.eval('VornRecovery.all().then((r) => r.filter((k) => k.name === "mine.tac").length)'), 0);
  // Downloads are kept, not offered at the start, and listed by Recover....
  await b.click('[data-command="recover"]');
  await dialogText(b);
  const kept = await b.eval('[...document.querySelectorAll("#keptList option")].map((o) => o.text)');
  assert.ok(kept.some((t) => /^Untitled\.tac — .* — downloaded \(new\)$/.test(t)), kept.join('\n'));
  await answer(b, 'cancel');
});

test('work another tab has open is not offered, nor restored or discarded over it; once that tab closes it is', async (b) => {
  // Tab A opens a link and changes it; its copy is kept.
  const file = path.join(work, 'second-tab.tac');
  fs.writeFileSync(file, fixtures.tactics(5));
  const a = await b.newTab();
  try {
    await a.goto(execFileSync(vornTac, ['share', file, '--page', pageUrl], { encoding: 'utf8' }).trim());
    await a.waitFor('window.vornPage && window.vornPage.doc.name === "second-tab.tac"');
    await nudgeShirt2(a);
    const edited = await working(a);
    assert.ok(edited.equals(nudged(fs.readFileSync(file))));
    const keptCopy = `VornRecovery.all().then((r) => r.filter((k) => k.name === 'second-tab.tac' && k.changed &&
      k.bytes[0] === ${edited[0]} && k.bytes[1] === ${edited[1]}).length)`;
    await a.waitFor(keptCopy);
    // Tab B starts meanwhile: nothing offered.
    await b.goto(pageUrl);
    await startOverOrAsking(b);
    assert.strictEqual(await b.eval('document.getElementById("dialog").hidden'), true);
    assert.strictEqual(await b.eval('window.vornPage.doc.editor'), null);
    // Recover... lists it as open in the other tab, and neither Restore
    // nor Discard takes it from there.
    for (const choice of ['restore', 'discard']) {
      await fixtures.fromMenu(b, 'File', 'recover');
      assert.strictEqual(await dialogText(b), 'Unsaved work kept in this browser:');
      const at = await b.eval('[...document.querySelectorAll("#keptList option")].findIndex((o) => o.text.startsWith("second-tab.tac"))');
      assert.match(await b.eval(`document.querySelectorAll("#keptList option")[${at}].text`),
        /^second-tab\.tac — .* — open in another tab \(link\)$/);
      await b.eval(`document.getElementById("keptList").selectedIndex = ${at}`);
      await answer(b, choice);
      assert.strictEqual(await dialogText(b),
        'second-tab.tac is open in another tab of this browser: go on with it there, or close that tab first.');
      await answer(b, 'ok');
      assert.strictEqual(await b.eval('window.vornPage.doc.editor'), null);
      assert.strictEqual(await b.eval(keptCopy), 1, `the copy after ${choice}`);
    }
    assert.ok((await working(a)).equals(edited));
  } finally {
    await a.closeTab();
  }
  // Tab A closed (its locks go a moment after): B's next start offers its
  // work, and restores it exactly.
  await b.waitFor(`VornRecovery.free().then((r) => r.some((k) => k.name === 'second-tab.tac'))`);
  await b.goto(pageUrl);
  assert.match(await dialogText(b), /^second-tab\.tac has unsaved work from .*\. Restore it\?$/);
  await answer(b, 'restore');
  await b.waitFor('window.vornPage.doc.editor');
  assert.ok((await working(b)).equals(nudged(fs.readFileSync(file))));
  assert.strictEqual(await b.eval('window.vornPage.doc.editor.state().modified'), true);
});

test('a window the browser gives no lasting storage says so once, in the status bar', async (b) => {
  const note = (t) => t.eval('document.getElementById("stStorage").hidden ? null : document.getElementById("stStorage").textContent');
  // A window that keeps its work says nothing (the work the test before
  // left is discarded).
  await b.goto(pageUrl);
  while (await startOverOrAsking(b)) await answer(b, 'discard');
  assert.strictEqual(await note(b), null);
  const file = path.join(work, 'private.tac');
  fs.writeFileSync(file, fixtures.tactics(6));
  const link = execFileSync(vornTac, ['share', file, '--page', pageUrl], { encoding: 'utf8' }).trim();
  // No real private window can be driven here: the two ways one shows are
  // put in place before the page's scripts run.
  const cases = [
    ['storage that cannot be opened', `IDBFactory.prototype.open = function () {
       throw new DOMException('A mutation operation was attempted on a database that did not allow mutations.',
         'InvalidStateError'); };`,
    'This window keeps no unsaved work (no storage, as in a private window): save or download it first.'],
    ['the small store kept in memory', 'StorageManager.prototype.estimate = async () => ({ quota: 100 * 1024 * 1024, usage: 0 });',
      'Private window: unsaved work is kept only until it closes. Save or download it first.'],
  ];
  for (const [what, source, said] of cases) {
    const t = await b.newTab();
    try {
      await t.send('Page.addScriptToEvaluateOnNewDocument', { source });
      await t.goto(link);
      await t.waitFor('window.vornPage && window.vornPage.doc.name === "private.tac"');
      assert.strictEqual(await t.waitFor('!document.getElementById("stStorage").hidden && document.getElementById("stStorage").textContent'),
        said, what);
      // Edits, and the kept copy's moment after them, say nothing more.
      await nudgeShirt2(t);
      await new Promise((r) => setTimeout(r, 1300));
      await nudgeShirt2(t);
      await new Promise((r) => setTimeout(r, 1300));
      assert.strictEqual(await note(t), said, what);
      assert.strictEqual(await t.eval('document.getElementById("dialog").hidden'), true, what);
      assert.strictEqual(await t.eval('document.querySelectorAll("#stStorage").length'), 1);
    } finally {
      await t.closeTab();
    }
  }
});

fixtures.runTests(tests, work);
