// Builds the page into one folder of static files: index.html, the style sheet,
// varnix-page.js (the page, with the worker and the WebAssembly module inside it
// as text, so that the page works from file:// where a browser loads no worker
// script from disk) and guide.html (docs/inspect.md, which the findings link to).
//
//   node build.mjs --module build/web/module/varnix_module.js --out build/web/page
import * as esbuild from 'esbuild';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Marked } from 'marked';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..');

function argument(name) {
  const at = process.argv.indexOf(name);
  if (at < 0 || at + 1 >= process.argv.length) {
    console.error(`usage: node build.mjs --module MODULE_JS --out FOLDER (${name} is missing)`);
    process.exit(2);
  }
  return path.resolve(process.argv[at + 1]);
}

const modulePath = argument('--module');
const out = argument('--out');
fs.mkdirSync(out, { recursive: true });

const example = fs.readFileSync(path.join(root, 'examples/presets-with-mistakes.xml'), 'utf8');
const common = {
  bundle: true, minify: true, legalComments: 'eof', target: 'es2020', logLevel: 'warning',
  define: { VARNIX_EXAMPLE: JSON.stringify(example) },
};

// The worker with the module: the module's loader also runs under Node.js (the
// tests), whose modules a browser bundle leaves out.
const worker = await esbuild.build({
  ...common,
  entryPoints: [path.join(here, 'src/worker.js')],
  format: 'iife',
  platform: 'browser',
  external: ['fs', 'path', 'crypto'],
  plugins: [{
    name: 'varnix-module',
    setup(build) {
      build.onResolve({ filter: /^varnix-module$/ }, () => ({ path: modulePath }));
    },
  }],
  write: false,
});

await esbuild.build({
  ...common,
  entryPoints: [path.join(here, 'src/main.js')],
  format: 'iife',
  outfile: path.join(out, 'varnix-page.js'),
  define: { ...common.define, VARNIX_WORKER_SOURCE: JSON.stringify(worker.outputFiles[0].text) },
});

for (const file of ['index.html', 'style.css']) fs.copyFileSync(path.join(here, 'src', file), path.join(out, file));

// The guide: each heading's id is its text, so a check's section is guide.html#<check>.
const marked = new Marked({
  renderer: {
    heading({ tokens, depth, text }) {
      const id = text.replace(/`/g, '').trim().toLowerCase().replace(/[^a-z0-9-]+/g, '-').replace(/^-|-$/g, '');
      return `<h${depth} id="${id}">${this.parser.parseInline(tokens)}</h${depth}>\n`;
    },
  },
});
const guide = marked.parse(fs.readFileSync(path.join(root, 'docs/inspect.md'), 'utf8'));
fs.writeFileSync(path.join(out, 'guide.html'), `<!doctype html>
<html lang="en"><head><meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'self'; img-src 'self'">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>The checks: what each finding means</title><link rel="stylesheet" href="style.css"></head>
<body class="guide"><main>${guide}</main></body></html>
`);
