// What the page tells of a file that gives the host no collection: too large to
// read, binary, not XML, or XML that is no preset collection. The checker's
// findings say the rest; these say it first, in one sentence.

// What varnix-inspect reads at most, by default.
export const kMaxBytes = 128 * 1024 * 1024;

export function refusalOf(bytes, name) {
  if (bytes.length <= kMaxBytes) return null;
  const megabytes = (bytes.length / (1024 * 1024)).toFixed(0);
  return `${name} is ${megabytes} MiB, more than the 128 MiB the checker reads, as varnix-inspect does. ` +
         'No preset collection is that large: check that this is the right file.';
}

export function describeOpenProblem(answer, bytes, name) {
  const report = JSON.parse(answer.report);
  const byteWide = answer.view.encoding === 'utf-8' || answer.view.encoding === 'latin1';
  if (byteWide && bytes.includes(0)) {
    return { binary: true, text: `${name} is a binary file, not a preset collection: it holds NUL bytes, which no XML text has. ` +
                                 'Open the collection\'s .xml file.' };
  }
  const missing = report.findings.find((finding) => finding.check === 'no-collection');
  if (missing) return { text: `${name} is not a preset collection: ${missing.message}` };
  if (report.loaded) return null;
  if (report.parseError) {
    const { description, line, column } = report.parseError;
    return { text: `${name} is not well-formed XML (${description} at line ${line}, column ${column}): ` +
                   'the host gets nothing from it. The findings show where.' };
  }
  const error = report.findings.find((finding) => finding.severity === 'error');
  return { text: `The host gets no collection from ${name}: the load fails${error ? ` (${error.message})` : ''}.` };
}
