// The findings: a list filtered by severity, with counts, each finding a link to
// its place in the source and its check a link to the check's section of the
// bundled guide.

const kPage = 500;

// What an item shows: equal keys, equal items.
function keyOf(finding) {
  return `${finding.severity} ${finding.line}:${finding.column} ${finding.check} ${finding.message}`;
}

function element(name, text, className) {
  const node = document.createElement(name);
  if (text !== undefined && text !== null) node.textContent = String(text);
  if (className) node.className = className;
  return node;
}

export class FindingsList {
  // onSelect(finding): a finding was chosen.
  constructor({ list, filters, onSelect }) {
    this.list = list;
    this.filters = filters;
    this.onSelect = onSelect;
    this.findings = [];
    filters.addEventListener('change', () => this.render());
  }

  shownSeverities() {
    return new Set([...this.filters.querySelectorAll('input:checked')].map((box) => box.value));
  }

  show(findings) {
    this.findings = findings;
    for (const severity of ['error', 'warning', 'note']) {
      this.filters.querySelector(`[data-count="${severity}"]`).textContent =
        String(findings.filter((finding) => finding.severity === severity).length);
    }
    this.render();
  }

  render(limit = kPage) {
    const shown = this.shownSeverities();
    const findings = this.findings.filter((finding) => shown.has(finding.severity));
    const entries = findings.slice(0, limit).map((finding) => [keyOf(finding), finding]);
    if (findings.length > limit) entries.push([`more ${findings.length}`, null]);
    if (!findings.length) entries.push([`none ${this.findings.length > 0}`, null]);
    this.patch(entries, findings.length);
  }

  // Replaces only the items that changed: after a keystroke, as a rule, none of
  // the first ones shown, whose list then stays as it is.
  patch(entries, count) {
    const items = this.list.children;
    const before = this.keys || [];
    let same = 0;
    while (same < before.length && same < entries.length && before[same] === entries[same][0]) ++same;
    let sameEnd = 0;
    while (sameEnd < before.length - same && sameEnd < entries.length - same &&
           before[before.length - 1 - sameEnd] === entries[entries.length - 1 - sameEnd][0]) ++sameEnd;
    for (let index = same; index < before.length - sameEnd; ++index) items[same].remove();
    const next = items[same] || null;
    for (const [key, finding] of entries.slice(same, entries.length - sameEnd)) this.list.insertBefore(this.itemFor(key, finding, count), next);
    // An item's finding may be a new object of the same key: its button selects the new one.
    for (let index = 0; index < entries.length; ++index) if (entries[index][1]) items[index].finding = entries[index][1];
    this.keys = entries.map(([key]) => key);
  }

  itemFor(key, finding, count) {
    if (finding) return this.itemOf(finding);
    if (key.startsWith('more')) {
      const more = element('li', null, 'more');
      const button = element('button', `Show all ${count} findings`);
      button.type = 'button';
      button.addEventListener('click', () => this.render(Infinity));
      more.append(button);
      return more;
    }
    return element('li', this.findings.length ? 'No findings of the severities shown.' : 'No findings.', 'none');
  }

  itemOf(finding) {
    const item = element('li', null, `finding ${finding.severity}`);
    const place = element('button', `${finding.line}:${finding.column}`, 'place');
    place.type = 'button';
    place.setAttribute('aria-label', `${finding.severity} at line ${finding.line}, column ${finding.column}: ${finding.message}`);
    place.addEventListener('click', () => this.onSelect(item.finding));
    const check = element('a', finding.check, 'check');
    check.href = `guide.html#${finding.check}`;
    check.target = '_blank';
    check.rel = 'noopener';
    item.append(element('span', finding.severity, 'severity'), ' ', place, ' ', element('span', finding.message, 'text'), ' ', check);
    return item;
  }
}
