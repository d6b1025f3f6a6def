import { test } from 'node:test';
import * as assert from 'node:assert/strict';
import { presetReport } from '../../src/hostReport';

// The shape of varnix-inspect's text output, cut short.
const output = `file: -
loaded: yes
header
  version          "1.3"
preset 0, line 8
  name             "Phone"
  audio            Codec                65539 (aac)
preset 1, line 24
  name             "Web"
  rank             0
log
  warning  Can't parse format, str mkv
findings
  line 11, column 14: error: Codec "x264" matches no codec name [unknown-name]
  line 24, column 106: error: rank "0x20" is hexadecimal [hex-number]
  line 30, column 7: warning: Bitrte is not read [unknown-parameter]
summary: 2 presets, 2 errors, 1 warning, 0 notes
`;

test('the preset the line falls in, with its findings and without the others', () => {
  const cases: [number, string, string[], string[]][] = [
    [8, 'preset 0', ['line 11, column 14'], ['preset 1', 'line 24', 'line 30']],
    [23, 'preset 0', ['line 11, column 14'], ['preset 1']],
    [24, 'preset 1', ['line 24, column 106', 'line 30, column 7'], ['preset 0', 'line 11']],
    [2, 'preset 0', [], ['preset 1']],
  ];
  for (const [line, preset, shown, hidden] of cases) {
    const report = presetReport(output, line);
    assert.match(report, new RegExp(`^${preset},`, 'm'), `line ${line}`);
    assert.match(report, /^ {2}version {10}"1\.3"$/m, `line ${line}: the header`);
    assert.match(report, /Can't parse format/, `line ${line}: the log`);
    for (const text of shown) assert.ok(report.includes(text), `line ${line}: ${text}`);
    for (const text of hidden) assert.ok(!report.includes(text), `line ${line}: not ${text}`);
    assert.ok(!report.includes('summary'), `line ${line}: no summary`);
  }
});

test('a file that did not load is shown whole', () => {
  const failed = 'file: -\nloaded: no\nlog\n  error  Can\'t load file\n';
  assert.equal(presetReport(failed, 3), failed);
});
