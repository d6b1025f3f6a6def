// The findings: a list filtered by severity, with counts, each finding a link to
// its place in the source and its check a link to the check's section of the
// bundled guide.

const kPage = 500;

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
    const items = findings.slice(0, limit).map((finding) => this.itemOf(finding));
    if (findings.length > limit) {
      const more = element('li', null, 'more');
      const button = element('button', `Show all ${findings.length} findings`);
      button.type = 'button';
      button.addEventListener('click', () => this.render(Infinity));
      more.append(button);
      items.push(more);
    }
    if (!findings.length) items.push(element('li', this.findings.length ? 'No findings of the severities shown.' : 'No findings.', 'none'));
    this.list.replaceChildren(...items);
  }

  itemOf(finding) {
    const item = element('li', null, `finding ${finding.severity}`);
    const place = element('button', `${finding.line}:${finding.column}`, 'place');
    place.type = 'button';
    place.setAttribute('aria-label', `${finding.severity} at line ${finding.line}, column ${finding.column}: ${finding.message}`);
    place.addEventListener('click', () => this.onSelect(finding));
    const check = element('a', finding.check, 'check');
    check.href = `guide.html#${finding.check}`;
    check.target = '_blank';
    check.rel = 'noopener';
    item.append(element('span', finding.severity, 'severity'), ' ', place, ' ', element('span', finding.message, 'text'), ' ', check);
    return item;
  }
}
