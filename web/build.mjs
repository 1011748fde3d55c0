// Builds the web table into one folder the server serves as it is:
//   node build.mjs --art DIR --out DIR [--catalogue FILE]
// --art is where tools/cardart wrote its SVG pictures; --catalogue is the
// desktop's Italian catalogue, whose card names and table sentences the web
// table speaks word for word. Every file but index.html gets its content's
// hash in its name, so the server may let browsers keep it for a year; each
// is also written gzipped beside itself, for the server to send as it is.
import * as esbuild from 'esbuild';
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { basename, dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync, constants } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  if (i >= 0 && i + 1 < process.argv.length) return process.argv[i + 1];
  if (fallback !== undefined) return fallback;
  console.error(`usage: node build.mjs --art DIR --out DIR [--catalogue FILE] (missing ${name})`);
  process.exit(2);
}

const artDir = resolve(option('--art'));
const outDir = resolve(option('--out'));
const cataloguePath = resolve(option('--catalogue', join(here, '..', 'translations', 'velvaro_it.ts')));

const hashOf = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 12);

// The pictures the table shows: the 40 faces and the back (the logo for the start screen).
function copyArt() {
  const map = {};
  mkdirSync(join(outDir, 'art'), { recursive: true });
  const wanted = readdirSync(artDir).filter((n) => /^(face\d\d|back|logo)\.svg$/.test(n));
  if (wanted.length < 42) throw new Error(`${artDir} lacks the card pictures (found ${wanted.length} of 42)`);
  for (const name of wanted) {
    const bytes = readFileSync(join(artDir, name));
    const hashed = `art/${basename(name, '.svg')}-${hashOf(bytes)}.svg`;
    writeFileSync(join(outDir, hashed), bytes);
    map[basename(name, '.svg')] = hashed;
  }
  return map;
}

// The Qt Linguist file, read for the few contexts the table speaks.
function readCatalogue() {
  const text = readFileSync(cataloguePath, 'utf8');
  const unescape = (s) =>
    s
      .replace(/&lt;/g, '<')
      .replace(/&gt;/g, '>')
      .replace(/&quot;/g, '"')
      .replace(/&apos;/g, "'")
      .replace(/&amp;/g, '&');
  const keep = new Set([
    'CardNames',
    'MatchTexts',
    'velvaro::AccessibleTable',
    'velvaro::TableNarrator',
    'velvaro::ScoreScreen',
  ]);
  const out = {};
  for (const ctx of text.matchAll(/<context>\s*<name>([^<]*)<\/name>([\s\S]*?)<\/context>/g)) {
    const name = ctx[1].replace(/^velvaro::/, '');
    if (!keep.has(ctx[1])) continue;
    const messages = (out[name] = {});
    for (const m of ctx[2].matchAll(
      /<source>([^<]*)<\/source>[\s\S]*?<translation(?:\s[^>]*)?>([^<]*)<\/translation>/g,
    )) {
      if (m[2]) messages[unescape(m[1])] = unescape(m[2]);
    }
  }
  if (!out.CardNames || Object.keys(out.CardNames).length !== 40)
    throw new Error(`${cataloguePath}: the 40 card names are missing`);
  return out;
}

function gzipAll(dir) {
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) {
      gzipAll(path);
    } else if (/\.(html|js|css|svg)$/.test(name)) {
      writeFileSync(`${path}.gz`, gzipSync(readFileSync(path), { level: constants.Z_BEST_COMPRESSION }));
    }
  }
}

rmSync(outDir, { recursive: true, force: true });
mkdirSync(outDir, { recursive: true });
const art = copyArt();
const catalogue = readCatalogue();

const result = await esbuild.build({
  entryPoints: [join(here, 'src', 'main.ts')],
  bundle: true,
  minify: true,
  format: 'esm',
  target: ['es2020'],
  outdir: join(outDir, 'assets'),
  entryNames: '[name]-[hash]',
  metafile: true,
  logLevel: 'warning',
  define: {
    __ART__: JSON.stringify(art),
    __CATALOGUE_IT__: JSON.stringify(catalogue),
  },
});

const outputs = Object.keys(result.metafile.outputs).map((p) => relative(outDir, resolve(p)));
const js = outputs.find((p) => p.endsWith('.js'));
const css = outputs.find((p) => p.endsWith('.css'));
const html = readFileSync(join(here, 'src', 'index.html'), 'utf8')
  .replace('{{SCRIPT}}', `/${js}`)
  .replace('{{STYLE}}', `/${css}`)
  .replace('{{BACK}}', `/${art.back}`);
writeFileSync(join(outDir, 'index.html'), html);
gzipAll(outDir);

const first = ['index.html', js, css].map((p) => statSync(join(outDir, `${p}.gz`)).size);
console.log(
  `web table built in ${outDir}: first load ${first.reduce((a, b) => a + b, 0)} bytes gzipped (HTML ${first[0]}, JS ${first[1]}, CSS ${first[2]})`,
);
