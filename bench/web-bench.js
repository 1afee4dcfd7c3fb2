// The browser edition's timings in headless Chromium, each beside a baseline
// measured in the same run:
//  - load to first paint: the page opened from file:// until its module is
//    ready, then a disk image chosen until the pitch is painted; baseline: an
//    empty page opened the same way;
//  - drag move: a pointer move delivered to the page while a player is
//    dragged, from its delivery to the end of its handling (the canvas
//    painted); baseline: the same moves with nothing grabbed. Beside it the
//    same with the work the page leaves to the next animation frame (the
//    status bar, the Shape panel) added: its callbacks' time per move;
//  - fill: Fill State from the four corner zones of a state of twelve, run
//    as its key runs it until the pitch and the overview are painted again;
//    baseline: Mirror Frame, an edit of one frame, run the same way.
//  - animated GIF: Export -> Animated GIF of the 4-4-2 template (made by
//    VORN-TAC; without it, the image's first entry) along the default path,
//    made in the page; baseline: the same pictures drawn and read without
//    encoding, and the budget of 2 s.
//  - drag move over a span: 2,000 moves dispatched to the view one after
//    another in the page and timed as one span, so that the clock's
//    resolution (0.1 ms in a page that is not cross-origin isolated) does not
//    matter; baseline: the same with nothing grabbed.
//   node bench/web-bench.js PAGE.html [ROUNDS] [VORN-TAC]
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch } = require('../tests/web/cdp.js');
const fixtures = require('../tests/web/fixtures.js');

const page = 'file://' + path.resolve(process.argv[2]);
const rounds = Number(process.argv[3] || 5);
const vornTac = process.argv[4];
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-web-bench-'));
const imageFile = path.join(work, 'disk1.adf');
fs.writeFileSync(imageFile, fixtures.image([{ name: 'attac.tac', size: 6080 }, { name: 'defnd.tac', size: 6080 }]));
const emptyPage = path.join(work, 'empty.html');
fs.writeFileSync(emptyPage, '<!DOCTYPE html><html><body><script>document.body.dataset.ready = "true"</script></body></html>');

const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };

async function loadOnce(b, url) {
  await b.goto(url);
  await b.waitFor('document.body.dataset.ready === "true"');
  return b.eval('performance.now()');
}

// From choosing the image to the first painted pitch, in the page's clock.
async function openToPaint(b) {
  const t0 = await b.eval('performance.now()');
  await b.setFiles('#fileInput', [imageFile]);
  await b.waitFor('window.vornPage.paints.count > 0');
  return (await b.eval('window.vornPage.paints.last')) - t0;
}

// Latencies of Count pointer moves over the view, grabbed or not.
async function moves(b, grab, count) {
  // Capturing on the window runs before the view's handler, bubbling on the
  // document after it: between them the move is handled and the canvas painted.
  // The page's animation frame callbacks are timed as they run.
  // Installed once a page: a second pair would count each move twice.
  await b.eval(`(() => { window.latencies = []; window.delivery = []; window.frameWork = 0;
    if (window.timed) return;
    window.timed = true;
    let start = 0;
    window.addEventListener('pointermove', (e) => { start = performance.now(); }, true);
    document.addEventListener('pointermove', (e) => { const end = performance.now();
      window.latencies.push(end - start); window.delivery.push(end - e.timeStamp); });
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (f) => raf((t) => { const t0 = performance.now();
      try { f(t); } finally { window.frameWork += performance.now() - t0; } }); })()`);
  const c = await b.eval('window.vornPage.doc.editor.players().centres');
  const k = await b.eval('window.vornPage.viewScale()');
  const r = await b.eval(`(() => { const r = document.getElementById('pbxRender').getBoundingClientRect(); return { x: r.left, y: r.top }; })()`);
  const at = (x, y) => ({ x: r.x + 1 + (x + 0.5) * k, y: r.y + 1 + (y + 0.5) * k });
  const start = grab ? at(c[0], c[1]) : at(127, 100);
  if (grab) await b.mouse('mousePressed', start.x, start.y);
  for (let i = 0; i < count; ++i) {
    const p = { x: start.x + (i % 40) * k, y: start.y - Math.floor(i / 40) * k };
    await b.mouse('mouseMoved', p.x, p.y, grab ? {} : { button: 'none' });
  }
  // The frame after the last move, then its work counted before the release.
  await b.eval('new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)))');
  const frameWork = await b.eval('window.frameWork');
  if (grab) await b.mouse('mouseReleased', start.x, start.y);
  return { ...(await b.eval('({ work: window.latencies, delivery: window.delivery })')), frame: frameWork / count };
}

// A command of the table run as its key runs it, to the repainted page: ms.
// Each run after an undo of the one before, so that every run changes the set.
async function commandTime(b, name, count) {
  return b.eval(`(async () => { const times = [];
    for (let i = 0; i < ${count}; ++i) {
      const t = performance.now();
      await window.vornPage.runCommand(${JSON.stringify(name)});
      times.push(performance.now() - t);
      window.vornPage.doc.editor.run('undo');
    }
    times.sort((a, b) => a - b); return times[Math.floor(times.length / 2)]; })()`);
}

async function fills(b) {
  await b.eval(`(() => { const l = document.getElementById('lstState'); l.selectedIndex = 0;
    l.dispatchEvent(new Event('change')); })()`);
  // The four corners pinned: zones 1, 4, 9 and 12.
  await b.eval(`(() => { const ed = window.vornPage.doc.editor; const z = ed.zones();
    for (const zone of [1, 4, 9, 12]) { const r = z[zone - 1];
      ed.press(2, 0, false, false, r.left + 1, r.top + 1); ed.release(r.left + 1, r.top + 1); ed.run('toggleAnchor'); } })()`);
  const fill = await commandTime(b, 'fillState', 20);
  const mirror = await commandTime(b, 'mirrorFrame', 20);
  await b.eval('window.vornPage.doc.editor.discard()');
  return { fill, mirror };
}

// The GIF of the default choices made in the page, and the same pictures
// only drawn and read, in the page's clock.
async function gifTimes(b) {
  let file = imageFile;
  if (vornTac) {
    file = path.join(work, 't442.tac');
    if (!fs.existsSync(file)) require('child_process').execFileSync(vornTac, ['new', '--formation', '4-4-2', file]);
  }
  await b.goto(page);
  await b.waitFor('document.body.dataset.ready === "true"');
  await b.setFiles('#fileInput', [file]);
  await b.waitFor('window.vornPage.paints.count > 0');
  return b.eval(`(async () => {
    const C = (await VornCore()).constants(), ed = window.vornPage.doc.editor;
    const choices = { state: 0, path: Array.from({ length: C.zoneCounts[0] }, (_, i) => i + 1).join(','), fps: 25,
      speed: 400, hold: '0.5', scale: 1, ball: true };
    let t = performance.now();
    PageExport.animatedGif(C, ed, choices, false);
    const drawn = performance.now() - t;
    t = performance.now();
    const r = PageExport.animatedGif(C, ed, choices);
    return { gif: performance.now() - t, drawn, pictures: r.pictures, bytes: r.bytes.length };
  })()`);
}

// The mean time of Count pointer moves handled one after another in the
// page, timed as one span; a real press grabs the player first.
async function spanMoves(b, grab, count) {
  const c = await b.eval('window.vornPage.doc.editor.players().centres');
  const k = await b.eval('window.vornPage.viewScale()');
  const r = await b.eval(`(() => { const r = document.getElementById('pbxRender').getBoundingClientRect(); return { x: r.left, y: r.top }; })()`);
  const at = (x, y) => ({ x: r.x + 1 + (x + 0.5) * k, y: r.y + 1 + (y + 0.5) * k });
  const start = grab ? at(c[0], c[1]) : at(127, 100);
  if (grab) await b.mouse('mousePressed', start.x, start.y);
  const span = await b.eval(`(() => {
    const view = document.getElementById('pbxRender');
    const t0 = performance.now();
    for (let i = 0; i < ${count}; ++i)
      view.dispatchEvent(new PointerEvent('pointermove', { bubbles: true, pointerId: 1, pointerType: 'mouse',
        buttons: ${grab ? 1 : 0}, clientX: ${start.x} + (i % 40) * ${k}, clientY: ${start.y} - Math.floor(i / 40) % 20 * ${k} }));
    return performance.now() - t0; })()`);
  if (grab) await b.mouse('mouseReleased', start.x, start.y);
  return span / count;
}

(async () => {
  const b = await launch();
  const load = [], empty = [], first = [], drag = [], idle = [], delivered = [], fill = [], mirror = [], spanDrag = [], spanIdle = [];
  const dragFrame = [], idleFrame = [];
  const gif = [], drawn = [];
  let gifSize = null;
  try {
    for (let i = 0; i < rounds; ++i) {
      empty.push(await loadOnce(b, 'file://' + emptyPage));
      load.push(await loadOnce(b, page));
      first.push(await openToPaint(b));
      const i0 = await moves(b, false, 200);
      idle.push(median(i0.work));
      idleFrame.push(median(i0.work) + i0.frame);
      const d = await moves(b, true, 200);
      drag.push(median(d.work));
      dragFrame.push(median(d.work) + d.frame);
      delivered.push(median(d.delivery));
      // An older page (to compare with) may have no fill or GIF: those lines
      // are left out.
      const f = await fills(b).catch(() => null);
      if (f) {
        fill.push(f.fill);
        mirror.push(f.mirror);
      }
      const g = await gifTimes(b).catch(() => null);
      if (g) {
        gif.push(g.gif);
        drawn.push(g.drawn);
        gifSize = g;
      }
      spanIdle.push(await spanMoves(b, false, 2000));
      spanDrag.push(await spanMoves(b, true, 2000));
    }
  } finally {
    await b.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  const L = median(load), E = median(empty), F = median(first), D = median(drag), I = median(idle);
  const line = (name, ms, base, baseName) => console.log(
    `${name.padEnd(36)} ${ms.toFixed(3).padStart(8)} ms   ${(ms / base).toFixed(2).padStart(6)}x ${baseName}`);
  console.log(`medians of ${rounds} rounds`);
  line('page load (module ready)', L, E, 'empty page');
  line('image chosen to first paint', F, E, 'empty page');
  line('load + open to first paint', L + F, 1000, 'budget of 1 s');
  line('drag move, event to painted canvas', D, I, 'move with nothing grabbed');
  line('drag move against its budget', D, 1000 / 60 / 10, 'tenth of a 60 Hz frame');
  line('drag move with its frame\'s work', median(dragFrame), median(idleFrame), 'the same, nothing grabbed');
  line('drag move, 2,000 timed as one span', median(spanDrag), median(spanIdle), 'moves with nothing grabbed');
  // The browser holds moves for the next frame before it delivers them: time
  // the page does not spend and cannot shorten.
  line('drag move, input time stamp to painted', median(delivered), 1000 / 60, '60 Hz frame');
  if (fill.length) {
    line('fill state from 4 anchors, to painted', median(fill), median(mirror), 'mirror frame, to painted');
    line('fill state against its budget', median(fill), 1000 / 60, '60 Hz frame');
  }
  if (!gif.length) return;
  const G = median(gif);
  console.log(`animated GIF of ${vornTac ? 'the 4-4-2 template' : 'the image\'s first entry'}, default path: ` +
    `${gifSize.pictures} pictures, ${gifSize.bytes} bytes`);
  line('animated GIF made in the page', G, median(drawn), 'pictures drawn and read only');
  line('animated GIF against its budget', G, 2000, 'budget of 2 s');
})().catch((e) => { console.error(e); process.exit(1); });
