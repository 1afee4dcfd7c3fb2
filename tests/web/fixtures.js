// Fixture files for the page's tests, made in memory: tactics sets and images
// of the game's first disk with a directory of our choosing.
'use strict';

const TACTICS_SIZE = 6080;
const IMAGE_SIZE = 901120;

// A tactics set in file order: player p of frame f at a place of its own.
function tactics(seed = 0) {
  const b = Buffer.alloc(TACTICS_SIZE);
  for (let p = 0; p < 10; ++p)
    for (let f = 0; f < 152; ++f) {
      const at = (p * 152 + f) * 4;
      b.writeInt16BE(60 + p * 80 + ((f + seed) % 7), at);
      b.writeInt16BE(200 + ((p * 97 + f * 13 + seed) % 1000), at + 2);
    }
  return b;
}

// An image whose directory holds Entries ({name, size, data}) in order, each
// entry's data at its own place, and a reference "[disk1]NAME" to each.
function image(entries) {
  const b = Buffer.alloc(IMAGE_SIZE);
  b.write('disk1.dsk', 1024, 'latin1');
  b.writeUInt16BE(entries.length, 1024 + 12);
  let start = 4096 / 32;
  let refAt = 600000;
  entries.forEach((e, i) => {
    const at = 1024 + 16 * (i + 1);
    b.write(e.name, at, 'latin1');
    b.writeUInt16BE(start, at + 12);
    b.writeUInt16BE(e.size, at + 14);
    (e.data || tactics(i)).copy(b, start * 32, 0, Math.min(e.size, TACTICS_SIZE));
    start += Math.ceil(Math.max(e.size, TACTICS_SIZE) / 32) + 1;
    const ref = `[disk1]${e.name}`;
    b.write(ref, refAt, 'latin1');
    refAt += ref.length + 8;
  });
  return b;
}

// Runs a command from the menu bar as a person does: a click on the menu's
// title, then on its item (Name: the command's name).
async function fromMenu(b, title, name) {
  const at = await b.eval(`[...document.querySelectorAll('#menubar .menuhead')].findIndex((h) => h.textContent === ${JSON.stringify(title)})`);
  if (at < 0) throw new Error(`no menu ${title}`);
  await b.click(`#menubar .menuwrap:nth-child(${at + 1}) .menuhead`);
  await b.waitFor(`!document.querySelector('.menu[data-menu=${JSON.stringify(title)}]').hidden`);
  await b.click(`.menu[data-menu=${JSON.stringify(title)}] button[data-run=${JSON.stringify(name)}]`);
}

// Runs each test ({name, fn(browser)}) in one headless browser whose
// downloads go to Work, prints "ok"/"not ok" lines, removes Work and ends the
// process: status 1 when a test failed.
function runTests(tests, work) {
  const fs = require('fs');
  const { launch } = require('./cdp.js');
  (async () => {
    let failed = 0;
    const b = await launch({ downloads: work });
    try {
      for (const t of tests) {
        try {
          await t.fn(b);
          console.log(`ok - ${t.name}`);
        } catch (e) {
          failed++;
          console.log(`not ok - ${t.name}\n  ${e && e.stack || e}`);
          if (b.consoleLines.length) console.log(b.consoleLines.join('\n'));
        }
      }
    } finally {
      await b.close();
      fs.rmSync(work, { recursive: true, force: true });
    }
    process.exit(failed ? 1 : 0);
  })().catch((e) => { console.error(e); process.exit(1); });
}

module.exports = { tactics, image, TACTICS_SIZE, IMAGE_SIZE, runTests, fromMenu };
