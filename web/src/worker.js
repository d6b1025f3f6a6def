// The checker's own thread: the WebAssembly module answers the page's requests
// one at a time, so the page never waits on a check. Each request is
// {id, op, ...}; each answer {id, result} or {id, error: {kind, message}}, where
// kind "memory" tells the page to start a new worker.
import createVarnixModule from 'varnix-module';
import { BadConfiguration, OutOfMemory, VarnixModule } from './module_api.js';

let checker = null;
const sessions = new Map();  // the page's document id -> the module's session, which holds its text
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
  // The editor's text whole (UTF-8 bytes), or its changes since the last check:
  // for each transaction in turn, its changes [from, to, inserted text] in
  // ascending order, each range in the text as it was before the transaction,
  // whose offsets are bytes (the page sends changes only while the text is ASCII).
  check({ document, text, edits, name, everyFinding }) {
    if (!sessions.has(document)) {
      if (!text) throw new Error('the editor sent changes of a text the checker does not have');
      sessions.set(document, checker.openSession());
    }
    const session = sessions.get(document);
    if (text) checker.setSessionText(session, text);
    for (const changes of edits || []) {
      for (let index = changes.length - 1; index >= 0; --index) checker.editSessionText(session, ...changes[index]);
    }
    return { answer: checker.checkInSession(session, { name, configuration, everyFinding }) };
  },
  close({ document }) {
    if (sessions.has(document)) checker.closeSession(sessions.get(document));
    sessions.delete(document);
    return {};
  },
  complete({ text, offset }) { return checker.complete(text, offset); },
  checks() { return checker.checks(); },
};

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
// before the first file makes that file's check about a third faster, and
// keystrokes in a session before the first edit make its check faster too.
/* global VARNIX_EXAMPLE */
function warmUp() {
  const start = VARNIX_EXAMPLE.indexOf('<Preset ');
  const end = VARNIX_EXAMPLE.lastIndexOf('</PresetCollection>');
  const text = VARNIX_EXAMPLE.slice(0, start) + VARNIX_EXAMPLE.slice(start, end).repeat(300) + VARNIX_EXAMPLE.slice(end);
  const bytes = new TextEncoder().encode(text);
  checker.inspect(bytes, { name: 'warm-up.xml', findingsOnly: true, view: true });
  checker.inspect(bytes, { name: 'warm-up.xml', view: true });
  // And keystrokes in a session.
  const session = checker.openSession();
  try {
    checker.setSessionText(session, bytes);
    checker.checkInSession(session, { name: 'warm-up.xml' });
    const at = text.indexOf('</Bitrate>', text.length / 2);
    for (let key = 0; key < 20; ++key) {
      checker.editSessionText(session, at, at, '0');
      checker.checkInSession(session, { name: 'warm-up.xml' });
    }
  } finally {
    checker.closeSession(session);
  }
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
