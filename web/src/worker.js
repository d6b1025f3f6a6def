// The checker's own thread: the WebAssembly module answers the page's requests
// one at a time, so the page never waits on a check. Each request is
// {id, op, ...}; each answer {id, result} or {id, error: {kind, message}}, where
// kind "memory" tells the page to start a new worker.
import createVarnixModule from 'varnix-module';
import { BadConfiguration, OutOfMemory, VarnixModule } from './module_api.js';

let checker = null;
const sessions = new Map();  // the page's document id -> the module's session
const texts = new Map();     // the page's document id -> the UTF-8 text its session checked last
let configuration = '';

const operations = {
  configure({ text }) {
    configuration = text;
    // A broken configuration is told now, with a document that has no findings.
    checker.inspect(new Uint8Array(0), { configuration });
    return { applied: text !== '' };
  },
  inspect({ bytes, name, editorText, sarif, findingsOnly }) {
    const answer = checker.inspect(bytes, { name, configuration, editorText, sarif, findingsOnly, view: !sarif });
    return answer.text ? { ...answer, transfer: [answer.text.buffer] } : answer;
  },
  fix({ bytes, name, editorText }) {
    const answer = checker.fix(bytes, { name, configuration, editorText });
    return { ...answer, transfer: [answer.bytes.buffer] };
  },
  // The editor's text whole, or its changes since the last check: for each edit
  // in turn, the byte ranges replaced in the text as it was then and their ASCII text.
  check({ document, text, edits, name }) {
    if (!sessions.has(document)) sessions.set(document, checker.openSession());
    if (edits) text = applyEdits(texts.get(document), edits);
    texts.set(document, text);
    return checker.checkInSession(sessions.get(document), text, { name, configuration });
  },
  close({ document }) {
    if (sessions.has(document)) checker.closeSession(sessions.get(document));
    sessions.delete(document);
    texts.delete(document);
    return {};
  },
  complete({ text, offset }) { return checker.complete(text, offset); },
  checks() { return checker.checks(); },
};

function applyEdits(text, edits) {
  if (!text) throw new Error('the editor sent changes of a text the checker does not have');
  for (const changes of edits) {
    const inserted = changes.reduce((sum, [from, to, insert]) => sum + insert.length - (to - from), 0);
    const next = new Uint8Array(text.length + inserted);
    let read = 0, write = 0;
    for (const [from, to, insert] of changes) {
      next.set(text.subarray(read, from), write);
      write += from - read;
      for (let i = 0; i < insert.length; ++i) next[write++] = insert.charCodeAt(i);
      read = to;
    }
    next.set(text.subarray(read), write);
    text = next;
  }
  return text;
}

function errorOf(failure) {
  if (failure instanceof OutOfMemory) return { kind: 'memory', message: failure.message };
  if (failure instanceof BadConfiguration) return { kind: 'configuration', message: failure.message, problems: failure.problems };
  // The module aborts when memory cannot grow further (an allocation it cannot refuse).
  if (failure instanceof WebAssembly.RuntimeError || /abort|memory/i.test(String(failure))) {
    return { kind: 'memory', message: String(failure.message || failure) };
  }
  return { kind: 'internal', message: String((failure && failure.message) || failure) };
}

// The engine compiles the module quickly first and its busy functions well only
// once they have run a while: a check of the example's presets, many times over,
// before the first file makes that file's check about a third faster.
/* global VARNIX_EXAMPLE */
function warmUp() {
  const start = VARNIX_EXAMPLE.indexOf('<Preset ');
  const end = VARNIX_EXAMPLE.lastIndexOf('</PresetCollection>');
  const text = VARNIX_EXAMPLE.slice(0, start) + VARNIX_EXAMPLE.slice(start, end).repeat(300) + VARNIX_EXAMPLE.slice(end);
  const bytes = new TextEncoder().encode(text);
  checker.inspect(bytes, { name: 'warm-up.xml', findingsOnly: true, view: true });
  checker.inspect(bytes, { name: 'warm-up.xml', view: true });
}

const ready = createVarnixModule({ print: () => {}, printErr: () => {} }).then((module) => {
  checker = new VarnixModule(module);
  postMessage({ ready: true });
  try {
    warmUp();
  } catch {
    // Only a matter of speed.
  }
});

self.onmessage = async ({ data }) => {
  await ready;
  const { id, op } = data;
  postMessage({ id, progress: op });
  try {
    const result = operations[op](data);
    const transfer = result.transfer || [];
    delete result.transfer;
    postMessage({ id, result }, transfer);
  } catch (failure) {
    postMessage({ id, error: errorOf(failure) });
  }
};
