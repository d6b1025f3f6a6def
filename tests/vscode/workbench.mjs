// VS Code in a browser for the extension's tests: code-server on 127.0.0.1 with
// its own user data, extensions and settings in a temporary folder, and
// Chromium driven through the page as a person would (keys, the command
// palette, the Problems panel, hovers and the suggestion list).
import { spawn, spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import * as fs from 'node:fs';
import * as net from 'node:net';
import * as os from 'node:os';
import * as path from 'node:path';

export function setting(name) {
  const value = process.env[name];
  if (!value) throw new Error(`set ${name} (scripts/steps/vscode.sh sets every VARNIX_VSCODE_* variable)`);
  return value;
}

const codeServerEntry = () => path.join(setting('VARNIX_VSCODE_CODE_SERVER'), 'out', 'node', 'entry.js');

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitForServer(url, child, log, deadline) {
  while (Date.now() < deadline) {
    if (child.exitCode !== null) throw new Error(`code-server ended (${child.exitCode}):\n${fs.readFileSync(log, 'utf8')}`);
    try {
      await fetch(url);
      return;
    } catch {
      await new Promise((r) => setTimeout(r, 200));
    }
  }
  throw new Error(`code-server did not answer at ${url}:\n${fs.readFileSync(log, 'utf8')}`);
}

export class Workbench {
  // files: { relative path: text } written into the opened folder.
  static async open(files, userSettings) {
    const bench = new Workbench();
    await bench.start(files, userSettings);
    return bench;
  }

  constructor() {
    this.top = fs.mkdtempSync(path.join(os.tmpdir(), 'varnix-vscode-'));
    this.folder = path.join(this.top, 'folder');
    this.userData = path.join(this.top, 'user-data');
    this.extensions = path.join(this.top, 'extensions');
    this.settingsFile = path.join(this.userData, 'User', 'settings.json');
  }

  codeServer(args, options = {}) {
    return [
      process.execPath,
      [codeServerEntry(), '--config', path.join(this.top, 'config.yaml'), '--user-data-dir', this.userData,
        '--extensions-dir', this.extensions, ...args],
      options,
    ];
  }

  async start(files, userSettings) {
    for (const [name, text] of Object.entries(files)) {
      fs.mkdirSync(path.dirname(path.join(this.folder, name)), { recursive: true });
      fs.writeFileSync(path.join(this.folder, name), text);
    }
    fs.mkdirSync(path.dirname(this.settingsFile), { recursive: true });
    this.writeSettings(userSettings);
    fs.writeFileSync(path.join(this.top, 'config.yaml'), 'auth: none\ncert: false\n');
    const [node, install] = this.codeServer(['--install-extension', setting('VARNIX_VSCODE_VSIX')]);
    const installed = spawnSync(node, install, { encoding: 'utf8', timeout: 120000 });
    if (installed.status !== 0) throw new Error(`--install-extension failed:\n${installed.stdout}${installed.stderr}`);

    this.port = await freePort();
    const log = path.join(this.top, 'code-server.log');
    const out = fs.openSync(log, 'w');
    const [, serve] = this.codeServer(['--auth', 'none', '--bind-addr', `127.0.0.1:${this.port}`,
      '--disable-workspace-trust', '--disable-telemetry', '--disable-update-check', this.folder]);
    this.server = spawn(node, serve, { stdio: ['ignore', out, out], detached: true });
    fs.closeSync(out);
    const url = `http://127.0.0.1:${this.port}/`;
    await waitForServer(url, this.server, log, Date.now() + 60000);

    const require = createRequire(path.join(setting('VARNIX_VSCODE_NODE_MODULES'), 'noop.js'));
    const puppeteer = require('puppeteer-core');
    this.browser = await puppeteer.launch({
      executablePath: setting('VARNIX_VSCODE_CHROMIUM'),
      headless: true,
      userDataDir: path.join(this.top, 'chromium'),
      defaultViewport: { width: 1400, height: 900 },
      args: [
        '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage',
        ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
      ],
    });
    this.page = await this.browser.newPage();
    this.page.setDefaultTimeout(60000);
    await this.page.goto(`${url}?folder=${encodeURIComponent(this.folder)}`);
    await this.page.waitForSelector('.monaco-workbench .part.editor', { visible: true });
    await this.page.waitForSelector('.explorer-folders-view .monaco-list-row', { visible: true });
  }

  // The user settings file, before code-server starts.
  writeSettings(values) {
    fs.writeFileSync(this.settingsFile, JSON.stringify(this.settings(values), null, 2));
  }

  // The user settings changed as a person changes them: in VS Code's editor of
  // the settings file, saved.
  async changeSettings(values) {
    await this.command('Preferences: Open User Settings (JSON)');
    await this.page.waitForFunction(() => document.querySelector('.tabs-container .tab.active')?.textContent.includes('settings.json'));
    await this.focusEditor();
    await this.keys('Control+a', 'Delete');
    await this.page.keyboard.type(JSON.stringify(this.settings(values)));
    await this.keys('Control+s');
    await new Promise((r) => setTimeout(r, 500));
    await this.command('View: Revert and Close Editor');
  }

  settings(values) {
    const base = {
      'workbench.startupEditor': 'none',
      'workbench.tips.enabled': false,
      'workbench.enableExperiments': false,
      'telemetry.telemetryLevel': 'off',
      'extensions.autoCheckUpdates': false,
      'extensions.autoUpdate': false,
      'editor.quickSuggestions': { other: false, comments: false, strings: false },
      'editor.wordBasedSuggestions': 'off',
      'editor.suggestOnTriggerCharacters': false,
      'editor.autoClosingBrackets': 'never',
      'editor.autoClosingQuotes': 'never',
      'editor.autoClosingTags': false,
      'editor.autoIndent': 'none',
      'editor.formatOnType': false,
      'editor.acceptSuggestionOnEnter': 'off',
      'editor.hover.delay': 100,
      'files.autoSave': 'off',
      'workbench.editor.enablePreview': false,
    };
    return { ...base, ...values };
  }

  async close() {
    await this.browser?.close().catch(() => {});
    if (this.server && this.server.exitCode === null) {
      const ended = new Promise((resolve) => this.server.once('exit', resolve));
      process.kill(-this.server.pid, 'SIGTERM');
      const timer = setTimeout(() => process.kill(-this.server.pid, 'SIGKILL'), 10000);
      await ended;
      clearTimeout(timer);
    }
    if (!process.env.VARNIX_VSCODE_KEEP) fs.rmSync(this.top, { recursive: true, force: true });
  }

  // --- the page

  async keys(...chords) {
    for (const chord of chords) {
      const parts = chord.split('+');
      const key = parts.pop();
      for (const modifier of parts) await this.page.keyboard.down(modifier);
      await this.page.keyboard.press(key);
      for (const modifier of parts.reverse()) await this.page.keyboard.up(modifier);
    }
  }

  // Opens the quick input with `chord`, types `text` and, when the list's
  // chosen row holds `choice`, takes it with Enter.
  async quickInput(chord, text, choice) {
    await this.keys(chord);
    const input = await this.page.waitForSelector('.quick-input-widget input', { visible: true });
    await input.type(text);
    if (choice) {
      await this.page.waitForFunction(
        (wanted) => document.querySelector('.quick-input-list .monaco-list-row.focused')?.textContent.includes(wanted),
        {}, choice);
    }
    await this.keys('Enter');
    await this.page.waitForSelector('.quick-input-widget', { hidden: true });
  }

  async command(title) {
    await this.quickInput('F1', title, title);
  }

  async openFile(name) {
    await this.quickInput('Control+p', name, name);
    await this.page.waitForFunction(
      (wanted) => document.querySelector('.tabs-container .tab.active')?.textContent.includes(wanted),
      {}, name);
    await this.page.waitForSelector('.editor-instance .monaco-editor .view-lines', { visible: true });
    await this.focusEditor();
  }

  async focusEditor() {
    await this.keys('Escape');
    await this.command('View: Focus Active Editor Group');
  }

  // The cursor to LINE:COLUMN (1-based) of the active editor.
  async goTo(line, column) {
    await this.quickInput('Control+g', `${line}:${column}`);
  }

  // The rows of the Problems panel, as text, once `ready` holds for them.
  async problems(ready) {
    await this.command('View: Focus Problems (Errors, Warnings, Infos)');
    const rows = () => this.page.$$eval('.markers-panel .monaco-list-row', (all) => all.map((r) => r.textContent));
    const deadline = Date.now() + 60000;
    let seen = [];
    while (Date.now() < deadline) {
      seen = await rows();
      if (ready(seen)) return seen;
      await new Promise((r) => setTimeout(r, 250));
    }
    throw new Error(`the Problems panel did not get there; it shows:\n${seen.join('\n')}`);
  }

  // The hover at the cursor once it matches `wanted` (a hover may show the
  // problem's part before the server's), or '' after a while when none shows.
  async hover(wanted, screenshot) {
    const selector = '.monaco-editor .monaco-hover:not(.hidden)';
    const shown = (source) => this.page.waitForFunction(
      (s, pattern) => new RegExp(pattern).test(document.querySelector(s)?.textContent ?? ''),
      { timeout: 5000 }, selector, source).then(() => true, () => false);
    // The chord is sometimes lost while the editor takes the focus back: asked again.
    for (let attempt = 0; attempt < 3; attempt++) {
      await this.keys('Control+k', 'Control+i');
      if (await shown(wanted ? wanted.source : '\\S')) break;
      if (!wanted && attempt === 1) break;
    }
    const text = await this.page.$eval(selector, (h) => h.textContent).catch(() => '');
    if (screenshot) await this.screenshot(screenshot);
    await this.keys('Escape');
    return text ?? '';
  }

  // The labels of the suggestion list at the cursor ([] when none opens).
  async suggestions(expectNone = false) {
    await this.keys('Control+Space');
    const selector = '.editor-widget.suggest-widget.visible .monaco-list-row';
    if (expectNone) {
      await new Promise((r) => setTimeout(r, 2000));
    } else {
      await this.page.waitForSelector(selector, { visible: true });
    }
    const labels = await this.page.$$eval(`${selector} .label-name`, (all) => all.map((l) => l.textContent));
    await this.keys('Escape');
    return labels;
  }

  async statusBarText() {
    return this.page.$$eval('.statusbar-item', (all) => all.map((i) => i.textContent).join(' | '));
  }

  async screenshot(file) {
    await this.page.screenshot({ path: file });
  }

  fileText(name) {
    return fs.readFileSync(path.join(this.folder, name), 'utf8');
  }

  filePath(name) {
    return path.join(this.folder, name);
  }

  // The language servers running under this code-server, by process id.
  languageServers() {
    const children = new Map();
    for (const entry of fs.readdirSync('/proc')) {
      if (!/^\d+$/.test(entry)) continue;
      try {
        const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
        const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
        const command = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0')[0];
        children.set(Number(entry), { parent, command });
      } catch {
        // ended meanwhile
      }
    }
    const under = (pid) => {
      for (let p = children.get(pid)?.parent; p; p = children.get(p)?.parent) if (p === this.server.pid) return true;
      return false;
    };
    return [...children].filter(([pid, { command }]) => command.endsWith('varnix-language-server') && under(pid))
      .map(([pid]) => pid);
  }
}
