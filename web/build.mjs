// Builds the page into one folder of static files: index.html, the style sheet,
// varnix-page.js (the page, with the worker and the WebAssembly module inside it
// as text, so that the page works from file:// where a browser loads no worker
// script from disk), guide.html (docs/inspect.md, which the findings link to)
// and THIRD-PARTY-NOTICES.txt (the module's notices, --notices, with the
// licenses of the npm packages the scripts bundle).
//
//   node build.mjs --module build/web/module/varnix_module.js --notices build/web/module/THIRD-PARTY-NOTICES.txt \
//                  --out build/web/page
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
const moduleNotices = argument('--notices');
const out = argument('--out');
fs.mkdirSync(out, { recursive: true });

const example = fs.readFileSync(path.join(root, 'examples/presets-with-mistakes.xml'), 'utf8');
const common = {
  bundle: true, minify: true, legalComments: 'eof', target: 'es2020', logLevel: 'warning', metafile: true,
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

const page = await esbuild.build({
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

writeNotices([worker.metafile, page.metafile]);

// THIRD-PARTY-NOTICES.txt: each npm package whose files the bundles hold, with
// its version and license text, then the module's notices.
function writeNotices(metafiles) {
  const folders = new Set();
  for (const metafile of metafiles) {
    for (const input of Object.keys(metafile.inputs)) {
      const match = path.resolve(input).match(/^(.*[\\/]node_modules[\\/](?:@[^\\/]+[\\/])?[^\\/]+)[\\/]/);
      if (match) folders.add(match[1]);
    }
  }
  const packages = [...folders].map((folder) => {
    const meta = JSON.parse(fs.readFileSync(path.join(folder, 'package.json'), 'utf8'));
    const file = fs.readdirSync(folder).find((name) => /^licen[cs]e(\.(md|txt))?$/i.test(name));
    const text = file ? fs.readFileSync(path.join(folder, file), 'utf8')
                      : `UNDETERMINED: ${meta.name} ${meta.version} has no license file\n`;
    return { name: meta.name, version: meta.version, license: meta.license || 'UNDETERMINED', text };
  }).sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  const rule = '='.repeat(80);
  const section = (title, text) => `\n\n${rule}\n${title}\n${rule}\n\n${text.trimEnd()}\n`;
  let notices = `Third-party notices for the Varnix web page

Varnix itself is under the MIT license (LICENSE, in the sources and in the
release archives).

The page's script, varnix-page.js, bundles these npm packages (at the versions
of the sources' web/package-lock.json); their license texts are below:

${packages.map((p) => `- ${p.name} ${p.version} (${p.license})`).join('\n')}

${fs.readFileSync(moduleNotices, 'utf8').trimEnd()}
`;
  for (const p of packages) notices += section(`${p.name} ${p.version}`, p.text);
  fs.writeFileSync(path.join(out, 'THIRD-PARTY-NOTICES.txt'), notices);
}
