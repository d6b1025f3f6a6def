// The extension's .vsix installed into VS Code (code-server, in headless
// Chromium), used as a preset author uses it: the problems, a hover, completion,
// a quick fix and "Fix all" in collections, nothing at all in another XML file,
// a settings change applied to the running server, and the host view.
//
//   VARNIX_VSCODE_VSIX=build/windows/varnix-presets-1.0.0.vsix \
//   VARNIX_VSCODE_INSPECT=build/native/bin/varnix-inspect \
//   VARNIX_VSCODE_CODE_SERVER=.deps/code-server/node_modules/code-server \
//   VARNIX_VSCODE_NODE_MODULES=.deps/vscode-extension/node_modules \
//   VARNIX_VSCODE_CHROMIUM=/usr/bin/chromium node --test tests/vscode/
//
// VARNIX_VSCODE_SCREENSHOT names a PNG to write of the workbench with a hover
// open; VARNIX_VSCODE_KEEP keeps the temporary folder.
import { after, before, describe, test } from 'node:test';
import * as assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import * as fs from 'node:fs';
import * as os from 'node:os';
import * as path from 'node:path';
import { setting, Workbench } from './workbench.mjs';

// Line 11 has the one mistake with a fix of certain meaning (128k); line 6 a
// name the library does not know; line 12 is where completion is asked.
const phone = `<?xml version="1.0" encoding="UTF-8"?>
<PresetCollection version="2.0">
  <Preset category="Phones" name="Phone" desc="H.264 and AAC" extension="mp4" id="phone" rank="10">
    <Container><MediaFormat>mp4</MediaFormat></Container>
    <Stream type="video">
      <Codec>x264</Codec>
      <Width>1280</Width>
    </Stream>
    <Stream type="audio">
      <Codec>aac</Codec>
      <Bitrate>128k</Bitrate>

    </Stream>
  </Preset>
</PresetCollection>
`;

const web = `<?xml version="1.0" encoding="UTF-8"?>
<PresetCollection version="2.0">
  <Preset category="Web" name="Web" desc="Matroska" extension="mkv" id="web" rank="0x10">
    <Container><MediaFormat>matroska</MediaFormat></Container>
    <Stream type="video"><Codec>h264</Codec><Bitrate>2M</Bitrate><DAR>16:9</DAR></Stream>
    <Stream type="audio"><Codec>ac3</Codec><Bitrate>96k</Bitrate><SampleRate>48000</SampleRate></Stream>
  </Preset>
</PresetCollection>
`;

// Another kind of XML, with text that would be mistakes in a collection.
const other = `<?xml version="1.0" encoding="UTF-8"?>
<project version="0x10">
  <build>
    <rate>128k</rate>

  </build>
</project>
`;

const files = { 'presets/phone.xml': phone, 'presets/web.xml': web, 'pom.xml': other };

// What varnix-inspect says of a text: its findings' messages, and the text its --fix writes.
function inspector(text) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'varnix-vscode-expected-'));
  try {
    const file = path.join(folder, 'collection.xml');
    fs.writeFileSync(file, text);
    const run = (args) => {
      try {
        return execFileSync(setting('VARNIX_VSCODE_INSPECT'), [...args, file], { encoding: 'utf8', stdio: 'pipe' });
      } catch (failed) {
        return failed.stdout; // findings end it with status 1
      }
    };
    const messages = run(['--check']).split('\n')
      .map((line) => /:\d+:\d+: (?:error|warning|note): (.*) \[[\w-]+\]$/.exec(line)?.[1])
      .filter(Boolean);
    run(['--fix']);
    return { messages, fixed: fs.readFileSync(file, 'utf8') };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// A test that saves a screenshot of the page when it fails.
function step(name, body) {
  test(name, async () => {
    try {
      await body();
    } catch (error) {
      const file = path.join(bench.top, `failed-${name.replace(/\W+/g, '-').slice(0, 60)}.png`);
      await bench.screenshot(file).catch(() => {});
      error.message += `\n(screenshot: ${file}; VARNIX_VSCODE_KEEP=1 keeps it)`;
      throw error;
    }
  });
}

let bench;

const messageRows = (rows) => rows.filter((row) => /Ln \d+, Col \d+/.test(row));

describe('the extension in VS Code', { timeout: 15 * 60 * 1000 }, () => {
  let server;

  before(async () => {
    bench = await Workbench.open(files, {});
  });

  after(async () => {
    await bench?.close();
  });

  step('the problems of a collection are those varnix-inspect finds, with its messages', async () => {
    await bench.openFile('phone.xml');
    const { messages } = inspector(phone);
    assert.equal(messages.length, 2);
    const rows = await bench.problems((seen) => messageRows(seen).length >= messages.length);
    assert.equal(messageRows(rows).length, messages.length, rows.join('\n'));
    for (const message of messages) {
      assert.equal(rows.filter((row) => row.includes(message)).length, 1, `${message}\nin\n${rows.join('\n')}`);
    }
    assert.match(await bench.statusBarText(), /Varnix: 2/);
    server = bench.languageServers();
    assert.equal(server.length, 1, 'one language server runs');
  });

  step('a hover shows what the host gets', async () => {
    await bench.focusEditor();
    await bench.goTo(11, 17);
    const hover = await bench.hover(/Bitrate\s128(?![0-9k])/, process.env.VARNIX_VSCODE_SCREENSHOT);
    assert.match(hover, /Bitrate\s128(?![0-9k])/);
    assert.match(hover, /Bitrate\s"128k"\sis\sread\sas\s128/);
  });

  step('completion offers the parameters of the stream\'s kind that are not written yet', async () => {
    await bench.focusEditor();
    await bench.goTo(12, 7);
    await bench.page.keyboard.type('<');
    const labels = await bench.suggestions();
    await bench.keys('Control+z');
    for (const wanted of ['SampleRate', 'ChannelLayout']) assert.ok(labels.includes(wanted), labels.join(', '));
    for (const unwanted of ['Width', 'Bitrate']) assert.ok(!labels.includes(unwanted), labels.join(', '));
  });

  step('a quick fix writes what varnix-inspect --fix writes for that line', async () => {
    await bench.focusEditor();
    await bench.goTo(11, 17);
    await bench.keys('Control+.');
    await bench.page.waitForFunction(() => [...document.querySelectorAll('.action-widget .monaco-list-row')]
      .some((row) => row.textContent.includes('128000')));
    const rows = await bench.page.$$('.action-widget .monaco-list-row');
    for (const row of rows) {
      if ((await row.evaluate((r) => r.textContent)).includes('128000')) {
        await row.click();
        break;
      }
    }
    await bench.page.waitForSelector('.action-widget', { hidden: true });
    await bench.keys('Control+s');
    const expected = inspector(phone).fixed.split('\n');
    const original = phone.split('\n');
    const wanted = original.map((line, index) => (index === 10 ? expected[10] : line)).join('\n');
    await waitFor(() => bench.fileText('presets/phone.xml') === wanted, () => bench.fileText('presets/phone.xml'));
    assert.match(expected[10], /<Bitrate>128000<\/Bitrate>/);
  });

  step('"Fix all" writes what varnix-inspect --fix writes', async () => {
    await bench.openFile('web.xml');
    await bench.problems((seen) => seen.some((row) => row.includes('0x10')));
    await bench.command('Varnix: Fix all certain problems');
    await bench.focusEditor();
    await bench.keys('Control+s');
    const { fixed } = inspector(web);
    assert.notEqual(fixed, web, 'varnix-inspect --fix changes the collection');
    await waitFor(() => bench.fileText('presets/web.xml') === fixed, () => bench.fileText('presets/web.xml'));
  });

  step('another XML file gets no problems, hover or completion', async () => {
    await bench.openFile('pom.xml');
    await new Promise((r) => setTimeout(r, 3000));
    const rows = await bench.problems(() => true);
    assert.ok(!rows.some((row) => row.includes('pom.xml')), rows.join('\n'));
    await bench.focusEditor();
    await bench.goTo(4, 12);
    assert.equal(await bench.hover(), '');
    await bench.goTo(5, 5);
    await bench.page.keyboard.type('<');
    const labels = await bench.suggestions(true);
    await bench.keys('Control+z');
    for (const theirs of ['Preset', 'Stream', 'Codec', 'SampleRate']) assert.ok(!labels.includes(theirs), labels.join(', '));
    assert.deepEqual(bench.languageServers(), server, 'the same one server, not restarted for it');
  });

  step('a settings change applies to the running server', async () => {
    const { messages } = inspector(phone);
    const unknownName = messages.find((m) => m.includes('x264'));
    await bench.openFile('phone.xml');
    await bench.problems((seen) => seen.some((row) => row.includes(unknownName)));
    await bench.changeSettings({ 'varnix.configuration': { checks: { 'unknown-name': 'off' } } });
    await bench.problems((seen) => !seen.some((row) => row.includes(unknownName)));
    assert.deepEqual(bench.languageServers(), server, 'the same server process');
  });

  step('"Show what the host gets" shows the preset under the cursor', async () => {
    await bench.focusEditor();
    await bench.goTo(10, 8);
    await bench.command('Varnix: Show what the host gets');
    const text = await bench.page.waitForFunction(() => {
      const view = [...document.querySelectorAll('.editor-group-container')]
        .map((group) => (group.querySelector('.view-lines')?.textContent ?? '').replace(/\u00a0/g, ' '))
        .find((lines) => lines.includes('preset 0'));
      return view;
    });
    const shown = (await text.jsonValue()).replace(/\u00a0/g, ' ');
    assert.match(shown, /preset 0, line 3/);
    assert.match(shown, /Bitrate\s+128000/);
  });

  step('"Restart server" starts another server, which checks the collection again', async () => {
    await bench.openFile('phone.xml');
    await bench.command('Varnix: Restart server');
    await waitFor(() => {
      const now = bench.languageServers();
      return now.length === 1 && now[0] !== server[0];
    }, () => `language servers: ${bench.languageServers().join(', ')} (before: ${server.join(', ')})`);
    // Checked again, with the team's configuration of the settings test: no
    // problem left in the collection, which the status bar item shows with a check mark.
    await bench.focusEditor();
    await bench.page.waitForFunction(() => [...document.querySelectorAll('.statusbar-item')]
      .some((item) => item.textContent.includes('Varnix') && item.querySelector('.codicon-check')));
  });
});

async function waitFor(condition, describe, timeout = 30000) {
  const deadline = Date.now() + timeout;
  while (Date.now() < deadline) {
    if (condition()) return;
    await new Promise((r) => setTimeout(r, 200));
  }
  assert.fail(`not reached in ${timeout} ms; now:\n${describe()}`);
}
