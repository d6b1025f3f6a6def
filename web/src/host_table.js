// What the host gets, as the JSON report has it: the header, one row per
// preset with its record fields and its container, audio and video
// dictionaries, and the log records. Rows are made a page at a time, so a
// collection of many thousand presets shows at once.

const kPage = 200;

function element(name, text, className) {
  const node = document.createElement(name);
  if (text !== undefined && text !== null) node.textContent = String(text);
  if (className) node.className = className;
  return node;
}

function dictionaryCell(items) {
  const cell = element('td');
  if (!items.length) return cell;
  const list = element('ul', null, 'items');
  for (const item of items) {
    const line = element('li');
    line.append(element('span', item.key, 'key'), ' ', element('span', item.display, 'value'));
    line.title = `${item.typeName}: ${JSON.stringify(item.value)}`;
    list.append(line);
  }
  cell.append(list);
  return cell;
}

export class HostTable {
  // onSelect(presetIndex): a row was chosen.
  constructor({ header, body, log, onSelect }) {
    this.headerView = header;
    this.body = body;
    this.logView = log;
    this.onSelect = onSelect;
    this.presets = [];
    this.shown = 0;
    this.selected = -1;
    this.body.addEventListener('click', (event) => {
      const row = event.target.closest('tr[data-index]');
      if (row) this.onSelect(Number(row.dataset.index));
    });
    this.body.addEventListener('keydown', (event) => {
      const row = event.target.closest('tr[data-index]');
      if (!row) return;
      if (event.key === 'Enter' || event.key === ' ') {
        event.preventDefault();
        this.onSelect(Number(row.dataset.index));
      } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        event.preventDefault();
        const next = event.key === 'ArrowDown' ? row.nextElementSibling : row.previousElementSibling;
        if (next && next.dataset.index) next.focus();
      }
    });
  }

  show(report) {
    this.presets = report ? report.presets : [];
    this.shown = 0;
    this.selected = -1;
    this.body.replaceChildren();
    this.showHeader(report);
    this.showLog(report ? report.log : []);
    this.showMore(kPage);
  }

  showHeader(report) {
    this.headerView.replaceChildren();
    if (!report) return;
    if (!report.header) {
      this.headerView.append(element('p', report.loaded ? '' : `The host gets no collection: the load answers ${report.result}.`));
      return;
    }
    const list = element('dl', null, 'header');
    for (const [name, value] of Object.entries(report.header)) list.append(element('dt', name), element('dd', value));
    this.headerView.append(list);
  }

  showLog(records) {
    this.logView.replaceChildren(
      ...records.map((record) => {
        const line = element('li');
        line.append(element('span', record.level, `level ${record.level}`), ' ', element('span', record.text));
        return line;
      }));
    if (!records.length) this.logView.append(element('li', 'No log records.', 'none'));
  }

  showMore(count) {
    const rows = [];
    const until = Math.min(this.presets.length, this.shown + count);
    for (let index = this.shown; index < until; ++index) rows.push(this.rowOf(this.presets[index]));
    this.body.querySelector('.more')?.remove();
    this.body.append(...rows);
    this.shown = until;
    if (this.shown < this.presets.length) {
      const more = element('tr', null, 'more');
      const cell = element('td');
      cell.colSpan = 11;
      const button = element('button', `Show ${Math.min(kPage, this.presets.length - this.shown)} more of ${this.presets.length - this.shown} presets`);
      button.type = 'button';
      button.addEventListener('click', () => this.showMore(kPage));
      cell.append(button);
      more.append(cell);
      this.body.append(more);
    }
  }

  rowOf(preset) {
    const row = element('tr');
    row.dataset.index = preset.index;
    row.tabIndex = 0;
    row.setAttribute('aria-selected', 'false');
    const format = preset.format ? `${preset.format.name ?? '?'} (${preset.format.id})` : '';
    row.append(
      element('td', preset.index), element('td', preset.name), element('td', preset.category), element('td', preset.id),
      element('td', preset.extension), element('td', preset.rank), element('td', preset.streams.join(', ')),
      element('td', format), dictionaryCell(preset.container), dictionaryCell(preset.audio), dictionaryCell(preset.video));
    return row;
  }

  // The cursor is in preset `index` (-1: in none): its row is selected and shown.
  select(index, { focus = false } = {}) {
    if (index === this.selected && !focus) return;
    this.body.querySelector('tr[aria-selected="true"]')?.setAttribute('aria-selected', 'false');
    this.selected = index;
    if (index < 0 || index >= this.presets.length) return;
    if (index >= this.shown) this.showMore(index + 1 - this.shown + kPage);
    const row = this.body.querySelector(`tr[data-index="${index}"]`);
    if (!row) return;
    row.setAttribute('aria-selected', 'true');
    row.scrollIntoView({ block: 'nearest' });
    if (focus) row.focus();
  }
}
