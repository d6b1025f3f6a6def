// The text the checker read (UTF-8 bytes, which every offset of its answers
// counts) as the editor holds it (a string whose line breaks are one "\n"), and
// back. Offsets are mapped through checkpoints every 256 bytes, so that a map of
// a large document costs a few bytes per line, not per byte.

const kStep = 256;

// One character from `bytes` at `at`: [code point or -1 for a byte that is no
// UTF-8 (shown as U+FFFD), length in bytes].
function decodeAt(bytes, at) {
  const lead = bytes[at];
  if (lead < 0x80) return [lead, 1];
  const length = lead >= 0xf0 && lead <= 0xf4 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 && lead < 0xe0 ? 2 : 0;
  if (length === 0 || at + length > bytes.length) return [-1, 1];
  let point = lead & (0xff >> (length + 1));
  for (let i = 1; i < length; ++i) {
    const next = bytes[at + i];
    if ((next & 0xc0) !== 0x80) return [-1, 1];
    point = (point << 6) | (next & 0x3f);
  }
  const least = [0, 0, 0x80, 0x800, 0x10000][length];
  if (point < least || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) return [-1, 1];
  return [point, length];
}

function isPlain(bytes) {
  for (let at = 0; at < bytes.length; ++at) if (bytes[at] >= 0x80 || bytes[at] === 13) return false;
  return true;
}

export class TextMap {
  // `bytes`: the checker's text. Line ends (CR LF, CR, LF) become "\n".
  constructor(bytes) {
    this.bytes = bytes;
    // The usual text, ASCII with LF line ends, is its own map.
    this.identity = isPlain(bytes);
    if (this.identity) {
      this.text = new TextDecoder().decode(bytes);
      this.lineEnd = '\n';
      return;
    }
    // For the byte at each multiple of kStep: where its character starts, and that start's editor position.
    const steps = Math.floor(bytes.length / kStep) + 1;
    this.startOf = new Uint32Array(steps).fill(bytes.length);
    this.positionOf = new Uint32Array(steps);
    const pieces = [];
    let chunk = [];
    let position = 0;
    let crlf = 0, lf = 0, cr = 0;
    for (let at = 0; at < bytes.length;) {
      let [point, length] = decodeAt(bytes, at);
      if (point === 13 && bytes[at + 1] === 10) {
        length = 2;
        point = 10;
        ++crlf;
      } else if (point === 13) {
        point = 10;
        ++cr;
      } else if (point === 10) {
        ++lf;
      }
      for (let step = Math.ceil(at / kStep); step * kStep < at + length; ++step) {
        this.startOf[step] = at;
        this.positionOf[step] = position;
      }
      const shown = point < 0 ? 0xfffd : point;
      if (shown > 0xffff) {
        chunk.push(0xd800 + ((shown - 0x10000) >> 10), 0xdc00 + ((shown - 0x10000) & 0x3ff));
        position += 2;
      } else {
        chunk.push(shown);
        position += 1;
      }
      at += length;
      if (chunk.length >= 8192) {
        pieces.push(String.fromCharCode.apply(null, chunk));
        chunk = [];
      }
    }
    pieces.push(String.fromCharCode.apply(null, chunk));
    for (let step = 0; step < steps; ++step) {
      if (this.startOf[step] === bytes.length) this.positionOf[step] = position;
    }
    this.text = pieces.join('');
    // The line end a new line gets when the edited text is written back.
    this.lineEnd = crlf > 0 && crlf >= lf && crlf >= cr ? '\r\n' : cr > lf ? '\r' : '\n';
  }

  // The map of a text known to be ASCII with LF line ends, without reading it.
  static plain(text) {
    const map = Object.create(TextMap.prototype);
    Object.assign(map, { identity: true, text, lineEnd: '\n' });
    return map;
  }

  // The editor position of byte `offset` of the checker's text.
  position(offset) {
    if (this.identity) return Math.max(0, offset);
    const bytes = this.bytes;
    offset = Math.max(0, Math.min(offset, bytes.length));
    const step = Math.floor(offset / kStep);
    let at = this.startOf[step];
    let position = this.positionOf[step];
    while (at < offset) {
      const [point, length] = decodeAt(bytes, at);
      if (point === 13 && bytes[at + 1] === 10) {
        at += 2;
        position += 1;
      } else {
        at += length;
        position += point > 0xffff ? 2 : 1;
      }
    }
    return position;
  }
}

// The editor's text as UTF-8 bytes (for the checker's session and completion).
export function utf8Of(text) {
  return new TextEncoder().encode(text);
}

// The editor's text as the file's bytes: its line ends and encoding (the
// byte-order mark is the text's first character, when it has one). Null when the
// text holds a character the encoding cannot write (Latin-1 holds U+0000-U+00FF).
export function fileBytesOf(text, encoding, lineEnd) {
  const written = lineEnd === '\n' ? text : text.replace(/\n/g, lineEnd);
  if (encoding === 'utf-8') return new TextEncoder().encode(written);
  const points = Array.from(written, (c) => c.codePointAt(0));
  if (encoding === 'latin1') {
    if (points.some((p) => p > 0xff)) return null;
    return Uint8Array.from(points);
  }
  const wide = encoding.startsWith('utf-32');
  const little = encoding.endsWith('le');
  const units = [];
  for (const point of points) {
    if (wide || point <= 0xffff) units.push(point);
    else units.push(0xd800 + ((point - 0x10000) >> 10), 0xdc00 + ((point - 0x10000) & 0x3ff));
  }
  const size = wide ? 4 : 2;
  const bytes = new Uint8Array(units.length * size);
  const view = new DataView(bytes.buffer);
  units.forEach((unit, i) => (wide ? view.setUint32(i * 4, unit, little) : view.setUint16(i * 2, unit, little)));
  return bytes;
}
