// The page's module against the command line: for each file, the module's JSON
// report and SARIF log equal `varnix-inspect --format json|sarif FILE`, and its fixed bytes equal
// what `varnix-inspect --fix` writes into a copy of the file, with the team's
// configuration that applies to the file passed to both.
//
//   node differential.mjs VARNIX_INSPECT MODULE_JS FILE...
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { VarnixModule } from '../../web/src/module_api.js';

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
  }
} finally {
  fs.rmSync(scratch, { recursive: true, force: true });
}
console.log(`${files.length - failures} of ${files.length} files: the module answers as varnix-inspect`);
process.exit(failures ? 1 : 0);
