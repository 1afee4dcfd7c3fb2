// Export from the page in headless Chromium: Animated GIF... downloads a GIF
// made in the page whose pictures and delays, read back by ImageMagick, are
// those of `vorn-tac animate` for the same choices, each picture close to
// the tool's; Picture... downloads the pitch as a PNG; Sheet... every frame
// on one PNG, laid out as the tool's sheet.
//   node export-test.js PAGE.html VORN-TAC
'use strict';

const assert = require('assert');
const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const fixtures = require('./fixtures.js');

const [pagePath, vornTac] = process.argv.slice(2).map((p) => path.resolve(p));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-web-export-'));
const pageUrl = 'file://' + pagePath;

const tests = [];
const test = (name, fn) => tests.push({ name, fn });

// A download the next action starts: its name and bytes.
async function downloaded(b, action) {
  const dir = fs.mkdtempSync(path.join(work, 'dl-'));
  await b.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir, eventsEnabled: true }).catch(() => {});
  const begin = b.on((m) => m.method === 'Browser.downloadWillBegin');
  const done = b.on((m) => m.method === 'Browser.downloadProgress' && m.params.state === 'completed');
  await action();
  const { params } = await begin;
  await done;
  return { name: params.suggestedFilename, file: path.join(dir, params.suggestedFilename) };
}

// What ImageMagick reads in a GIF: each picture's delay (hundredths) and the
// size of the whole.
function gifInfo(file) {
  const lines = execFileSync('identify', ['-format', '%T %W %H\n', file], { encoding: 'utf8' }).trim().split('\n');
  const rows = lines.map((l) => l.split(' ').map(Number));
  return { delays: rows.map((r) => r[0]), width: rows[0][1], height: rows[0][2] };
}

// Every picture of a GIF as the decoder composes it, as PNG files.
function pictures(gif) {
  const dir = fs.mkdtempSync(path.join(work, 'p-'));
  execFileSync('convert', [gif, '-coalesce', path.join(dir, 'p-%04d.png')]);
  return fs.readdirSync(dir).sort().map((f) => path.join(dir, f));
}

// The share of pixels that differ between two pictures of one size (the
// browser smooths edges the desktop does not).
function differing(a, b) {
  const r = spawnSync('compare', ['-metric', 'AE', a, b, 'null:'], { encoding: 'utf8' });
  const [w, h] = execFileSync('identify', ['-format', '%w %h', a], { encoding: 'utf8' }).split(' ').map(Number);
  return Number(r.stderr.trim().split(/\s/)[0]) / (w * h);
}

async function openTactics(b, file) {
  await b.goto(pageUrl);
  await b.waitFor('document.body.dataset.ready === "true"');
  const { root } = await b.send('DOM.getDocument', {});
  const { nodeId } = await b.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#fileInput' });
  await b.send('DOM.setFileInputFiles', { nodeId, files: [file] });
  await b.waitFor('!document.getElementById("drawArea").hidden');
}

// The dialog's fields set as a user sets them; null leaves one as it is.
async function setChoices(b, c) {
  await b.eval(`(() => {
    const set = (id, v) => { if (v === null || v === undefined) return; const e = document.getElementById(id);
      if (e.type === 'checkbox') e.checked = v; else e.value = String(v);
      e.dispatchEvent(new Event(e.tagName === 'SELECT' ? 'change' : 'input', { bubbles: true })); };
    set('gifState', ${JSON.stringify(c.state)});
    set('gifPath', ${JSON.stringify(c.path)});
    set('gifFps', ${JSON.stringify(c.fps)});
    set('gifSpeed', ${JSON.stringify(c.speed)});
    set('gifHold', ${JSON.stringify(c.hold)});
    set('gifScale', ${JSON.stringify(c.scale)});
    set('gifBall', ${JSON.stringify(c.ball)});
  })()`);
}

const t442 = path.join(work, 't442.tac');

test('Animated GIF... of the 4-4-2 template: the tool\'s pictures and delays, each picture the tool\'s look', async (b) => {
  execFileSync(vornTac, ['new', '--formation', '4-4-2', t442]);
  await openTactics(b, t442);
  const cases = [
    // The dialog as it opens: the state on show, all its zones, the tool's defaults.
    { choices: {}, tool: [] },
    { choices: { state: 3, path: '1, 5,9,12', fps: 10, speed: 800, hold: '0.3', scale: 2, ball: false },
      tool: ['--state', '3', '--path', '1,5,9,12', '--fps', '10', '--speed', '800', '--hold', '0.3', '--scale', '2', '--no-ball'] },
    { choices: { state: 12, fps: 50, speed: 150, hold: '0' }, tool: ['--state', '12', '--fps', '50', '--speed', '150', '--hold', '0'] },
  ];
  for (const c of cases) {
    await fixtures.fromMenu(b, 'File', 'animatedGif');
    await b.waitFor('document.getElementById("gifDialog")');
    if (!c.tool.length) {
      assert.deepStrictEqual(await b.eval(`['gifState', 'gifPath', 'gifFps', 'gifSpeed', 'gifHold', 'gifScale']
        .map((id) => document.getElementById(id).value).concat(document.getElementById('gifBall').checked)`),
      ['0', '1,2,3,4,5,6,7,8,9,10,11,12', '25', '400', '0.5', '1', true]);
    }
    await setChoices(b, c.choices);
    const started = Date.now();
    const got = await downloaded(b, () => b.click('#gifExport'));
    console.log(`  ${c.tool.join(' ') || 'defaults'}: made and downloaded in ${Date.now() - started} ms`);
    assert.strictEqual(got.name, 't442.gif');
    assert.strictEqual(await b.eval('document.getElementById("gifDialog")'), null, 'the dialog closes');
    const tool = path.join(work, 'tool.gif');
    execFileSync(vornTac, ['animate', t442, '-o', tool, ...c.tool]);
    const page = gifInfo(got.file), want = gifInfo(tool);
    assert.deepStrictEqual(page, want, `pictures, delays and size for ${c.tool.join(' ')}`);
    // Looping for ever, as the tool's.
    assert.ok(fs.readFileSync(got.file).includes(Buffer.from('NETSCAPE2.0\x03\x01\x00\x00', 'latin1')));
    const [mine, theirs] = [pictures(got.file), pictures(tool)];
    for (const i of [0, Math.floor(page.delays.length / 2), page.delays.length - 1]) {
      const share = differing(mine[i], theirs[i]);
      assert.ok(share < 0.03, `picture ${i} differs from the tool's in ${(share * 100).toFixed(1)}% of its pixels`);
    }
  }
});

test('choices that make no GIF say why in the dialog and download nothing', async (b) => {
  await openTactics(b, t442);
  await fixtures.fromMenu(b, 'File', 'animatedGif');
  await b.waitFor('document.getElementById("gifDialog")');
  const cases = [
    [{ path: '1,13' }, 'Path: \'13\' is not a zone of "No Possession" (1 to 12)'],
    // As the page's error box says them, with a full stop.
    [{ path: '1,2', hold: '1,5' }, 'Hold must be a number of seconds from 0 to 60.'],
    [{ hold: '0.5', speed: 5 }, 'Speed must be a whole number from 10 to 10000.'],
    [{ speed: 10, hold: '60', path: '1,12,1,12,1,12,1,12,1,12,1' },
      'The animation would last over 600 seconds; give a higher speed, a shorter hold or fewer zones.'],
  ];
  let downloads = 0;
  const counting = b.on((m) => { if (m.method === 'Browser.downloadWillBegin') downloads++; return false; });
  void counting;
  for (const [choices, says] of cases) {
    await setChoices(b, choices);
    await b.click('#gifExport');
    assert.strictEqual(await b.eval('document.getElementById("gifSummary").textContent'), says);
  }
  // Esc closes the dialog; nothing was downloaded.
  await b.key('Escape', 'Escape', 27);
  assert.strictEqual(await b.eval('document.getElementById("gifDialog")'), null);
  assert.strictEqual(downloads, 0);
});

test('Picture... downloads the pitch as drawn, as a PNG', async (b) => {
  await openTactics(b, t442);
  const got = await downloaded(b, () => b.eval(`PageExport.picture(document.getElementById('pbxRender'), 't442.tac',
    (bytes, name) => { const a = document.createElement('a'); a.href = URL.createObjectURL(new Blob([bytes]));
      a.download = name; document.body.appendChild(a); a.click(); a.remove(); })`));
  assert.strictEqual(got.name, 't442.png');
  const [w, h] = await b.eval('[document.getElementById("pbxRender").width, document.getElementById("pbxRender").height]');
  assert.strictEqual(execFileSync('identify', ['-format', '%m %w %h', got.file], { encoding: 'utf8' }), `PNG ${w} ${h}`);
});

// One region of a picture as a PNG file of its own; put into the view's six
// colours with more (the browser smooths edges the desktop does not).
function cropped(file, x, y, w, h, ...more) {
  const out = path.join(fs.mkdtempSync(path.join(work, 'c-')), 'c.png');
  execFileSync('convert', [file, '-crop', `${w}x${h}+${x}+${y}`, '+repage', ...more, out]);
  return out;
}
// How many pixels of a picture are exactly the colour, and how many not white.
function counted(file, colour) {
  const n = (args) => Number(execFileSync('convert', [file, ...args, '-format', '%[fx:mean*w*h]', 'info:'], { encoding: 'utf8' }));
  return { exact: n(['-fill', 'black', '+opaque', colour, '-fill', 'white', '-opaque', colour]),
    inked: n(['-fill', 'black', '+opaque', 'white', '-negate']) };
}

test('Sheet... downloads every frame where the tool\'s sheet has it, each as the tool draws it, under its label', async (b) => {
  await openTactics(b, t442);
  const got = await downloaded(b, () => fixtures.fromMenu(b, 'File', 'exportSheet'));
  assert.strictEqual(got.name, 't442-sheet.png');
  const tool = path.join(work, 'sheet.png');
  execFileSync(vornTac, ['sheet', t442, '-o', tool]);
  const size = (f) => execFileSync('identify', ['-format', '%m %w %h', f], { encoding: 'utf8' });
  assert.strictEqual(size(got.file), size(tool));
  const palette = path.join(work, 'palette.png');
  execFileSync('convert', ['#008000', '#00C000', 'white', 'black', 'red', 'yellow'].map((c) => `xc:${c}`).concat('+append', palette));
  // A twelve-zone state's first and last frames, and set pieces on the last
  // row: 8 pixels apart, a 30-pixel label over each 254 x 366 frame.
  for (const [row, column] of [[0, 0], [1, 11], [12, 1], [12, 7]]) {
    const x = 8 + column * 262, y = 8 + row * 404, at = `row ${row}, column ${column}`;
    const [mine, theirs] = [got.file, tool].map((f) => cropped(f, x, y + 30, 254, 366, '-dither', 'None', '-remap', palette));
    const share = differing(mine, theirs);
    assert.ok(share < 0.03, `frame at ${at} differs from the tool's in ${(share * 100).toFixed(1)}% of its pixels`);
    // The pitch's greens and the ten discs (their reds) as the tool has them.
    for (const colour of ['#008000', '#FF0000']) {
      const [m, t] = [mine, theirs].map((f) => counted(f, colour).exact);
      assert.ok(t > 0 && Math.abs(m - t) < 0.1 * t, `${colour} at ${at}: ${m} pixels, the tool's ${t}`);
    }
    // Both lines of the label, inked about as much as the tool's.
    for (const top of [0, 15]) {
      const [m, t] = [got.file, tool].map((f) => counted(cropped(f, x, y + top, 254, 15), 'black').inked);
      assert.ok(t > 0 && m > 0.7 * t && m < 1.4 * t, `label line at ${top}, ${at}: ${m} pixels inked, the tool's ${t}`);
    }
  }
  // White round the cells, as the tool's.
  assert.strictEqual(counted(cropped(got.file, 0, 0, 3152, 8), 'white').inked, 0);
});

test('the page stays one file of at most 600 KB', async () => {
  const size = fs.statSync(pagePath).size;
  console.log(`  ${Math.round(size / 1024)} KB`);
  assert.ok(size <= 600 * 1024, `${size} bytes`);
  assert.match(fs.readFileSync(pagePath, 'utf8'), /gifenc [0-9.]+, bundled[\s\S]*The MIT License/);
});

fixtures.runTests(tests, work);
