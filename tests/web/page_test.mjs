// The page in headless Chromium (Debian's, driven by playwright-core; nothing
// downloads a browser), opened from file://: what it shows, what it downloads
// and what it sends. Every test fails on a console error and on any request
// beyond the page's own files.
//
//   node tests/web/page_test.mjs PAGE_FOLDER VARNIX_INSPECT FILE...
//   (FILE: the collections the page's reports and fixed downloads are compared
//   with varnix-inspect's on; the browser is chromium on PATH, or $CHROMIUM)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { chromium } from '../../web/node_modules/playwright-core/index.mjs';

const [pageFolder, inspector, ...collections] = process.argv.slice(2);
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const pageUrl = pathToFileURL(path.resolve(pageFolder, 'index.html')).href;
const ownFiles = pathToFileURL(path.resolve(pageFolder)).href + '/';
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'varnix-page-test-'));

function browserPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH: install Debian\'s chromium (scripts/install-deps.sh) or set CHROMIUM');
}

// varnix-inspect run in the file's folder on its name, as the page names it.
function inspect(args, file) {
  try {
    return execFileSync(path.resolve(inspector), [...args, path.basename(file)],
      { cwd: path.dirname(file), maxBuffer: 1 << 30, stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (failure) {
    if (failure.status !== 1) throw failure;
    return failure.stdout;
  }
}

let browser;
let context;
let page;
const problems = [];

async function openPage(options = {}, { url: address = pageUrl, own = ownFiles } = {}) {
  context = await browser.newContext({ viewport: { width: 1400, height: 900 }, acceptDownloads: true, ...options });
  page = await context.newPage();
  // The page's worker is in the page: its requests are the page's too.
  page.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith(own) && !url.startsWith('blob:') && !url.startsWith('data:')) {
      problems.push(`request beyond the page's files: ${url}`);
    }
  });
  page.on('console', (entry) => { if (entry.type() === 'error') problems.push(`console error: ${entry.text()}`); });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  await page.goto(address);
  await page.waitForSelector('body[data-ready="true"]');
}

async function closePage() {
  await context.close();
  assert.deepEqual(problems.splice(0), [], 'the page made requests beyond its files or logged errors');
}

let opened = 0;
async function openFile(file) {
  const checked = await page.evaluate(() => Number(document.body.dataset.checked || 0));
  await page.setInputFiles('#open-file', file);
  await page.waitForFunction((before) => Number(document.body.dataset.checked || 0) > before, checked);
  ++opened;
}

async function openBuffer(name, text) {
  return openFile({ name, mimeType: 'application/xml', buffer: Buffer.isBuffer(text) ? text : Buffer.from(text) });
}

// Chromium starts at most ten downloads a second from one page and drops the
// others without a word (an author clicking the buttons does not come near
// it): the tests start one at most every 120 ms.
let lastDownload = 0;
async function downloaded(button) {
  const wait = lastDownload + 120 - Date.now();
  if (wait > 0) await new Promise((resolve) => setTimeout(resolve, wait));
  lastDownload = Date.now();
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 10000 }), page.click(button, { timeout: 10000 })]);
  return fs.readFileSync(await download.path());
}

async function editedVersion() {
  return page.evaluate(() => Number(document.body.dataset.checkedVersion || 0));
}

async function typeAndWait(keys) {
  const before = await editedVersion();
  await page.keyboard.type(keys);
  await page.waitForFunction((b) => Number(document.body.dataset.checkedVersion || 0) > b, before);
}

const small = `<?xml version="1.0" encoding="UTF-8"?>
<PresetCollection version="1.3" categories="Web" defaultPreset="0" defaultCategory="Web">
  <Preset category="Web" name="Clip" extension="mp4" id="clip" rank="1">
    <Container><MediaFormat>mp4</MediaFormat></Container>
    <Stream type="audio">
      <Codec>aac</Codec>
      <Bitrate>128000</Bitrate>
    </Stream>
  </Preset>
  <Preset category="Web" name="Voice" extension="mp3" id="voice" rank="2">
    <Container><MediaFormat>mp3</MediaFormat></Container>
    <Stream type="audio"><Codec>mp3</Codec></Stream>
  </Preset>
</PresetCollection>
`;

before(async () => {
  browser = await chromium.launch({
    executablePath: browserPath(),
    // Users are not root: the sandbox stays on unless the tests run as root.
    chromiumSandbox: process.getuid?.() !== 0,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
});
after(async () => {
  await browser?.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

describe('the page against varnix-inspect', () => {
  before(() => openPage());
  after(closePage);

  test('its JSON report and its fixed download equal the command line\'s on every file', async () => {
    for (const [index, file] of collections.entries()) {
      await openFile(file);
      const report = (await downloaded('#download-json')).toString('utf8');
      assert.equal(report, inspect(['--format', 'json'], file).toString('utf8'), `the report of ${file}`);

      const rendered = await page.$$eval('#findings .finding', (items) => items.length);
      assert.equal(rendered, Math.min(JSON.parse(report).findings.length, 500), `the findings listed for ${file}`);

      const folder = path.join(scratch, `fix-${index}`);
      fs.mkdirSync(folder);
      const copy = path.join(folder, path.basename(file));
      fs.copyFileSync(file, copy);
      inspect(['--fix'], copy);
      const fixed = await downloaded('#download-fixed');
      assert.ok(fixed.equals(fs.readFileSync(copy)), `the fixed download of ${file}`);
    }
  });

  test('the host table shows each preset as the report has it, and a row and the source select each other', async () => {
    const example = path.join(root, 'examples/presets.xml');
    await openFile(example);
    const report = JSON.parse(inspect(['--format', 'json'], example));
    const names = await page.$$eval('#presets tbody tr[data-index] td:nth-child(2)', (cells) => cells.map((c) => c.textContent));
    assert.deepEqual(names, report.presets.map((preset) => preset.name));
    const bitrate = await page.$eval('#presets tbody tr[data-index="0"] td:nth-child(11)', (cell) => cell.textContent);
    const video = report.presets[0].video.map((item) => `${item.key} ${item.display}`).join('');
    assert.equal(bitrate, video);
    const log = await page.$$eval('#log li', (items) => items.map((item) => item.textContent));
    assert.equal(log.length, Math.max(report.log.length, 1));

    await page.click('#presets tbody tr[data-index="2"]');
    const line = await page.$eval('.cm-activeLineGutter', (gutter) => Number(gutter.textContent));
    assert.equal(line, report.presets[2].line);

    await page.click('#presets tbody tr[data-index="0"]');
    await page.keyboard.press('ArrowDown');  // the editor has the focus: its cursor moves into the next line
    await page.click('#presets tbody tr[data-index="1"]');
    const selected = await page.$eval('#presets tr[aria-selected="true"]', (row) => row.dataset.index);
    assert.equal(selected, '1');
  });

  test('team settings apply as the command line applies them, and broken ones are told', async () => {
    const folder = path.join(scratch, 'settings');
    fs.mkdirSync(folder);
    const file = path.join(folder, 'presets-with-mistakes.xml');
    fs.copyFileSync(path.join(root, 'examples/presets-with-mistakes.xml'), file);
    const settings = '{ "checks": { "partial-number": "off", "unknown-name": "note" } }';
    fs.writeFileSync(path.join(folder, '.varnix-inspect.json'), settings);

    await page.click('#settings-toggle');
    await page.fill('#settings-text', settings);
    await page.click('#settings-apply');
    await page.waitForFunction(() => document.getElementById('settings-state').textContent.includes('apply'));
    await openFile(file);
    assert.equal((await downloaded('#download-json')).toString(), inspect(['--format', 'json'], file).toString());

    await page.fill('#settings-text', '{ "checks": { "no-such-check": "off" } }');
    await page.click('#settings-apply');
    await page.waitForFunction(() => document.getElementById('settings-state').textContent.startsWith('Not used'));
    await page.click('#settings-clear');
    await page.waitForFunction(() => document.getElementById('settings-state').textContent.startsWith('No team'));
  });
});

describe('editing', () => {
  before(() => openPage());
  after(closePage);

  test('a keystroke underlines what it breaks, a quick fix mends it, completion offers the library\'s names', async () => {
    await openBuffer('small.xml', small);
    assert.equal(await page.$$eval('.cm-lintRange-error', (ranges) => ranges.length), 0);

    await page.locator('.cm-line', { hasText: '<Bitrate>128000</Bitrate>' }).click();
    await page.keyboard.press('End');
    for (let i = 0; i < '</Bitrate>'.length; ++i) await page.keyboard.press('ArrowLeft');
    await typeAndWait('k');
    await page.waitForSelector('.cm-lintRange-error');
    const checks = await page.$$eval('#findings .finding .check', (links) => links.map((link) => link.textContent));
    assert.deepEqual(checks, ['partial-number']);

    await page.hover('.cm-lintRange-error');
    await page.click('.cm-diagnosticAction');
    await page.waitForFunction(() => !document.querySelector('.cm-lintRange-error'));
    assert.match(await page.textContent('.cm-content'), /<Bitrate>128000000<\/Bitrate>/);  // "k" is a thousand

    await page.keyboard.press('End');
    await page.keyboard.press('Enter');
    await page.keyboard.type('<Sam');
    await page.keyboard.press('Control+Space');
    await page.waitForSelector('.cm-tooltip-autocomplete');
    const offered = await page.$$eval('.cm-tooltip-autocomplete li', (items) => items.map((item) => item.textContent));
    assert.ok(offered.some((label) => label.startsWith('SampleRate')), `offered: ${offered}`);
    await page.keyboard.press('Escape');
  });

  test('fix all writes what varnix-inspect --fix writes, in the file\'s own encoding', async () => {
    const utf16 = path.join(root, 'tests/inspect/fixtures/utf16.xml');
    for (const file of [path.join(root, 'examples/presets-with-mistakes.xml'), utf16]) {
      await openFile(file);
      const fixes = await page.evaluate(() => Number(document.body.dataset.fixed || 0));
      await page.click('#fix-all');
      await page.waitForFunction((before) => Number(document.body.dataset.fixed || 0) > before, fixes);
      assert.match(await page.textContent('#status-text'), /fix|nothing/);
      const copy = path.join(scratch, `fix-all-${path.basename(file)}`);
      fs.copyFileSync(file, copy);
      inspect(['--fix'], copy);
      assert.ok((await downloaded('#download-fixed')).equals(fs.readFileSync(copy)), file);
    }
  });

  // A keystroke's check of the whole file is due a moment later; a file opened
  // before then is the document from then on, and the check is not run on it.
  test('a file opened while an edit waits for its check is checked as opened, and only so', async () => {
    await openBuffer('small.xml', small);
    await page.evaluate(() => { delete document.body.dataset.wholeVersion; });
    await page.click('.cm-content');
    await page.keyboard.press('Control+End');
    await page.keyboard.type('x');
    await openFile(path.join(root, 'examples/presets.xml'));
    await page.waitForTimeout(1000);
    assert.equal(await page.evaluate(() => document.body.dataset.wholeVersion), undefined);
    assert.equal(await page.textContent('#source-title'), 'Source: presets.xml');
  });

  test('an edited file downloads in its own encoding and line ends', async () => {
    const crlf = small.replace(/\n/g, '\r\n');
    const latin1 = Buffer.from(crlf.replace('UTF-8', 'ISO-8859-1').replace('name="Clip"', 'name="Caf\u00e9"'), 'latin1');
    await openBuffer('latin1.xml', latin1);
    await page.click('.cm-content');
    await page.keyboard.press('Control+End');
    await typeAndWait('<!-- \u00e9 -->');
    await page.waitForFunction(() => document.body.dataset.wholeVersion === document.body.dataset.checkedVersion);
    const saved = Buffer.concat([latin1, Buffer.from('<!-- \u00e9 -->', 'latin1')]);
    const copy = path.join(scratch, 'latin1.xml');
    fs.writeFileSync(copy, saved);
    inspect(['--fix'], copy);
    assert.ok((await downloaded('#download-fixed')).equals(fs.readFileSync(copy)));
  });
});

describe('files that are no preset collection', () => {
  before(() => openPage());
  after(closePage);

  // [file, content, message, opened]: a binary file is not opened, and the
  // document open before it stays.
  const cases = [
    ['notes.xml', 'Just some notes, no XML at all.', /not well-formed XML/, true],
    ['page.xml', '<html><body/></html>', /not a preset collection/, true],
    ['broken.xml', '<PresetCollection version="1"><Preset name="a">', /not well-formed XML/, true],
    ['binary.xml', Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0x0d]), /binary file/, false],
  ];
  for (const [name, content, expected, opens] of cases) {
    test(`${name}: a clear message, and the page stays usable`, async () => {
      const title = await page.textContent('#source-title');
      await page.setInputFiles('#open-file', { name, mimeType: 'application/xml', buffer: Buffer.from(content) });
      await page.waitForFunction(() => !document.getElementById('message').hidden);
      assert.match(await page.textContent('#message'), expected);
      assert.equal(await page.textContent('#source-title'), opens ? `Source: ${name}` : title);
      if (!opens) assert.match(await page.textContent('.cm-content'), /<PresetCollection/);
      await page.click('#open-example');
      await page.waitForFunction(() => document.getElementById('message').hidden &&
        document.getElementById('source-title').textContent === 'Source: presets-with-mistakes.xml');
    });
  }
});

describe('memory running out', () => {
  before(() => openPage());
  after(closePage);

  // The browser refuses the checker's module more memory, as when the module
  // reaches its 2 GiB or the machine runs short: a file that needs more is not
  // opened, the checker is started again, and nothing else of the page is lost.
  test('a file too large for the checker: told so, the checker started again, the open document and settings kept', async () => {
    const settings = '{ "checks": { "partial-number": "off", "unknown-name": "note" } }';
    await page.click('#settings-toggle');
    await page.fill('#settings-text', settings);
    await page.click('#settings-apply');
    await page.waitForFunction(() => document.getElementById('settings-state').textContent.includes('apply'));
    await openBuffer('small.xml', small);
    await page.locator('.cm-line', { hasText: '<Bitrate>128000</Bitrate>' }).click();
    await page.keyboard.press('End');
    for (let i = 0; i < '</Bitrate>'.length; ++i) await page.keyboard.press('ArrowLeft');
    await typeAndWait('k');

    const [worker] = page.workers();
    await worker.evaluate(() => {
      WebAssembly.Memory.prototype.grow = () => { throw new RangeError('WebAssembly.Memory.grow(): Maximum memory size exceeded'); };
    });
    const example = fs.readFileSync(path.join(root, 'examples/presets-with-mistakes.xml'), 'utf8');
    const start = example.indexOf('<Preset '), end = example.lastIndexOf('</PresetCollection>');
    const large = example.slice(0, start) + example.slice(start, end).repeat(3000) + example.slice(end);
    await page.setInputFiles('#open-file', { name: 'large.xml', mimeType: 'application/xml', buffer: Buffer.from(large) });
    await page.waitForFunction(() => /not opened/.test(document.getElementById('message').textContent));
    assert.match(await page.textContent('#message'),
      /^large\.xml needs more memory .* so it was not opened\. The checker was started again\. The document you had open, its edits and the team settings are kept\. varnix-inspect on the command line/);
    assert.equal(await page.textContent('#source-title'), 'Source: small.xml');
    assert.match(await page.textContent('.cm-content'), /<Bitrate>128000k<\/Bitrate>/);
    assert.equal(await page.textContent('#settings-state'), 'The team settings apply.');
    assert.notEqual(page.workers().at(-1), worker, 'no new checker was started');

    // The new checker checks the open document with the team's settings.
    await page.locator('.cm-line', { hasText: '<Codec>aac</Codec>' }).click();
    await page.keyboard.press('End');
    for (let i = 0; i < '</Codec>'.length; ++i) await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('Shift+ArrowLeft');
    await typeAndWait('q');
    const listed = await page.$$eval('#findings .finding', (items) => items.map((item) => item.querySelector('.severity').textContent +
      ' ' + item.querySelector('.check').textContent));
    assert.deepEqual(listed, ['note unknown-name']);
    const folder = path.join(scratch, 'memory');
    fs.mkdirSync(folder);
    const file = path.join(folder, 'small.xml');
    fs.writeFileSync(file, small.replace('<Bitrate>128000<', '<Bitrate>128000k<').replace('<Codec>aac<', '<Codec>aaq<'));
    fs.writeFileSync(path.join(folder, '.varnix-inspect.json'), settings);
    assert.equal((await downloaded('#download-json')).toString(), inspect(['--format', 'json'], file).toString());
  });
});

describe('the page itself', () => {
  test('works by keyboard, links the guide, filters by severity, follows the system\'s theme', async () => {
    await openPage({ colorScheme: 'dark' });
    const dark = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    await page.emulateMedia({ colorScheme: 'light' });
    assert.notEqual(await page.evaluate(() => getComputedStyle(document.body).backgroundColor), dark);

    await page.focus('#open-file');
    await page.keyboard.press('Tab');  // to "Open the example"
    const before = await page.evaluate(() => Number(document.body.dataset.checked || 0));
    await page.keyboard.press('Enter');
    await page.waitForFunction((b) => Number(document.body.dataset.checked || 0) > b, before);
    const notices = await page.getAttribute('#privacy a', 'href');
    assert.ok(fs.readFileSync(path.join(pageFolder, notices), 'utf8').includes('pugixml'), 'the notices the page links are not beside it');
    await page.screenshot({ path: process.env.VARNIX_SCREENSHOT || path.join(root, 'docs/images/web-page.png') });

    const sarif = JSON.parse(await downloaded('#download-sarif'));
    assert.equal(sarif.runs[0].results.length, Number(await page.getAttribute('body', 'data-findings')));
    assert.ok(!JSON.stringify(sarif).includes(ownFiles), 'the SARIF log names a path of this machine');

    const link = await page.getAttribute('#findings .finding .check', 'href');
    const check = link.split('#')[1];
    assert.ok(fs.readFileSync(path.join(pageFolder, 'guide.html'), 'utf8').includes(`id="${check}"`), link);

    await page.uncheck('#filters input[value="error"]');
    assert.equal(await page.$$eval('#findings .finding.error', (items) => items.length), 0);
    assert.ok(await page.$$eval('#findings .finding.warning', (items) => items.length) > 0);

    await page.focus('#findings .finding .place');
    await page.keyboard.press('Enter');
    assert.ok(await page.evaluate(() => document.activeElement.classList.contains('cm-content')));
    for (const [selector, name] of [['#findings', 'Findings'], ['#presets', 'Presets the host gets']]) {
      assert.equal(await page.getAttribute(selector, 'aria-label'), name);
    }
    await closePage();
  });

  test('works from a static host as from disk', async () => {
    const server = http.createServer((request, response) => {
      const name = path.basename(new URL(request.url, 'http://x').pathname) || 'index.html';
      const file = path.join(pageFolder, name);
      if (!fs.existsSync(file)) {
        response.writeHead(404).end();
        return;
      }
      const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      response.end(fs.readFileSync(file));
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const origin = `http://127.0.0.1:${server.address().port}/`;
    try {
      await openPage({}, { url: origin, own: origin });
      await page.click('#open-example');
      await page.waitForSelector('body[data-checked]');
      assert.ok(Number(await page.getAttribute('body', 'data-findings')) > 0);
      await closePage();
    } finally {
      server.close();
    }
  });

  test('the tests notice a request the page did not make itself', async () => {
    await openPage();
    await page.evaluate(() => fetch('http://127.0.0.1:9/report').catch(() => {}));
    await page.waitForFunction(() => true);
    await context.close();
    assert.ok(problems.splice(0).length > 0, 'a request to another address went unnoticed');
  });
});
