// The page: one document at a time, checked in the worker as it is opened and as
// it is edited, shown in the editor, the findings list and the host table.
/* global VARNIX_EXAMPLE */
import { Checker } from './checker.js';
import { applyFindingsChange } from './module_api.js';
import { SourceEditor } from './editor.js';
import { FindingsList } from './findings_list.js';
import { HostTable } from './host_table.js';
import { describeOpenProblem, refusalOf } from './open_problems.js';
import { TextMap, fileBytesOf, utf8Of } from './text_map.js';

const $ = (id) => document.getElementById(id);
// After the last keystroke, the file as it would be saved, with the host's view:
// at least this long, and twice as long as that check took the last time, so
// that it seldom holds up the next keystroke's check.
const kWholeCheckDelay = 400;
let lastWholeCheck = 0;

let documentCount = 0;
let current = null;  // the open document
let opening = null;  // a file being opened, which becomes the document once its findings are shown
let busySince = 0;
let busyTimer = 0;

// ---- status and messages -------------------------------------------------

function status(text) { $('status-text').textContent = text; }

function message(text) {
  const box = $('message');
  box.textContent = text || '';
  box.hidden = !text;
}

// A request under way shows the progress bar once it has taken a moment (a
// keystroke's check seldom does, and the bar would only flicker), and a long
// one tells how long it has run.
const kShowProgressAfter = 0.25;  // seconds

function busy(label) {
  const progress = $('progress');
  clearInterval(busyTimer);
  const busyText = $('busy-text');
  if (!label) {
    if (!progress.hidden) progress.hidden = true;
    busyText.textContent = '';
    busySince = 0;
    document.body.dataset.busy = 'false';
    return;
  }
  if (!busySince) busySince = performance.now();
  document.body.dataset.busy = 'true';
  // Beside the status, which keeps the last answer.
  const tell = () => {
    const seconds = (performance.now() - busySince) / 1000;
    if (seconds > kShowProgressAfter) progress.hidden = false;
    busyText.textContent = seconds > 0.5 ? `${label[0].toUpperCase()}${label.slice(1)}… ${seconds.toFixed(1)} s` : '';
  };
  tell();
  busyTimer = setInterval(tell, 125);
}

const checker = new Checker({
  onBusy: busy,
  onRestart: (why) => {
    if (current) current.workerHasText = false;
    // A request that ran out of memory says so itself (failed); this is for a
    // worker that stopped without telling why.
    message(`The checker stopped (${why}) and was started again. Your document, its edits and the team settings are kept. ` +
            kCommandLine);
  },
});

// ---- the document --------------------------------------------------------

// What the editor shows of a checked text, with the findings as the editor's
// diagnostics and the view's value spans and presets in editor positions.
function placed(report, map) {
  const findings = report.findings.map((finding) => ({
    ...finding,
    from: map.position(finding.start.offset),
    to: map.position(finding.end.offset),
    fix: finding.suggestion && {
      ...finding.suggestion,
      from: map.position(finding.suggestion.start.offset),
      to: map.position(finding.suggestion.end.offset),
    },
  }));
  return findings;
}

function diagnosticsOf(findings) {
  return findings.map((finding) => ({
    from: finding.from,
    to: Math.max(finding.to, finding.from),
    severity: finding.severity === 'note' ? 'info' : finding.severity,
    source: finding.check,
    message: finding.message,
    // "Fix all" applies the certain fixes; a suggestion is for the author to pick.
    actions: finding.fix ? [{
      name: finding.fix.certainty === 'suggestion' ? `${finding.fix.title} (a suggestion)` : finding.fix.title,
      apply(view, from) {
        const start = from + (finding.fix.from - finding.from);
        view.dispatch({ changes: { from: start, to: start + (finding.fix.to - finding.fix.from), insert: finding.fix.replacement } });
      },
    }] : [],
  }));
}

function showFindings(report, map) {
  current.findings = placed(report, map);
  editor.showFindings(diagnosticsOf(current.findings));
  findingsList.show(current.findings);
  const { errors, warnings, notes } = report.summary;
  document.body.dataset.findings = String(current.findings.length);
  return `${errors} errors, ${warnings} warnings, ${notes} notes`;
}

// A whole check's answer: the report, the host's view and the value spans.
function showWhole(answer) {
  const report = JSON.parse(answer.report);
  const map = new TextMap(answer.text);
  current.report = report;
  current.reportText = answer.report;
  current.values = answer.view.values.map(([begin, end, preset, text]) => [map.position(begin), map.position(end), preset, text]);
  current.outline = answer.view.outline.map(([begin, end, index, name]) => [map.position(begin), map.position(end), index, name]);
  current.encoding = answer.view.encoding;
  current.lineEnd = map.lineEnd;
  const counts = showFindings(report, map);
  hostTable.show(report);
  return { map, counts };
}

function enableActions(enabled) {
  for (const id of ['fix-all', 'download-fixed', 'download-json', 'download-sarif']) $(id).disabled = !enabled;
}

async function openBytes(bytes, name, { editorText = false } = {}) {
  message('');
  const refusal = refusalOf(bytes, name);
  if (refusal) {
    message(refusal);
    return;
  }
  // The document open so far stays the document, and keeps its edits, until the
  // new one's findings are shown; the whole check its last edits scheduled is
  // of its text, and is made again only if the new one is not opened.
  const previous = current;
  clearTimeout(wholeTimer);
  const opened = { id: ++documentCount, name, bytes, editorText, version: 0, checkedVersion: 0, values: [], outline: [] };
  opening = opened;
  try {
    // The findings first, as varnix-inspect --check finds them; what the host gets follows.
    const first = await checker.inspect(bytes, name, { editorText, findingsOnly: true });
    if (opening !== opened) return;
    opening = null;
    const problem = describeOpenProblem(first, bytes, name);
    if (problem && problem.binary) {
      message(problem.text);
      keepPrevious(previous);
      return;
    }
    if (previous) checker.close(previous.id).catch(() => {});
    current = opened;
    quickCheckWaiting = false;
    const map = new TextMap(first.text);
    opened.encoding = first.view.encoding;
    opened.lineEnd = map.lineEnd;
    editor.load(map.text);
    const counts = showFindings(JSON.parse(first.report), map);
    $('source-title').textContent = `Source: ${name}`;
    enableActions(true);
    if (problem) message(problem.text);
    status(`${name}: ${counts}.`);
    document.body.dataset.findingsShown = String(opened.id);

    const started = performance.now();
    const whole = await wholeInspection(opened, bytes, { editorText });
    lastWholeCheck = performance.now() - started;
    if (opened !== current || opened.version !== 0) return;
    showWhole(whole);
    opened.hostShown = true;
    document.body.dataset.checked = String(opened.id);
    // The editor's session keeps the presets from now on, so the first keystroke checks only its preset.
    Object.assign(opened, { workerHasText: true, plain: map.identity, edits: [] });
    const text = map.identity ? first.text : utf8Of(editor.text());
    sessionCheck(opened, { text, everyFinding: true }, 'preparing for edits').catch(() => {});
  } catch (failure) {
    if (opening === opened) {
      // Not opened: the editor still shows the document before it.
      opening = null;
      keepPrevious(previous);
      failed(failure, name, 'opening');
      return;
    }
    if (opened === current) failed(failure, name, opened.hostShown ? 'edit' : 'host');
  }
}

// The document before a file that was not opened stays; its edits are checked whole again.
function keepPrevious(previous) {
  if (previous && previous.version > 0) wholeTimer = setTimeout(wholeCheck, kWholeCheckDelay);
}

// What the host gets, the values behind hover and the findings of the file's
// bytes. When memory ran out for it, it is not tried again by itself for this
// document until the document is smaller.
async function wholeInspection(open, bytes, options) {
  try {
    return await checker.inspect(bytes, open.name, options);
  } catch (failure) {
    if (failure.kind === 'memory') open.wholeTooLarge = bytes.length;
    throw failure;
  }
}

const kCommandLine = 'varnix-inspect on the command line checks files of any size.';

function failed(failure, name, when = 'edit') {
  if (failure.kind === 'configuration') {
    message(`The team settings are not used: ${failure.problems.join('; ')}`);
  } else if (failure.kind === 'memory') {
    const kept = when === 'opening' && !current ? 'The team settings are kept.'
      : when === 'opening' ? 'The document you had open, its edits and the team settings are kept.'
      : 'Your document, its edits and the team settings are kept.';
    const what = when === 'opening' ? `${name} needs more memory than the checker in this page may use, so it was not opened.`
      : when === 'host' ? `${name}'s findings are shown, but what the host gets from it needs more memory than the checker in this page may use.`
      : `Checking ${name} needed more memory than the checker in this page may use.`;
    message(`${what} The checker was started again. ${kept} ${kCommandLine}`);
  } else {
    message(`${name} could not be checked: ${failure.message}`);
  }
}

// The editor's text as the file would be saved: its encoding and line ends; as
// UTF-8 text when the encoding cannot hold a character typed.
function savedBytes() {
  const text = editor.text();
  if (!current.editorText) {
    const bytes = fileBytesOf(text, current.encoding, current.lineEnd);
    if (bytes) return { bytes, editorText: false };
  }
  return { bytes: utf8Of(text), editorText: true };
}

let wholeTimer = 0;

// The worker keeps the text its session checked last; while the text is ASCII
// with LF line ends, byte offsets are editor positions, and a keystroke sends
// its change instead of the whole text.
const kPlainText = /^[\x00-\x0c\x0e-\x7f]*$/;

function recordChanges(changes) {
  if (!current.plain) return;
  const edit = [];
  changes.iterChanges((fromA, toA, fromB, toB, inserted) => {
    const text = inserted.sliceString(0);
    if (!kPlainText.test(text)) current.plain = false;
    edit.push([fromA, toA, text]);
  });
  current.edits.push(edit);
}

function edited(changes) {
  if (!current) {
    // Typing into the empty editor: a document of its own.
    current = { id: ++documentCount, name: 'untitled.xml', bytes: new Uint8Array(0), editorText: true,
                encoding: 'utf-8', lineEnd: '\n', version: 0, checkedVersion: 0, findings: [], values: [], outline: [] };
    enableActions(true);
  }
  current.version++;
  if (changes) recordChanges(changes);
  current.values = [];  // until the whole check: hover tells the findings only
  scheduleQuickCheck();
  clearTimeout(wholeTimer);
  wholeTimer = setTimeout(wholeCheck, Math.max(kWholeCheckDelay, 2 * lastWholeCheck));
}

// A keystroke is checked at once, or when the worker has answered the check
// before it: the keystrokes typed meanwhile go in one check.
let quickCheckRunning = false;
let quickCheckWaiting = false;

function scheduleQuickCheck() {
  if (quickCheckRunning) {
    quickCheckWaiting = true;
    return;
  }
  quickCheckRunning = true;
  // Once the editor's update is done, before it draws the keystroke: the worker
  // checks while the page draws.
  queueMicrotask(async () => {
    try {
      await quickCheck();
    } finally {
      quickCheckRunning = false;
      if (quickCheckWaiting) {
        quickCheckWaiting = false;
        scheduleQuickCheck();
      }
    }
  });
}

// Checks a change in the document's session and keeps the session's findings as
// the worker told them; every answer counts, even one the editor has moved past,
// since the next tells only what changed from it. After a failure the next
// check sends the whole text and is told every finding.
async function sessionCheck(open, change, label) {
  try {
    const { answer } = await checker.check(open.id, change, open.name, label);
    const told = JSON.parse(answer);
    open.sessionFindings = applyFindingsChange(open.sessionFindings || [], told);
    return told;
  } catch (failure) {
    open.workerHasText = false;
    throw failure;
  }
}

async function quickCheck() {
  const open = current, version = current.version;
  let change, map;
  if (open.workerHasText && open.plain) {
    change = { edits: open.edits };
    open.edits = [];
  } else {
    const text = utf8Of(editor.text());
    change = { text, everyFinding: !open.workerHasText };
    map = new TextMap(text);
    open.workerHasText = true;
    open.plain = map.identity;
    open.edits = [];
  }
  try {
    const sent = performance.now();
    const told = await sessionCheck(open, change);
    const answered = performance.now();
    if (open !== current || version !== current.version) return;
    const counts = showFindings({ findings: open.sessionFindings, summary: told.summary }, map || TextMap.plain(''));
    status(`${open.name} (edited): ${counts}.`);
    document.body.dataset.checkedVersion = String(version);
    // For the browser's performance tools and the benchmark (bench/web).
    performance.measure('varnix: keystroke checked in the worker', { start: sent, end: answered });
    performance.measure('varnix: keystroke findings shown', { start: answered });
  } catch (failure) {
    failed(failure, open.name);
  }
}

async function wholeCheck() {
  const open = current, version = current.version;
  const saved = savedBytes();
  if (open.wholeTooLarge && saved.bytes.length >= open.wholeTooLarge) return;
  try {
    const started = performance.now();
    const answer = await wholeInspection(open, saved.bytes, { editorText: saved.editorText });
    lastWholeCheck = performance.now() - started;
    if (open !== current || version !== current.version) return;
    open.bytes = saved.bytes;
    open.editorText = saved.editorText;
    const { counts } = showWhole(answer);
    status(`${open.name} (edited): ${counts}.`);
    document.body.dataset.wholeVersion = String(version);
  } catch (failure) {
    failed(failure, open.name);
  }
}

// The document's bytes as they stand: after edits, as the file would be saved.
function currentBytes() {
  if (current.version === 0) return { bytes: current.bytes, editorText: current.editorText };
  return savedBytes();
}

// ---- hover and completion ------------------------------------------------

function hover(position) {
  if (!current) return null;
  const lines = [];
  for (const [begin, end, , text] of current.values || []) {
    if (begin <= position && position <= end && text) lines.push(['value', `The host gets ${text}`]);
  }
  for (const finding of current.findings || []) {
    if (finding.from <= position && position <= Math.max(finding.to, finding.from + 1)) {
      lines.push([finding.severity, `${finding.severity}: ${finding.message} [${finding.check}]`]);
    }
  }
  if (!lines.length) return null;
  const box = document.createElement('div');
  box.className = 'hover';
  for (const [kind, text] of lines) {
    const line = document.createElement('p');
    line.className = kind;
    line.textContent = text;
    box.append(line);
  }
  return box;
}

const kinds = ['type', 'property', 'constant', 'keyword', 'text'];

// While typing, names are offered after "<" and in an attribute's name or value;
// a value's text (a codec's name, say) on Ctrl-Space. Each offer reads the whole
// text, which costs a large document a moment.
const kOfferWhileTyping = /(<\/?[\w:-]*|\s[\w:-]+|=["'][^"'<>]*)$/;

async function complete(context) {
  if (!context.explicit && !context.matchBefore(kOfferWhileTyping)) return null;
  const text = context.state.doc.toString();
  const before = utf8Of(text.slice(0, context.pos));
  const bytes = utf8Of(text);
  const answer = await checker.complete(bytes, before.length);
  if (!answer.suggestions.length) return null;
  const typed = new TextDecoder().decode(before.subarray(answer.from)).length;
  return {
    from: context.pos - typed,
    options: answer.suggestions.map((s) => ({
      label: s.label, apply: s.insert, detail: s.detail, info: s.documentation, type: kinds[s.kind] || 'text',
    })),
  };
}

// ---- the source and the host table, linked both ways ---------------------

function presetAt(position) {
  const outline = current?.outline || [];
  let low = 0, high = outline.length - 1;
  while (low <= high) {
    const middle = (low + high) >> 1;
    const [begin, end, index] = outline[middle];
    if (position < begin) high = middle - 1;
    else if (position >= end) low = middle + 1;
    else return index;
  }
  return -1;
}

function selectPreset(index) {
  const entry = (current?.outline || []).find((preset) => preset[2] === index);
  if (entry) editor.select(entry[0], entry[0]);
  hostTable.select(index);
}

const editor = new SourceEditor($('editor'), {
  onChange: edited,
  onCursor: (position) => { if (current) hostTable.select(presetAt(position)); },
  complete,
  hover,
});
const findingsList = new FindingsList({
  list: $('findings'),
  filters: $('filters'),
  onSelect: (finding) => editor.select(finding.from, Math.max(finding.to, finding.from)),
});
const hostTable = new HostTable({
  header: $('header-view'), body: document.querySelector('#presets tbody'), log: $('log'), onSelect: selectPreset,
});

// ---- fixes and downloads -------------------------------------------------

function download(bytes, name, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

function noticeSummary(notices) {
  const applied = notices.applied.length, refused = notices.refused.length;
  let text = applied ? `${applied} ${applied === 1 ? 'fix' : 'fixes'} applied` : 'nothing to fix';
  if (refused) text += `; ${refused} not applied: ` + notices.refused.map((n) => `line ${n.line}: ${n.title} (${n.reason})`).join('; ');
  return text;
}

async function fixAll() {
  const open = current;
  const { bytes, editorText } = currentBytes();
  try {
    const fixed = await checker.fix(bytes, open.name, { editorText });
    if (open !== current) return;
    const summary = noticeSummary(fixed.notices);
    await openBytes(fixed.bytes, open.name, { editorText });
    status(`${open.name}: ${summary}.`);
    document.body.dataset.fixed = String(Number(document.body.dataset.fixed || 0) + 1);
  } catch (failure) {
    failed(failure, open.name);
  }
}

async function downloadFixed() {
  const open = current;
  const { bytes, editorText } = currentBytes();
  try {
    const fixed = await checker.fix(bytes, open.name, { editorText });
    download(fixed.bytes, open.name, 'application/xml');
    status(`${open.name}: downloaded with ${noticeSummary(fixed.notices)}.`);
  } catch (failure) {
    failed(failure, open.name);
  }
}

async function downloadReport(sarif) {
  const open = current;
  const { bytes, editorText } = currentBytes();
  try {
    const answer = await checker.inspect(bytes, open.name, { editorText, sarif });
    download(answer.report, `${open.name}.${sarif ? 'sarif' : 'json'}`, sarif ? 'application/sarif+json' : 'application/json');
  } catch (failure) {
    failed(failure, open.name);
  }
}

// ---- team settings -------------------------------------------------------

async function applySettings(text) {
  const state = $('settings-state');
  try {
    await checker.configure(text);
    state.textContent = text ? 'The team settings apply.' : 'No team settings apply.';
    message('');
    if (current) await recheck();
  } catch (failure) {
    state.textContent = `Not used: ${failure.problems.join('; ') || failure.message}`;
  }
}

async function recheck() {
  const { bytes, editorText } = currentBytes();
  const open = current;
  const answer = await checker.inspect(bytes, open.name, { editorText });
  if (open !== current) return;
  const { counts } = showWhole(answer);
  status(`${open.name}: ${counts}.`);
}

// ---- opening -------------------------------------------------------------

async function openFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  await openBytes(bytes, file.name);
}

$('open-file').addEventListener('change', (event) => {
  const [file] = event.target.files;
  if (file) openFile(file);
  event.target.value = '';
});
$('open-example').addEventListener('click', () => openBytes(utf8Of(VARNIX_EXAMPLE), 'presets-with-mistakes.xml'));
$('paste').addEventListener('click', () => {
  $('paste-panel').hidden = false;
  $('paste-text').focus();
});
$('paste-cancel').addEventListener('click', () => { $('paste-panel').hidden = true; });
$('paste-check').addEventListener('click', () => {
  $('paste-panel').hidden = true;
  openBytes(utf8Of($('paste-text').value), 'pasted.xml', { editorText: true });
});
$('fix-all').addEventListener('click', fixAll);
$('download-fixed').addEventListener('click', downloadFixed);
$('download-json').addEventListener('click', () => downloadReport(false));
$('download-sarif').addEventListener('click', () => downloadReport(true));
$('settings-toggle').addEventListener('click', () => {
  const panel = $('settings');
  panel.hidden = !panel.hidden;
  $('settings-toggle').setAttribute('aria-expanded', String(!panel.hidden));
});
$('open-settings').addEventListener('change', async (event) => {
  const [file] = event.target.files;
  if (!file) return;
  $('settings-text').value = await file.text();
  event.target.value = '';
  applySettings($('settings-text').value);
});
$('settings-apply').addEventListener('click', () => applySettings($('settings-text').value));
$('settings-clear').addEventListener('click', () => {
  $('settings-text').value = '';
  applySettings('');
});

let dragDepth = 0;
window.addEventListener('dragenter', (event) => {
  if (!event.dataTransfer?.types.includes('Files')) return;
  dragDepth++;
  $('drop').hidden = false;
});
window.addEventListener('dragleave', () => {
  if (--dragDepth <= 0) {
    dragDepth = 0;
    $('drop').hidden = true;
  }
});
window.addEventListener('dragover', (event) => event.preventDefault());
window.addEventListener('drop', (event) => {
  event.preventDefault();
  dragDepth = 0;
  $('drop').hidden = true;
  const [file] = event.dataTransfer.files;
  if (file) openFile(file);
});

checker.ready.then(() => {
  document.body.dataset.ready = 'true';
});
