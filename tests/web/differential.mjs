// The page's module against the command line: for each file, the module's JSON
// report and SARIF log equal `varnix-inspect --format json|sarif FILE`, and its fixed bytes equal
// what `varnix-inspect --fix` writes into a copy of the file, with the team's
// configuration that applies to the file passed to both. A document's session,
// edited as the page edits it, tells after each change findings equal to the
// JSON report's for the edited text.
//
//   node differential.mjs VARNIX_INSPECT MODULE_JS FILE...
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { VarnixModule, applyFindingsChange } from '../../web/src/module_api.js';

const [inspector, modulePath, ...files] = process.argv.slice(2);
if (!inspector || !modulePath || files.length === 0) {
  console.error('usage: node differential.mjs VARNIX_INSPECT MODULE_JS FILE...');
  process.exit(2);
}

const require = createRequire(import.meta.url);
const checker = await VarnixModule.create(require(path.resolve(modulePath)));

// The nearest .varnix-inspect.json in the file's folder or a folder above, as the command line finds it.
function configurationFile(file) {
  for (let folder = path.dirname(path.resolve(file)); ; folder = path.dirname(folder)) {
    const candidate = path.join(folder, '.varnix-inspect.json');
    if (fs.existsSync(candidate)) return candidate;
    if (path.dirname(folder) === folder) return null;
  }
}

function run(args) {
  try {
    return execFileSync(inspector, args, { maxBuffer: 1 << 30, stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (failure) {
    if (failure.status === null || failure.status > 1) {
      throw new Error(`varnix-inspect ${args.join(' ')} failed (${failure.status}): ${failure.stderr}`);
    }
    return failure.stdout;  // 1: findings, which is what the files are for
  }
}

function firstDifference(a, b) {
  let at = 0;
  while (at < a.length && at < b.length && a[at] === b[at]) ++at;
  return at;
}

// Edits at places spread over the text (each a byte offset of an ASCII byte, so
// that the text stays UTF-8): [from, to, inserted].
function editsOf(bytes) {
  const at = (fraction) => {
    let offset = Math.floor(bytes.length * fraction);
    while (offset < bytes.length && bytes[offset] >= 0x80) ++offset;
    return offset;
  };
  return [
    [at(0.5), at(0.5), 'x'], [at(0.3), at(0.3), '\n'], [at(0.7), Math.min(at(0.7) + 1, bytes.length), ''],
    [at(0.5), at(0.5), '"'], [at(0.5), Math.min(at(0.5) + 1, bytes.length), ''], [at(0.2), at(0.2), '\r\n  <'],
    [at(0.2), Math.min(at(0.2) + 5, bytes.length), ''], [at(0.9), at(0.9), '<Preset name="added"/>\n'],
  ].map(([from, to, inserted]) => [from, Math.max(from, Math.min(to, bytes.length)), inserted]);
}

function edited(bytes, [from, to, inserted]) {
  return Buffer.concat([bytes.subarray(0, from), Buffer.from(inserted), bytes.subarray(to)]);
}

// The session's findings after opening the file and after each edit, against
// the JSON report of the same text read as the editor's; and against the
// command line's report of the edited file, when the file read as the editor's
// text means what it means to the command line (UTF-8, as it declares).
function sessionDifferences(file, bytes, configuration, scratchFile) {
  try {
    new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return;
  }
  const findingsOf = (report) => JSON.stringify(JSON.parse(report).findings);
  const editorReport = (text) => findingsOf(checker.inspect(text, { name: file, configuration, editorText: true }).report);
  const commandLineReport = (text) => {
    fs.writeFileSync(scratchFile, text);
    return findingsOf(run(['--format', 'json', scratchFile]).toString('utf8'));
  };
  const asOnCommandLine = editorReport(bytes) === commandLineReport(bytes);
  const session = checker.openSession();
  try {
    checker.setSessionText(session, bytes);
    let findings = applyFindingsChange([], JSON.parse(checker.checkInSession(session, { name: file, configuration })));
    let text = bytes;
    for (const edit of [null, ...editsOf(bytes)]) {
      if (edit) {
        checker.editSessionText(session, ...edit);
        text = edited(text, edit);
        findings = applyFindingsChange(findings, JSON.parse(checker.checkInSession(session, { name: file, configuration })));
      }
      const actual = JSON.stringify(findings);
      const expected = editorReport(text);
      const what = `the session's findings after ${edit ? JSON.stringify(edit) : 'opening it'}`;
      if (actual !== expected) {
        fail(file, what, expected, actual);
        return;
      }
      if (asOnCommandLine && actual !== commandLineReport(text)) {
        fail(file, `${what} (as varnix-inspect reports the edited file)`, commandLineReport(text), actual);
        return;
      }
    }
  } finally {
    checker.closeSession(session);
  }
}

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'varnix-web-differential-'));
let failures = 0;
function fail(file, what, expected, actual) {
  ++failures;
  const at = firstDifference(expected, actual);
  console.error(`FAIL ${file}: ${what} differs at byte ${at}`);
  console.error(`  varnix-inspect: ${JSON.stringify(expected.slice(Math.max(0, at - 40), at + 80).toString())}`);
  console.error(`  module:         ${JSON.stringify(actual.slice(Math.max(0, at - 40), at + 80).toString())}`);
}

try {
  for (const [index, file] of files.entries()) {
    const bytes = fs.readFileSync(file);
    const settingsFile = configurationFile(file);
    const configuration = settingsFile ? fs.readFileSync(settingsFile, 'utf8') : '';

    const expected = run(['--format', 'json', file]).toString('utf8');
    const { report } = checker.inspect(bytes, { name: file, configuration, view: true });
    if (report !== expected) fail(file, 'the JSON report', expected, report);

    const sarif = run(['--format', 'sarif', file]).toString('utf8');
    const log = checker.inspect(bytes, { name: file, configuration, sarif: true }).report;
    if (log !== sarif) fail(file, 'the SARIF log', sarif, log);

    // --fix writes in place: a copy, beside a copy of its configuration.
    const folder = path.join(scratch, String(index));
    fs.mkdirSync(folder);
    const copy = path.join(folder, path.basename(file));
    fs.writeFileSync(copy, bytes);
    if (settingsFile) fs.copyFileSync(settingsFile, path.join(folder, '.varnix-inspect.json'));
    run(['--fix', copy]);
    const fixedByCli = fs.readFileSync(copy);
    const fixed = Buffer.from(checker.fix(bytes, { name: copy, configuration }).bytes);
    if (!fixed.equals(fixedByCli)) fail(file, 'the fixed file', fixedByCli, fixed);

    sessionDifferences(file, bytes, configuration, path.join(folder, `edited-${path.basename(file)}`));
  }
} finally {
  fs.rmSync(scratch, { recursive: true, force: true });
}
console.log(`${files.length - failures} of ${files.length} files: the module answers as varnix-inspect`);
process.exit(failures ? 1 : 0);
