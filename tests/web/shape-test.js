// What a tactic does, on the page, checked against vorn-tac in headless
// Chromium: the Shape panel shows the figures vorn-tac stats gives for the
// frame on show, and follows a drag while it goes on; each overlay of the
// View menu changes the pitch and goes again; Blend With a file at T = 1 of
// the whole set, saved, gives the bytes of vorn-tac blend, in one undo step;
// Match-up With shows the shares vorn-tac matchup gives, in the status bar.
//   node shape-test.js PAGE.html VORN-TAC
'use strict';

const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const fixtures = require('./fixtures.js');

const [pagePath, vornTac] = process.argv.slice(2).map((p) => path.resolve(p));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-web-shape-'));
const pageUrl = 'file://' + pagePath;

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

const ed = 'window.vornPage.doc.editor';
const working = async (b) => Buffer.from(await b.eval(`Array.from(${ed}.workingBytes())`));
const json = (args) => JSON.parse(execFileSync(vornTac, args, { encoding: 'utf8' }));

async function downloaded(b, action) {
  const dir = fs.mkdtempSync(path.join(work, 'dl-'));
  await b.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir, eventsEnabled: true }).catch(() => {});
  const begin = b.on((m) => m.method === 'Browser.downloadWillBegin');
  const done = b.on((m) => m.method === 'Browser.downloadProgress' && m.params.state === 'completed');
  await action();
  const { params } = await begin;
  await done;
  return fs.readFileSync(path.join(dir, params.suggestedFilename));
}

async function openTactics(b, name, seed) {
  const file = path.join(work, name);
  fs.writeFileSync(file, fixtures.tactics(seed));
  await b.setFiles('#fileInput', [file]);
  const opened = `window.vornPage.doc.name === ${JSON.stringify(name)} && ${ed} !== null`;
  // The set before, when changed, is given up (No to saving it).
  await b.waitFor(`(${opened}) || !document.getElementById('dialog').hidden`);
  if (!(await b.eval(opened))) await b.click('#dialogButtons button[data-answer="no"]');
  await b.waitFor(opened);
  return file;
}

// A set far from the fixtures: each position turned half round the pitch.
function turned(bytes) {
  const t = Buffer.from(bytes);
  for (let at = 0; at < t.length; at += 4) {
    t.writeInt16BE(912 - t.readInt16BE(at), at);
    t.writeInt16BE(1392 - t.readInt16BE(at + 2), at + 2);
  }
  return t;
}

// Runs a menu's item as a user does: the menu's title, then the item.
async function menu(b, title, name) {
  await b.eval(`[...document.querySelectorAll('.menuhead')].find((h) => h.textContent === ${JSON.stringify(title)}).click()`);
  await b.click(`.menu[data-menu="${title}"] button[data-run="${name}"]`);
}
const itemChecked = (b, title, name) => b.eval(`(() => {
  [...document.querySelectorAll('.menuhead')].find((h) => h.textContent === ${JSON.stringify(title)}).click();
  const on = document.querySelector('.menu[data-menu="${title}"] button[data-run="${name}"]').getAttribute('aria-checked');
  document.body.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true }));
  return on; })()`);

// The panel's rows as shown: {figure: text}.
const panelRows = (b) => b.eval(`Object.fromEntries([...document.querySelectorAll('#shapeTable tr')]
  .map((r) => [r.dataset.figure, r.cells[1].textContent]))`);
// The same rows written from vorn-tac stats --json for a frame.
function expectedRows(file, frame) {
  const stats = json(['stats', file, '--json']);
  const f = stats.frames[frame - 1];
  const s = stats.states.find((x) => x.state === f.state);
  const one = (v) => v.toFixed(1);
  return {
    width: one(f.width), length: one(f.length), hullArea: String(f.hull_area),
    centroid: `${one(f.centroid[0])}, ${one(f.centroid[1])}`, stretch: one(f.stretch),
    defenceLine: one(f.defence_line), lineGaps: `${one(f.line_gaps[0])}, ${one(f.line_gaps[1])}`,
    hole: `${one(f.biggest_hole.x)}, ${one(f.biggest_hole.y)}, r ${one(f.biggest_hole.r)}`,
    shift: s.shift ? `${s.shift[0].toFixed(3)}, ${s.shift[1].toFixed(3)}` : 'none',
    smoothness: s.smoothness ? one(s.smoothness[f.zone - 1]) : 'none',
  };
}
// The working set written out, for vorn-tac.
async function workingFile(b, name) {
  const file = path.join(work, name);
  fs.writeFileSync(file, await working(b));
  return file;
}

async function pagePoint(b, x, y) {
  return b.eval(`(() => { const r = document.getElementById('pbxRender').getBoundingClientRect();
    const k = window.vornPage.viewScale(); return { x: r.left + 1 + ${x} * k, y: r.top + 1 + ${y} * k }; })()`);
}

test('the Shape panel shows vorn-tac stats of the frame on show, in several states and zones', async (b) => {
  await b.goto(pageUrl);
  await b.waitFor('document.body.dataset.ready === "true"');
  const file = await openTactics(b, 'shape.tac', 7);
  assert.strictEqual(await b.eval('document.getElementById("shapePanel").hidden'), false);
  // Twelve zones, two zones, one zone: a state of each kind, a zone chosen by Ctrl+arrows.
  for (const state of [0, 1, 2, 13, 17]) {
    await b.eval(`(() => { const l = document.getElementById('lstState'); l.selectedIndex = ${state};
      l.dispatchEvent(new Event('change')); })()`);
    await b.click('#pbxRender');
    await b.key('ArrowRight', 'ArrowRight', 39, 2);
    const frame = await b.eval(`${ed}.state().frame`);
    assert.deepStrictEqual(await panelRows(b), expectedRows(file, frame), `state ${state}, frame ${frame}`);
  }
});

test('the panel follows a drag while it goes on, then the zone picture by another figure', async (b) => {
  const centres = await b.eval(`${ed}.players().centres`);
  const from = await pagePoint(b, centres[2], centres[3]);
  await b.mouse('mouseMoved', from.x, from.y, { button: 'none' });
  await b.mouse('mousePressed', from.x, from.y);
  for (let i = 1; i <= 6; ++i) await b.mouse('mouseMoved', from.x + 12 * i, from.y - 9 * i);
  assert.strictEqual(await b.eval(`${ed}.state().dragging`), true);
  const frame = await b.eval(`${ed}.state().frame`);
  // During a drag the panel follows once a frame: right after the next one.
  await b.eval('new Promise((r) => requestAnimationFrame(() => r()))');
  const during = await panelRows(b);
  assert.deepStrictEqual(during, expectedRows(await workingFile(b, 'during.tac'), frame));
  await b.mouse('mouseReleased', from.x + 72, from.y - 54);
  assert.notDeepStrictEqual(during, expectedRows(path.join(work, 'shape.tac'), frame), 'the drag changed no figure');
  // The zone picture is redrawn for another figure.
  const grid = 'document.getElementById("shapeGrid").toDataURL()';
  const before = await b.eval(grid);
  await b.eval(`(() => { const s = document.getElementById('shapeFigure'); s.value = 'smoothness';
    s.dispatchEvent(new Event('change')); })()`);
  assert.notStrictEqual(await b.eval(grid), before);
});

test('each overlay of the View menu changes the pitch, is checked, and goes again', async (b) => {
  await openTactics(b, 'overlay.tac', 11);
  const picture = 'document.getElementById("pbxRender").toDataURL()';
  const bare = await b.eval(picture);
  for (const name of ['showHull', 'showLines', 'showHole', 'showMesh']) {
    await menu(b, 'View', name);
    assert.strictEqual(await itemChecked(b, 'View', name), 'true', name);
    assert.notStrictEqual(await b.eval(picture), bare, `${name} drew nothing`);
    await menu(b, 'View', name);
    assert.strictEqual(await itemChecked(b, 'View', name), 'false', name);
    assert.strictEqual(await b.eval(picture), bare, `${name} left something behind`);
  }
});

test('Blend With a file at T = 1, the whole set: saved, the bytes of vorn-tac blend; one undo step', async (b) => {
  const a = await openTactics(b, 'blendA.tac', 21);
  const other = path.join(work, 'blendB.tac');
  fs.writeFileSync(other, turned(fixtures.tactics(22)));
  await menu(b, 'Edit', 'blendWith');
  await b.waitFor('!document.getElementById("dialog").hidden');
  // The preview: the frame on show, then blended once the file is read,
  // then further at T = 1.
  const preview = 'document.getElementById("blendPreview").toDataURL()';
  const alone = await b.eval(preview);
  await b.setFiles('#blendFile', [other]);
  await b.waitFor(`${preview} !== ${JSON.stringify(alone)}`);
  const half = await b.eval(preview);
  await b.eval(`(() => { const t = document.getElementById('blendT'); t.value = '1';
    t.dispatchEvent(new Event('input')); })()`);
  assert.notStrictEqual(await b.eval(preview), half, 'the preview did not follow T');
  await b.click('#dialogButtons button[data-answer="yes"]');
  await b.waitFor('document.getElementById("dialog").hidden');
  const saved = await downloaded(b, () => b.key('s', 'KeyS', 83, 2));
  const out = path.join(work, 'blended.tac');
  execFileSync(vornTac, ['blend', a, other, '-t', '1', '-o', out, '-f']);
  assert.ok(saved.equals(fs.readFileSync(out)), 'the page\'s blend differs from vorn-tac blend');
  await b.click('#pbxRender');
  await b.key('z', 'KeyZ', 90, 2);
  assert.ok((await working(b)).equals(fs.readFileSync(a)), 'one undo did not give the set back');
});

test('Blend With an image\'s entry at T = 0.4, the state on show only: the other states stay', async (b) => {
  const a = await openTactics(b, 'blendC.tac', 31);
  const other = path.join(work, 'blendD.tac');
  fs.writeFileSync(other, turned(fixtures.tactics(32)));
  const image = path.join(work, 'blend.adf');
  fs.writeFileSync(image, fixtures.image([{ name: 'first.tac', size: 6080 },
    { name: 'other.tac', size: 6080, data: fs.readFileSync(other) }]));
  await menu(b, 'Edit', 'blendWith');
  await b.setFiles('#blendFile', [image]);
  await b.waitFor('document.getElementById("blendEntry").options.length === 2');
  await b.eval(`(() => { const e = document.getElementById('blendEntry'); e.selectedIndex = 1;
    e.dispatchEvent(new Event('change')); })()`);
  await b.eval(`(() => { const t = document.getElementById('blendT'); t.value = '0.4';
    t.dispatchEvent(new Event('input')); document.getElementById('blendState').checked = true; })()`);
  await b.click('#dialogButtons button[data-answer="yes"]');
  await b.waitFor('document.getElementById("dialog").hidden');
  const out = path.join(work, 'blendedCD.tac');
  execFileSync(vornTac, ['blend', a, other, '-t', '0.4', '-o', out, '-f']);
  const whole = fs.readFileSync(out), before = fs.readFileSync(a), now = await working(b);
  // "No Possession" (the state on show) is frames 1..12: the first 12 of
  // each player's 152 positions.
  for (let p = 0; p < 10; ++p)
    for (let f = 0; f < 152; ++f) {
      const at = (p * 152 + f) * 4;
      const want = f < 12 ? whole : before;
      assert.ok(now.subarray(at, at + 4).equals(want.subarray(at, at + 4)), `player ${p + 1}, frame ${f + 1}: ${now.subarray(at, at + 4).toString('hex')} ${whole.subarray(at, at + 4).toString('hex')} ${before.subarray(at, at + 4).toString('hex')}`);
    }
});

test('Match-up With: the shares of vorn-tac matchup in the status bar, following the zone on show', async (b) => {
  const ours = await openTactics(b, 'ours.tac', 41);
  const theirs = path.join(work, 'theirs.tac');
  fs.writeFileSync(theirs, fixtures.tactics(42));
  await menu(b, 'View', 'matchUp');
  await b.setFiles('#matchUpFile', [theirs]);
  await b.click('#dialogButtons button[data-answer="yes"]');
  await b.waitFor('document.getElementById("dialog").hidden');
  const names = await b.eval('window.vornPage.doc.editor && [...document.getElementById("lstState").options].map((o) => o.text)');
  for (const ctrlKey of [null, 'ArrowDown']) {
    if (ctrlKey) { await b.click('#pbxRender'); await b.key(ctrlKey, ctrlKey, 40, 2); }
    const s = await b.eval(`${ed}.state()`);
    const want = json(['matchup', ours, theirs, '--state', names[s.state], '--zone', String(s.zone), '--json']);
    const shown = await b.eval('window.vornPage.shape.matchUp()');
    assert.deepStrictEqual([shown.whole, shown.ourHalf, shown.theirHalf],
      [{ ours: want.ours, theirs: want.theirs }, want.our_half, want.their_half]);
    const pc = (v) => `${(100 * v).toFixed(1)} %`;
    const status = await b.eval('document.getElementById("stShares").textContent');
    assert.ok(status.includes(`ours ${pc(want.ours)}, theirs ${pc(want.theirs)}`), status);
  }
  await menu(b, 'View', 'matchUp');
  assert.strictEqual(await b.eval('document.getElementById("stShares").textContent'), '');
});

fixtures.runTests(tests, work);
