// The page's side of the worker: each request a promise, progress for the one
// under way, and a new worker when the last one ran out of memory (the page's
// document and settings are kept and sent again).
/* global VARNIX_WORKER_SOURCE */

export class CheckerError extends Error {
  constructor({ kind, message, problems }) {
    super(message);
    this.kind = kind;
    this.problems = problems || [];
  }
}

export class Checker {
  constructor({ onBusy, onRestart }) {
    this.onBusy = onBusy;
    this.onRestart = onRestart;
    this.nextId = 1;
    this.pending = new Map();
    this.configuration = '';
    this.url = URL.createObjectURL(new Blob([VARNIX_WORKER_SOURCE], { type: 'text/javascript' }));
    this.start();
  }

  start() {
    this.ready = new Promise((resolve) => { this.becameReady = resolve; });
    this.worker = new Worker(this.url);
    this.worker.onmessage = ({ data }) => this.answer(data);
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.restart('the checker stopped: ' + (event.message || 'an error in its worker'));
    };
    if (this.configuration) this.send('configure', { text: this.configuration }).catch(() => {});
  }

  answer(data) {
    if (data.ready) {
      this.becameReady();
      return;
    }
    const request = this.pending.get(data.id);
    if (!request) return;
    if (data.progress) {
      this.onBusy(request.label);
      return;
    }
    this.pending.delete(data.id);
    if (this.pending.size === 0) this.onBusy(null);
    if (data.error) {
      const failure = new CheckerError(data.error);
      if (failure.kind === 'memory') this.restart(failure.message);
      request.reject(failure);
    } else {
      request.resolve(data.result);
    }
  }

  // Ends the worker and every request under way, which fail as out of memory.
  restart(why) {
    this.worker.terminate();
    const pending = [...this.pending.values()];
    this.pending.clear();
    this.onBusy(null);
    this.start();
    for (const request of pending) request.reject(new CheckerError({ kind: 'memory', message: why }));
    this.onRestart(why);
  }

  send(op, message = {}, label = null, transfer = []) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, label: label || op });
      this.worker.postMessage({ id, op, ...message }, transfer);
    });
  }

  async configure(text) {
    const result = await this.send('configure', { text });
    this.configuration = text;
    return result;
  }

  inspect(bytes, name, { editorText = false, sarif = false, findingsOnly = false } = {}) {
    const label = sarif ? 'writing the SARIF log' : findingsOnly ? 'checking' : 'reading what the host gets';
    return this.send('inspect', { bytes, name, editorText, sarif, findingsOnly }, label);
  }
  fix(bytes, name, { editorText = false } = {}) {
    return this.send('fix', { bytes, name, editorText }, 'fixing');
  }
  // `change`: { text } (UTF-8 bytes) or { edits } (see worker.js).
  check(document, change, name, label = 'checking the change') {
    return this.send('check', { document, ...change, name }, label);
  }
  close(document) { return this.send('close', { document }); }
  complete(text, offset) { return this.send('complete', { text, offset }, 'completing'); }
  checks() { return this.send('checks'); }
}
