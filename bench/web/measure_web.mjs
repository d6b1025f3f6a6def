// The web page's figures, measured (never asserted): at 20,000 presets, the
// first findings in the page and in the module against native
// `varnix-inspect --check`; a keystroke to its underlines, and its parts (the
// module's check of the change, the worker's answer as the page waits for it,
// the findings shown); the page interactive after opening it from disk; the
// page's files compressed. Prints one JSON
// document; bench/measure.sh does not run it (it needs the web build):
//
//   node bench/web/measure_web.mjs build/web/page build/native/bin/varnix-inspect \
//        build/native/bin/varnix_bench_memory build/web/module/varnix_module.js > web.json
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';
import { chromium } from '../../web/node_modules/playwright-core/index.mjs';
import { VarnixModule } from '../../web/src/module_api.js';

const [pageFolder, inspector, generator, modulePath] = process.argv.slice(2).map((p) => path.resolve(p));
const presets = Number(process.env.PRESETS || 20000);
const runs = Number(process.env.RUNS || 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const milliseconds = (start) => Number(process.hrtime.bigint() - start) / 1e6;

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'varnix-web-bench-'));
execFileSync(generator, ['write', scratch, 'mixed', String(presets)]);
const file = path.join(scratch, `collection-mixed-${presets}.xml`);
const bytes = fs.readFileSync(file);

function timed(action) {
  const start = process.hrtime.bigint();
  action();
  return milliseconds(start);
}

const native = median(Array.from({ length: runs }, () => timed(() => {
  try { execFileSync(inspector, ['--check', file], { stdio: 'ignore' }); } catch { /* findings */ }
})));

const checker = await VarnixModule.create(createRequire(import.meta.url)(modulePath));
const moduleCheck = median(Array.from({ length: runs }, () => timed(() => checker.inspect(bytes, { name: file, sarif: true }))));
const moduleWhole = median(Array.from({ length: runs }, () => timed(() => checker.inspect(bytes, { name: file, view: true }))));

// A keystroke in the module alone: a letter added to a value in the middle, the
// change applied to the session's text and checked.
const session = checker.openSession();
checker.setSessionText(session, bytes);
checker.checkInSession(session, { name: file });
let bitrate = bytes.indexOf('</Bitrate>', bytes.length / 2);
const moduleKeystroke = median(Array.from({ length: 4 * runs }, () => timed(() => {
  checker.editSessionText(session, bitrate, bitrate, 'x');
  checker.checkInSession(session, { name: file });
  bitrate += 1;
})));
checker.closeSession(session);

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  chromiumSandbox: process.getuid?.() !== 0,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
const keystrokes = Number(process.env.KEYSTROKES || 5);  // in each run
const interactive = [], firstFindings = [], keystroke = [], inWorker = [], shown = [];
for (let run = 0; run < runs; ++run) {
  const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
  let start = process.hrtime.bigint();
  await page.goto(pathToFileURL(path.join(pageFolder, 'index.html')).href);
  await page.waitForSelector('body[data-ready="true"]');
  interactive.push(milliseconds(start));

  // A file opened a moment after the page, timed from the page's own "change"
  // event (the file in the page) to its first underline, so that the test
  // driver's copy of the file into the browser is not counted.
  await page.waitForTimeout(2000);
  await page.evaluate(() => {
    document.getElementById('open-file').addEventListener('change', () => { window.opened = performance.now(); }, true);
    new MutationObserver(() => {
      if (document.body.dataset.findingsShown && !window.underlined) window.underlined = performance.now();
    }).observe(document.body, { attributes: true });
  });
  await page.setInputFiles('#open-file', file);
  await page.waitForSelector('body[data-findings-shown] .cm-lintRange');
  firstFindings.push(await page.evaluate(() => window.underlined - window.opened));
  await page.waitForSelector('body[data-checked]');

  // Keystrokes in a value, a moment apart: a letter added to a Bitrate.
  await page.locator('.cm-line', { hasText: '<Bitrate>' }).first().click();
  await page.keyboard.press('End');
  for (let i = 0; i < '</Bitrate>'.length; ++i) await page.keyboard.press('ArrowLeft');
  for (let key = 0; key < keystrokes; ++key) {
    await page.waitForTimeout(300);
    const before = await page.evaluate(() => Number(document.body.dataset.checkedVersion || 0));
    start = process.hrtime.bigint();
    await page.keyboard.type('x');
    await page.waitForFunction((b) => Number(document.body.dataset.checkedVersion || 0) > b, before, { polling: 'raf' });
    keystroke.push(milliseconds(start));
  }
  const measures = await page.evaluate(() => performance.getEntriesByType('measure').map(({ name, duration }) => [name, duration]));
  for (const [name, duration] of measures) {
    if (name === 'varnix: keystroke checked in the worker') inWorker.push(duration);
    if (name === 'varnix: keystroke findings shown') shown.push(duration);
  }
  await page.close();
}
await browser.close();

const sizes = {};
for (const name of fs.readdirSync(pageFolder).sort()) {
  const content = fs.readFileSync(path.join(pageFolder, name));
  sizes[name] = { bytes: content.length, gzip: zlib.gzipSync(content, { level: 9 }).length,
                  brotli: zlib.brotliCompressSync(content).length };
}
fs.rmSync(scratch, { recursive: true, force: true });

console.log(JSON.stringify({
  presets, runs, fileBytes: bytes.length,
  nativeCheckMs: native, moduleCheckMs: moduleCheck, moduleWholeMs: moduleWhole,
  pageFirstFindingsMs: median(firstFindings), pageInteractiveMs: median(interactive),
  moduleKeystrokeMs: moduleKeystroke, keystrokeToUnderlinesMs: median(keystroke),
  keystrokeWorkerAnswerMs: median(inWorker), keystrokeFindingsShownMs: median(shown), sizes,
}, null, 2));
