// The WebAssembly module's C interface as JavaScript calls: bytes in, the
// answers out as strings and bytes. The worker uses it, and so do the tests
// under Node.js, so both drive the same module the same way.

export const Status = { answered: 0, outOfMemory: 1, badConfiguration: 2, noSession: 3, badEdit: 4 };
const Flags = { editorText: 1, sarif: 2, pageView: 4, findingsOnly: 8, everyFinding: 16 };

const utf8 = new TextEncoder();
const fromUtf8 = new TextDecoder('utf-8');

export class OutOfMemory extends Error {
  constructor() {
    super('the document needs more memory than the checker may use');
    this.name = 'OutOfMemory';
  }
}

export class BadConfiguration extends Error {
  constructor(problems) {
    super(problems.join('; '));
    this.name = 'BadConfiguration';
    this.problems = problems;
  }
}

export class VarnixModule {
  static async create(factory) {
    return new VarnixModule(await factory());
  }

  constructor(module) {
    this.module = module;
  }

  // Copies each argument (bytes, or a string as UTF-8) into the module's memory
  // for the length of `call`.
  withBuffers(values, call) {
    const m = this.module;
    const pointers = [];
    try {
      for (const value of values) {
        const bytes = typeof value === 'string' ? utf8.encode(value + '\0') : value;
        const pointer = m._malloc(Math.max(bytes.length, 1));
        if (!pointer) throw new OutOfMemory();
        pointers.push(pointer);
        m.HEAPU8.set(bytes, pointer);
      }
      return call(...pointers);
    } finally {
      for (const pointer of pointers) m._free(pointer);
    }
  }

  bytesOf(data, size) {
    return this.module.HEAPU8.slice(data, data + size);
  }
  answerBytes() { return this.bytesOf(this.module._varnix_answer(), this.module._varnix_answer_size()); }
  answerText() { return fromUtf8.decode(this.answerBytes()); }
  notes() {
    const size = this.module._varnix_notes_size();
    return size ? JSON.parse(fromUtf8.decode(this.bytesOf(this.module._varnix_notes(), size))) : null;
  }
  textBytes() { return this.bytesOf(this.module._varnix_text(), this.module._varnix_text_size()); }

  check(status) {
    if (status === Status.outOfMemory) throw new OutOfMemory();
    if (status === Status.badConfiguration) throw new BadConfiguration(this.notes().configurationProblems);
    if (status === Status.badEdit) throw new Error('the editor sent a change outside the text the checker has');
    if (status !== Status.answered) throw new Error(`the checker answered ${status}`);
  }

  // The report of `bytes`, as varnix-inspect --format json (or sarif) writes it
  // for a file named `name`. `configuration`: the team's .varnix-inspect.json text, or ''.
  // With `view`: also the page's view of the inspection and the text the parser read.
  // With `findingsOnly`: neither the host's view nor the values the host gets, which a check needs not.
  inspect(bytes, { name = '-', configuration = '', editorText = false, sarif = false, view = false, findingsOnly = false } = {}) {
    const flags = (editorText ? Flags.editorText : 0) | (sarif ? Flags.sarif : 0) | (view ? Flags.pageView : 0) |
                  (findingsOnly ? Flags.findingsOnly : 0);
    const config = utf8.encode(configuration);
    this.check(this.withBuffers([bytes, name, config], (b, n, c) =>
      this.module._varnix_inspect(b, bytes.length, n, c, config.length, flags)));
    const answer = { report: this.answerText() };
    if (view) {
      answer.view = this.notes();
      answer.text = this.textBytes();
    }
    return answer;
  }

  // The fixed document's bytes, as varnix-inspect --fix writes them, and the
  // notices: { applied: [...], refused: [...] }.
  fix(bytes, { name = '-', configuration = '', editorText = false } = {}) {
    const config = utf8.encode(configuration);
    this.check(this.withBuffers([bytes, name, config], (b, n, c) =>
      this.module._varnix_fix(b, bytes.length, n, c, config.length, editorText ? Flags.editorText : 0)));
    return { bytes: this.answerBytes(), notices: this.notes() };
  }

  openSession() {
    const session = this.module._varnix_session_open();
    if (!session) throw new OutOfMemory();
    return session;
  }
  closeSession(session) { this.module._varnix_session_close(session); }

  // The session's text: the editor's whole text (UTF-8 bytes), or one change of
  // it, bytes [from, to) replaced by `inserted` (a string).
  setSessionText(session, textBytes) {
    this.check(this.withBuffers([textBytes], (t) => this.module._varnix_session_text(session, t, textBytes.length)));
  }
  editSessionText(session, from, to, inserted) {
    const bytes = utf8.encode(inserted);
    this.check(this.withBuffers([bytes], (b) => this.module._varnix_session_edit(session, from, to, b, bytes.length)));
  }

  // The session's text checked: the JSON text of how its findings changed since
  // the last answer, { whole, keep, drop, shift: [offsets, lines], insert, summary, reused }
  // (applyFindingsChange turns the last list into this one), or every finding
  // (whole: true) on the first answer, after a failure, or with `everyFinding`.
  checkInSession(session, { name = '-', configuration = '', everyFinding = false } = {}) {
    const config = utf8.encode(configuration);
    this.check(this.withBuffers([name, config], (n, c) =>
      this.module._varnix_session_check(session, n, c, config.length, everyFinding ? Flags.everyFinding : 0)));
    return this.answerText();
  }

  // What may be written at byte `offset` of the text: { from, suggestions }.
  complete(textBytes, offset) {
    this.check(this.withBuffers([textBytes], (t) => this.module._varnix_complete(t, textBytes.length, offset)));
    return JSON.parse(this.answerText());
  }

  checks() {
    this.check(this.module._varnix_checks());
    return JSON.parse(this.answerText());
  }
}

// The findings of a session's last answer, from those of the answer before and
// the change (checkInSession): the findings the JSON report has, in its order.
export function applyFindingsChange(findings, change) {
  if (change.whole) return change.insert;
  const [offsets, lines] = change.shift;
  const moved = findings.slice(change.keep + change.drop);
  if (offsets || lines) {
    const move = (place) => { place.offset += offsets; place.line += lines; };
    for (const finding of moved) {
      finding.line += lines;
      move(finding.start);
      move(finding.end);
      if (finding.suggestion) {
        move(finding.suggestion.start);
        move(finding.suggestion.end);
      }
    }
  }
  return findings.slice(0, change.keep).concat(change.insert, moved);
}
