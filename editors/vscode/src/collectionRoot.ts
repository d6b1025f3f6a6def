// Whether a text is a preset collection: its root element is PresetCollection.
// Only the start of the text is read, past the XML declaration, processing
// instructions, comments and a DOCTYPE (with its internal subset), as the
// loader reads it.

export const collectionElement = 'PresetCollection';

// How much of a document's start is read to find its root element.
export const headLength = 64 * 1024;

// The name of the first element, or undefined when the text ends (or is cut)
// before one, or is not XML.
export function rootElementName(text: string): string | undefined {
  let at = text.charCodeAt(0) === 0xfeff ? 1 : 0;
  for (;;) {
    at = skipSpace(text, at);
    if (text.startsWith('<?', at)) {
      at = after(text, '?>', at + 2);
    } else if (text.startsWith('<!--', at)) {
      at = after(text, '-->', at + 4);
    } else if (text.startsWith('<!DOCTYPE', at)) {
      at = afterDoctype(text, at + 9);
    } else if (text.startsWith('<', at)) {
      const name = /^[^\s/>?!<]+/.exec(text.slice(at + 1, at + 257));
      return name ? name[0] : undefined;
    } else {
      return undefined;
    }
    if (at < 0) return undefined;
  }
}

export function isPresetCollection(text: string): boolean {
  return rootElementName(text.slice(0, headLength)) === collectionElement;
}

function skipSpace(text: string, at: number): number {
  while (at < text.length && /\s/.test(text[at])) at++;
  return at;
}

function after(text: string, end: string, from: number): number {
  const found = text.indexOf(end, from);
  return found < 0 ? -1 : found + end.length;
}

// Past the '>' that ends a DOCTYPE: one inside its internal subset ([...]) or
// inside a quoted literal does not end it.
function afterDoctype(text: string, at: number): number {
  let quote = '';
  let subset = false;
  for (; at < text.length; at++) {
    const c = text[at];
    if (quote) {
      if (c === quote) quote = '';
    } else if (c === '"' || c === "'") {
      quote = c;
    } else if (c === '[') {
      subset = true;
    } else if (c === ']') {
      subset = false;
    } else if (c === '>' && !subset) {
      return at + 1;
    }
  }
  return -1;
}
