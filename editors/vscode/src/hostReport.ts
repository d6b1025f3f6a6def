// The part of varnix-inspect's text output that a side view shows for one
// preset: the header, the preset the line falls in, the library's log and the
// findings on that preset's lines.

interface Section {
  title: string;
  lines: string[];
  // For a preset: the line its element starts on.
  startLine?: number;
}

const presetTitle = /^preset (\d+), line (\d+)/;
const findingLine = /^\s+line (\d+), column \d+:/;

function sectionsOf(output: string): Section[] {
  const sections: Section[] = [];
  for (const line of output.replace(/\r\n/g, '\n').split('\n')) {
    if (line && !/^\s/.test(line)) {
      const preset = presetTitle.exec(line);
      sections.push({ title: line, lines: [line], startLine: preset ? Number(preset[2]) : undefined });
    } else if (sections.length > 0) {
      sections[sections.length - 1].lines.push(line);
    }
  }
  return sections;
}

// The report for the preset at `line` (1-based): the last preset that starts
// on or before it, or the first one. Without presets (a file that fails to
// load) the whole output.
export function presetReport(output: string, line: number): string {
  const sections = sectionsOf(output);
  const presets = sections.filter((s) => s.startLine !== undefined);
  if (presets.length === 0) return output;
  const chosen = presets.filter((p) => (p.startLine as number) <= line).pop() ?? presets[0];
  const next = presets[presets.indexOf(chosen) + 1];
  const from = chosen.startLine as number;
  const to = next ? (next.startLine as number) : Infinity;
  const shown: string[] = [];
  for (const section of sections) {
    if (section.startLine !== undefined) {
      if (section === chosen) shown.push(...trimEnd(section.lines));
    } else if (section.title === 'findings') {
      const onPreset = section.lines.slice(1).filter((l) => {
        const found = findingLine.exec(l);
        return found !== null && Number(found[1]) >= from && Number(found[1]) < to;
      });
      shown.push(`findings in this preset`, ...(onPreset.length ? onPreset : ['  none']));
    } else if (!section.title.startsWith('summary')) {
      shown.push(...trimEnd(section.lines));
    }
  }
  return shown.join('\n') + '\n';
}

function trimEnd(lines: string[]): string[] {
  let end = lines.length;
  while (end > 0 && lines[end - 1] === '') end--;
  return lines.slice(0, end);
}
